// The two resource-domain replies with the deepest trees, written by hand with every member of
// every class they reach, in the peer's wire order: the managed objects of a domain and its
// base configuration. Each reply is read through the generated stub; the whole tree is then
// written back through the generated writer and its leaves compared, path by path and in
// order, with the leaves of the hand-written reply. A member missing from a class, a wrong
// element name, a wrong type or a wrong member order shows as the first differing leaf. A
// second table checks typed values where the text alone would not show a fault.

#include "CaptureTransport.h"
#include "XmlLeaves.h"
#include "zvmH.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace domain_tree_reading_test {
namespace {

using tavu::test::CaptureTransport;

constexpr const char* kEndpoint = "https://127.0.0.1/zv";

// Plays one canned reply through a generated gSOAP stub and hands back the stub's result code,
// SOAP_OK when the reply was read. Request cannot be deduced from the arguments, so callers name
// it; the other types follow from the stub and the response.
template <typename Request, typename Response, typename Stub>
int receive(CaptureTransport& transport, const std::string& xml, Stub stub, Response& response)
{
    // The envelope namespace in the text decides the content type, so a fixture in either SOAP
    // version gets the matching header: text/xml for 1.1, application/soap+xml for anything else.
    const bool soap11 = xml.find("http://schemas.xmlsoap.org/soap/envelope/") != std::string::npos;
    transport.setReply(
        tavu::test::httpReply(xml, 200, soap11 ? "text/xml" : "application/soap+xml"));
    // The request goes out with default members; the reply under test has been set before the
    // call.
    Request request;
    return stub(transport.soap(), kEndpoint, nullptr, &request, &response);
}

// What the generated writer makes of an object read from the reply, in the same context.
template <typename T>
std::string writeBack(CaptureTransport& transport, const T& object, const char* tag)
{
    transport.setReply({});
    // The order matters to gSOAP: begin_send prepares the output, soap_serialize walks the object
    // to find shared pointers, soap_put emits the element, and end_send flushes what is still
    // buffered. Reading the sent text earlier could give a truncated element.
    struct soap* soap = transport.soap();
    EXPECT_EQ(soap_begin_send(soap), SOAP_OK);
    object.soap_serialize(soap);
    EXPECT_EQ(object.soap_put(soap, tag, nullptr), SOAP_OK);
    EXPECT_EQ(soap_end_send(soap), SOAP_OK);
    return transport.sent();
}

// Dereferences a pointer member on the way down a path; a null one fails the test.
template <typename T> const T& at(const T* p)
{
    // A shared default object keeps the returned reference valid after a failure. ADD_FAILURE
    // doesn't stop the test, and the pointers inside the empty object are normally null too, so
    // one missing node near the root can report a failure for each further step of the path.
    static const T empty{};
    if (p == nullptr) {
        ADD_FAILURE() << "null pointer on the path";
        return empty;
    }
    return *p;
}

// The overload for lists of pointers checks the index before it uses it. It doesn't fit lists of
// plain strings, such as the certificates further down, which are indexed directly.
template <typename T> const T& at(const std::vector<T*>& items, std::size_t i)
{
    if (i >= items.size()) {
        ADD_FAILURE() << "no item " << i << " on the path";
        // An index out of range thus reports two failures, the missing item and the null pointer,
        // and still yields the empty object.
        return at<T>(nullptr);
    }
    return at(items[i]);
}

// One typed check: the path shown on failure, a function that fetches the value, and the number
// expected.
template <typename Response> struct TypedCase {
    const char* path;
    // Everything is widened to long long so that one table can hold -1, 4294967295, enumeration
    // codes, counts and flags written as 1 or 0.
    std::function<long long(const Response&)> value;
    long long expected;
};

template <typename Response>
void expectTyped(const Response& r, const std::vector<TypedCase<Response>>& cases)
{
    // EXPECT lets the remaining cases run after a mismatch, and the trace names the path that
    // failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.value(r), c.expected);
    }
}

using Managed = zvm::_qvzvd__showManagedObjectsResponse;

