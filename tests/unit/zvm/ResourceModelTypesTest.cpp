// The resource-model classes on their own: the initial values the interface definition
// declares, which a new object holds and which a member keeps when a reply leaves it out, and
// the occurrence and bounds that strict reading enforces while lax reading (the program's) lets
// the message through.

#include "CaptureTransport.h"
#include "ElementIo.h"
#include "zvmH.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace resource_model_types_test {
namespace {

// Booleans, enumerations and integers are all widened to long long, so a single table and a single
// comparison serve members of different types.
struct DefaultCase {
    const char* member;
    // Deferred: the object is created when the test calls this, not while the table is being
    // built.
    std::function<long long()> initial;
    long long expected;
};

// Both types follow from the member pointer; &qvzvm__ZvDomainInfo::wsdlVersion, for instance,
// makes T the class that declares wsdlVersion. For an inherited member that is the base class, so
// the value read would be the base's and not one set by a derived constructor.
template <typename T, typename M> std::function<long long()> initialOf(M T::*member)
{
    return [member] {
        // Nothing but the default constructor touches the object, so the value read is the one a
        // new object starts with.
        const T object;
        return static_cast<long long>(object.*member);
    };
}

using namespace zvm;

TEST(ZvmResourceModelTypes, DeclaredInitialValues)
{
    // The values are part of the interface and do not follow a pattern that could be filled in by
    // analogy. Among the listed locks of EnetNetworkCollectionStatus, vlanMappingControlLocked
    // starts at 0 and the other two at 1; the speeds of a network start at 100 and 10000, those of
    // a profile connection both at 1000.
    const std::vector<DefaultCase> cases{
        {"ZvDomainInfo.wsdlVersion", initialOf(&qvzvm__ZvDomainInfo::wsdlVersion), 1},
        {"ZvDomainInfo.wsdlSubVersion", initialOf(&qvzvm__ZvDomainInfo::wsdlSubVersion), 0},
        {"ZvDomainConfig.stackingLinkStatusEscalation",
         initialOf(&qvzvm__ZvDomainConfig::stackingLinkStatusEscalation), 1},
        {"EnetModulePortConfigIn.enabled", initialOf(&qvzvm__EnetModulePortConfigIn::enabled), 1},
        {"EnetModulePortConfigIn.speed", initialOf(&qvzvm__EnetModulePortConfigIn::speed),
         qvzvm__EnetLinkSpeed__AUTO},
        {"EnetNetworkCollectionStatus.vlanMappingControlLocked",
         initialOf(&qvzvm__EnetNetworkCollectionStatus::vlanMappingControlLocked), 0},
        {"EnetNetworkCollectionStatus.vlanTunnelingControlLocked",
         initialOf(&qvzvm__EnetNetworkCollectionStatus::vlanTunnelingControlLocked), 1},
        {"EnetNetworkCollectionStatus.forceVidMappingControlLocked",
         initialOf(&qvzvm__EnetNetworkCollectionStatus::forceVidMappingControlLocked), 1},
        {"EnetNetworkCollectionStatus.privateNetworkSupported",
         initialOf(&qvzvm__EnetNetworkCollectionStatus::privateNetworkSupported), 1},
        {"EnetNetworkCollectionConfig.rangeType",
         initialOf(&qvzvm__EnetNetworkCollectionConfig::rangeType), 0},
        {"EnetNetworkCollectionConfig.selectedRange",
         initialOf(&qvzvm__EnetNetworkCollectionConfig::selectedRange), 0},
        {"EnetNetworkCollectionConfig.fastMacCacheFailoverEnabled",
         initialOf(&qvzvm__EnetNetworkCollectionConfig::fastMacCacheFailoverEnabled), 1},
        {"EnetNetworkCollectionConfig.macCacheRefreshInterval",
         initialOf(&qvzvm__EnetNetworkCollectionConfig::macCacheRefreshInterval), 5},
        {"EnetNetworkCollectionConfig.igmpSnoopingEnabled",
         initialOf(&qvzvm__EnetNetworkCollectionConfig::igmpSnoopingEnabled), 0},
        {"EnetNetworkCollectionConfig.igmpIdleTimeout",
         initialOf(&qvzvm__EnetNetworkCollectionConfig::igmpIdleTimeout), 5},
        {"EnetNetworkCollectionConfig.allowVlanMapping",
         initialOf(&qvzvm__EnetNetworkCollectionConfig::allowVlanMapping), 1},
        {"EnetNetworkCollectionConfig.preferredSharedDLPortSpeedType",
         initialOf(&qvzvm__EnetNetworkCollectionConfig::preferredSharedDLPortSpeedType), 1},
        {"EnetNetworkCollectionConfig.preferredSharedDLPortSpeed",
         initialOf(&qvzvm__EnetNetworkCollectionConfig::preferredSharedDLPortSpeed), 100},
        {"EnetNetworkCollectionConfig.maxSharedDLPortSpeedType",
         initialOf(&qvzvm__EnetNetworkCollectionConfig::maxSharedDLPortSpeedType), 1},
        {"EnetNetworkCollectionConfig.maxSharedDLPortSpeed",
         initialOf(&qvzvm__EnetNetworkCollectionConfig::maxSharedDLPortSpeed), 10000},
        {"EnetNetworkCollectionConfig.portAssignmentAlgorithm",
         initialOf(&qvzvm__EnetNetworkCollectionConfig::portAssignmentAlgorithm), 1},
        {"EnetNetworkConfig.preferredPortSpeedType",
         initialOf(&qvzvm__EnetNetworkConfig::preferredPortSpeedType), 1},
        {"EnetNetworkConfig.preferredPortSpeed",
         initialOf(&qvzvm__EnetNetworkConfig::preferredPortSpeed), 100},
        {"EnetNetworkConfig.maxPortSpeedType",
         initialOf(&qvzvm__EnetNetworkConfig::maxPortSpeedType), 1},
        {"EnetNetworkConfig.maxPortSpeed", initialOf(&qvzvm__EnetNetworkConfig::maxPortSpeed),
         10000},
        {"EnetZvProfileConnectionConfig.profileConnectionSpeedType",
         initialOf(&qvzvm__EnetZvProfileConnectionConfig::profileConnectionSpeedType), 2},
        {"EnetZvProfileConnectionConfig.minimumPortSpeed",
         initialOf(&qvzvm__EnetZvProfileConnectionConfig::minimumPortSpeed), 1000},
        {"EnetZvProfileConnectionConfig.maximumPortSpeed",
         initialOf(&qvzvm__EnetZvProfileConnectionConfig::maximumPortSpeed), 1000},
        {"ServerZvProfileConfig.portAssignmentAlgorithm",
         initialOf(&qvzvm__ServerZvProfileConfig::portAssignmentAlgorithm), 1},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.member);
        // A wrong value does not end the loop, so one run reports every member that differs.
        EXPECT_EQ(c.initial(), c.expected);
    }
}

