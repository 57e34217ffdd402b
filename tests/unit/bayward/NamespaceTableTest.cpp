// The namespace table decides which of a peer's namespace declarations the
// readers recognise. These tests bind a prefix the way the runtime does when
// it meets an xmlns attribute and ask whether an element in it matches.

#include "TavuNamespaces.h"
#include "soapH.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(NamespaceTable, HoldsTheTenPrefixesInOrder)
{
    const char* const expected[] = {"SOAP-ENV", "SOAP-ENC", "xsi",   "xsd",   "wsu",
                                    "wsse",     "qvbw",     "qvzvm", "qvzvd", "ds"};
    size_t row = 0;
    for (; namespaces[row].id != nullptr; ++row) {
        ASSERT_LT(row, std::size(expected));
        EXPECT_STREQ(namespaces[row].id, expected[row]);
        EXPECT_EQ(namespaces[row].out, nullptr);
    }
    EXPECT_EQ(row, std::size(expected));
    EXPECT_STREQ(namespaces[7].ns, tavu::soapns::kZvmResourceModelNamespace);
    EXPECT_STREQ(namespaces[8].ns, tavu::soapns::kZvmResourceDomainNamespace);
    EXPECT_EQ(std::string(namespaces[7].ns).rfind(tavu::soapns::kZvmNamespaceBase, 0), 0U);
}

TEST(NamespaceTable, RecognisesWhatAPeerMayDeclare)
{
    struct Case {
        const char* declaredUri;
        const char* expectedTag;
        bool matches;
    };
    const Case cases[] = {
        // A real domain manager writes its own scheme and host before the path.
        {"https://127.0.0.1:8443/dvz/net/zvm/resourceModel", "qvzvm:x", true},
        {"http://localhost/dvz/net/zvm/resourceDomain", "qvzvd:x", true},
        {TAVU_ZVM_NAMESPACE_BASE "/dvz/net/zvm/resourceModel", "qvzvm:x", true},
        {"https://127.0.0.1/dvz/net/zvm/resourceDomain", "qvzvm:x", false},
        {"https://127.0.0.1/dvz/net/zvm/resourceModelV2", "qvzvm:x", false},
        // The Bayward namespace is a fixed relative name, compared exactly.
        {"qvbw.xsd", "qvbw:x", true},
        {"QVBW.XSD", "qvbw:x", false},
        {"http://qvbw.xsd", "qvbw:x", false},
        // Older XML Schema years and SOAP 1.1 are accepted on input.
        {"http://www.w3.org/1999/XMLSchema-instance", "xsi:x", true},
        {"http://www.w3.org/2000/10/XMLSchema", "xsd:x", true},
        {"http://schemas.xmlsoap.org/soap/encoding/", "SOAP-ENC:x", true},
        {"http://schemas.xmlsoap.org/soap/envelope/", "SOAP-ENV:x", true},
        {"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd",
         "wsse:x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.declaredUri) + " as " + c.expectedTag);
        struct soap* ctx = soap_new();
        ASSERT_NE(ctx, nullptr);
        soap_set_local_namespaces(ctx);
        ASSERT_NE(soap_push_namespace(ctx, "p", c.declaredUri), nullptr);
        EXPECT_EQ(soap_match_tag(ctx, "p:x", c.expectedTag) == SOAP_OK, c.matches);
        soap_destroy(ctx);
        soap_end(ctx);
        soap_free(ctx);
    }
}

} // namespace