// Checks the same reply twice: first all leaves as text after a read and a write, then chosen
// values by type. A value misread and written back the same way could pass the first check, which
// is why the second exists.
TEST(ZvmDomainTree, ManagedObjectsReadEveryMemberInWireOrder)
{
    const std::string xml = tavu::test::fixture("replies/showManagedObjects-full.xml");
    CaptureTransport transport;
    Managed r;
    ASSERT_EQ(receive<zvm::_qvzvd__showManagedObjects>(
                  transport, xml, zvm::soap_call___qvzvm__showManagedObjects, r),
              SOAP_OK);

    const auto expected = tavu::test::leavesBelow(xml, "Envelope/Body/showManagedObjectsResponse/");
    // Guards against an empty comparison: if the path matched nothing, two empty leaf lists would
    // agree and the test would prove nothing.
    ASSERT_GT(expected.size(), 400U) << "the fixture holds the whole tree";
    // The writer emits the response element alone, without envelope or body, so the written leaves
    // are collected below a shorter path than those of the fixture.
    const std::string written = writeBack(transport, r, "qvzvd:showManagedObjectsResponse");
    tavu::test::expectSameLeaves(expected,
                                 tavu::test::leavesBelow(written, "showManagedObjectsResponse/"));

    using zvm::qvzvd__DomainInformation;
    // These helpers build on one another, each capturing the previous one by value, so the table's
    // functions own what they need. The spelled-out reference return type matters: with a deduced
    // type the lambda would return a copy of the whole object.
    const auto mo = [](const Managed& m) -> const qvzvd__DomainInformation& {
        return at(m.managedObjects);
    };
    const auto port = [mo](const Managed& m) -> const zvm::qvzvd__EnetModulePort& {
        return at(at(mo(m).enetModulePorts).item, 0);
    };
    const auto profile = [mo](const Managed& m) -> const zvm::qvzvd__ServerZvProfile& {
        return at(at(mo(m).serverZvProfiles).profile, 0);
    };
    // Walks from the first profile to its first iSCSI connection and on to the boot settings; a
    // null on the way fails the test through at().
    const auto iscsiBoot = [profile](const Managed& m) -> const zvm::qvzvd__iSCSIBootConfig& {
        const auto& c = at(at(profile(m).iSCSIConnections).connection, 0);
        return at(at(at(c.configuration).bootParam).bootConfig);
    };
    const auto server = [mo](const Managed& m) -> const zvm::qvzvd__PhysicalServer& {
        return at(at(mo(m).servers).server, 0);
    };
    // The values sit where a wrong type would show. Width -1 would become 255 in an unsigned byte,
    // and height 127 is the largest value a signed one holds.
    const std::vector<TypedCase<Managed>> typed = {
        {"servers/server/width (xsd:byte)", [server](const Managed& m) { return server(m).width; },
         -1},
        {"servers/server/height (xsd:byte)",
         [server](const Managed& m) { return server(m).height; }, 127},
        {"iSCSI alternateTarget/port (unsigned)",
         [iscsiBoot](const Managed& m) {
             // The largest unsigned 32-bit value; held in a signed 32-bit member it would come out
             // as -1.
             return static_cast<long long>(at(at(iscsiBoot(m).targetAddress).alternateTarget).port);
         },
         4294967295LL},
        {"subPorts/item/configuration nil",
         [port](const Managed& m) {
             // Here 1 means that the pointer is null, so a nil element must not leave an empty
             // object behind.
             return at(at(port(m).subPorts).item, 0).configuration == nullptr ? 1 : 0;
         },
         1},
        {"subPorts/item/remoteChassisId nil",
         [port](const Managed& m) {
             return at(at(port(m).subPorts).item, 0).remoteChassisId == nullptr ? 1 : 0;
         },
         1},
        {"enetModulePorts/item/physicalLayer",
         [port](const Managed& m) { return port(m).physicalLayer; },
         zvm::qvzvd__EnetModulePortPhysLayer___10G_SFP_CX4},
        {"enetModulePorts/item/portMonitorStatus",
         [port](const Managed& m) { return at(port(m).portMonitorStatus); },
         zvm::qvzvd__PortMonitorStatus__MONITORED_BOTH},
        {"fcoePort/currentSpeed \"0\" is code 4",
         [port](const Managed& m) { return at(port(m).fcoePort).currentSpeed; }, 4},
        {"dcbxApReason with a blank",
         [port](const Managed& m) { return at(port(m).dcbxInformation).dcbxApReason; },
         zvm::qvzvd__DCBXReason__Peer_x0020disabled},
        {"fcLogicalPorts/logicalPort/mudulePorts",
         [mo](const Managed& m) {
             // The sense is reversed against the nil cases: 1 means that the member is present.
             return at(at(mo(m).fcLogicalPorts).logicalPort, 0).mudulePorts != nullptr ? 1 : 0;
         },
         1},
        {"profile enetConnections full-list false over a default of true",
         [profile](const Managed& m) {
             // Since the member starts as true, a flag that was never read would give 1; 0 shows
             // that the reader stored the value.
             return at(at(profile(m).configuration).enetConnections).full_list ? 1 : 0;
         },
         0},
        {"fcoe configuration/bootTargetConfigs count",
         [profile](const Managed& m) {
             const auto& c = at(at(profile(m).fcoeConnections).connection, 0);
             // Counts the list entries, which shows that a repeated element is collected and not
             // overwritten by the last one.
             return static_cast<long long>(at(c.configuration).bootTargetConfigs.size());
         },
         2},
        {"fcoe configuration/portPriority read over its default",
         [profile](const Managed& m) {
             return at(at(at(profile(m).fcoeConnections).connection, 0).configuration).portPriority;
         },
         3},
        {"enetNetworkInformation/vlanTunnelingControlLocked false over a default of true",
         [mo](const Managed& m) {
             return at(mo(m).enetNetworkInformation).vlanTunnelingControlLocked ? 1 : 0;
         },
         0},
        {"interconnectInformationResponse/idType",
         [](const Managed& m) { return at(m.interconnectInformationResponse).idType; },
         zvm::qvzvd__ZvObjectType__ZV_ENET_MODULE},
        {"evaluationStatus/objectStatus/Action",
         [](const Managed& m) { return at(at(m.evaluationStatus).objectStatus, 0).Action; },
         zvm::qvzvd__XMLConfigurationObjectChangeAction__MODIFIED},
    };
    expectTyped(r, typed);
}

