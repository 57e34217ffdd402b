// Request and response elements of the resource-model operations, read on their own outside
// any call: the values the interface definition declares for members a peer may leave out,
// and which members strict mode demands.

#include "DomainElementIo.h"
#include "TavuNamespaces.h"
#include "zvmH.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace operation_element_reading_test {
namespace {

using SoapPtr = tavu::test::SoapContext;
using tavu::test::newSoapContext;
using tavu::test::readElement;

constexpr const char* kModelUri = tavu::soapns::kZvmResourceModelNamespace;

// The element "qvzvm:<name>" holding the given children, as a peer would send it on its own.
std::string element(const std::string& name, const std::string& children)
{
    // The prefix m is declared here and differs from the qvzvm the generated names carry, so the
    // reader has to match by namespace URI. The children go in as they are: they must use the same
    // prefix m and already be valid XML.
    return "<m:" + name + " xmlns:m=\"" + kModelUri + "\">" + children + "</m:" + name + ">";
}

// ---------------------------------------------------------------------------------------------
// Declared defaults: a new object shows them, and a read that leaves the members out keeps them.

struct DefaultCase {
    // Serves twice: as the local name of the element that is read and as the trace label of a
    // failure.
    const char* name;
    // Runs the checks on a constructed object and on one read from a peer's element that omits
    // the defaulted members (read is true for the latter).
    std::function<void(bool read)> run;
};

// T appears in no argument from which it can be deduced, so each use names it, while Getter is
// deduced from the generated function. Naming T also lets a plain lambda convert to the
// std::function that expect asks for.
template <typename T, typename Getter>
DefaultCase defaultCase(const char* name, std::string children, Getter get,
                        std::function<void(const T&, bool read)> expect)
{
    // Everything is captured by value because the returned case sits in a table and runs long
    // after this function's parameters are gone. The name is kept as a bare pointer, so it must be
    // a string literal or live as long.
    return {name, [name, children, get, expect](bool read) {
                if (!read) {
                    // The first run involves no XML: the constructor alone must set the defaults,
                    // and an object made outside any context must have a null soap pointer.
                    const T fresh;
                    EXPECT_EQ(fresh.soap, nullptr);
                    expect(fresh, false);
                    return;
                }
                // Strict mode turns a missing required member into an error, so a successful read
                // also shows that the members left out of children are optional. The object
                // belongs to this context and must not be used after it.
                const SoapPtr soap = newSoapContext(SOAP_XML_STRICT);
                const T* object = readElement<T>(soap.get(), element(name, children), get, nullptr);
                // A failed assertion leaves only this lambda, so the remaining cases of the table
                // still run.
                ASSERT_NE(object, nullptr) << "error " << soap->error;
                EXPECT_EQ(object->soap, soap.get());
                expect(*object, true);
            }};
}

// The four detail switches of a query, all off and present: the minimum strict mode accepts.
constexpr const char* kSwitchesOff = "<m:showInformation>false</m:showInformation>"
                                     "<m:showConfig>false</m:showConfig>"
                                     "<m:showStatus>false</m:showStatus>"
                                     "<m:showStatistics>false</m:showStatistics>";

// Joins its parts in the order depth, switches, extra. Members that precede the depth in their
// element have to travel in the depth argument, as the id of showEnclosure does; those that follow
// the switches, such as the enclosureId of showServerBays, go into extra.
std::string query(const std::string& depth, const std::string& extra = {})
{
    return depth + kSwitchesOff + extra;
}

// The depth 2 equals neither of the starting values 0 and 99 seen below, so finding it in an
// object shows that it came from the text. The string must stay above the table, since objects in
// one source file are initialised in the order of their definition and the table copies it.
const std::string kQueryDepth2 = query("<m:toDepth>2</m:toDepth>");

// Each check follows one pattern. A member that children leaves out is compared with the same
// value in both runs; a member that children supplies is compared through read, which shows that
// the element was really taken in and not just default-constructed. For getDomainModeResponse the
// versions stay 1 and 0 both times, while domainName goes from empty to "n".
const DefaultCase defaultCases[] = {
    defaultCase<zvm::_qvzvm__getDomainModeResponse>(
        "getDomainModeResponse",
        "<m:controlMode>MODE_STANDBY</m:controlMode><m:masterHTTPLink>l</m:masterHTTPLink>"
        "<m:domainName>n</m:domainName><m:domainId>d</m:domainId>"
        "<m:localEnclosureSN>s</m:localEnclosureSN>",
        zvm::soap_get__qvzvm__getDomainModeResponse,
        [](const zvm::_qvzvm__getDomainModeResponse& r, bool read) {
            EXPECT_EQ(r.wsdlVersion, 1);
            EXPECT_EQ(r.wsdlSubVersion, 0);
            EXPECT_EQ(r.domainName, read ? "n" : "");
        }),
    defaultCase<zvm::_qvzvm__getZvEvents>("getZvEvents",
                                          "<m:eventRegistrationKey>r-7</m:eventRegistrationKey>",
                                          zvm::soap_get__qvzvm__getZvEvents,
                                          [](const zvm::_qvzvm__getZvEvents& r, bool read) {
                                              // Both members are absent from the element, which
                                              // carries only the registration key, so true and 500
                                              // must survive the read.
                                              EXPECT_TRUE(r.waitForEvent);
                                              EXPECT_EQ(r.maxEventCount, 500);
                                              EXPECT_EQ(r.eventRegistrationKey, read ? "r-7" : "");
                                          }),
    defaultCase<zvm::_qvzvm__showFcFabric>(
        "showFcFabric", "<m:id>fab-1</m:id>", zvm::soap_get__qvzvm__showFcFabric,
        [](const zvm::_qvzvm__showFcFabric& r, bool read) {
            // Only the id is sent, so in this query the depth and the four switches are optional
            // even in strict mode. That differs from showFcFabrics, which is rejected when a
            // switch is missing.
            EXPECT_EQ(r.toDepth, 99);
            // The switches are checked as one expression: a failure says that at least one was on,
            // not which.
            EXPECT_FALSE(r.showInformation || r.showConfig || r.showStatus || r.showStatistics);
            EXPECT_EQ(r.id, read ? "fab-1" : "");
        }),
    defaultCase<zvm::_qvzvm__showEnetNetwork>(
        "showEnetNetwork", "<m:id>net-1</m:id>", zvm::soap_get__qvzvm__showEnetNetwork,
        [](const zvm::_qvzvm__showEnetNetwork& r, bool read) {
            EXPECT_EQ(r.toDepth, 99);
            EXPECT_FALSE(r.showInformation || r.showConfig || r.showStatus || r.showStatistics);
            EXPECT_EQ(r.id, read ? "net-1" : "");
        }),
    // Every depth member without a declared value starts at 0, beside those that start at 99.
    defaultCase<zvm::_qvzvm__showFcFabrics>(
        "showFcFabrics", kQueryDepth2, zvm::soap_get__qvzvm__showFcFabrics,
        [](const zvm::_qvzvm__showFcFabrics& r, bool read) { EXPECT_EQ(r.toDepth, read ? 2 : 0); }),
    defaultCase<zvm::_qvzvm__showZvDomain>("showZvDomain", kQueryDepth2,
                                           zvm::soap_get__qvzvm__showZvDomain,
                                           [](const zvm::_qvzvm__showZvDomain& r, bool read) {
                                               // The shared query text does not mention filterBays,
                                               // so strict mode must accept its absence and leave
                                               // it true, while the depth changes from 0 to 2.
                                               EXPECT_TRUE(r.filterBays);
                                               EXPECT_EQ(r.toDepth, read ? 2 : 0);
                                           }),
    defaultCase<zvm::_qvzvm__showPhysicalServers>(
        "showPhysicalServers", kQueryDepth2, zvm::soap_get__qvzvm__showPhysicalServers,
        [](const zvm::_qvzvm__showPhysicalServers& r, bool read) {
            EXPECT_TRUE(r.filterBays);
            EXPECT_EQ(r.toDepth, read ? 2 : 0);
        }),
    defaultCase<zvm::_qvzvm__showEnclosures>("showEnclosures", kQueryDepth2,
                                             zvm::soap_get__qvzvm__showEnclosures,
                                             [](const zvm::_qvzvm__showEnclosures& r, bool read) {
                                                 EXPECT_TRUE(r.filterBays);
                                                 EXPECT_EQ(r.toDepth, read ? 2 : 0);
                                             }),
    defaultCase<zvm::_qvzvm__showEnclosure>("showEnclosure",
                                            query("<m:id>e-1</m:id><m:toDepth>0</m:toDepth>"),
                                            zvm::soap_get__qvzvm__showEnclosure,
                                            [](const zvm::_qvzvm__showEnclosure& r, bool read) {
                                                EXPECT_TRUE(r.filterBays);
                                                EXPECT_EQ(r.id, read ? "e-1" : "");
                                            }),
    defaultCase<zvm::_qvzvm__deployAndActivateFirmware>(
        "deployAndActivateFirmware", "<m:install>true</m:install><m:activate>true</m:activate>",
        zvm::soap_get__qvzvm__deployAndActivateFirmware,
        [](const zvm::_qvzvm__deployAndActivateFirmware& r, bool read) {
            EXPECT_FALSE(r.force);
            EXPECT_FALSE(r.phasedInstall);
            // The flag itself is the expected value: install is false when constructed and true
            // once the element's true has been read.
            EXPECT_EQ(r.install, read);
        }),
    defaultCase<zvm::_qvzvm__checkpointState>("checkpointState", "",
                                              zvm::soap_get__qvzvm__checkpointState,
                                              [](const zvm::_qvzvm__checkpointState& r,
                                                 bool /*read*/) { EXPECT_FALSE(r.checkpointNow); }),
    defaultCase<zvm::_qvzvm__userLogOutResponse>(
        "userLogOutResponse", "", zvm::soap_get__qvzvm__userLogOutResponse,
        [](const zvm::_qvzvm__userLogOutResponse& r, bool /*read*/) {
            // The element is empty, so both runs expect the same and the flag goes unused.
            EXPECT_EQ(r.returnCodeOk, "");
        }),
    defaultCase<zvm::_qvzvm__refreshStatus>(
        "refreshStatus", "", zvm::soap_get__qvzvm__refreshStatus,
        [](const zvm::_qvzvm__refreshStatus& r, bool /*read*/) {
            // Neither member is sent. A refresh request with nothing filled in therefore means
            // this module type with the id "all", and a changed default would change what such a
            // request asks for.
            EXPECT_EQ(r.type, zvm::qvzvm__ObjectType__EnetModule);
            EXPECT_EQ(r.id, "all");
        }),
    // The certificate list is asked for the directory's certificates unless told otherwise,
    // the other certificate requests name the web server's.
    defaultCase<zvm::_qvzvm__getCertificateInfoArray>(
        "getCertificateInfoArray", "", zvm::soap_get__qvzvm__getCertificateInfoArray,
        [](const zvm::_qvzvm__getCertificateInfoArray& r, bool /*read*/) {
            EXPECT_EQ(r.certType, zvm::qvzvm__certType__LDAP);
        }),
    defaultCase<zvm::_qvzvm__getSslCertificateInfo>(
        "getSslCertificateInfo", "", zvm::soap_get__qvzvm__getSslCertificateInfo,
        [](const zvm::_qvzvm__getSslCertificateInfo& r, bool /*read*/) {
            EXPECT_EQ(r.certType, zvm::qvzvm__certType__SSL);
        }),
    defaultCase<zvm::_qvzvm__downloadCertificate>(
        "downloadCertificate", "<m:url>https://[::1]/c.pem</m:url>",
        zvm::soap_get__qvzvm__downloadCertificate,
        [](const zvm::_qvzvm__downloadCertificate& r, bool read) {
            EXPECT_FALSE(r.wait);
            EXPECT_EQ(r.certType, zvm::qvzvm__certType__SSL);
            EXPECT_EQ(r.url, read ? "https://[::1]/c.pem" : "");
        }),
    defaultCase<zvm::_qvzvm__showServerBays>(
        "showServerBays",
        query("<m:toDepth>2</m:toDepth>",
              "<m:enclosureId>e-1</m:enclosureId><m:assigned>SERVER</m:assigned>"),
        zvm::soap_get__qvzvm__showServerBays,
        [](const zvm::_qvzvm__showServerBays& r, bool read) {
            // Two defaults behave differently here: filterBays is left out and stays true, while
            // assigned is sent and the read must replace ASSIGNED with SERVER.
            EXPECT_TRUE(r.filterBays);
            EXPECT_EQ(r.assigned,
                      read ? zvm::qvzvm__PortAssigned__SERVER : zvm::qvzvm__PortAssigned__ASSIGNED);
        }),
};

TEST(ZvmOperationElements, DeclaredDefaultsOnConstructionAndAfterAnOmittingRead)
{
    for (const auto& c : defaultCases) {
        // The checks run inside lambdas shared by both runs, so a failure's own position does not
        // tell which run it was. This trace names the case and the inner one names the run.
        SCOPED_TRACE(c.name);
        {
            SCOPED_TRACE("constructed");
            c.run(false);
        }
        {
            SCOPED_TRACE("read without the defaulted members, in strict mode");
            c.run(true);
        }
    }
}

// A reader that allocates reuses nothing of an earlier object: a value read into one element
// does not leak into the defaults of the next.
TEST(ZvmOperationElements, EachReadStartsFromTheDefaults)
{
    // This context is made without the strict flag, unlike the one in the table's reads, and
    // neither element below carries the registration key. Both reads share the context, because
    // the test is about what one read could leave behind for the next.
    const SoapPtr soap = newSoapContext();
    const auto* first = readElement<zvm::_qvzvm__getZvEvents>(
        soap.get(),
        element("getZvEvents", "<m:waitForEvent>false</m:waitForEvent>"
                               "<m:maxEventCount>3</m:maxEventCount>"),
        zvm::soap_get__qvzvm__getZvEvents, nullptr);
    ASSERT_NE(first, nullptr);
    // These values must differ from the defaults true and 500, or the second read could not reveal
    // a leak.
    EXPECT_FALSE(first->waitForEvent);
    EXPECT_EQ(first->maxEventCount, 3);
    // The first object still lives in the context. A reader that handed it out again, or started
    // from its values, would show false and 3 instead of true and 500.
    const auto* second = readElement<zvm::_qvzvm__getZvEvents>(
        soap.get(), element("getZvEvents", ""), zvm::soap_get__qvzvm__getZvEvents, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->waitForEvent);
    EXPECT_EQ(second->maxEventCount, 500);
}

// ---------------------------------------------------------------------------------------------
// Occurrence: in strict mode exactly the required members must be present.

struct OccurrenceCase {
    // Names the element to read. Names repeat in the table, as one element is tried with several
    // sets of children.
    const char* name;
    std::string children;
    int expected; // SOAP_OK or SOAP_OCCURS
    // Tells only whether an object came back; the reason for a failure stays in the context's
    // error field.
    std::function<bool(struct soap*, const std::string&)> read;
};

// Hides the element type, so that cases for different classes fit in one table. T has to be named,
// while the getter's type is deduced.
template <typename T, typename Getter>
std::function<bool(struct soap*, const std::string&)> reader(Getter get)
{
    return [get](struct soap* soap, const std::string& xml) {
        return readElement<T>(soap, xml, get, nullptr) != nullptr;
    };
}

const std::string kDepthQuery = query("<m:toDepth>1</m:toDepth>");
// Written out because query would add all four switches. It equals kDepthQuery except for the
// missing showStatus, so the differing results of the two showFcFabrics cases come down to that
// one member.
const std::string kShowFcFabricsNoStatus = "<m:toDepth>1</m:toDepth>"
                                           "<m:showInformation>false</m:showInformation>"
                                           "<m:showConfig>false</m:showConfig>"
                                           "<m:showStatistics>false</m:showStatistics>";
const std::string kPortMirror =
    "<m:stateEnabled>true</m:stateEnabled><m:isSupportedFw>false</m:isSupportedFw>";
// The password is the missing member, and the case expects the read to fail for it. By contrast
// modUser is accepted with the same single child.
const std::string kUserLogInNoPassword = "<m:username>u</m:username>";
// A nil pointer member counts as present, whatever its class demands of its own members.
std::string nil(const std::string& name)
{
    // The instance namespace is declared on the element itself under the prefix i, so the text can
    // be placed in any parent. The nil attribute is recognised by its namespace, not by the usual
    // prefix xsi.
    return "<m:" + name + " xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:nil=\"true\"/>";
}
// Named after what is left out: portSets is present as nil and enetNetworkCollection is absent,
// which is an error. The next constant is the reverse and is accepted, so of the two only the
// collection is required.
const std::string kUplinkSetsWithoutCollection = nil("portSets");
const std::string kUplinkSetsWithoutPortSets = nil("enetNetworkCollection");
// The server member is present, though nil, so the error expected for showServerBayResponse must
// come from another member that is absent.
const std::string kServerWithoutBay = nil("server");
// Set against the empty getSysLogResponse, this separates absent from nil: leaving systemLog out
// is an error, sending it as nil is not.
const std::string kNilSystemLog = nil("systemLog");
const std::string kFindEnclosure =
    "<m:ipAddress>::1</m:ipAddress><m:userName>u</m:userName><m:passWord>p</m:passWord>";

// Where an element appears twice, the pair marks the border between accepted and rejected. For
// example, showFcFabric is accepted with an id alone but rejected with kDepthQuery, which has the
// depth and all switches but no id. When adding a rejected case, leave out a single required
// member, so that the error can have only one cause.
const OccurrenceCase occurrenceCases[] = {
    {"showPhysicalServers", kDepthQuery, SOAP_OK,
     reader<zvm::_qvzvm__showPhysicalServers>(zvm::soap_get__qvzvm__showPhysicalServers)},
    {"showFcFabrics", kDepthQuery, SOAP_OK,
     reader<zvm::_qvzvm__showFcFabrics>(zvm::soap_get__qvzvm__showFcFabrics)},
    {"showFcFabrics", kShowFcFabricsNoStatus, SOAP_OCCURS,
     reader<zvm::_qvzvm__showFcFabrics>(zvm::soap_get__qvzvm__showFcFabrics)},
    {"showFcFabric", "<m:id>f</m:id>", SOAP_OK,
     reader<zvm::_qvzvm__showFcFabric>(zvm::soap_get__qvzvm__showFcFabric)},
    {"showFcFabric", kDepthQuery, SOAP_OCCURS,
     reader<zvm::_qvzvm__showFcFabric>(zvm::soap_get__qvzvm__showFcFabric)},
    {"showServerBay", "<m:id>b</m:id>", SOAP_OCCURS,
     reader<zvm::_qvzvm__showServerBay>(zvm::soap_get__qvzvm__showServerBay)},
    {"findEnclosure", kFindEnclosure, SOAP_OK,
     reader<zvm::_qvzvm__findEnclosure>(zvm::soap_get__qvzvm__findEnclosure)},
    {"stageFirmware", "<m:url>https://[::1]/fw</m:url>", SOAP_OK,
     reader<zvm::_qvzvm__stageFirmware>(zvm::soap_get__qvzvm__stageFirmware)},
    {"modUser", "<m:username>u</m:username>", SOAP_OK,
     reader<zvm::_qvzvm__modUser>(zvm::soap_get__qvzvm__modUser)},
    {"userLogIn", kUserLogInNoPassword, SOAP_OCCURS,
     reader<zvm::_qvzvm__userLogIn>(zvm::soap_get__qvzvm__userLogIn)},
    {"refreshStatusResponse", "", SOAP_OK,
     reader<zvm::_qvzvm__refreshStatusResponse>(zvm::soap_get__qvzvm__refreshStatusResponse)},
    {"addUserResponse", "", SOAP_OK,
     reader<zvm::_qvzvm__addUserResponse>(zvm::soap_get__qvzvm__addUserResponse)},
    {"showServerBayResponse", kServerWithoutBay, SOAP_OCCURS,
     reader<zvm::_qvzvm__showServerBayResponse>(zvm::soap_get__qvzvm__showServerBayResponse)},
    {"showEnetModuleUplinkPortSetsResponse", kUplinkSetsWithoutCollection, SOAP_OCCURS,
     reader<zvm::_qvzvm__showEnetModuleUplinkPortSetsResponse>(
         zvm::soap_get__qvzvm__showEnetModuleUplinkPortSetsResponse)},
    {"showEnetModuleUplinkPortSetsResponse", kUplinkSetsWithoutPortSets, SOAP_OK,
     reader<zvm::_qvzvm__showEnetModuleUplinkPortSetsResponse>(
         zvm::soap_get__qvzvm__showEnetModuleUplinkPortSetsResponse)},
    {"getPortMirrorResponse", kPortMirror, SOAP_OK,
     reader<zvm::_qvzvm__getPortMirrorResponse>(zvm::soap_get__qvzvm__getPortMirrorResponse)},
    {"getPortMirrorResponse", "<m:stateEnabled>true</m:stateEnabled>", SOAP_OCCURS,
     reader<zvm::_qvzvm__getPortMirrorResponse>(zvm::soap_get__qvzvm__getPortMirrorResponse)},
    {"showZvDomainResponse", "", SOAP_OK,
     reader<zvm::_qvzvm__showZvDomainResponse>(zvm::soap_get__qvzvm__showZvDomainResponse)},
    {"getSysLogResponse", "", SOAP_OCCURS,
     reader<zvm::_qvzvm__getSysLogResponse>(zvm::soap_get__qvzvm__getSysLogResponse)},
    {"getSysLogResponse", kNilSystemLog, SOAP_OK,
     reader<zvm::_qvzvm__getSysLogResponse>(zvm::soap_get__qvzvm__getSysLogResponse)},
};

TEST(ZvmOperationElements, StrictModeDemandsExactlyTheRequiredMembers)
{
    for (const auto& c : occurrenceCases) {
        // The children belong in the trace because the name alone does not identify a case.
        SCOPED_TRACE(std::string(c.name) + ": " + c.children);
        // A new context for each case, so that neither an error nor an object of an earlier read
        // can influence the next.
        const SoapPtr soap = newSoapContext(SOAP_XML_STRICT);
        const bool read = c.read(soap.get(), element(c.name, c.children));
        // Both sides are checked: whether an object came back, and the exact code. A misspelt
        // child or broken XML would also give no object, but with another code than SOAP_OCCURS,
        // and so cannot pass for a missing member.
        EXPECT_EQ(read, c.expected == SOAP_OK);
        EXPECT_EQ(soap->error, c.expected);
    }
}

} // namespace
} // namespace operation_element_reading_test
