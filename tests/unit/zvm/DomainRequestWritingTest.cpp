// Requests of the resource domain written through the generated element writers and compared
// with hand-written texts. What can go wrong is member order and occurrence: a missing
// optional member is left out, a missing required one is sent as nil, a value member is
// always sent, also with its declared or empty value.

#include "DomainElementIo.h"
#include "zvmH.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace domain_request_writing_test {
namespace {

using tavu::test::newSoapContext;
using tavu::test::SoapContext;
using tavu::test::writeElement;

// A request type is hidden inside the function object, so requests of different classes share one
// array. The description is used only as the trace of a failure.
struct WriteCase {
    const char* what;
    // The full text of the written element with the prefix qvzvd, but without the XML declaration
    // and the namespace declarations, which writeElement removes.
    const char* expected;
    std::function<std::string(struct soap*)> write;
};

// The type must be named in each row, since it cannot be deduced from a lambda. The fill function
// is a plain function pointer and so cannot capture; whatever it needs to allocate comes from the
// context it is handed.
template <typename T>
WriteCase written(const char* what, const char* expected, void (*fill)(struct soap*, T&))
{
    return {what, expected, [=](struct soap* soap) {
                // A new request is built on every run and dies when the text has been returned.
                // Members allocated by the fill function belong to the context, so they are still
                // valid while the request is being written.
                T request;
                fill(soap, request);
                return writeElement(soap, request);
            }};
}

// Fills in nothing, for rows that show what a request looks like as constructed. As a template it
// fits whichever request type the row names.
template <typename T> void leaveAlone(struct soap* /*soap*/, T& /*request*/) {}

// The expected texts tell three kinds of absence apart. An empty text member is written as a
// self-closed tag, an optional member whose pointer is null does not appear at all, and a required
// one whose pointer is null appears with the nil attribute.
const WriteCase writeCases[] = {
    written<zvm::_qvzvd__setZvXmlBaseConfiguration>(
        "constructed: declared values go out, the absent checksum is left out",
        "<qvzvd:setZvXmlBaseConfiguration><qvzvd:xmlConfig/>"
        "<qvzvd:matchOnId>true</qvzvd:matchOnId><qvzvd:evaluateOnly>false</qvzvd:evaluateOnly>"
        "</qvzvd:setZvXmlBaseConfiguration>",
        leaveAlone),
    written<zvm::_qvzvd__setZvXmlBaseConfiguration>(
        "every member set, the document escaped",
        "<qvzvd:setZvXmlBaseConfiguration><qvzvd:xmlConfig>&lt;cfg a=\"1\"/&gt;</qvzvd:xmlConfig>"
        "<qvzvd:matchOnId>false</qvzvd:matchOnId><qvzvd:evaluateOnly>true</qvzvd:evaluateOnly>"
        "<qvzvd:checksum>c0ffee</qvzvd:checksum></qvzvd:setZvXmlBaseConfiguration>",
        [](struct soap* soap, zvm::_qvzvd__setZvXmlBaseConfiguration& r) {
            // Set unescaped; the writer does the escaping. The expected text shows the angle
            // brackets replaced, while the quotes stay as they are in element content.
            r.xmlConfig = "<cfg a=\"1\"/>";
            r.matchOnId = false;
            r.evaluateOnly = true;
            // An optional member is a pointer, and null means that it is left out, as in the row
            // before. The string is allocated from the context, which also releases it, so the
            // test must not delete it.
            r.checksum = zvm::soap_new_std__string(soap);
            *r.checksum = "c0ffee";
        }),
    written<zvm::_qvzvd__getZvXmlProfilesConfiguration>(
        "constructed: no profile id, only the firmware mode",
        "<qvzvd:getZvXmlProfilesConfiguration><qvzvd:fwMode/>"
        "</qvzvd:getZvXmlProfilesConfiguration>",
        leaveAlone),
    written<zvm::_qvzvd__getZvXmlDomainConfiguration>(
        "constructed: object type ALL and four flags off",
        "<qvzvd:getZvXmlDomainConfiguration><qvzvd:objectType>ALL</qvzvd:objectType>"
        "<qvzvd:fwMode/><qvzvd:showBaseConfig>false</qvzvd:showBaseConfig>"
        "<qvzvd:showUniqueConfig>false</qvzvd:showUniqueConfig>"
        "<qvzvd:showProfilesConfig>false</qvzvd:showProfilesConfig>"
        "<qvzvd:showUsersConfig>false</qvzvd:showUsersConfig></qvzvd:getZvXmlDomainConfiguration>",
        leaveAlone),
    written<zvm::_qvzvd__authenticateRemoteEnclosure>(
        "the optional enclosure number last",
        "<qvzvd:authenticateRemoteEnclosure><qvzvd:username>admin</qvzvd:username>"
        "<qvzvd:password>pw</qvzvd:password><qvzvd:ipAddress>127.0.0.1</qvzvd:ipAddress>"
        "<qvzvd:enclosureNumber>2</qvzvd:enclosureNumber></qvzvd:authenticateRemoteEnclosure>",
        [](struct soap* soap, zvm::_qvzvd__authenticateRemoteEnclosure& r) {
            r.username = "admin";
            r.password = "pw";
            r.ipAddress = "127.0.0.1";
            // Allocated for the same reason as the checksum: the number is optional and would be
            // left out if the pointer stayed null.
            r.enclosureNumber = zvm::soap_new_int(soap);
            *r.enclosureNumber = 2;
        }),
    written<zvm::_qvzvd__pressPhysicalServerPowerButton>(
        "an enumeration value whose text is not an identifier",
        "<qvzvd:pressPhysicalServerPowerButton><qvzvd:id>bay 3</qvzvd:id>"
        "<qvzvd:pressAndHold>true</qvzvd:pressAndHold>"
        "<qvzvd:expectedPowerState>NOT-APPLICABLE</qvzvd:expectedPowerState>"
        "</qvzvd:pressPhysicalServerPowerButton>",
        [](struct soap* /*soap*/, zvm::_qvzvd__pressPhysicalServerPowerButton& r) {
            r.id = "bay 3";
            r.pressAndHold = true;
            // The C++ name has an underscore where the text on the wire has a hyphen, so the
            // writer must look the text up and cannot reuse the identifier.
            r.expectedPowerState = zvm::qvzvd__PowerStateConfig__NOT_APPLICABLE;
        }),
    written<zvm::_qvzvd__deleteManagedObjects>(
        "a required list that is missing goes out as nil",
        "<qvzvd:deleteManagedObjects><qvzvd:type>NETWORK</qvzvd:type>"
        "<qvzvd:ids xsi:nil=\"true\"/></qvzvd:deleteManagedObjects>",
        [](struct soap* /*soap*/, zvm::_qvzvd__deleteManagedObjects& r) {
            // The ids pointer stays null. Because the list is required, its element is still
            // written, marked as nil.
            r.type = zvm::qvzvd__ZvObjectType__NETWORK;
        }),
    written<zvm::_qvzvd__performManagedObjectsOperation>(
        "two enumerations, then the ids in their order",
        "<qvzvd:performManagedObjectsOperation><qvzvd:type>ENET-MODULE-PORT</qvzvd:type>"
        "<qvzvd:operation>RESET-PORT-LOOP-PROTECTION</qvzvd:operation>"
        "<qvzvd:ids><qvzvd:id>p2</qvzvd:id><qvzvd:id>p1</qvzvd:id></qvzvd:ids>"
        "</qvzvd:performManagedObjectsOperation>",
        [](struct soap* soap, zvm::_qvzvd__performManagedObjectsOperation& r) {
            r.type = zvm::qvzvd__ZvObjectType__ENET_MODULE_PORT;
            r.operation = zvm::qvzvd__ZvObjectOperation__RESET_PORT_LOOP_PROTECTION;
            r.ids = zvm::soap_new_qvzvd__ArrayOfObjectId(soap);
            // Deliberately not in sorted order: p2 must come out before p1, which shows that the
            // writer keeps the order of the list.
            r.ids->id = {"p2", "p1"};
        }),
    written<zvm::_qvzvd__registerForZvEvents>(
        "two numbers, a negative one with its sign, and a missing required list",
        "<qvzvd:registerForZvEvents><qvzvd:hbTimeout>30</qvzvd:hbTimeout>"
        "<qvzvd:idleTimeout>-1</qvzvd:idleTimeout><qvzvd:targets xsi:nil=\"true\"/>"
        "</qvzvd:registerForZvEvents>",
        [](struct soap* /*soap*/, zvm::_qvzvd__registerForZvEvents& r) {
            r.hbTimeout = 30;
            // The targets pointer is not set either, so this row combines a signed number with a
            // required list that goes out as nil.
            r.idleTimeout = -1;
        }),
    written<zvm::_qvzvd__releaseExternalProfileControl>(
        "optional pools and addresses that are missing are left out",
        "<qvzvd:releaseExternalProfileControl></qvzvd:releaseExternalProfileControl>", leaveAlone),
    written<zvm::_qvzvd__importLocalEnclosure>(
        "a request without members", "<qvzvd:importLocalEnclosure></qvzvd:importLocalEnclosure>",
        leaveAlone),
};

TEST(ZvmDomainRequestWriting, MemberOrderAndOccurrence)
{
    for (const auto& c : writeCases) {
        SCOPED_TRACE(c.what);
        // A new context for each row keeps allocations and an error of one request from reaching
        // the next.
        const SoapContext context = newSoapContext();
        // If writing fails, the text is empty and cannot match any row, so the comparison fails as
        // well. The error is put into the message only then, after the write has run, and so it
        // belongs to this request.
        EXPECT_EQ(c.write(context.get()), c.expected) << "error " << context.get()->error;
    }
}

} // namespace
} // namespace domain_request_writing_test