using Base = zvm::_qvzvd__getZvBaseConfigurationResponse;

// Same two checks as for the managed objects, on a reply in a SOAP 1.1 envelope.
TEST(ZvmDomainTree, BaseConfigurationReadsEveryMemberInWireOrder)
{
    const std::string xml = tavu::test::fixture("replies/getZvBaseConfiguration-full.xml");
    CaptureTransport transport;
    Base r;
    ASSERT_EQ(receive<zvm::_qvzvd__getZvBaseConfiguration>(
                  transport, xml, zvm::soap_call___qvzvm__getZvBaseConfiguration, r),
              SOAP_OK);
    // gSOAP keeps 1 here for SOAP 1.1 and 2 for 1.2, so this confirms that the fixture's envelope
    // was recognised as 1.1.
    EXPECT_EQ(transport.soap()->version, 1);

    const auto expected =
        tavu::test::leavesBelow(xml, "Envelope/Body/getZvBaseConfigurationResponse/");
    ASSERT_GT(expected.size(), 100U) << "the fixture holds the whole tree";
    const std::string written = writeBack(transport, r, "qvzvd:getZvBaseConfigurationResponse");
    tavu::test::expectSameLeaves(
        expected, tavu::test::leavesBelow(written, "getZvBaseConfigurationResponse/"));

    const auto access = [](const Base& b) -> const zvm::qvzvd__AccessConfig& {
        return at(at(b.baseConfig).accessConfig);
    };
    const std::vector<TypedCase<Base>> typed = {
        {"accessConfig/roleCfgs/config count",
         [access](const Base& b) {
             return static_cast<long long>(at(access(b).roleCfgs).config.size());
         },
         2},
        {"accessConfig/ldapCerts/cert count",
         [access](const Base& b) {
             return static_cast<long long>(at(access(b).ldapCerts).cert.size());
         },
         2},
        {"accessConfig/primaryLoginMethod",
         [access](const Base& b) { return at(access(b).primaryLoginMethod); },
         zvm::qvzvd__PrimaryLoginMethod__TACACS},
        {"accessConfig/sslStrength", [access](const Base& b) { return at(access(b).sslStrength); },
         zvm::qvzvd__SSLStrength__HIGH},
        {"enetCommonConfig/igmpSnoopingEnabled false behind a pointer",
         [](const Base& b) {
             // Three outcomes stay apart: -1 for a missing element, 0 for false and 1 for true.
             // Expecting 0 proves that the element was read and that its value is false.
             const auto* p = at(at(b.baseConfig).enetCommonConfig).igmpSnoopingEnabled;
             return p == nullptr ? -1 : (*p ? 1 : 0);
         },
         0},
        {"fabrics/fabric/logicalPorts/logicalPort/port/speed",
         [](const Base& b) {
             const auto& fabric = at(at(at(b.baseConfig).fabrics).fabric, 0);
             return at(at(at(at(fabric.logicalPorts).logicalPort, 0).port).speed);
         },
         zvm::qvzvd__FcPortSpeedConfig___8},
    };
    expectTyped(r, typed);
}

