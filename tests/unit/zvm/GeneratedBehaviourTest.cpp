// What the build's post-generation steps change in the domain-manager binding, tested where
// the stock generator's code would go wrong: a type name mangled from "_x509C" and a vector
// slot stored past the end. Unexpected elements and replies without a response are tested with
// the other reply variants (ReplyVariantTest.cpp).

#include "CaptureTransport.h"
#include "zvmH.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace generated_behaviour_test {
namespace {

using tavu::test::CaptureTransport;

constexpr const char* kModelNs = "http://zvm.invalid/dvz/net/zvm/resourceModel";

// Reads one element of a type that the dispatcher determines, from a bare XML document.
void* readAnyElement(CaptureTransport& transport, const std::string& xml, int* type)
{
    transport.setReply(xml);
    struct soap* soap = transport.soap();
    if (soap_begin_recv(soap) != SOAP_OK) {
        return nullptr;
    }
    return zvm::soap_getelement(soap, nullptr, type);
}

TEST(ZvmGeneratedNames, CertificateInfoIsSelectedByItsRealName)
{
    struct Case {
        const char* what;
        std::string xml;
    };
    const std::string ns = std::string(" xmlns:m=\"") + kModelNs + "\"";
    const Case cases[] = {
        {"by tag", "<m:x509CertificateInfo" + ns + "/>"},
        {"by xsi:type", "<m:certificate" + ns +
                            " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                            " xsi:type=\"m:x509CertificateInfo\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CaptureTransport transport;
        int type = 0;
        EXPECT_NE(readAnyElement(transport, c.xml, &type), nullptr);
        EXPECT_EQ(transport.soap()->error, SOAP_OK);
        EXPECT_EQ(type, SOAP_TYPE_zvm_qvzvm__x509CertificateInfo);
    }
}

TEST(ZvmGeneratedNames, CertificateInfoIsWrittenUnderItsRealName)
{
    CaptureTransport transport;
    zvm::qvzvm__x509CertificateInfo info;
    ASSERT_EQ(zvm::soap_write_qvzvm__x509CertificateInfo(transport.soap(), &info), SOAP_OK);
    EXPECT_NE(transport.sent().find("<qvzvm:x509CertificateInfo"), std::string::npos)
        << transport.sent();
}

// The runtime completes a forward reference to a vector element by storing into the slot
// whose index the vector reader registered; a reader that ended its sequence early leaves an
// index one past the end. The vectors hold no spare capacity, so a store past the end is a
// heap overflow that the sanitizer pass reports.
TEST(ZvmContainerInsert, StoresOnlyIntoExistingSlots)
{
    struct Case {
        std::size_t index;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, {"resolved", "b"}},
        {1, {"a", "resolved"}},
        {2, {"a", "b"}},
        {1000, {"a", "b"}},
    };
    CaptureTransport transport;
    const std::string source = "resolved";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        std::vector<std::string> texts{"a", "b"};
        texts.shrink_to_fit();
        zvm::zvm_finsert(transport.soap(), SOAP_TYPE_zvm_std__string,
                         SOAP_TYPE_zvm_std__vectorTemplateOfstd__string, &texts, c.index, &source,
                         nullptr);
        EXPECT_EQ(texts, c.expected);
    }
}

TEST(ZvmContainerInsert, PointerSlotPastTheEndIsLeftAlone)
{
    CaptureTransport transport;
    zvm::qvzvd__EnetModulePort port;
    zvm::qvzvd__EnetModulePort* cell = &port;
    std::vector<zvm::qvzvd__EnetModulePort*> ports(1, nullptr);
    ports.shrink_to_fit();
    for (std::size_t index : {std::size_t{1}, std::size_t{0}}) {
        zvm::zvm_finsert(transport.soap(), SOAP_TYPE_zvm_qvzvd__EnetModulePort,
                         SOAP_TYPE_zvm_std__vectorTemplateOfPointerToqvzvd__EnetModulePort, &ports,
                         index, &cell, nullptr);
    }
    ASSERT_EQ(ports.size(), 1U);
    EXPECT_EQ(ports[0], &port);
}

} // namespace
} // namespace generated_behaviour_test
