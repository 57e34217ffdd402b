// Creating, re-targeting, logging in and out of a Bayward session, and the
// interface-information probe.
#include "AddressUtil.h"
#include "BwCall.h"
#include "SoapWaits.h"
#include "TavuInit.h"
#include "TavuLog.h"

#include <mutex>
#include <new>
#include <openssl/crypto.h>

namespace {

// Builds, re-aims and tears down the gSOAP context behind a session, and exchanges login data for
// a session key. A session starts with a target, then gets a context, TLS and an endpoint, in that
// order; only then can it log in. The key from a login is stored in the session and goes out in
// the security header built before the login and logout calls. Login, logout and both ways of
// re-targeting hold bwSoapLock, because they work on the one context and its memory. The probe
// builds a throwaway session to find out what kind of device answers at an address.
constexpr int bwResultInitFailed = 67;
constexpr int bwResultLogoutFailed = 69;
constexpr int bwResultBadAddress = 21;

using SoapLock = std::lock_guard<tavu::platform::CriticalSection>;

// TLS without server authentication: the Bayward's certificate is
// self-signed on every enclosure. The system's trust store is not loaded
// either: nothing would consult it, and parsing the whole bundle again for
// every session and every endpoint probe is slow.
int setUpTls(struct soap* context)
{
    // The five null arguments are key file, password, CA file, CA path and random file: no client
    // certificate is offered either.
    return soap_ssl_client_context(context,
                                   SOAP_SSL_NO_AUTHENTICATION | SOAP_SSL_NO_DEFAULT_CA_PATH,
                                   nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Tears down in the order gSOAP needs: deserialized C++ objects first, then the memory the context
// handed out, and the context itself last. A null context is accepted, so a session that never got
// one can pass through here.
void releaseContext(struct soap* context)
{
    if (context == nullptr) {
        return;
    }
    soap_destroy(context);
    soap_end(context);
    soap_dealloc(context, nullptr);
    soap_free(context);
}

} // namespace

// Points the session at a new target and leaves it without a context, key or recorded errors. It
// can't make calls again until a context is created, as fw_bw_init does right after this call.
void fw_bw_setTarget(bw_info_t* session, const std::string& address, const std::string& user,
                     const SecureBuffer& password)
{
    TAVU_ASSERT(session != nullptr);
    const SoapLock hold(bwSoapLock);
    session->address = address;
    session->user = user;
    session->password.assign(password.c_str());
    // A live session's context goes with its old target; dropping the
    // pointer alone would leak it and its open connection.
    releaseContext(session->soap);
    // Must follow the release, or the next fw_bw_setTarget or fw_bw_free would free the same
    // context again.
    session->soap = nullptr;
    session->sessionKey.clear();
    session->lastSoapError = 0;
    session->lastError = 0;
}

// Derives the service URL from session->address, which must be a literal IPv4 or IPv6 address; a
// host name yields 21 and leaves the old endpoint in place. IPv6 is bracketed, since its colons
// would otherwise be read as the start of a port number.
int createEndPoint(bw_info_t* session)
{
    TAVU_ASSERT(session != nullptr);
    if (isValidIpv4(session->address)) {
        session->endpoint = "https://" + session->address + "/qvbw";
    } else if (isValidIpv6(session->address)) {
        session->endpoint = "https://[" + session->address + "]/qvbw";
    } else {
        TAVU_LOG("Invalid IP Address %s", session->address.c_str());
        return bwResultBadAddress;
    }
    return 0;
}

// Returns a session that is ready for calls but not logged in, or null if any step fails. The
// caller owns the result and hands it back through fw_bw_free.
bw_info_t* fw_bw_init(const std::string& address, const std::string& user,
                      const SecureBuffer& password)
{
    // The smart pointer owns the session until release() at the end, so each early return below
    // disposes of it.
    BwSessionPtr session(new (std::nothrow) bw_info_t);
    if (session == nullptr) {
        TAVU_LOG("malloc failed for bw_info_t");
        return nullptr;
    }
    fw_bw_setTarget(session.get(), address, user, password);
    session->soap = soap_new2(0, 0);
    if (session->soap == nullptr) {
        TAVU_LOG("soap_new() failed");
        return nullptr;
    }
    prepareSoapCallContext(session->soap);
    if (setUpTls(session->soap) != SOAP_OK) {
        return nullptr;
    }
    if (createEndPoint(session.get()) != 0) {
        TAVU_LOG("createEndPoint failed");
        return nullptr;
    }
    return session.release();
}

// Accepts null. It takes no lock, so the caller must make sure that no other thread is still using
// the session.
void fw_bw_free(bw_info_t* session)
{
    if (session == nullptr) {
        return;
    }
    releaseContext(session->soap);
    session->soap = nullptr;
    session->password.clear();
    session->loginPassword.clear();
    delete session;
}

// Moves a live session to another address while keeping the same context pointer. Unlike
// fw_bw_setTarget it leaves the session key, user and password as they are. Returns 4 for a bay
// other than 1 or 2, 1 if TLS can't be set up, and 21 for an unusable address.
int fw_bw_initForBay(int bay, bw_info_t* session, const std::string& address)
{
    TAVU_ASSERT(session != nullptr && session->soap != nullptr);
    if (bay < 1 || bay > 2) {
        TAVU_LOG("Invalid BW bay number: %d", bay);
        return 4;
    }
    const SoapLock hold(bwSoapLock);
    session->address = address;
    session->bwBay = bay;
    // The context is emptied and closed before soap_init2 resets it in place; resetting first
    // would lose track of the memory and connection it still holds. The reset also drops the TLS
    // settings, which is why they are applied again below.
    soap_destroy(session->soap);
    soap_end(session->soap);
    soap_done(session->soap);
    soap_init2(session->soap, 0, 0);
    // Kept after re-targeting: without them a silent Bayward would hang the run.
    prepareSoapCallContext(session->soap);
    if (setUpTls(session->soap) != SOAP_OK) {
        return 1;
    }
    if (const int result = createEndPoint(session); result != 0) {
        TAVU_LOG("createEndPoint failed");
        return result;
    }
    return 0;
}

// Attaches the session key to the context as a WS-Security header for the next call. All parts
// come from the context's own memory and vanish when that is released, so the header has to be
// built anew before each call. The caller must hold bwSoapLock.
int fw_bw_setSecurityHeader(bw_info_t* session)
{
    struct soap* context = session->soap;
    auto* token = static_cast<_qvbw__QvBwSessionKeyToken*>(
        soap_malloc(context, sizeof(_qvbw__QvBwSessionKeyToken)));
    auto* security = static_cast<_wsse__Security*>(soap_malloc(context, sizeof(_wsse__Security)));
    auto* header = static_cast<SOAP_ENV__Header*>(soap_malloc(context, sizeof(SOAP_ENV__Header)));
    if (token == nullptr || security == nullptr || header == nullptr) {
        // Without memory the call goes out with no header at all instead of one pointing to
        // released parts; the result is 0 here too.
        context->header = nullptr;
        return 0;
    }
    // soap_malloc returns uninitialized memory, so each struct is set to its defaults before its
    // fields are filled. The other order would wipe the pointers just stored.
    soap_default__qvbw__QvBwSessionKeyToken(context, token);
    token->bwSessionKey = soap_strdup(context, session->sessionKey.c_str());
    soap_default__wsse__Security(context, security);
    security->qvbw__QvBwSessionKeyToken = token;
    soap_default_SOAP_ENV__Header(context, header);
    header->wsse__Security = security;
    context->header = header;
    return 0;
}

// Logs in and stores the new key and user name in the session; on failure both keep their former
// values. The result is 0 or bwResultLoginFailed, while the raw gSOAP code is left in
// lastSoapError, which is SOAP_OK when the answer merely lacked a key.
int fw_bw_userLogIn(bw_info_t* session, const std::string& user, const SecureBuffer& password)
{
    TAVU_ASSERT(session != nullptr && session->soap != nullptr);
    const SoapLock hold(bwSoapLock);
    (void)fw_bw_setSecurityHeader(session);
    _qvbw__userLogInResponse answer{};
    // An empty password goes out as nil, as the Bayward expects for "none".
    char* passwordText = password.empty() ? nullptr : const_cast<char*>(password.c_str());
    const int result =
        soap_call_qvbw__userLogIn(session->soap, session->endpoint.c_str(), "",
                                  const_cast<char*>(user.c_str()), passwordText, &answer);
    session->lastSoapError = result;
    // The request went out through the context's send buffer.
    OPENSSL_cleanse(session->soap->buf, sizeof(session->soap->buf));
    const char* key = answer.QvBwSessionKeyToken.bwSessionKey;
    // An answer without a key is no login: the next call could not be made.
    const bool loggedIn = result == SOAP_OK && key != nullptr && *key != '\0';
    if (loggedIn) {
        // Copied before bwReleaseCallMemory, because the answer's string lives in the context's
        // memory.
        session->sessionKey = key;
        session->loggedInUser = user;
        // The Bayward takes logins again: a new row of refusals starts afresh.
        session->refusedRelogins = 0;
        session->loginsGivenUp = false;
    }
    bwReleaseCallMemory(session->soap);
    return loggedIn ? 0 : bwResultLoginFailed;
}

// Ends the login on the device. The user name is cleared only on success, and the session key
// stays stored until a later login or fw_bw_setTarget replaces or clears it.
int fw_bw_userLogOut(bw_info_t* session)
{
    TAVU_ASSERT(session != nullptr && session->soap != nullptr);
    const SoapLock hold(bwSoapLock);
    (void)fw_bw_setSecurityHeader(session);
    _qvbw__userLogOutResponse answer{};
    const int result =
        soap_call_qvbw__userLogOut(session->soap, session->endpoint.c_str(), "", &answer);
    session->lastSoapError = result;
    bwReleaseCallMemory(session->soap);
    if (result != SOAP_OK) {
        return bwResultLogoutFailed;
    }
    session->loggedInUser.clear();
    return 0;
}

namespace {

// The returned operation keeps references to both strings, so they must outlive it. They are
// written only after a successful call, and inside the operation, while the answer's text still
// exists.
BwOperation interfaceInfo(std::string& name, std::string& version)
{
    return [&name, &version](struct soap* context, const char* endpoint) {
        _qvbw__getSoapInterfaceInfoResponse answer{};
        const int result = soap_call_qvbw__getSoapInterfaceInfo(context, endpoint, "", &answer);
        if (result == SOAP_OK) {
            name = bwText(answer.soapInterfaceInfo.name);
            version = bwText(answer.soapInterfaceInfo.version);
        }
        return result;
    };
}

} // namespace

int fw_bw_get_SoapInterfaceInfo(std::string& name, bw_info_t* session, std::string& version)
{
    TAVU_ASSERT(session != nullptr);
    return bwCall(session, interfaceInfo(name, version));
}

// Returns 67 if no session can be set up, which includes an invalid address, and 1 if the call
// fails or the name is empty. `kind` is set only when 0 is returned.
int fw_bw_probeEndpoint(int& kind, const std::string& address, std::string& version)
{
    const SecureBuffer nullPassword("null");
    const BwSessionPtr session(fw_bw_init(address, "null", nullPassword));
    if (session == nullptr) {
        TAVU_LOG("Unable to initialize Bayward interface");
        return bwResultInitFailed;
    }
    std::string name;
    // One exchange only: a probe never logs in, not even after a fault.
    if (bwCallOnce(session.get(), interfaceInfo(name, version)).result != SOAP_OK || name.empty()) {
        return 1;
    }
    // A case-sensitive search anywhere in the name; the first match decides if a name contains
    // both words. A device that answers with some other name still counts as a successful probe.
    if (name.find("Bayward") != std::string::npos) {
        kind = BW_ENDPOINT_BAYWARD;
    } else if (name.find("Helmsor") != std::string::npos) {
        kind = BW_ENDPOINT_HELMSOR;
    } else {
        kind = BW_ENDPOINT_UNKNOWN;
    }
    return 0;
}