// Wraps a fragment in a SOAP 1.2 envelope. It binds the prefix d to the resource-domain namespace,
// so fragments must use d: on their elements. Without the 1.1 namespace in the text, receive()
// labels the reply application/soap+xml.
std::string soap12Reply(const std::string& body)
{
    return "<?xml version=\"1.0\"?>"
           "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\""
           " xmlns:d=\"http://zvm.invalid/dvz/net/zvm/resourceDomain\"><e:Body>" +
           body + "</e:Body></e:Envelope>";
}

// A small reply body with what must be read from it. The value is built as one string so that a
// case can check several members at once. The body is a bare pointer, so its text must outlive the
// table.
template <typename Response> struct VariantCase {
    const char* what;
    const char* body;
    std::function<std::string(const Response&)> value;
    const char* expected;
};

// Feeds short bodies that differ from the expected form and checks what the reader keeps, skips or
// replaces by a default.
TEST(ZvmDomainTree, ManagedObjectsVariantsReadAsThePeerMeantThem)
{
    const std::vector<VariantCase<Managed>> cases = {
        {"modulePorts is not the member mudulePorts and is skipped",
         "<d:fcLogicalPorts><d:logicalPort><d:commonAttrs><d:id>lp</d:id></d:commonAttrs>"
         "<d:modulePorts><d:full-list>true</d:full-list></d:modulePorts>"
         "</d:logicalPort></d:fcLogicalPorts>",
         [](const Managed& m) {
             // The id must still be read although its sibling is skipped, giving "lp" plus
             // "/none".
             const auto& lp = at(at(at(m.managedObjects).fcLogicalPorts).logicalPort, 0);
             return at(lp.commonAttrs).id + (lp.mudulePorts == nullptr ? "/none" : "/some");
         },
         "lp/none"},
        {"moduleWWN is not the member moduleWwn of FcAttributes",
         "<d:enclosures><d:enclosure><d:enetZvModuleG1s><d:module><d:fcAttrs>"
         "<d:moduleWWN>20:00</d:moduleWWN><d:moduleType>FC-MODULE-4P-4G</d:moduleType>"
         "</d:fcAttrs></d:module></d:enetZvModuleG1s></d:enclosure></d:enclosures>",
         [](const Managed& m) {
             // Element names are matched with their case, so moduleWwn stays empty while the next
             // element is still read: "[" and "]" with nothing between, then code 1 for
             // FC-MODULE-4P-4G.
             const auto& e = at(at(at(m.managedObjects).enclosures).enclosure, 0);
             const auto& attrs = at(at(at(e.enetZvModuleG1s).module, 0).fcAttrs);
             return "[" + attrs.moduleWwn + "]" + std::to_string(at(attrs.moduleType));
         },
         "[]1"},
        {"an unknown element with children is skipped whole",
         "<d:futureList><d:item><d:id>x</d:id></d:item></d:futureList>"
         "<d:logFiles><d:id>log-2</d:id><d:logLength>4</d:logLength></d:logFiles>",
         [](const Managed& m) {
             // The skipped list has an id of its own, "x"; the result "log-2/4" shows that it
             // didn't leak into the element after it.
             const auto& log = at(at(m.managedObjects).logFiles);
             return log.id + "/" + std::to_string(log.logLength);
         },
         "log-2/4"},
        {"ports nest in ports",
         "<d:enetModulePorts><d:item><d:id>p0</d:id><d:subPorts><d:item><d:id>p1</d:id>"
         "<d:subPorts><d:item><d:id>p2</d:id></d:item></d:subPorts>"
         "</d:item></d:subPorts></d:item></d:enetModulePorts>",
         [](const Managed& m) {
             const auto& p0 = at(at(at(m.managedObjects).enetModulePorts).item, 0);
             const auto& p1 = at(at(p0.subPorts).item, 0);
             // Each level adds its own id, so "p0p1p2" proves that three levels of the same type
             // were kept apart.
             return p0.id + p1.id + at(at(p1.subPorts).item, 0).id;
         },
         "p0p1p2"},
        {"an unknown word in an enumeration reads as its first value",
         "<d:enetModulePorts><d:item><d:dcbxInformation><d:opStatusDcbx>UNKNOWN</d:opStatusDcbx>"
         "<d:dcbxApReason>Peer  disabled</d:dcbxApReason></d:dcbxInformation></d:item>"
         "</d:enetModulePorts>",
         [](const Managed& m) {
             const auto& port = at(at(at(m.managedObjects).enetModulePorts).item, 0);
             const auto& dcbx = at(port.dcbxInformation);
             // "Peer  disabled" has two blanks and so misses the word with one blank, which has
             // code 2. Both members fall back to code 0, hence "00".
             return std::to_string(dcbx.opStatusDcbx) + std::to_string(dcbx.dcbxApReason);
         },
         "00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new transport and response per case keep members read by one case out of the next.
        CaptureTransport transport;
        Managed r;
        const std::string body = std::string("<d:showManagedObjectsResponse><d:managedObjects>") +
                                 c.body + "</d:managedObjects></d:showManagedObjectsResponse>";
        // A failed read ends the whole test here, so the cases after it don't run.
        ASSERT_EQ(receive<zvm::_qvzvd__showManagedObjects>(
                      transport, soap12Reply(body), zvm::soap_call___qvzvm__showManagedObjects, r),
                  SOAP_OK);
        EXPECT_EQ(c.value(r), c.expected);
    }
}

TEST(ZvmDomainTree, BaseConfigurationVariantsReadAsThePeerMeantThem)
{
    // Builds roles r1 to r7, one more than the bound of six.
    std::string sevenRoles;
    for (int i = 1; i <= 7; ++i) {
        sevenRoles += "<d:config><d:roleName>r" + std::to_string(i) + "</d:roleName></d:config>";
    }
    // Must stay alive for as long as the table below, which keeps only the pointer from c_str().
    const std::string roles = "<d:roleCfgs>" + sevenRoles + "</d:roleCfgs>";
    const std::vector<VariantCase<Base>> cases = {
        {"seven roles are all kept: the bound of six applies in strict mode only", roles.c_str(),
         [](const Base& b) {
             const auto& list = at(at(at(b.baseConfig).accessConfig).roleCfgs).config;
             // The count comes first, then the name at index 6, the seventh role: "7" and "r7"
             // make "7r7".
             return std::to_string(list.size()) + at(list, 6).roleName;
         },
         "7r7"},
        {"full_list with an underscore is not the flag full-list",
         "<d:ldapCerts><d:full_list>true</d:full_list><d:cert>c1</d:cert></d:ldapCerts>",
         [](const Base& b) {
             // The misnamed element must leave the flag false without costing the certificate
             // after it. The list holds plain strings, so emptiness is checked before the first
             // one is taken.
             const auto& certs = at(at(at(b.baseConfig).accessConfig).ldapCerts);
             return std::string(certs.full_list ? "full/" : "partial/") +
                    (certs.cert.empty() ? std::string("none") : certs.cert[0]);
         },
         "partial/c1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CaptureTransport transport;
        Base r;
        // The fragments belong inside accessConfig, so the wrapper here is one level deeper than
        // in the managed-objects test.
        const std::string body =
            std::string("<d:getZvBaseConfigurationResponse><d:baseConfig><d:accessConfig>") +
            c.body + "</d:accessConfig></d:baseConfig></d:getZvBaseConfigurationResponse>";
        ASSERT_EQ(
            receive<zvm::_qvzvd__getZvBaseConfiguration>(
                transport, soap12Reply(body), zvm::soap_call___qvzvm__getZvBaseConfiguration, r),
            SOAP_OK);
        EXPECT_EQ(c.value(r), c.expected);
    }
}

} // namespace
} // namespace domain_tree_reading_test