TEST(ZvmResourceModelTypes, NewObjectsBelongToNoContext)
{
    const qvzvm__EnetNetworkCollectionConfig config;
    const qvzvm__EnetModuleUplinkPortSetInfo empty;
    const qvzvm__EnetModulePortStatistics statistics;
    // In gSOAP classes this pointer names the context that manages the object. Objects created
    // directly, as here on the stack, have none until one is set.
    EXPECT_EQ(config.soap, nullptr);
    EXPECT_EQ(empty.soap, nullptr);
    EXPECT_EQ(statistics.soap, nullptr);
    // An optional element is held by pointer, with null for absent, whereas the two required
    // members below start with an empty string and zero. The strict reading cases leave out the
    // same three elements.
    EXPECT_EQ(statistics.pluggableModule, nullptr);
    EXPECT_EQ(statistics.remote_mgmt_addr, "");
    EXPECT_EQ(statistics.opDcbxPendingStatus, 0);
}

// Turns a typed gSOAP reader into a plain function with one common signature. The reader is a
// template argument rather than a captured value, so each combination is an ordinary function that
// std::function can hold.
template <typename T, T* (*Reader)(struct soap*, const char*, T*, const char*)>
void* readAny(struct soap* soap)
{
    // The null tag accepts any element name, which lets the cases use short names such as a, s or
    // r. The null object makes the reader allocate one in the context, and the null type asks for
    // no particular schema type.
    return Reader(soap, nullptr, nullptr, nullptr);
}

// An element in the resource-model namespace, with the declarations its children need.
std::string element(const std::string& name, const std::string& children)
{
    // Children cut from the fixture have lost the declarations of their surrounding document, so m
    // is bound again here; xsi is needed by children marked with xsi:nil.
    return "<m:" + name +
           " xmlns:m=\"http://zvm.invalid/dvz/net/zvm/resourceModel\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" +
           children + "</m:" + name + ">";
}

// Used to reach an occurrence limit and go one past it. Zero times gives an empty string.
std::string repeated(const std::string& child, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += child;
    }
    return out;
}

