// The resource-model types outside the enclosure and domain trees, one element each with every
// member filled (fixtures/resource-model-types.xml), read by the type's own reader and written
// back: every leaf of the fixture (texts and attributes) must come out again, in order, so a
// member under a wrong tag, of a wrong type or not declared at all shows up. Members that the
// trees cover are nested with one member only; the written objects add their defaults.

#include "CaptureTransport.h"
#include "ElementIo.h"
#include "XmlLeaves.h"
#include "zvmH.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace resource_type_elements_test {
namespace {

using tavu::test::ElementIo;
using tavu::test::XmlLeaf;

// Reads the element with the type's reader and returns what the type's writer makes of it.
template <typename T, T* (*Reader)(struct soap*, const char*, T*, const char*)>
std::string readAndWrite(ElementIo& io, const std::string& xml, const std::string& tag)
{
    T* object = nullptr;
    EXPECT_EQ(io.read(xml,
                      [&object](struct soap* soap) -> void* {
                          object = Reader(soap, nullptr, nullptr, nullptr);
                          return object;
                      }),
              SOAP_OK);
    if (object == nullptr) {
        return {};
    }
    return io.write(
        [object, &tag](struct soap* soap) { return object->soap_out(soap, tag.c_str(), 0, ""); });
}

struct TypeCase {
    const char* name;
    std::function<std::string(ElementIo&, const std::string&, const std::string&)> roundTrip;
};

#define TYPE(name)                                                                                 \
    {                                                                                              \
#name, readAndWrite < zvm::qvzvm__##name, zvm::soap_in_qvzvm__##name>                      \
    }

// The element of that name at the top level of the fixture, with the namespace declarations
// its root carries.
std::string topElement(const std::string& xml, const std::string& name)
{
    std::size_t begin = std::string::npos;
    for (const char next : {'>', ' ', '/'}) {
        begin = std::min(begin, xml.find("\n  <m:" + name + next));
    }
    const std::string close = "</m:" + name + ">";
    const auto end = xml.find(close, begin);
    if (begin == std::string::npos || end == std::string::npos) {
        ADD_FAILURE() << "no element " << name << " in the fixture";
        return {};
    }
    std::string element = xml.substr(begin + 3, end + close.size() - begin - 3);
    element.insert(3 + name.size(),
                   " xmlns:m=\"http://zvm.invalid/dvz/net/zvm/resourceModel\" xmlns:wsu=\""
                   "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-"
                   "1.0.xsd\"");
    return element;
}

std::vector<XmlLeaf> leaves(const std::string& xml)
{
    std::string error;
    auto out = tavu::test::xmlLeaves(xml, &error);
    EXPECT_EQ(error, "");
    return out;
}

// Every leaf of the expected list appears in the written list, in the same order.
void expectLeavesWritten(const std::vector<XmlLeaf>& expected, const std::vector<XmlLeaf>& written)
{
    std::size_t next = 0;
    for (const XmlLeaf& leaf : written) {
        if (next < expected.size() && leaf == expected[next]) {
            ++next;
        }
    }
    ASSERT_GT(expected.size(), 0u);
    if (next < expected.size()) {
        ADD_FAILURE() << "not written back: " << expected[next].path << " = \""
                      << expected[next].text << "\"";
    }
}

TEST(ZvmResourceTypeElements, EveryMemberOfEveryTypeIsReadAndWrittenBack)
{
    const std::vector<TypeCase> cases{
        TYPE(extraData),
        TYPE(x509CertificateInfo),
        TYPE(certificates),
        TYPE(ArrayOfX509CertificateInfo),
        TYPE(userPermissions),
        TYPE(userInfo),
        TYPE(userSession),
        TYPE(QvZvmSessionKeyToken),
        TYPE(sysLog),
        TYPE(FwVersionInfo),
        TYPE(FwImageInfo),
        TYPE(trapInfo),
        TYPE(trapInfoArray),
        TYPE(snmpInfo),
        TYPE(FcAdjacentZvModule),
        TYPE(ArrayOfFcAdjacentZvModule),
        TYPE(EnetNetworkSummary),
        TYPE(EnetNetworkServerSummary),
        TYPE(EnetModulePortConfigIn),
        TYPE(ServerBladeInfo),
        TYPE(ArrayOfFwImageInfo),
        TYPE(ArrayOfEnetModulePortConfigIn),
        TYPE(ArrayOfEnetModulePortConfig),
        TYPE(ArrayOfServerBladeInfo),
        TYPE(SNMPInfo),
        TYPE(ipv6AddressArray),
        TYPE(TrapInfo),
        TYPE(ArrayOfTrapInfo),
        TYPE(EnetInterConnectLink),
        TYPE(ArrayOfEnetInterConnectLink),
        TYPE(userInfoArray),
        TYPE(userSessionArray),
        TYPE(stagedFirmwareInfo),
        TYPE(fwModeInfo),
        TYPE(featureInfo),
        TYPE(SetXmlConfigBlob),
        TYPE(ArrayOfSetXmlConfigBlob),
        TYPE(SetXmlConfigBlobResponse),
        TYPE(GetXmlConfigBlob),
        TYPE(ArrayOfGetXmlConfigBlob),
        TYPE(GetXmlConfigBlobResponse),
        TYPE(ZvEvent),
        TYPE(ArrayOfZvEvents),
        TYPE(ArrayOfZvObjectType),
        TYPE(faultInfo),
        TYPE(FwUpdateStatus),
        TYPE(ArrayOfFwUpdateStatus),
        TYPE(EnetMirrorDownlinkConfig),
        TYPE(ArrayOfEnetMirrorDownlinkConfig),
        TYPE(EnetPortMirrorConfig),
        TYPE(ArrayOfSetXmlConfigBlobResponse),
        TYPE(ArrayOfGetXmlConfigBlobResponse),
    };
#undef TYPE
    const std::string fixture = tavu::test::fixture("resource-model-types.xml");
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string xml = topElement(fixture, c.name);
        ElementIo io(false);
        const std::string written = c.roundTrip(io, xml, std::string("qvzvm:") + c.name);
        expectLeavesWritten(leaves(xml), leaves(written));
    }
}

} // namespace
} // namespace resource_type_elements_test
