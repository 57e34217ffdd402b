// Representative requests of the resource-model operations written on their own through the
// generated writer and compared with hand-written texts: member order and occurrence.

#include "CaptureTransport.h"
#include "ElementContext.h"
#include "zvmH.h"

#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

namespace operation_element_writing_test {
namespace {

using SoapPtr = tavu::test::SoapContext;
using tavu::test::goldenFixture;
using tavu::test::newSoapContext;

struct WriteCase {
    const char* golden; // under fixtures/elements/
    // Prefixed name as the writer puts it out, used to pick the element from the captured text;
    // the prefix has to be the one in the namespace table.
    const char* tag;
    // Builds the request and writes it to the given context, returning the writer's gSOAP result
    // code.
    std::function<int(struct soap*)> write;
};

// Turns a generated writer and an optional fill step into one callable, so that requests of
// different classes share a table. T must be named; it also types the parameter of fill, which
// lets the cases pass plain lambdas.
template <typename T, typename Writer>
std::function<int(struct soap*)> writer(Writer write, std::function<void(T&)> fill = {})
{
    // Both callables are captured by value, since the table keeps the result after the parameters
    // are gone.
    return [write, fill](struct soap* soap) {
        // A new object for each call, so members that fill does not touch go out with their
        // constructed values. The fixture has to contain those too, and a changed default shows up
        // here as a text difference.
        T request;
        // Calling an empty std::function throws, so a case without a fill step, such as
        // refreshStatus, needs this check.
        if (fill) {
            fill(request);
        }
        return write(soap, &request);
    };
}

// The fill steps set only a few members; the order in which they do so has no effect, because the
// generated writer fixes the order in the text. The key given to getZvEvents holds characters that
// are special in XML, so its fixture also covers escaping.
const WriteCase writeCases[] = {
    // Optional switches with their declared values come first and are written all the same.
    {"deployAndActivateFirmware.xml", "qvzvm:deployAndActivateFirmware",
     writer<zvm::_qvzvm__deployAndActivateFirmware>(
         zvm::soap_write__qvzvm__deployAndActivateFirmware,
         [](zvm::_qvzvm__deployAndActivateFirmware& r) { r.activate = true; })},
    {"getZvEvents.xml", "qvzvm:getZvEvents",
     writer<zvm::_qvzvm__getZvEvents>(
         zvm::soap_write__qvzvm__getZvEvents,
         [](zvm::_qvzvm__getZvEvents& r) { r.eventRegistrationKey = "r<&>1"; })},
    // Required configuration pointers left null go out as nil elements, in their place.
    {"createUnsharedEnetNetwork.xml", "qvzvm:createUnsharedEnetNetwork",
     writer<zvm::_qvzvm__createUnsharedEnetNetwork>(
         zvm::soap_write__qvzvm__createUnsharedEnetNetwork,
         [](zvm::_qvzvm__createUnsharedEnetNetwork& r) {
             // Only the mode is set, so the fixture shows what all other members look like when
             // untouched.
             r.mode = zvm::qvzvm__EnetModuleUplinkPortSetMode__FAILOVER;
         })},
    {"updateEnetModuleUplinkPortSet.xml", "qvzvm:updateEnetModuleUplinkPortSet",
     writer<zvm::_qvzvm__updateEnetModuleUplinkPortSet>(
         zvm::soap_write__qvzvm__updateEnetModuleUplinkPortSet,
         [](zvm::_qvzvm__updateEnetModuleUplinkPortSet& r) { r.id = "ups-2"; })},
    {"updateMacUserPool.xml", "qvzvm:updateMacUserPool",
     writer<zvm::_qvzvm__updateMacUserPool>(zvm::soap_write__qvzvm__updateMacUserPool,
                                            [](zvm::_qvzvm__updateMacUserPool& r) {
                                                // The two addresses differ only in their last two
                                                // bytes, 00-00 to 03-FF, which is a range of 1024
                                                // addresses. They are written as plain text.
                                                r.start = "00-17-A4-77-00-00";
                                                r.end = "00-17-A4-77-03-FF";
                                                r.selected = true;
                                                // A negative number, so the fixture also covers the
                                                // sign.
                                                r.id = -1;
                                            })},
    // The id comes after the three link switches, not with the depth.
    {"showFcZvModuleG1.xml", "qvzvm:showFcZvModuleG1",
     writer<zvm::_qvzvm__showFcZvModuleG1>(zvm::soap_write__qvzvm__showFcZvModuleG1,
                                           [](zvm::_qvzvm__showFcZvModuleG1& r) {
                                               // Some switches are on and the others stay off, so a
                                               // writer that exchanged two unlike values would
                                               // produce a different text.
                                               r.toDepth = 2;
                                               r.showStatus = true;
                                               r.showDownlinks = true;
                                               r.id = "enc0:3";
                                           })},
    {"showEnetModuleUplinkPortSet.xml", "qvzvm:showEnetModuleUplinkPortSet",
     writer<zvm::_qvzvm__showEnetModuleUplinkPortSet>(
         zvm::soap_write__qvzvm__showEnetModuleUplinkPortSet,
         [](zvm::_qvzvm__showEnetModuleUplinkPortSet& r) {
             // The member is called depth in this request, not toDepth as in the other queries
             // here.
             r.depth = 1;
             r.showConfig = true;
             r.id = "ups-1";
         })},
    {"showPhysicalServer.xml", "qvzvm:showPhysicalServer",
     writer<zvm::_qvzvm__showPhysicalServer>(zvm::soap_write__qvzvm__showPhysicalServer,
                                             [](zvm::_qvzvm__showPhysicalServer& r) {
                                                 // Set first here, though its place in the text
                                                 // depends on the writer alone.
                                                 r.id = "enc0:7";
                                                 r.showInformation = true;
                                             })},
    {"pressServerPowerButton.xml", "qvzvm:pressServerPowerButton",
     writer<zvm::_qvzvm__pressServerPowerButton>(zvm::soap_write__qvzvm__pressServerPowerButton,
                                                 [](zvm::_qvzvm__pressServerPowerButton& r) {
                                                     r.id = "enc0:1";
                                                     r.pressAndHold = true;
                                                     r.expectedCurrentPowerState =
                                                         zvm::qvzvm__Power__POWER_OFF;
                                                 })},
    {"testRADIUSConfig.xml", "qvzvm:testRADIUSConfig",
     writer<zvm::_qvzvm__testRADIUSConfig>(zvm::soap_write__qvzvm__testRADIUSConfig,
                                           [](zvm::_qvzvm__testRADIUSConfig& r) {
                                               r.username = "ops";
                                               r.password = "pw";
                                           })},
    {"findEnclosure.xml", "qvzvm:findEnclosure",
     writer<zvm::_qvzvm__findEnclosure>(zvm::soap_write__qvzvm__findEnclosure,
                                        [](zvm::_qvzvm__findEnclosure& r) {
                                            // No password is set, so the fixture also records how
                                            // that member goes out untouched.
                                            r.ipAddress = "::1";
                                            r.userName = "admin";
                                        })},
    // The largest request: two texts and two enumerations after the query switches.
    {"showEnetModulePorts.xml", "qvzvm:showEnetModulePorts",
     writer<zvm::_qvzvm__showEnetModulePorts>(zvm::soap_write__qvzvm__showEnetModulePorts,
                                              [](zvm::_qvzvm__showEnetModulePorts& r) {
                                                  r.toDepth = 1;
                                                  r.showStatistics = true;
                                                  r.enclosureId = "enc0";
                                                  r.moduleId = "enc0:1";
                                                  r.assigned =
                                                      zvm::qvzvm__PortAssigned__ASSIGNED_UNASSIGNED;
                                                  r.mode =
                                                      zvm::qvzvm__EnetModulePortFilterMode__ICL;
                                              })},
    {"refreshStatus.xml", "qvzvm:refreshStatus",
     writer<zvm::_qvzvm__refreshStatus>(zvm::soap_write__qvzvm__refreshStatus)},
};

// The written element without the namespace declarations the writer puts on a root element.
std::string writtenElement(const std::string& xml, const std::string& tag)
{
    // The leading space is part of the match, so nothing is left behind: a xmlns:b="u" c="1"
    // becomes a c="1". The prefix part is optional, which covers a default namespace declaration
    // too. The pattern is static so that it is compiled once for all cases.
    static const std::regex declaration(" xmlns(:[A-Za-z0-9-]+)?=\"[^\"]*\"");
    // The replacement covers the whole extracted element, so declarations on nested elements
    // disappear as well. A fixture must therefore hold none.
    return std::regex_replace(tavu::test::elementText(xml, tag), declaration, "");
}

TEST(ZvmOperationElements, RequestsKeepMemberOrderAndOccurrence)
{
    for (const auto& c : writeCases) {
        SCOPED_TRACE(c.golden);
        const SoapPtr soap = newSoapContext();
        std::ostringstream out;
        // Sends the context's output into the string stream instead of a connection.
        soap->os = &out;
        // An assertion, because after a failed write the text would be incomplete and comparing it
        // would only add noise.
        ASSERT_EQ(c.write(soap.get()), SOAP_OK);
        // The stream is destroyed before the context, being declared after it, so the context must
        // not keep pointing to it.
        soap->os = nullptr;
        // The texts are compared character by character, so spacing and line breaks in a fixture
        // count as much as member order.
        EXPECT_EQ(writtenElement(out.str(), c.tag),
                  goldenFixture(std::string("elements/") + c.golden));
    }
}

} // namespace
} // namespace operation_element_writing_test