// The children of the first element of that name after the marker in the enclosure fixture.
std::string fixtureChildren(const std::string& after, const std::string& name)
{
    const std::string xml = tavu::test::fixture("replies/showEnclosure-every-member.xml");
    const std::string open = "<m:" + name + ">";
    // Names such as info, stats and status are too common to search for from the top, so the
    // search starts at the marker. A marker missing from the fixture makes substr throw
    // std::out_of_range.
    const std::string text = tavu::test::elementText(xml.substr(xml.find(after)), "m:" + name);
    // The closing tag is one character longer than the opening one, so both together take 2 *
    // open.size() + 1. For info that is 8 + 9 = 17: an element text of 100 characters leaves the
    // 83 that start at offset 8. This holds only for an opening tag without attributes.
    return text.substr(open.size(), text.size() - 2 * open.size() - 1);
}

// Removes the first element with that name, tags included, from its own copy of the text. Only the
// form with separate opening and closing tags is found, not a self-closing one.
std::string without(std::string children, const std::string& name)
{
    const std::string open = "<m:" + name + ">";
    const std::string close = "</m:" + name + ">";
    const auto begin = children.find(open);
    // If the opening tag is missing, begin is npos and this search fails as well, so testing end
    // covers both tags.
    const auto end = children.find(close, begin);
    EXPECT_NE(end, std::string::npos) << name;
    // A missing element has been recorded as a failure by now; returning the text unchanged avoids
    // erasing at an invalid position.
    return end == std::string::npos ? children : children.erase(begin, end + close.size() - begin);
}

// A firmware update status with every member; the alternate version nil or left out.
std::string firmwareStatus(bool nilAlternate)
{
    std::string versions;
    for (const char* which : {"staged", "queued", "running", "alternate", "intended"}) {
        const std::string tag = std::string("m:version-") + which;
        // Converted to std::string because comparing the pointer with a literal would compare
        // addresses, not text.
        if (std::string(which) != "alternate") {
            versions += "<" + tag + "><m:versionID>4.10</m:versionID><m:buildID>7</m:buildID></" +
                        tag + ">";
        } else if (nilAlternate) {
            // With nilAlternate false nothing is added, so the element is absent rather than
            // empty. The two forms are judged differently: nil counts as present, absent does not.
            versions += "<" + tag + " xsi:nil=\"true\"/>";
        }
    }
    return "<m:state>FWUP-UNKNOWN</m:state><m:progress>40</m:progress>"
           "<m:lastError>INSUFFICIENT-PORTMONITOR-UPLINKPORTSET-IDS</"
           "m:lastError><m:moduleID>enc0:1</m:moduleID>" +
           versions +
           "<m:stagedCompatibleWithTarget>true</m:stagedCompatibleWithTarget>"
           "<m:disruptiveUpdate>false</m:disruptiveUpdate><m:role>UNKNOWN</m:role>"
           "<m:module-type>ZV-ENET</m:module-type>";
}

// A row holds one expected result, for strict reading. Lax reading needs no field because it is
// expected to return SOAP_OK for every row.
struct OccurrenceCase {
    const char* what;
    std::string xml;
    // Must fit the element in xml, as the tag name is not checked by the readers made with
    // readAny.
    std::function<void*(struct soap*)> reader;
    int strictError;
};

