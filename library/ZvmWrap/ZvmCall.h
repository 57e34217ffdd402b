// The call pattern every domain-manager query follows. Include after the
// generated domain-manager header.
#pragma once

#include "SecureBuffer.h"
#include "TavuLog.h"
#include "ZvmWrap.h"

#include <string>

// A context created and configured for `address` (TLS without server
// authentication, endpoint, time-outs) and released when it goes out of
// scope, on every path.
class ZvmContext {
public:
    explicit ZvmContext(const std::string& address);
    ~ZvmContext() { fw_zvm_closeContext(soap_, endpoint_); }
    ZvmContext(const ZvmContext&) = delete;
    ZvmContext& operator=(const ZvmContext&) = delete;

    // Null when TLS could not be set up.
    [[nodiscard]] struct soap* soap() const { return soap_; }
    [[nodiscard]] const char* endpoint() const { return endpoint_.c_str(); }

private:
    std::string endpoint_; // first: the context's set-up writes it
    struct soap* soap_ = nullptr;
};

// Sends one request without logging in; `interpret` reads the answer while
// the context still holds it. 74 when TLS cannot be set up.
template <typename Request, typename Response, typename Stub, typename Interpret>
[[nodiscard]] int zvmAnonymousCall(const std::string& address, Stub stub, Request& request,
                                   Response& response, Interpret interpret)
{
    ZvmContext context(address);
    if (context.soap() == nullptr) {
        return 74;
    }
    if (stub(context.soap(), context.endpoint(), nullptr, &request, &response) != 0) {
        return fw_zvm_faultResult(context.soap());
    }
    return interpret();
}

// Logs in, sends one request, logs out and releases the context. The logout
// follows also a failed request, never a failed login.
template <typename Request, typename Response, typename Stub, typename Interpret>
[[nodiscard]] int zvmSessionCall(const std::string& address, const std::string& user,
                                 const SecureBuffer& password, Stub stub, Request& request,
                                 Response& response, Interpret interpret)
{
    struct soap* soap = nullptr;
    std::string endpoint;
    std::string key;
    int result =
        fw_zvm_openSession(&soap, endpoint, address, user, key, SecureBuffer(password.c_str()));
    if (result != 0) {
        TAVU_LOG("Could not log into Zevrin Manager");
        fw_zvm_closeContext(soap, endpoint);
        return result;
    }
    if (stub(soap, endpoint.c_str(), nullptr, &request, &response) != 0) {
        result = fw_zvm_faultResult(soap);
    } else {
        result = interpret();
    }
    (void)fw_zvm_userLogOut(address, key);
    fw_zvm_closeContext(soap, endpoint);
    return result;
}

// Numbers that come from the peer and index the enclosure's bays.
[[nodiscard]] bool zvmValidBay(int bay);
// The leading decimal number of a version text, 0 without one.
[[nodiscard]] double zvmVersionNumber(const std::string& text);
