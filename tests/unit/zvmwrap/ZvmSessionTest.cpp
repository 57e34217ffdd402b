// The domain-manager session layer without a peer: the endpoint text, the
// mapping from a failed call's fault to a result code, and the argument
// checks that answer before anything is sent.
#include "../TrustStoreFile.h"
#include "SecureBuffer.h"
#include "SoapReplyLimit.h"
#include "ZvmWrap.h"
#include "soapH.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

struct ContextFree {
    void operator()(struct soap* soap) const
    {
        soap_destroy(soap);
        soap_end(soap);
        soap_free(soap);
    }
};
using Context = std::unique_ptr<struct soap, ContextFree>;

TEST(ZvmEndpoint, HostByAddressKind)
{
    const struct {
        const char* address;
        const char* endpoint;
    } cases[] = {
        {"127.0.10.11", "https://127.0.10.11/zv"},
        {"::1", "https://[::1]/zv"},
        {"fd00::5", "https://[fd00::5]/zv"},
        {"zvm.example", "https:///zv"}, // a host name is never inserted
        {"1.2.3", "https:///zv"},
        {"", "https:///zv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(fw_zvm_endpoint(c.address), c.endpoint);
    }
}

// A context holding the fault a peer might have answered with.
Context faulted(int version, const char* reason, const char* faultString)
{
    Context context(soap_new());
    struct soap* soap = context.get();
    soap->version = static_cast<short>(version);
    soap->fault = soap_new_SOAP_ENV__Fault(soap);
    soap_default_SOAP_ENV__Fault(soap, soap->fault);
    if (faultString != nullptr) {
        soap->fault->faultstring = soap_strdup(soap, faultString);
    }
    if (version == 2) {
        soap->fault->SOAP_ENV__Reason = soap_new_SOAP_ENV__Reason(soap);
        soap_default_SOAP_ENV__Reason(soap, soap->fault->SOAP_ENV__Reason);
        soap->fault->SOAP_ENV__Reason->SOAP_ENV__Text =
            reason == nullptr ? nullptr : soap_strdup(soap, reason);
    }
    return context;
}

TEST(ZvmFaultResult, ReasonTextsMapInOrder)
{
    const struct {
        const char* name;
        int version;
        const char* reason;
        int result;
    } cases[] = {
        {"permission", 2, "PERMISSION-DENIED: invalid user name or password", 3},
        {"unimplemented counts as success", 2, "UNIMPLEMENTED: getZvBaseConfiguration", 0},
        {"not found", 2, "NOT-FOUND: enclosure enc7", 17},
        {"first rule wins", 2, "NOT-FOUND after PERMISSION-DENIED", 3},
        {"case-sensitive", 2, "permission-denied", 74},
        {"anything else", 2, "No ZV domain is configured", 74},
        {"empty reason text", 2, "", 74},
        {"reason without text", 2, nullptr, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Context context = faulted(c.version, c.reason, nullptr);
        EXPECT_EQ(fw_zvm_faultResult(context.get()), c.result);
    }
}

TEST(ZvmFaultResult, NoSoap12ReasonGivesInvalidParameters)
{
    {
        SCOPED_TRACE("SOAP 1.1 fault carries only a fault string");
        const Context context = faulted(1, nullptr, "PERMISSION-DENIED: bad credentials");
        EXPECT_EQ(fw_zvm_faultResult(context.get()), 4);
    }
    {
        SCOPED_TRACE("no fault record at all");
        const Context context(soap_new());
        EXPECT_EQ(fw_zvm_faultResult(context.get()), 4);
    }
    EXPECT_EQ(fw_zvm_faultResult(nullptr), 4);
}

TEST(ZvmSession, CloseContextAcceptsNullAndEmptiesEndpoint)
{
    std::string endpoint = "https://127.0.10.11/zv";
    fw_zvm_closeContext(nullptr, endpoint);
    EXPECT_TRUE(endpoint.empty());
    endpoint = "https://127.0.10.11/zv";
    fw_zvm_closeContext(soap_new(), endpoint);
    EXPECT_TRUE(endpoint.empty());
}

// Refused before any context is made: these addresses are never contacted.
// The domain manager is never authenticated, so the context made for every
// call must not carry the system's trust store: parsing the whole bundle
// again for each of a run's many calls cost seconds. Nothing listens at the
// address: the login fails, and the context is there to look at.
TEST(ZvmSession, ContextLoadsNoTrustStore)
{
    const tavu::test::TrustStoreFile trustStore(::testing::TempDir());
    ASSERT_TRUE(trustStore.written());
    struct soap* soap = nullptr;
    std::string endpoint;
    std::string key;
    EXPECT_NE(fw_zvm_openSession(&soap, endpoint, "127.0.77.1", "zvadmin", key, SecureBuffer("pw")),
              0);
    ASSERT_NE(soap, nullptr);
    ASSERT_NE(soap->ctx, nullptr);
    EXPECT_EQ(tavu::test::TrustStoreFile::storedObjects(soap->ctx), 0);
    fw_zvm_closeContext(soap, endpoint);
}

TEST(ZvmSession, MissingArgumentsAnswerWithoutTraffic)
{
    std::string key = "untouched";
    EXPECT_EQ(fw_zvm_userLogIn("", "zvadmin", key, SecureBuffer("pw")), 4);
    EXPECT_EQ(fw_zvm_userLogIn("127.0.10.11", "", key, SecureBuffer("pw")), 4);
    EXPECT_EQ(fw_zvm_userLogIn("127.0.10.11", "zvadmin", key, SecureBuffer("")), 4);
    EXPECT_EQ(key, "untouched");
    EXPECT_EQ(fw_zvm_userLogOut("", "key"), 4);
    EXPECT_EQ(fw_zvm_userLogOut("127.0.10.11", ""), 4);

    std::string first = "a";
    std::string second = "b";
    EXPECT_EQ(fw_zvm_get_RemoteEnclosureBwAddresses(second, "127.0.10.11", "zvadmin", 4, first,
                                                    SecureBuffer("pw")),
              4);
    EXPECT_EQ(fw_zvm_get_RemoteEnclosureBwAddresses(second, "127.0.10.11", "zvadmin", -1, first,
                                                    SecureBuffer("pw")),
              4);
    EXPECT_EQ(first, "a");
    EXPECT_EQ(second, "b");
}

} // namespace

namespace {

// The reply a context reads from memory, through its user pointer.
struct MemoryReply {
    std::string bytes;
    std::size_t offset = 0;
};

std::size_t receiveFromMemory(struct soap* soap, char* buffer, std::size_t size)
{
    auto* reply = static_cast<MemoryReply*>(soap->user);
    const std::size_t count = std::min(size, reply->bytes.size() - reply->offset);
    reply->bytes.copy(buffer, count, reply->offset);
    reply->offset += count;
    return count;
}

} // namespace

// The context made for a call refuses a reply that declares more than any
// reply can need, from its header: for an error status the runtime would
// otherwise reserve the whole declared size first. The runtime then answers
// with the reply's status, so that even a success status fails the call.
// Nothing listens at the address; the context the failed login leaves is
// read from memory.
TEST(ZvmSession, ContextRefusesAReplyLongerThanTheLimit)
{
    struct Case {
        std::string length;
        int error;
    };
    const Case cases[] = {
        {"2000107080", 200},
        {std::to_string(maxSoapReplyBytes + 1), 200},
        {std::to_string(maxSoapReplyBytes), 0}, // the runtime's own reading
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        struct soap* soap = nullptr;
        std::string endpoint;
        std::string key;
        EXPECT_NE(
            fw_zvm_openSession(&soap, endpoint, "127.0.77.1", "zvadmin", key, SecureBuffer("pw")),
            0);
        ASSERT_NE(soap, nullptr);
        MemoryReply reply{"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                          c.length + "\r\n\r\n<a/>"};
        soap->user = &reply;
        soap->frecv = receiveFromMemory;
        EXPECT_EQ(soap_begin_recv(soap), c.error);
        fw_zvm_closeContext(soap, endpoint);
    }
}