std::vector<OccurrenceCase> occurrenceCases()
{
    // These three fragments come from a reply in which every member is present. Taking one element
    // out of a complete set makes that element the sole cause of an error.
    const std::string serverInfo = fixtureChildren("<m:physicalServers>", "info");
    const std::string statistics = fixtureChildren("<m:enetServerPorts>", "stats");
    const std::string portStatus = fixtureChildren("<m:enetServerPorts>", "status");
    // Shared by the enclosure rows and the domain row, as both types begin with these four
    // members.
    const std::string enclosureHead = "<m:id>e</m:id><m:overallStatus>OK</m:overallStatus>"
                                      "<m:zvOperationalStatus>OK</m:zvOperationalStatus>"
                                      "<m:managedStatus>NORMAL</m:managedStatus>";
    // serverBays is written with a separate closing tag because without() removes it in a later
    // row and would not find the self-closing form of its neighbours.
    const std::string enclosureLists = "<m:enetModules/><m:fcModules/><m:unknownModules/>"
                                       "<m:physicalServers/><m:serverBays></m:serverBays>";
    // Lacks portSetId on purpose. The same text is complete for EnetNetworkSummary but not for
    // EnetNetworkServerSummary, whose row adds PID so that portSetId remains the one thing
    // missing.
    const std::string summary = "<m:networkId>n</m:networkId><m:networkStatus>OK</m:networkStatus>"
                                "<m:networkName>net</m:networkName>";
    const auto serverInfoReader =
        readAny<qvzvm__PhysicalServerInfo, soap_in_qvzvm__PhysicalServerInfo>;
    const auto statisticsReader =
        readAny<qvzvm__EnetModulePortStatistics, soap_in_qvzvm__EnetModulePortStatistics>;
    const auto initiators =
        readAny<qvzvm__ArrayOfFcInitiatorStatus, soap_in_qvzvm__ArrayOfFcInitiatorStatus>;
    const auto bootTargets =
        readAny<qvzvm__ArrayOfFcBootTargetConfigs, soap_in_qvzvm__ArrayOfFcBootTargetConfigs>;
    const auto initiatorConfigs =
        readAny<qvzvm__ArrayOfFcInitiatorConfigs, soap_in_qvzvm__ArrayOfFcInitiatorConfigs>;
    const auto enclosure = readAny<qvzvm__Enclosure, soap_in_qvzvm__Enclosure>;
    // An empty item is enough for the limit rows, since strict reading there is judged by the
    // number of items and not by their content.
    const std::string item = "<m:item/>";
    // Most rows work as pairs, one just inside a rule and one just outside: 17 initiator states
    // pass and 18 do not, 8 boot targets pass and 9 do not. The codes differ by cause: SOAP_OCCURS
    // for a missing or surplus element, SOAP_REQUIRED for a missing attribute, and
    // SOAP_TAG_MISMATCH for an element the type does not know, which lax reading skips.
    return {
        {"server information with every member", element("info", serverInfo), serverInfoReader,
         SOAP_OK},
        {"server information without numBlades", element("info", without(serverInfo, "numBlades")),
         serverInfoReader, SOAP_OCCURS},
        {"server information without bayRange", element("info", without(serverInfo, "bayRange")),
         serverInfoReader, SOAP_OCCURS},
        {"port statistics without the optional pluggableModule",
         element("stats", without(statistics, "pluggableModule")), statisticsReader, SOAP_OK},
        {"port statistics without remote-mgmt-addr",
         element("stats", without(statistics, "remote-mgmt-addr")), statisticsReader, SOAP_OCCURS},
        {"port statistics without opDcbxPendingStatus",
         element("stats", without(statistics, "opDcbxPendingStatus")), statisticsReader,
         SOAP_OCCURS},
        {"port status without portMonitorStatus",
         element("status", without(portStatus, "portMonitorStatus")),
         readAny<qvzvm__EnetModulePortStatus, soap_in_qvzvm__EnetModulePortStatus>, SOAP_OCCURS},
        {"17 initiator states", element("a", repeated(item, 17)), initiators, SOAP_OK},
        {"18 initiator states", element("a", repeated(item, 18)), initiators, SOAP_OCCURS},
        {"8 boot targets", element("a", repeated(item, 8)), bootTargets, SOAP_OK},
        {"9 boot targets", element("a", repeated(item, 9)), bootTargets, SOAP_OCCURS},
        {"17 initiator configurations", element("a", repeated(item, 17)), initiatorConfigs,
         SOAP_OK},
        {"18 initiator configurations", element("a", repeated(item, 18)), initiatorConfigs,
         SOAP_OCCURS},
        {"enclosure without information and status",
         element("enclosure", enclosureHead + enclosureLists), enclosure, SOAP_OK},
        {"enclosure without serverBays",
         element("enclosure", without(enclosureHead + enclosureLists, "serverBays")), enclosure,
         SOAP_OCCURS},
        {"domain with the correctly spelled physicalResourceCollection",
         element("zvDomain", enclosureHead + "<m:physicalResourceCollection/>"),
         readAny<qvzvm__ZvDomain, soap_in_qvzvm__ZvDomain>, SOAP_TAG_MISMATCH},
        {"network summary without its optional portSetId", element("s", summary),
         readAny<qvzvm__EnetNetworkSummary, soap_in_qvzvm__EnetNetworkSummary>, SOAP_OK},
        {"server summary without its required portSetId",
         element("s", summary + "<m:PID>LIT</m:PID>"),
         readAny<qvzvm__EnetNetworkServerSummary, soap_in_qvzvm__EnetNetworkServerSummary>,
         SOAP_OCCURS},
        {"blob response with a nil errorText",
         element("r", "<m:id>b</m:id><m:errorCode>0</m:errorCode>"
                      "<m:errorText xsi:nil=\"true\"/>"),
         readAny<qvzvm__SetXmlConfigBlobResponse, soap_in_qvzvm__SetXmlConfigBlobResponse>,
         SOAP_OK},
        {"blob response without errorText",
         element("r", "<m:id>b</m:id><m:errorCode>0</m:errorCode>"),
         readAny<qvzvm__GetXmlConfigBlobResponse, soap_in_qvzvm__GetXmlConfigBlobResponse>,
         SOAP_OCCURS},
        {"SNMP settings without traps",
         element("s", "<m:sysName>a</m:sysName><m:sysLocation>b</m:sysLocation>"
                      "<m:sysContact>c</m:sysContact><m:roCommunity>d</m:roCommunity>"
                      "<m:rwCommunity>e</m:rwCommunity><m:numTraps>0</m:numTraps>"),
         readAny<qvzvm__snmpInfo, soap_in_qvzvm__snmpInfo>, SOAP_OCCURS},
        {"adjacent module without its optional fcModule",
         element("m", "<m:ioBay>1</m:ioBay><m:bSideIoBay>2</m:bSideIoBay>"),
         readAny<qvzvm__FcAdjacentZvModule, soap_in_qvzvm__FcAdjacentZvModule>, SOAP_OK},
        {"firmware status with a nil version-alternate", element("s", firmwareStatus(true)),
         readAny<qvzvm__FwUpdateStatus, soap_in_qvzvm__FwUpdateStatus>, SOAP_OK},
        {"firmware status without version-alternate", element("s", firmwareStatus(false)),
         readAny<qvzvm__FwUpdateStatus, soap_in_qvzvm__FwUpdateStatus>, SOAP_OCCURS},
        {"event targets without a target", element("t", ""),
         readAny<qvzvm__ArrayOfZvObjectType, soap_in_qvzvm__ArrayOfZvObjectType>, SOAP_OCCURS},
        {"blob responses without overallStatus",
         element("r", "<m:cfgBlobResponse><m:id>b</m:id><m:configString>c</m:configString>"
                      "<m:errorCode>0</m:errorCode><m:errorText>t</m:errorText>"
                      "</m:cfgBlobResponse>"),
         readAny<qvzvm__ArrayOfGetXmlConfigBlobResponse,
                 soap_in_qvzvm__ArrayOfGetXmlConfigBlobResponse>,
         SOAP_OCCURS},
        {"extra data without its name", element("x", "text"),
         readAny<qvzvm__extraData, soap_in_qvzvm__extraData>, SOAP_REQUIRED},
    };
}

