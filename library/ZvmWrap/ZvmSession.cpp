// Short-lived domain-manager sessions: context set-up, login, logout, fault
// mapping and release.
#include "AddressUtil.h"
#include "EnclosureRecords.h"
#include "SoapWaits.h"
#include "ZvmCall.h"
#include "ZvmGlobal.h"
#include "zvmH.h"

#include <cstdlib>
#include <cstring>
#include <openssl/crypto.h>

namespace {

// Creates the context and sets up TLS; on failure releases it and returns
// null.
struct soap* newContext(const std::string& address, std::string& endpoint)
{
    struct soap* soap = soap_new2(0, 0);
    if (soap == nullptr) {
        return nullptr;
    }
    // The modules present self-signed certificates: the server is not
    // authenticated and no client certificate is offered. Nor is the
    // system's trust store loaded: nothing would consult it, and parsing
    // the whole bundle for every context (one per domain-manager call) cost
    // more than the exchange itself.
    if (soap_ssl_client_context(soap, SOAP_SSL_NO_AUTHENTICATION | SOAP_SSL_NO_DEFAULT_CA_PATH,
                                nullptr, nullptr, nullptr, nullptr, nullptr) != SOAP_OK) {
        fw_zvm_closeContext(soap, endpoint);
        return nullptr;
    }
    endpoint = fw_zvm_endpoint(address);
    prepareSoapCallContext(soap);
    return soap;
}

// A login fault that maps to success still handed out no key: the caller
// must not go on as if a session were open.
int loginFaultResult(const struct soap* soap)
{
    const int result = fw_zvm_faultResult(soap);
    if (result == 0) {
        TAVU_LOG("The userLogIn call was answered without a session key");
        return 1;
    }
    return result;
}

} // namespace

std::string fw_zvm_endpoint(const std::string& address)
{
    std::string host;
    if (isValidIpv4(address)) {
        host = address;
    } else if (isValidIpv6(address)) {
        host = "[" + address + "]";
    }
    return "https://" + host + "/zv";
}

ZvmContext::ZvmContext(const std::string& address) : soap_(newContext(address, endpoint_)) {}

void fw_zvm_closeContext(struct soap* soap, std::string& endpoint)
{
    if (soap != nullptr) {
        // A login request passed the password through the send buffer.
        OPENSSL_cleanse(soap->buf, sizeof(soap->buf));
        soap_destroy(soap);
        soap_end(soap);
        soap_dealloc(soap, nullptr);
        soap_free(soap);
    }
    endpoint.clear();
}

int fw_zvm_faultResult(const struct soap* soap)
{
    const char* reason = zvmFaultReason(soap);
    if (reason == nullptr) {
        return 4;
    }
    struct Rule {
        const char* text;
        int result;
    };
    // Tried in order; "UNIMPLEMENTED" counts as success with nothing read.
    static constexpr Rule kRules[] = {
        {"PERMISSION-DENIED", 3},
        {"UNIMPLEMENTED", 0},
        {"NOT-FOUND", 17},
    };
    for (const Rule& rule : kRules) {
        if (std::strstr(reason, rule.text) != nullptr) {
            return rule.result;
        }
    }
    return 74;
}

int fw_zvm_openSession(struct soap** soap, std::string& endpoint, const std::string& address,
                       const std::string& user, std::string& sessionKey, SecureBuffer password)
{
    TAVU_ASSERT(soap != nullptr);
    zvm::_qvzvm__userLogIn request;
    zvm::_qvzvm__userLogInResponse response;
    *soap = newContext(address, endpoint);
    if (*soap == nullptr) {
        return 74;
    }
    request.username = user;
    request.password = password.data();
    if (zvm::soap_call___qvzvm__userLogIn(*soap, endpoint.c_str(), nullptr, &request, &response) !=
        0) {
        return loginFaultResult(*soap);
    }
    if (response.QvZvmSessionKeyToken == nullptr) {
        TAVU_LOG("The soap call response for userLogIn has invalid SessionKeyToken");
        return 1;
    }
    const std::string key = response.QvZvmSessionKeyToken->zvmSessionKey.c_str();
    if (!zvmAttachSessionKey(*soap, key.c_str())) {
        return 1;
    }
    sessionKey = key;
    return 0;
}

int fw_zvm_userLogIn(const std::string& address, const std::string& user, std::string& sessionKey,
                     SecureBuffer password)
{
    if (address.empty() || user.empty() || password.length() == 0) {
        return 4;
    }
    ZvmContext context(address);
    if (context.soap() == nullptr) {
        return 74;
    }
    zvm::_qvzvm__userLogIn request;
    zvm::_qvzvm__userLogInResponse response;
    request.username = user;
    request.password = password.data();
    if (zvm::soap_call___qvzvm__userLogIn(context.soap(), context.endpoint(), nullptr, &request,
                                          &response) != 0) {
        return loginFaultResult(context.soap());
    }
    if (response.QvZvmSessionKeyToken == nullptr) {
        TAVU_LOG("The soap call response for userLogIn has invalid SessinKeyToken");
        return 1;
    }
    sessionKey = response.QvZvmSessionKeyToken->zvmSessionKey.c_str();
    return 0;
}

int fw_zvm_userLogOut(const std::string& address, const std::string& sessionKey)
{
    if (address.empty() || sessionKey.empty()) {
        return 4;
    }
    ZvmContext context(address);
    if (context.soap() == nullptr) {
        return 74;
    }
    if (!zvmAttachSessionKey(context.soap(), sessionKey.c_str())) {
        return 1;
    }
    zvm::_qvzvm__userLogOut request;
    zvm::_qvzvm__userLogOutResponse response;
    if (zvm::soap_call___qvzvm__userLogOut(context.soap(), context.endpoint(), nullptr, &request,
                                           &response) != 0) {
        return fw_zvm_faultResult(context.soap());
    }
    return 0;
}

bool zvmValidBay(int bay)
{
    return bay >= 1 && bay <= maxInterconnectBays;
}

double zvmVersionNumber(const std::string& text)
{
    // strtod stops at the first character that is no part of a number and
    // gives 0 for a text without a leading number.
    return std::strtod(text.c_str(), nullptr);
}
