// Replies of the domain manager, written by hand, read through the generated binding: both
// SOAP versions, the peer's own namespace host and prefixes, missing members keeping their
// declared defaults, nested trees, faults. The header of a reply is read by the global binding
// in the same context as the body, so these tests also run both bindings side by side.

#include "CaptureTransport.h"
#include "GlobalBinding.h"
#include "zvmH.h"

#include <gtest/gtest.h>
#include <string>

namespace reply_reading_test {
namespace {

using tavu::test::CaptureTransport;

// The stubs need an endpoint argument, but the reply they read is the one handed to setReply
// beforehand, so the expectations rest on the fixtures and not on a server at this address.
constexpr const char* kEndpoint = "https://127.0.0.1/zv";

// Feeds the fixture as the peer's reply to one call of the stub and returns the stub's result.
template <typename Request, typename Response, typename Stub>
int receive(CaptureTransport& transport, const char* name, Stub stub, Response& response,
            int status = 200)
{
    // Tests pass a bare file name; the replies/ folder is added here and nowhere else in this
    // helper.
    const std::string xml = tavu::test::fixture(std::string("replies/") + name);
    // The SOAP version is taken from the fixture text itself: if the SOAP 1.1 envelope namespace
    // occurs anywhere in it, the reply goes out as text/xml, otherwise as application/soap+xml. A
    // SOAP 1.2 fixture must therefore not mention the 1.1 namespace, not even in an XML comment,
    // or its content type would contradict its envelope.
    const bool soap11 = xml.find("http://schemas.xmlsoap.org/soap/envelope/") != std::string::npos;
    // The reply has to be in place before the stub runs, because the stub sends the request and
    // reads the answer within one call.
    transport.setReply(
        tavu::test::httpReply(xml, status, soap11 ? "text/xml" : "application/soap+xml"));
    // A default-constructed request is enough, since the reply is fixed in advance and does not
    // depend on what was asked.
    Request request;
    // Returns the gSOAP result code unchanged, so callers can expect an error code as well as
    // SOAP_OK. Objects that the response points to are managed by the soap context, not by the
    // response; tests must read them while the transport is still alive.
    return stub(transport.soap(), kEndpoint, nullptr, &request, &response);
}

int receiveDomainMode(CaptureTransport& transport, const char* name,
                      zvm::_qvzvm__getDomainModeResponse& response)
{
    // Only the request type has to be named, because it appears in no argument; the response and
    // stub types are deduced.
    return receive<zvm::_qvzvm__getDomainMode>(transport, name,
                                               zvm::soap_call___qvzvm__getDomainMode, response);
}

TEST(ZvmReplyReading, Soap12ReplyWithEveryMember)
{
    CaptureTransport transport;
    zvm::_qvzvm__getDomainModeResponse response;
    // ASSERT rather than EXPECT: after a failed read the member checks below would only add noise
    // about values that never arrived.
    ASSERT_EQ(receiveDomainMode(transport, "getDomainMode-soap12.xml", response), SOAP_OK);
    // gSOAP numbers the versions 1 for SOAP 1.1 and 2 for SOAP 1.2, and sets this field from the
    // envelope namespace it reads. The check shows that the reply was really taken as SOAP 1.2.
    EXPECT_EQ(transport.soap()->version, 2);
    EXPECT_EQ(response.controlMode, zvm::qvzvm__ZvDomainControlMode__MODE_STANDBY);
    EXPECT_EQ(response.masterHTTPLink, "https://[fd00::5]/");
    // A bare ampersand is not legal in XML text, so the message has to carry it in escaped form.
    // Seeing the plain character here shows that the reader has decoded it.
    EXPECT_EQ(response.domainName, "dc-east & west");
    EXPECT_EQ(response.domainId, "d-17");
    EXPECT_EQ(response.localEnclosureSN, "SN0001");
    // The 3 here differs from the 1 expected where the member is missing, so a reader that ignored
    // the element and left the default would fail at this line.
    EXPECT_EQ(response.wsdlVersion, 3);
    EXPECT_EQ(response.wsdlSubVersion, 2);
}

TEST(ZvmReplyReading, Soap11ReplyFromForeignHostKeepsDefaults)
{
    CaptureTransport transport;
    zvm::_qvzvm__getDomainModeResponse response;
    // The fixture carries the SOAP 1.1 envelope, so receive labels it text/xml; the same stub and
    // response type as for SOAP 1.2 must cope with it.
    ASSERT_EQ(receiveDomainMode(transport, "getDomainMode-soap11-foreign-host.xml", response),
              SOAP_OK);
    EXPECT_EQ(transport.soap()->version, 1);
    EXPECT_EQ(response.controlMode, zvm::qvzvm__ZvDomainControlMode__MODE_MASTER_REMOTE);
    EXPECT_EQ(response.domainName, "lab");
    EXPECT_EQ(response.domainId, "");
    EXPECT_EQ(response.wsdlVersion, 1) << "the declared default stays when the member is missing";
    EXPECT_EQ(response.wsdlSubVersion, 4);
}

// Each case has its own block, so the trace text, the context and the response all start afresh
// and the failing second reply cannot be influenced by the first.
TEST(ZvmReplyReading, EnumerationTextsInReplies)
{
    {
        SCOPED_TRACE("unknown word reads as the first value and the reply goes on");
        CaptureTransport transport;
        zvm::_qvzvm__getDomainModeResponse response;
        // Set to something other than the expected first value on purpose. If neither the reset
        // nor the reader wrote the member, it would still be UNKNOWN afterwards and the check
        // below would fail.
        response.controlMode = zvm::qvzvm__ZvDomainControlMode__UNKNOWN;
        ASSERT_EQ(receiveDomainMode(transport, "getDomainMode-unknown-mode.xml", response),
                  SOAP_OK);
        EXPECT_EQ(response.controlMode, zvm::qvzvm__ZvDomainControlMode__MODE_MASTER_LOCAL);
        // Shows that reading carried on past the unknown word and still filled another member.
        EXPECT_EQ(response.domainId, "d-1");
    }
    {
        SCOPED_TRACE("a malformed number fails the reply");
        CaptureTransport transport;
        zvm::_qvzvm__getDomainModeResponse response;
        // Numbers are treated more strictly than enumerations: an unknown word is tolerated, while
        // text that is no number ends the read with SOAP_TYPE. Callers can thus rely on a numeric
        // member after SOAP_OK, but not on an enumeration value having been a known word.
        EXPECT_EQ(receiveDomainMode(transport, "getDomainMode-bad-number.xml", response),
                  SOAP_TYPE);
    }
}

TEST(ZvmReplyReading, LoginTokenInBodyAndSecurityHeaderInOneContext)
{
    CaptureTransport transport;
    zvm::_qvzvm__userLogInResponse response;
    ASSERT_EQ(receive<zvm::_qvzvm__userLogIn>(transport, "userLogIn-token.xml",
                                              zvm::soap_call___qvzvm__userLogIn, response),
              SOAP_OK);
    // The token is a pointer member and may be null even after SOAP_OK, as the nil token test
    // shows, so it is checked before it is followed.
    ASSERT_NE(response.QvZvmSessionKeyToken, nullptr);
    EXPECT_EQ(response.QvZvmSessionKeyToken->zvmSessionKey, "5e55-10n");
    ASSERT_NE(response.QvZvmSessionKeyToken->wsu__Id, nullptr);
    EXPECT_STREQ(response.QvZvmSessionKeyToken->wsu__Id, "t1");
    // The header carries a different key from the body, "from-header" against "5e55-10n". If one
    // binding overwrote or returned the other's token, one of the two comparisons would fail.
    EXPECT_STREQ(tavu::test::replyZvmSessionKey(transport.soap()), "from-header");
}

TEST(ZvmReplyReading, BothBindingsReadIntoOneContext)
{
    CaptureTransport transport;
    // This first reply is set directly because the call goes through the other binding and not
    // through a zvm stub. The second reply, set inside receive, replaces it on the same transport,
    // so both reads share one soap context.
    transport.setReply(
        tavu::test::httpReply(tavu::test::fixture("replies/bayward-userExists.xml")));
    // Starts as false so that the true expected below can only come from the reply.
    bool exists = false;
    ASSERT_EQ(tavu::test::baywardUserExists(transport.soap(), "tavu_tmp", &exists), SOAP_OK);
    EXPECT_TRUE(exists);

    zvm::_qvzvm__showEnclosureResponse r;
    ASSERT_EQ(receive<zvm::_qvzvm__showEnclosure>(transport, "showEnclosure-tree.xml",
                                                  zvm::soap_call___qvzvm__showEnclosure, r),
              SOAP_OK);
    ASSERT_NE(r.enclosure, nullptr);
    ASSERT_NE(r.enclosure->enetModules, nullptr);
    // Reading a list of pointers makes the zvm binding allocate several objects in the context
    // that the other binding has just used, which gives the release at the end something from each
    // side to free.
    EXPECT_EQ(r.enclosure->enetModules->item.size(), 2U);
    // The context is released with objects of both bindings in it (see the sanitizer pass).
}

// Two members give one id to values of different types. The runtime fails the reply and keeps
// the id for its error by copying it into the context's own id buffer; a reader that handed it
// that same buffer made it copy a string onto itself, undefined behaviour that AddressSanitizer
// aborts on (the unit tests run under it).
TEST(ZvmReplyReading, OneIdForTwoTypesFailsTheReply)
{
    CaptureTransport transport;
    zvm::_qvzvm__getDomainModeResponse response;
    EXPECT_EQ(receiveDomainMode(transport, "getDomainMode-one-id-two-types.xml", response),
              SOAP_DUPLICATE_ID);
    // gSOAP stores an id in the form of a reference, with a leading '#', so that an id attribute
    // and an href to it compare equal. An attribute value of shared is therefore reported as
    // #shared.
    EXPECT_STREQ(transport.soap()->id, "#shared");
}

// A nil token is a successful read with a null pointer. Code that logs in must test the pointer as
// well as the result code before it uses the session key.
TEST(ZvmReplyReading, NilLoginTokenIsNoError)
{
    CaptureTransport transport;
    zvm::_qvzvm__userLogInResponse response;
    ASSERT_EQ(receive<zvm::_qvzvm__userLogIn>(transport, "userLogIn-nil-token.xml",
                                              zvm::soap_call___qvzvm__userLogIn, response),
              SOAP_OK);
    EXPECT_EQ(response.QvZvmSessionKeyToken, nullptr);
}

TEST(ZvmReplyReading, DomainOverviewWithOptionalMembersMissing)
{
    CaptureTransport transport;
    zvm::_qvzvd__showDomainOverviewResponse r;
    ASSERT_EQ(receive<zvm::_qvzvd__showDomainOverview>(transport, "showDomainOverview-partial.xml",
                                                       zvm::soap_call___qvzvm__showDomainOverview,
                                                       r),
              SOAP_OK);
    // Members held by value, like this one, always have some value, so a missing element can only
    // be seen as the declared default. Optional members further down are pointers, where null says
    // that the element did not arrive.
    EXPECT_EQ(r.domainConfigurationState,
              zvm::qvzvd__DomainConfigurationState__CREATED_CONFIGURED_PROFILES);
    EXPECT_EQ(r.enhancedDomainConfigurationState,
              zvm::qvzvd__EnhancedDomainConfigurationState__CREATED_CONFIGURED_UNIQUE);
    EXPECT_EQ(r.zvManagerMode, zvm::qvzvd__ZvManagerMode__STANDBY);
    EXPECT_EQ(r.domainStatus, zvm::qvzvd__ManagedStatus__MAJOR);
    EXPECT_EQ(r.externalManagerLockState, zvm::qvzvd__ExternalManagerLockState__LOCKED);
    EXPECT_EQ(r.currentFwVersion, "4.10 2013-06-01");
    // The default of -2 cannot be a real count, so a caller can tell a reply without the member
    // from a domain with zero enclosures.
    EXPECT_EQ(r.numberOfEnclosures, -2) << "the declared default stays when the member is missing";
    EXPECT_EQ(r.tavuVersion, 7);
    ASSERT_NE(r.backupZvmIp, nullptr);
    EXPECT_EQ(*r.backupZvmIp, "192.0.2.8");
    // An optional member without a value stays null; it is not turned into a pointer to an empty
    // string. Callers must check before they dereference.
    EXPECT_EQ(r.staticZvmIp, nullptr);
    EXPECT_EQ(r.embeddedZVManager, nullptr);
    // A pointer to bool has three states: null for not sent, then false or true. The pointer is
    // checked first and the value second, because testing the pointer alone would also pass for a
    // false that was sent.
    ASSERT_NE(r.isFipsMode, nullptr);
    EXPECT_TRUE(*r.isFipsMode);
    ASSERT_NE(r.domainIpMode, nullptr);
    EXPECT_EQ(*r.domainIpMode, zvm::qvzvd__DomainIpMode__IPV4_IPV6);
}

TEST(ZvmReplyReading, EnclosureTree)
{
    CaptureTransport transport;
    zvm::_qvzvm__showEnclosureResponse r;
    ASSERT_EQ(receive<zvm::_qvzvm__showEnclosure>(transport, "showEnclosure-tree.xml",
                                                  zvm::soap_call___qvzvm__showEnclosure, r),
              SOAP_OK);
    const zvm::qvzvm__Enclosure* enclosure = r.enclosure;
    // Each level of the tree is asserted before it is followed, so that a branch which was not
    // read ends the test with a message instead of a crash on a null pointer.
    ASSERT_NE(enclosure, nullptr);
    EXPECT_EQ(enclosure->id, "enc0");
    EXPECT_EQ(enclosure->overallStatus, zvm::qvzvm__OperationalStatus__DEGRADED);
    EXPECT_EQ(enclosure->zvOperationalStatus, zvm::qvzvm__OperationalStatus__UNKNOWN);
    // This status has its type in the qvzvd namespace, while the statuses around it are qvzvm
    // types. One object can thus mix both schemas, and the two sets of enumerators must not be
    // swapped.
    EXPECT_EQ(enclosure->managedStatus, zvm::qvzvd__ManagedStatus__WARNING);
    ASSERT_NE(enclosure->info, nullptr);
    EXPECT_EQ(enclosure->info->bladeBays, 16);
    EXPECT_EQ(enclosure->info->enclosureName, "rack-4-top");
    EXPECT_EQ(enclosure->info->chassisType, zvm::qvzvm__EnclosureChassisType__ENC_TYPE_TOLK_L);
    ASSERT_NE(enclosure->status, nullptr);
    EXPECT_TRUE(enclosure->status->primary);
    EXPECT_EQ(enclosure->status->importStatus, zvm::qvzvm__ImportStatus__IMPORTED);
    ASSERT_NE(enclosure->enetModules, nullptr);
    // The size is asserted because index 1 is used next; with fewer than two items that access
    // would be out of range.
    ASSERT_EQ(enclosure->enetModules->item.size(), 2U);
    // Looking at the second item rather than the first shows that the list keeps the order of the
    // message and that the nested members of a later item are read in full.
    const zvm::qvzvm__EnetZvModuleG1* second = enclosure->enetModules->item[1];
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->id, "enc0:2");
    ASSERT_NE(second->info, nullptr);
    EXPECT_EQ(second->info->fwRev, "4.01");
    EXPECT_EQ(second->info->bay, 2);
    ASSERT_NE(second->status, nullptr);
    EXPECT_EQ(second->status->platformRole, zvm::qvzvm__ZvDomainControlMode__MODE_STANDBY);
    ASSERT_NE(enclosure->fcModules, nullptr);
    // Two kinds of nothing: fcModules exists and its list is empty, while serverBays and
    // unknownModules are null. Code that walks the tree has to handle both, the null check coming
    // first.
    EXPECT_TRUE(enclosure->fcModules->item.empty());
    EXPECT_EQ(enclosure->serverBays, nullptr);
    EXPECT_EQ(enclosure->unknownModules, nullptr);
}

TEST(ZvmReplyReading, ManagedObjectsTree)
{
    CaptureTransport transport;
    zvm::_qvzvd__showManagedObjectsResponse r;
    ASSERT_EQ(receive<zvm::_qvzvd__showManagedObjects>(transport, "showManagedObjects-tree.xml",
                                                       zvm::soap_call___qvzvm__showManagedObjects,
                                                       r),
              SOAP_OK);
    ASSERT_NE(r.managedObjects, nullptr);
    ASSERT_NE(r.managedObjects->enclosures, nullptr);
    ASSERT_EQ(r.managedObjects->enclosures->enclosure.size(), 1U);
    // This is the qvzvd enclosure, a different type from the qvzvm one in the test above. It keeps
    // the common module attributes in separate objects behind pointers, hence the extra null
    // checks below.
    const zvm::qvzvd__Enclosure* enclosure = r.managedObjects->enclosures->enclosure[0];
    EXPECT_EQ(enclosure->serialNumber, "SN0001");
    EXPECT_EQ(enclosure->numberOfIoBays, 8);
    ASSERT_NE(enclosure->importStatus, nullptr);
    EXPECT_EQ(*enclosure->importStatus, zvm::qvzvd__ImportStatus__IMPORTED);
    ASSERT_NE(enclosure->enetZvModuleG1s, nullptr);
    EXPECT_TRUE(enclosure->enetZvModuleG1s->full_list);
    ASSERT_EQ(enclosure->enetZvModuleG1s->module.size(), 1U);
    const zvm::qvzvd__EnetZvModuleG1* module = enclosure->enetZvModuleG1s->module[0];
    ASSERT_NE(module->commonAttrs, nullptr);
    EXPECT_EQ(module->commonAttrs->overallStatus, zvm::qvzvd__OperationalStatus__OK);
    ASSERT_NE(module->commonIoModuleAttrs, nullptr);
    EXPECT_EQ(module->commonIoModuleAttrs->fwRev, "4.10");
    ASSERT_NE(module->commonIoModuleAttrs->zvManagerRole, nullptr);
    EXPECT_EQ(*module->commonIoModuleAttrs->zvManagerRole,
              zvm::qvzvd__IoModuleZvManagerRole__PRIMARY);
    // The member is a string that happens to hold XML. It must arrive as plain characters with any
    // escaping undone, and must not be parsed as an element of the reply.
    EXPECT_EQ(r.xmlManagedObjects, "<none/>");
    EXPECT_EQ(r.interconnectInformationResponse, nullptr);
    ASSERT_NE(r.evaluationStatus, nullptr);
    ASSERT_EQ(r.evaluationStatus->objectStatus.size(), 2U);
    EXPECT_EQ(r.evaluationStatus->objectStatus[0]->type, zvm::qvzvd__ObjectType__EnetNetwork);
    // One object is refused and the other accepted, yet the call itself returned SOAP_OK. Refusals
    // of single objects are visible only in this list, never in the stub's result.
    EXPECT_EQ(r.evaluationStatus->objectStatus[0]->Status,
              zvm::qvzvd__XMLConfigurationObjectChangeStatus__ERROR_NAME_IN_USE);
    EXPECT_EQ(r.evaluationStatus->objectStatus[1]->Status,
              zvm::qvzvd__XMLConfigurationObjectChangeStatus__SUCCESS);
}

TEST(ZvmReplyReading, BaseConfigurationWithRoleOperations)
{
    CaptureTransport transport;
    zvm::_qvzvd__getZvBaseConfigurationResponse r;
    ASSERT_EQ(receive<zvm::_qvzvd__getZvBaseConfiguration>(
                  transport, "getZvBaseConfiguration-access.xml",
                  zvm::soap_call___qvzvm__getZvBaseConfiguration, r),
              SOAP_OK);
    ASSERT_NE(r.baseConfig, nullptr);
    EXPECT_EQ(r.baseConfig->version, "4.10");
    const zvm::qvzvd__AccessConfig* access = r.baseConfig->accessConfig;
    ASSERT_NE(access, nullptr);
    ASSERT_NE(access->primaryLoginMethod, nullptr);
    EXPECT_EQ(*access->primaryLoginMethod, zvm::qvzvd__PrimaryLoginMethod__LDAP);
    ASSERT_NE(access->roleOperations, nullptr);
    // The nesting has three steps: a list of roles, each role with a pointer to its operations,
    // and in that a list again called operationList. The size checks guard the fixed indexes used
    // below.
    ASSERT_EQ(access->roleOperations->operationCfgList.size(), 1U);
    const zvm::qvzvd__RoleOperationConfig* role = access->roleOperations->operationCfgList[0];
    EXPECT_EQ(role->roleType, zvm::qvzvd__RoleType__ROLE_SERVER);
    ASSERT_NE(role->operationList, nullptr);
    ASSERT_EQ(role->operationList->operationList.size(), 2U);
    EXPECT_EQ(role->operationList->operationList[0]->operationType,
              zvm::qvzvd__OperationType__OPERATION_FIRMWARE_UPDATE);
    // One operation is enabled and the other is not, so a flag stuck at either value would be
    // noticed.
    EXPECT_TRUE(role->operationList->operationList[0]->isEnabled);
    EXPECT_EQ(role->operationList->operationList[1]->operationType,
              zvm::qvzvd__OperationType__OPERATION_SAVE_CONFIG);
    EXPECT_FALSE(role->operationList->operationList[1]->isEnabled);
}

TEST(ZvmReplyReading, InterconnectLinksOverSoap11)
{
    CaptureTransport transport;
    zvm::_qvzvm__showEnetInterConnectLinksResponse r;
    ASSERT_EQ(receive<zvm::_qvzvm__showEnetInterConnectLinks>(
                  transport, "showEnetInterConnectLinks-pair.xml",
                  zvm::soap_call___qvzvm__showEnetInterConnectLinks, r),
              SOAP_OK);
    ASSERT_NE(r.interconnects, nullptr);
    ASSERT_EQ(r.interconnects->item.size(), 1U);
    const zvm::qvzvm__EnetInterConnectLink* link = r.interconnects->item[0];
    ASSERT_NE(link->end1, nullptr);
    ASSERT_NE(link->end1->status, nullptr);
    // The two ends get different link states, so a reader that filled both from the same element
    // would fail on one of them.
    EXPECT_EQ(link->end1->status->linkStatus, zvm::qvzvm__LinkStatus__LINKED_ACTIVE);
    EXPECT_EQ(link->end1->status->opSpeed, 10000);
    ASSERT_NE(link->end2, nullptr);
    ASSERT_NE(link->end2->status, nullptr);
    EXPECT_EQ(link->end2->status->linkStatus, zvm::qvzvm__LinkStatus__NOT_LINKED);
    EXPECT_TRUE(r.connectionStatusOk);
    EXPECT_FALSE(r.redundancyStatusOk);
    EXPECT_EQ(r.unconnectedModules, "enc1:1");
    EXPECT_EQ(r.overallStatus, zvm::qvzvm__OperationalStatus__NO_REDUNDANCY);
}

TEST(ZvmReplyReading, FaultsInPlaceOfResponses)
{
    struct FaultCase {
        const char* fixture;
        const char* reason; // SOAP 1.2 reason text, null when the fault has none
        const char* faultString;
    };
    // One row for each SOAP version, because the two put their text in different places: SOAP 1.2
    // in the reason, SOAP 1.1 in the fault string.
    const FaultCase cases[] = {
        {"fault-soap12.xml", "PERMISSION-DENIED: operation needs the domain role", nullptr},
        {"fault-soap11.xml", nullptr, "NOT-FOUND: no such enclosure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        CaptureTransport transport;
        zvm::_qvzvd__showExternalManagerResponse response;
        // Status 500 is what SOAP over HTTP uses for faults. The stub must still read the body and
        // report SOAP_FAULT, not the HTTP status, or the texts checked below would be lost.
        EXPECT_EQ(
            receive<zvm::_qvzvd__showExternalManager>(
                transport, c.fixture, zvm::soap_call___qvzvm__showExternalManager, response, 500),
            SOAP_FAULT);
        EXPECT_EQ(response.userInfo, nullptr);
        const char* reason = tavu::test::faultReasonText(transport.soap());
        // A null reason in the table is an expectation of its own: the SOAP 1.1 fault must yield
        // no reason text. A null faultString only skips the check below.
        if (c.reason) {
            ASSERT_NE(reason, nullptr);
            EXPECT_STREQ(reason, c.reason);
        } else {
            EXPECT_EQ(reason, nullptr);
        }
        if (c.faultString) {
            EXPECT_STREQ(tavu::test::faultString(transport.soap()), c.faultString);
        }
    }
}

} // namespace
} // namespace reply_reading_test