TEST(ZvmResourceModelTypes, StrictReadingEnforcesOccurrenceAndLaxReadingDoesNot)
{
    for (const OccurrenceCase& c : occurrenceCases()) {
        SCOPED_TRACE(c.what);
        // Strict and lax reading each get their own context, so an error left by the strict
        // attempt cannot influence the lax one.
        tavu::test::ElementIo strict(true);
        EXPECT_EQ(strict.read(c.xml, c.reader), c.strictError);
        tavu::test::ElementIo lax(false);
        // Checked for the valid rows too, so lax reading is shown to accept whatever strict
        // reading accepts.
        EXPECT_EQ(lax.read(c.xml, c.reader), SOAP_OK);
    }
}

TEST(ZvmResourceModelTypes, ExtraDataKeepsNameTextAndLiteralContent)
{
    tavu::test::ElementIo reader(false);
    qvzvm__extraData* data = nullptr;
    // Stores the typed pointer on the way, because the reader interface returns only void*. The
    // lambda captures data by reference and serves both reads, so after the second one data refers
    // to the second object.
    const auto readInto = [&data](struct soap* soap) -> void* {
        data = soap_in_qvzvm__extraData(soap, nullptr, nullptr, nullptr);
        return data;
    };
    // The missing name attribute gets through only because this reader is lax; the last occurrence
    // row shows strict reading answering SOAP_REQUIRED.
    ASSERT_EQ(reader.read(element("extraData", "subject alt name"), readInto), SOAP_OK);
    // Must stop the test, since the following lines dereference the pointer.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name, "") << "the name attribute is missing";
    EXPECT_EQ(data->__item, "subject alt name");

    // Written out because element() has no way to add an attribute. The attribute carries the m
    // prefix itself: an unprefixed one would be in no namespace, whatever the element's own
    // prefix.
    const std::string named =
        "<m:extraData xmlns:m=\"http://zvm.invalid/dvz/net/zvm/resourceModel\""
        " m:name=\"san\">dns:a.example</m:extraData>";
    ASSERT_EQ(reader.read(named, readInto), SOAP_OK);
    EXPECT_EQ(data->name, "san");
    EXPECT_EQ(data->__item, "dns:a.example");
    // Separates a null pointer from an empty string; the next line expects the latter.
    ASSERT_NE(data->__mixed, nullptr);
    EXPECT_STREQ(data->__mixed, "") << "the text leaves no literal content";
}

} // namespace
} // namespace resource_model_types_test
