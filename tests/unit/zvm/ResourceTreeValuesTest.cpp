// Members of every resource-model class of the enclosure and domain trees, read from the
// fixtures with every member (see ResourceTreeReadingTest.cpp), checked through their C++
// types: bytes, numbers, booleans and enumeration values as numbers, strings as text. The
// misspelled and hyphenated element names of the interface are among them.

#include "CaptureTransport.h"
#include "zvmH.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace resource_tree_values_test {
namespace {

using tavu::test::CaptureTransport;

using Value = std::variant<long long, std::string>;

// Turns a number, boolean or enumeration value into the number alternative of Value. It has to go
// through static_cast because a scoped enumeration has no implicit conversion: v(true) holds 1 and
// v(49) holds 49. Only the numeric value survives, so two enumerators of different types with the
// same number compare equal. A plain char* member would pick this template over the const char*
// overload and fail to compile rather than be compared by address.
template <typename T> Value v(T number)
{
    return static_cast<long long>(number);
}
// For a std::string argument this overload and the template match equally well, and the language
// then prefers the non-template. Text therefore lands in the string alternative. Comparing two
// variants checks the alternative first, so the text "105" is never equal to the number 105.
Value v(const std::string& text)
{
    return text;
}
// Takes the string literals of the expected column. Without it the template would be chosen with a
// pointer type, which static_cast cannot turn into a number.
Value v(const char* text)
{
    return std::string(text);
}

// The object a pointer refers to; a null pointer fails the check and yields an empty object.
template <typename T> const T& must(const T* p)
{
    // One empty object per type T, static so that the reference returned below stays valid after
    // the function ends. For a pointer to a plain value, such as the optional hideSingleDenseBays,
    // it is that type's zero value, here false.
    static const T empty{};
    // A non-fatal check, because the fatal ASSERT macros return without a value and cannot be used
    // in a function that returns one. The caller goes on with the empty object, so one missing
    // element may cause several failures for the same path: first the null pointer, then usually
    // the value that does not match.
    EXPECT_NE(p, nullptr);
    return p != nullptr ? *p : empty;
}

// The element k of a list the binding read, which holds pointers. Both an index past the end and a
// null entry are reported and give the empty object of must, so calls can be nested without checks
// in between.
template <typename T> const T& item(const std::vector<T*>& items, std::size_t k)
{
    EXPECT_LT(k, items.size());
    // The index is tested again because the check above only records a failure and does not stop;
    // items[k] past the end would be undefined behaviour. A list that is too short therefore
    // reports twice, once for the size and once for the null pointer.
    return must(k < items.size() ? items[k] : nullptr);
}

// The first Ethernet module's first server port, fabric of the first FC module, first server.
const zvm::qvzvm__EnetModulePort& serverPort(const zvm::qvzvm__Enclosure& e)
{
    return item(must(item(must(e.enetModules).item, 0).enetServerPorts).item, 0);
}

// In the enclosure tree the fabrics hang below the status of an FC module. The domain has a fabric
// list of its own, reached through fcCollection, and its cases do not use this helper.
const zvm::qvzvm__FcFabric& fabric(const zvm::qvzvm__Enclosure& e)
{
    return item(must(must(item(must(e.fcModules).item, 0).status).fabrics).item, 0);
}

const zvm::qvzvm__PhysicalServer& server(const zvm::qvzvm__Enclosure& e)
{
    return item(must(e.physicalServers).item, 0);
}

using E = zvm::qvzvm__Enclosure;

// One member to check. The path is only a label for the failure message and is never parsed, so
// the lambda alone decides which member is read and the two must be kept in step by hand. In a
// path, "item" stands for the first element and "item[1]" for the second.
struct EnclosureCase {
    const char* path;
    std::function<Value(const E&)> actual;
    // Built with v like the actual value, so that both sides go through the same conversion and
    // hold the same alternative when the member has the expected kind of type.
    Value expected;
};

// One or more members of every class of the enclosure tree, the last member of each among them.
const std::vector<EnclosureCase>& enclosureCases()
{
    // Built once and used by both tests, since the domain fixture holds the same enclosure. The
    // expected texts follow a pattern: the part of the tag after its last hyphen, cut to twelve
    // characters, then a number. So usedByProfilename gives "usedByProfil-1667" and
    // vendor-revision gives "revision-1114". The number tells apart members with the same tag,
    // such as the bayRange of a server (1771) and of a server bay (1866).
    static const std::vector<EnclosureCase> cases{
        {"id", [](const E& e) { return v(e.id); }, v("id-1001")},
        {"managedStatus", [](const E& e) { return v(e.managedStatus); },
         v(zvm::qvzvd__ManagedStatus__UNKNOWN)},
        {"info/bladeBays", [](const E& e) { return v(must(e.info).bladeBays); }, v(49)},
        {"info/restartCause", [](const E& e) { return v(must(e.info).restartCause); }, v(59)},
        {"info/chassisType", [](const E& e) { return v(must(e.info).chassisType); },
         v(zvm::qvzvm__EnclosureChassisType__ENC_TYPE_TOLK_S)},
        {"info/ipBw2", [](const E& e) { return v(must(e.info).ipBw2); }, v("ipBw2-1023")},
        {"status/importStatus", [](const E& e) { return v(must(e.status).importStatus); },
         v(zvm::qvzvm__ImportStatus__IMPORTED)},
        {"status/inUseById", [](const E& e) { return v(must(e.status).inUseById); },
         v("inUseById-1034")},
        {"enetModules/item/info/moduleMac",
         [](const E& e) { return v(must(item(must(e.enetModules).item, 0).info).moduleMac); },
         v("moduleMac-1053")},
        {"enetModules/item/status/platformRole",
         [](const E& e) { return v(must(item(must(e.enetModules).item, 0).status).platformRole); },
         v(zvm::qvzvm__ZvDomainControlMode__MODE_POTENTIAL_REMOTE)},
        {"enetModules/item/isRemovable",
         [](const E& e) { return v(item(must(e.enetModules).item, 0).isRemovable); }, v(true)},
        {"enetModules/item/enetServerPorts/item/info/physicalLayer",
         [](const E& e) { return v(must(serverPort(e).info).physicalLayer); },
         v(zvm::qvzvm__EnetModulePortPhysLayer___10G_SX)},
        {"enetModules/item/enetServerPorts/item/status/portMonitorStatus",
         [](const E& e) { return v(must(serverPort(e).status).portMonitorStatus); },
         v(zvm::qvzvm__PortMonitorStatus__MONITORED_BOTH)},
        {"enetModules/item/enetServerPorts/item/config/enabled",
         [](const E& e) { return v(must(serverPort(e).config).enabled); }, v(true)},
        {"enetModules/item/enetServerPorts/item/stats/pluggableModule/ext-identifier",
         [](const E& e) {
             // The hyphen of the element name becomes an underscore in the C++ member. Both stats
             // and pluggableModule are pointers, hence one must for each.
             return v(must(must(serverPort(e).stats).pluggableModule).ext_identifier);
         },
         v("identifier-1107")},
        {"enetModules/item/enetServerPorts/item/stats/pluggableModule/vendor-revision",
         [](const E& e) {
             return v(must(must(serverPort(e).stats).pluggableModule).vendor_revision);
         },
         v("revision-1114")},
        {"enetModules/item/enetServerPorts/item/stats/rfc2233-IfHCOutBroadcastPckts",
         [](const E& e) { return v(must(serverPort(e).stats).rfc2233_IfHCOutBroadcastPckts); },
         v("IfHCOutBroad-1179")},
        {"enetModules/item/enetServerPorts/item/stats/remote-mgmt-addr",
         [](const E& e) { return v(must(serverPort(e).stats).remote_mgmt_addr); }, v("addr-1191")},
        {"enetModules/item/enetServerPorts/item/stats/opDcbxPendingStatus",
         [](const E& e) { return v(must(serverPort(e).stats).opDcbxPendingStatus); },
         v(zvm::qvzvd__BooleanStatus__UNKNOWN)},
        {"enetModules/item/enetServerPorts/item/subPorts/item/id",
         [](const E& e) { return v(item(must(serverPort(e).subPorts).item, 0).id); }, v("id-1197")},
        {"fcModules/item/info/ioBayType",
         [](const E& e) { return v(must(item(must(e.fcModules).item, 0).info).ioBayType); },
         v(zvm::qvzvm__IOBayType__OTHER)},
        {"fcModules/item/status/fabrics/item/info/ioBay",
         [](const E& e) { return v(must(fabric(e).info).ioBay); }, v(1733)},
        {"fcModules/item/status/fabrics/item/status/usedByProfilename",
         [](const E& e) { return v(must(fabric(e).status).usedByProfilename); },
         v("usedByProfil-1667")},
        {"fcModules/item/fcServerPorts/item/status/fcPortDownlinkIds",
         [](const E& e) {
             // Binds a reference, not a copy. With no FC module in the list it refers to the
             // static empty object, and the next line reports its missing port list in turn.
             const auto& module = item(must(e.fcModules).item, 0);
             return v(must(item(must(module.fcServerPorts).item, 0).status).fcPortDownlinkIds);
         },
         v("fcPortDownli-1694")},
        {"unknownModules/item/status/urlToMgmt",
         [](const E& e) { return v(must(item(must(e.unknownModules).item, 0).status).urlToMgmt); },
         v("urlToMgmt-1744")},
        {"physicalServers/item/info/bladeNumber",
         [](const E& e) { return v(must(server(e).info).bladeNumber); }, v(72)},
        {"physicalServers/item/info/monarchBayNum",
         [](const E& e) { return v(must(server(e).info).monarchBayNum); }, v(91)},
        {"physicalServers/item/info/bayRange",
         [](const E& e) { return v(must(server(e).info).bayRange); }, v("bayRange-1771")},
        {"physicalServers/item/status/commStatus",
         [](const E& e) { return v(must(server(e).status).commStatus); },
         v(zvm::qvzvm__CommStatus__FAILED_INVALID_CREDENTIALS)},
        {"physicalServers/item/config/UID",
         [](const E& e) { return v(must(server(e).config).UID); }, v(1876)},
        {"physicalServers/item/enetPorts/item/portStatus/pxeSetting",
         [](const E& e) {
             return v(must(item(must(server(e).enetPorts).item, 0).portStatus).pxeSetting);
         },
         v(zvm::qvzvm__PxeBootSetting__ENABLED)},
        {"physicalServers/item/fcPorts/item/portStatus/modulePortId",
         [](const E& e) {
             return v(must(item(must(server(e).fcPorts).item, 0).portStatus).modulePortId);
         },
         v("modulePortId-1824")},
        {"serverBays/item[1]/id", [](const E& e) { return v(item(must(e.serverBays).item, 1).id); },
         v("id-1846")},
        {"serverBays/item[1]/info/bwSlotNumber",
         [](const E& e) { return v(must(item(must(e.serverBays).item, 1).info).bwSlotNumber); },
         v(1957)},
        {"serverBays/item[1]/status/bayRange",
         [](const E& e) { return v(must(item(must(e.serverBays).item, 1).status).bayRange); },
         v("bayRange-1866")},
    };
    return cases;
}

using D = zvm::qvzvm__ZvDomain;

// The root of most domain cases: the profiles and the Ethernet and FC collections all hang below
// it. If it is missing, each case that goes through it reports the null pointer under its own
// path.
const zvm::qvzvm__LogicalResourceCollection& logical(const D& d)
{
    return must(d.logicalResourceCollection);
}

// The first server profile. The two connection helpers below start from its config, so a profile
// without a config fails their cases as well.
const zvm::qvzvm__ServerZvProfile& profile(const D& d)
{
    return item(must(logical(d).serverZvProfiles).item, 0);
}

const zvm::qvzvm__FcZvProfileConnection& fcConnection(const D& d)
{
    return item(must(must(profile(d).config).fcConnections).item, 0);
}

const zvm::qvzvm__EnetZvProfileConnection& enetConnection(const D& d)
{
    return item(must(must(profile(d).config).enetConnections).item, 0);
}

// Holds the uplink port sets and the networks, next to a config, info and status of its own.
const zvm::qvzvm__EnetNetworkCollection& enetCollection(const D& d)
{
    return must(logical(d).enetCollection);
}

const zvm::qvzvm__FcFabricCollection& fcCollection(const D& d)
{
    return must(logical(d).fcCollection);
}

// The counterpart of EnclosureCase with a domain as the argument. Its paths are shortened:
// "serverZvProfiles/item/newId" leaves out logicalResourceCollection, and "networks/item/..."
// starts below the Ethernet collection, so follow the lambda to find the full way to a member.
struct DomainCase {
    const char* path;
    std::function<Value(const D&)> actual;
    Value expected;
};

// One or more members of every class of the domain tree outside its enclosure.
const std::vector<DomainCase>& domainCases()
{
    // Several texts here share their tag with a member of the enclosure tree and differ only in
    // the number, for example "usedByProfil-148" for a network and "usedByProfil-1667" for a
    // fabric of the enclosure.
    static const std::vector<DomainCase> cases{
        {"id", [](const D& d) { return v(d.id); }, v("id-1")},
        {"info/wsdlVersion", [](const D& d) { return v(must(d.info).wsdlVersion); }, v(105)},
        {"info/iSCSICapable", [](const D& d) { return v(must(d.info).iSCSICapable); }, v(true)},
        {"info/vsnRanges/item[1]/to",
         [](const D& d) { return v(item(must(must(d.info).vsnRanges).item, 1).to); }, v("to-23")},
        {"status/configurationCheckpointState",
         [](const D& d) { return v(must(d.status).configurationCheckpointState); },
         v(zvm::qvzvm__CheckpointRedundancyState__REDUNDANCY_PENDING)},
        {"status/doubleDenseBaysEnabled",
         [](const D& d) { return v(must(d.status).doubleDenseBaysEnabled); }, v(true)},
        {"config/hideSingleDenseBays",
         [](const D& d) { return v(must(must(d.config).hideSingleDenseBays)); }, v(true)},
        {"config/stackingLinkStatusEscalation",
         [](const D& d) { return v(must(d.config).stackingLinkStatusEscalation); }, v(false)},
        {"serverZvProfiles/item/newId", [](const D& d) { return v(profile(d).newId); },
         v("newId-51")},
        {"serverZvProfiles/item/config/serverType",
         [](const D& d) { return v(must(profile(d).config).serverType); },
         v(zvm::qvzvm__ServerBladeType__ALL)},
        {"serverZvProfiles/item/config/portAssignmentAlgorithm",
         [](const D& d) { return v(must(profile(d).config).portAssignmentAlgorithm); },
         v(zvm::qvzvd__ProfilePortAssignmentAlgorithm__ROUND_ROBIN)},
        {"serverZvProfiles/item/status/EFIStateBlockPresent",
         [](const D& d) { return v(must(profile(d).status).EFIStateBlockPresent); }, v(true)},
        {"enetConnections/item/info/deviceBay",
         [](const D& d) { return v(must(enetConnection(d).info).deviceBay); }, v(167)},
        {"enetConnections/item/config/profileConnectionSpeedType",
         [](const D& d) { return v(must(enetConnection(d).config).profileConnectionSpeedType); },
         v(zvm::qvzvd__ProfileConnectionSpeedType__DISABLED)},
        {"enetConnections/item/config/maximumPortSpeed",
         [](const D& d) { return v(must(enetConnection(d).config).maximumPortSpeed); }, v(174)},
        {"fcConnections/item/status/managedStatus",
         [](const D& d) { return v(must(fcConnection(d).status).managedStatus); },
         v(zvm::qvzvd__ManagedStatus__DISABLED)},
        {"fcConnections/item/config/topology",
         [](const D& d) { return v(must(must(fcConnection(d).config).topology)); },
         v(zvm::qvzvd__FcTopology__POINT_TO_POINT)},
        {"fcConnections/item/config/fcZvProfileConnDevBayOffset",
         [](const D& d) { return v(must(fcConnection(d).config).fcZvProfileConnDevBayOffset); },
         v(196)},
        {"uplinkPortSets/item/portSetConfig/mode",
         [](const D& d) {
             const auto& set = item(must(enetCollection(d).uplinkPortSets).item, 0);
             return v(must(set.portSetConfig).mode);
         },
         v(zvm::qvzvm__EnetModuleUplinkPortSetMode__FAILOVER)},
        {"uplinkPortSets/item/status/nativeNetworkId",
         [](const D& d) {
             const auto& set = item(must(enetCollection(d).uplinkPortSets).item, 0);
             return v(must(set.status).nativeNetworkId);
         },
         v("nativeNetwor-121")},
        {"networks/item/config/propogateLinkStateToServerPorts",
         [](const D& d) {
             // The member carries the interface's own spelling of the element name, which has to
             // stay as it is for the element to be matched.
             const auto& network = item(must(enetCollection(d).networks).item, 0);
             return v(must(network.config).propogateLinkStateToServerPorts);
         },
         v(true)},
        {"networks/item/info/internalVLANId",
         [](const D& d) {
             return v(must(item(must(enetCollection(d).networks).item, 0).info).internalVLANId);
         },
         v(239)},
        {"networks/item/status/usedByProfilename",
         [](const D& d) {
             const auto& network = item(must(enetCollection(d).networks).item, 0);
             return v(must(network.status).usedByProfilename);
         },
         v("usedByProfil-148")},
        {"enetCollection/config/maxSharedDLPortSpeed",
         [](const D& d) { return v(must(enetCollection(d).config).maxSharedDLPortSpeed); }, v(262)},
        {"enetCollection/info/macRanges/item[1]/id",
         [](const D& d) {
             // The id of a MAC range is a number, unlike the text ids elsewhere in the table. Were
             // the member to become a string, the comparison with 270 would fail because the
             // variants would hold different alternatives. The second range is taken, so a list
             // that lost all but its first element is noticed.
             return v(item(must(must(enetCollection(d).info).macRanges).item, 1).id);
         },
         v(270)},
        {"enetCollection/status/privateNetworkSupported",
         [](const D& d) { return v(must(enetCollection(d).status).privateNetworkSupported); },
         v(false)},
        {"fcCollection/config/selectedRange",
         [](const D& d) { return v(must(fcCollection(d).config).selectedRange); }, v(282)},
        {"fcCollection/info/wwnRanges/item[1]/from",
         [](const D& d) {
             return v(item(must(must(fcCollection(d).info).wwnRanges).item, 1).from);
         },
         v("from-190")},
        {"fcCollection/status/fcAvailable",
         [](const D& d) { return v(must(fcCollection(d).status).fcAvailable); }, v(true)},
        {"fcCollection/fabrics/item/status/uplinkPorts/item/id",
         [](const D& d) {
             // In the domain's fabrics the uplink ports sit below the status, so two lists and a
             // status pointer are passed on the way to this id.
             const auto& fabricItem = item(must(fcCollection(d).fabrics).item, 0);
             return v(item(must(must(fabricItem.status).uplinkPorts).item, 0).id);
         },
         v("id-207")},
    };
    return cases;
}

// Reads the fixture once and runs the whole table against the one response. The checks in the loop
// are not fatal, so a wrong member does not hide the ones after it.
TEST(ZvmResourceTreeValues, EnclosureMembersHoldTheirValues)
{
    // Declared before the response and kept to the end of the test: the objects the response
    // points to are allocated through this transport's soap context.
    CaptureTransport transport;
    zvm::_qvzvm__showEnclosureResponse response;
    // Fatal, since after a failed read the loop would only add a null pointer failure for each
    // path. Only the request type is named; the other template arguments follow from the call.
    ASSERT_EQ(tavu::test::receiveFixture<zvm::_qvzvm__showEnclosure>(
                  transport, "showEnclosure-every-member.xml",
                  zvm::soap_call___qvzvm__showEnclosure, response),
              SOAP_OK);
    for (const EnclosureCase& c : enclosureCases()) {
        // Adds the path to failures recorded until the end of this iteration, including those
        // raised inside must and item, which could not tell by themselves which member was being
        // read.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.actual(must(response.enclosure)), c.expected);
    }
}

TEST(ZvmResourceTreeValues, DomainMembersHoldTheirValues)
{
    CaptureTransport transport;
    zvm::_qvzvm__showZvDomainResponse response;
    ASSERT_EQ(tavu::test::receiveFixture<zvm::_qvzvm__showZvDomain>(
                  transport, "showZvDomain-every-member.xml", zvm::soap_call___qvzvm__showZvDomain,
                  response),
              SOAP_OK);
    // Resolved once, outside the loop, so a missing domain is reported a single time without a
    // path. The cases then run on the empty object and fail one by one.
    const D& domain = must(response.zvDomain);
    for (const DomainCase& c : domainCases()) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.actual(domain), c.expected);
    }
    // The domain's enclosure is the enclosure fixture's, read through the misspelled
    // "physcialResourceCollection".
    const auto& enclosures = must(must(domain.physcialResourceCollection).enclosures);
    // Runs the enclosure table a second time, so a value changed in the enclosure fixture has to
    // be changed in the domain fixture too, or this loop fails while the other test passes.
    for (const EnclosureCase& c : enclosureCases()) {
        // The prefix keeps these failures apart from those of the loop above: "id" there is the
        // domain's, expected as "id-1", while the path ending in "/id" here is the enclosure's,
        // "id-1001".
        SCOPED_TRACE(std::string("physcialResourceCollection/enclosures/item/") + c.path);
        // The enclosure is looked up within the trace, so an empty list of enclosures is reported
        // under each path.
        EXPECT_EQ(c.actual(item(enclosures.item, 0)), c.expected);
    }
}

} // namespace
} // namespace resource_tree_values_test
