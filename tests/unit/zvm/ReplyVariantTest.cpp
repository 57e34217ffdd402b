// Every reply shape a domain manager may send, against each of the thirteen operations the
// program calls: a SOAP 1.1 peer may send multi-reference data (href before or after the id),
// a newer peer elements and values this program does not know, a failing peer a fault or
// nothing. Each operation names one member as its witness: where the reply carries it, the
// caller must see it, wherever in the message it stood; where not, the member keeps its reset.

#include "CaptureTransport.h"
#include "zvmH.h"

#include <gtest/gtest.h>
#include <string>

namespace reply_variant_test {
namespace {

using tavu::test::CaptureTransport;

// Passed to every stub in this file; the replies come from the CaptureTransport built for each
// case.
constexpr const char* kEndpoint = "https://127.0.0.1/zv";

// The common shape of the generated call functions. Having it as a type lets a stub be a template
// argument of call, so each operation gets its own function without any state.
template <typename Request, typename Response>
using Stub = int (*)(struct soap*, const char*, const char*, Request*, Response*);

// Calls the stub once and reports its result and the witness member as text.
template <typename Request, typename Response, Stub<Request, Response> stub,
          std::string (*witness)(const Response&)>
int call(struct soap* soap, std::string* seen)
{
    Request request;
    Response response;
    // The result is kept while the witness is read, and the witness is read whatever the result
    // was. Failed calls are therefore checked too: their response must still show its reset value.
    const int rc = stub(soap, kEndpoint, nullptr, &request, &response);
    *seen = witness(response);
    return rc;
}

// Each of these functions reduces one response to text, with "" standing for a member that did not
// arrive. They also run after failed calls, so any pointer on the way must be checked before it is
// followed.
std::string token(const zvm::_qvzvm__userLogInResponse& r)
{
    return r.QvZvmSessionKeyToken ? r.QvZvmSessionKeyToken->zvmSessionKey : "";
}
std::string logoutCode(const zvm::_qvzvm__userLogOutResponse& r)
{
    return r.returnCodeOk;
}
std::string managedXml(const zvm::_qvzvd__showManagedObjectsResponse& r)
{
    return r.xmlManagedObjects;
}
std::string overviewName(const zvm::_qvzvd__showDomainOverviewResponse& r)
{
    return r.domainName;
}
std::string accessLevel(const zvm::_qvzvm__getCurrentAccessLevelResponse& r)
{
    // Three outcomes: "" without a permissions object, "none" when the object is there but the
    // flag is false, and "server" when both were read. The table expects "server", so a lost
    // object and a lost flag give different failures.
    return r.permissions ? (r.permissions->serverAdministrator ? "server" : "none") : "";
}
std::string managerUser(const zvm::_qvzvd__showExternalManagerResponse& r)
{
    return r.userInfo ? r.userInfo->username : "";
}
std::string modeName(const zvm::_qvzvm__getDomainModeResponse& r)
{
    return r.domainName;
}
std::string userName(const zvm::_qvzvm__getUserInfoResponse& r)
{
    return r.userInfo ? r.userInfo->username : "";
}
std::string domainId(const zvm::_qvzvm__showZvDomainResponse& r)
{
    return r.zvDomain ? r.zvDomain->id : "";
}
std::string uniqueVersion(const zvm::_qvzvd__getZvUniqueConfigurationResponse& r)
{
    // Both the configuration and its version are optional here, so two pointers are checked. In
    // the base configuration below the version is held by value and one check is enough.
    return r.configuration && r.configuration->version ? *r.configuration->version : "";
}
std::string baseVersion(const zvm::_qvzvd__getZvBaseConfigurationResponse& r)
{
    return r.baseConfig ? r.baseConfig->version : "";
}
std::string enclosureId(const zvm::_qvzvm__showEnclosureResponse& r)
{
    return r.enclosure ? r.enclosure->id : "";
}
std::string unconnected(const zvm::_qvzvm__showEnetInterConnectLinksResponse& r)
{
    return r.unconnectedModules;
}

// Builds all names from the operation: TAVU_CALL(qvzvm, userLogIn, token) gives
// &call<zvm::_qvzvm__userLogIn, zvm::_qvzvm__userLogInResponse,
// &zvm::soap_call___qvzvm__userLogIn, &token>. The ns argument changes only the request and
// response types; the stubs carry the qvzvm prefix for both namespaces.
#define TAVU_CALL(ns, op, witness)                                                                 \
    &call<zvm::_##ns##__##op, zvm::_##ns##__##op##Response, &zvm::soap_call___qvzvm__##op, &witness>

// One row describes an operation fully enough to build any reply for it as text and to call it
// without knowing its types.
struct Operation {
    // The prefixes m and d used in these strings are bound in envelope; a row with another prefix
    // would need a declaration there.
    const char* response;   // the response element, with its namespace prefix
    const char* member;     // the witness member's element, prefixed
    const char* memberType; // the witness's type, for a multi-reference element
    // Pasted into the message as it stands, so it must already be valid XML: either child elements
    // or escaped text.
    const char* content;    // the witness's content
    const char* expected;   // the witness as the caller sees it
    // An instance of call; its request and response types are hidden behind this plain signature,
    // which is what allows all operations to sit in one table.
    int (*call)(struct soap*, std::string*);
};

const Operation kOperations[] = {
    {"m:userLogInResponse", "m:QvZvmSessionKeyToken", "m:QvZvmSessionKeyToken",
     "<m:zvmSessionKey>K1</m:zvmSessionKey>", "K1", TAVU_CALL(qvzvm, userLogIn, token)},
    {"m:userLogOutResponse", "m:returnCodeOk", "xsd:string", "done", "done",
     TAVU_CALL(qvzvm, userLogOut, logoutCode)},
    {"d:showManagedObjectsResponse", "d:xmlManagedObjects", "xsd:string", "&lt;none/&gt;",
     "<none/>", TAVU_CALL(qvzvd, showManagedObjects, managedXml)},
    {"d:showDomainOverviewResponse", "d:domainName", "xsd:string", "dom-1", "dom-1",
     TAVU_CALL(qvzvd, showDomainOverview, overviewName)},
    {"m:getCurrentAccessLevelResponse", "m:permissions", "m:userPermissions",
     "<m:serverAdministrator>true</m:serverAdministrator>", "server",
     TAVU_CALL(qvzvm, getCurrentAccessLevel, accessLevel)},
    {"d:showExternalManagerResponse", "d:userInfo", "d:userInfo", "<d:username>em</d:username>",
     "em", TAVU_CALL(qvzvd, showExternalManager, managerUser)},
    {"m:getDomainModeResponse", "m:domainName", "xsd:string", "dc-1", "dc-1",
     TAVU_CALL(qvzvm, getDomainMode, modeName)},
    {"m:getUserInfoResponse", "m:userInfo", "m:userInfo", "<m:username>op</m:username>", "op",
     TAVU_CALL(qvzvm, getUserInfo, userName)},
    {"m:showZvDomainResponse", "m:zvDomain", "m:ZvDomain", "<m:id>dom0</m:id>", "dom0",
     TAVU_CALL(qvzvm, showZvDomain, domainId)},
    {"d:getZvUniqueConfigurationResponse", "d:configuration", "d:DomainUniqueConfig",
     "<d:version>4.10</d:version>", "4.10",
     TAVU_CALL(qvzvd, getZvUniqueConfiguration, uniqueVersion)},
    {"d:getZvBaseConfigurationResponse", "d:baseConfig", "d:DomainBaseConfig",
     "<d:version>4.20</d:version>", "4.20", TAVU_CALL(qvzvd, getZvBaseConfiguration, baseVersion)},
    {"m:showEnclosureResponse", "m:enclosure", "m:Enclosure", "<m:id>enc0</m:id>", "enc0",
     TAVU_CALL(qvzvm, showEnclosure, enclosureId)},
    {"m:showEnetInterConnectLinksResponse", "m:unconnectedModules", "xsd:string", "enc1:1",
     "enc1:1", TAVU_CALL(qvzvm, showEnetInterConnectLinks, unconnected)},
};

#undef TAVU_CALL

// The attributes are joined straight to the name, so a non-empty string has to begin with a space.
std::string startTag(const char* name, const std::string& attributes = "")
{
    return "<" + std::string(name) + attributes + ">";
}
std::string endTag(const char* name)
{
    return "</" + std::string(name) + ">";
}
std::string emptyTag(const char* name, const std::string& attributes)
{
    return "<" + std::string(name) + attributes + "/>";
}
std::string witness(const Operation& op)
{
    return startTag(op.member) + op.content + endTag(op.member);
}
std::string response(const Operation& op, const std::string& content)
{
    return startTag(op.response) + content + endTag(op.response);
}
// The witness as a multi-reference element of its own type, under the id "v".
std::string multiRef(const Operation& op)
{
    // The element name m:value belongs to no member, so the reader has only xsi:type to tell it
    // what to build. For getDomainMode this gives <m:value id="v"
    // xsi:type="xsd:string">dc-1</m:value>.
    return startTag("m:value", std::string(" id=\"v\" xsi:type=\"") + op.memberType + "\"") +
           op.content + endTag("m:value");
}

std::string inlineMember(const Operation& op)
{
    return response(op, witness(op));
}
std::string nilMember(const Operation& op)
{
    // The member is present but explicitly nil, which must leave the caller with the same "" as a
    // member that was not sent.
    return response(op, emptyTag(op.member, " xsi:nil=\"true\""));
}
std::string nilResponse(const Operation& op)
{
    return emptyTag(op.response, " xsi:nil=\"true\"");
}
std::string emptyResponse(const Operation& op)
{
    return emptyTag(op.response, "");
}
std::string unknownAround(const Operation& op)
{
    // Unknown content stands on both sides of the witness. The first part mixes nested elements,
    // text, an attribute and an empty element, so skipping it has to end at the right closing tag
    // for the witness to be found.
    return response(op, "<m:future a=\"1\"><d:deeper>text<m:more/></d:deeper><m:x/></m:future>" +
                            witness(op) + "<d:later/>");
}
std::string forwardResponse(const Operation& op)
{
    // The first response element is only a reference; the content stands in a second one with the
    // id "r", beside it in the body. The reader must go on after the first element to find it.
    return emptyTag(op.response, " href=\"#r\"") + startTag(op.response, " id=\"r\"") +
           witness(op) + endTag(op.response);
}
std::string forwardMember(const Operation& op)
{
    // The member holds only the reference, and its value follows after the response has closed.
    // The pointer or string can be filled in only once the later element has been read.
    return response(op, emptyTag(op.member, " href=\"#v\"")) + multiRef(op);
}
std::string backwardMember(const Operation& op)
{
    // The order is the point: first a reference to the response, then the value "v", and last the
    // response "r" whose member points back to "v". When the value is read nothing has asked for
    // it yet, so it must be kept under its id until the member refers to it.
    return emptyTag(op.response, " href=\"#r\"") + multiRef(op) +
           startTag(op.response, " id=\"r\"") + emptyTag(op.member, " href=\"#v\"") +
           endTag(op.response);
}
std::string idInsideUnknown(const Operation& op)
{
    // The value lies inside an element that the program does not know. The reader may not simply
    // discard such an element, because an id within it can be the target of a later reference.
    return response(op, "<m:future>" + multiRef(op) + "</m:future>" +
                            emptyTag(op.member, " href=\"#v\""));
}
std::string trailingUntyped(const Operation& op)
{
    // Neither an id nor a type is given here, so the reader can only skip the element; the
    // response read before it must stay intact.
    return inlineMember(op) + "<m:extra><m:x>1</m:x></m:extra>";
}
std::string trailingTyped(const Operation& op)
{
    // Here the type is known and the id "t" has no reference to it. An extra value that nobody
    // asks for must not turn a good reply into an error.
    return inlineMember(op) + "<m:extra id=\"t\" xsi:type=\"xsd:string\">1</m:extra>";
}
std::string missingTarget(const Operation& op)
{
    // The id "nowhere" occurs in no element of the message, so the reference stays open at the end
    // and the call must report SOAP_MISSING_ID rather than return an empty member as success.
    return response(op, emptyTag(op.member, " href=\"#nowhere\""));
}
std::string emptyBody(const Operation& /*op*/)
{
    return "";
}
std::string otherElement(const Operation& /*op*/)
{
    return "<m:somethingElse/>";
}
std::string fault12(const Operation& /*op*/)
{
    // The prefix e is bound to the envelope namespace chosen in envelope, and this layout with
    // Code and Reason is that of SOAP 1.2. It must be paired with a variant whose soap11 is false.
    return "<e:Fault><e:Code><e:Value>e:Receiver</e:Value></e:Code>"
           "<e:Reason><e:Text xml:lang=\"en\">busy</e:Text></e:Reason></e:Fault>";
}
std::string fault11(const Operation& /*op*/)
{
    // In SOAP 1.1 faultcode and faultstring have no namespace. They are written without a prefix,
    // which works because envelope declares no default namespace.
    return "<e:Fault><faultcode>e:Server</faultcode><faultstring>busy</faultstring></e:Fault>";
}
std::string mustUnderstandInside(const Operation& op)
{
    // The attribute sits deep inside an unknown element that would otherwise be skipped. The
    // witness follows it, so the read ends before the witness is reached and the caller sees the
    // reset value.
    return response(op, "<m:future><m:inner e:mustUnderstand=\"1\"/></m:future>" + witness(op));
}
std::string otherActorInside(const Operation& op)
{
    // The same demand, but addressed to another actor, so it does not concern this reader and the
    // reply is read to the end. The actor attribute belongs to SOAP 1.1; SOAP 1.2 calls it role,
    // hence the soap11 flag of this variant.
    return response(op, "<m:future><m:inner e:mustUnderstand=\"1\" "
                        "e:actor=\"http://peer.invalid/other\"/></m:future>" +
                            witness(op));
}
std::string envelopeInside(const Operation& op)
{
    return response(op, "<m:future><e:Body/></m:future>" + witness(op));
}
std::string deeplyNested(const Operation& op)
{
    std::string nested;
    // Has to stay above the nesting limit of the soap context. If that limit were raised past this
    // depth, the reply would be read normally and the variant expecting SOAP_LEVEL would fail.
    constexpr int kDepth = 12000;
    for (int i = 0; i < kDepth; ++i) {
        nested += "<m:n>";
    }
    // Every element is closed again, so the message is well formed and depth alone can be the
    // reason for the failure.
    for (int i = 0; i < kDepth; ++i) {
        nested += "</m:n>";
    }
    return response(op, nested + witness(op));
}

std::string envelope(bool soap11, const std::string& body)
{
    const char* env = soap11 ? "http://schemas.xmlsoap.org/soap/envelope/"
                             : "http://www.w3.org/2003/05/soap-envelope";
    // Declares every prefix that the tables and the body functions use: e for the envelope, xsi
    // and xsd for types and nil, m and d for the two namespaces of the program. A body with any
    // other prefix would fail for a reason of its own.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<e:Envelope xmlns:e=\"") + env +
           "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
           " xmlns:m=\"http://zvm.invalid/dvz/net/zvm/resourceModel\""
           " xmlns:d=\"http://zvm.invalid/dvz/net/zvm/resourceDomain\">"
           "<e:Body>" +
           body + "</e:Body></e:Envelope>";
}

// One row is a reply shape together with the outcome that must hold for every operation; an
// outcome that differs between operations cannot be expressed here.
struct Variant {
    const char* what;
    // Selects the envelope namespace and the content type together, so the two always agree.
    bool soap11;
    std::string (*body)(const Operation&);
    int status;  // HTTP status of the reply
    int rc;      // what the stub returns
    // Separate from rc because success does not imply a value: the nil member, the nil response
    // and the empty response all return SOAP_OK without a witness.
    bool filled; // the witness arrives; otherwise it keeps its reset value
};

// The rows with id and href are all sent as SOAP 1.1, whose encoding defines that form of
// reference. With 21 shapes and 13 operations the test below reads 273 replies, so a new row in
// either table is multiplied by the length of the other.
const Variant kVariants[] = {
    {"member in place", false, &inlineMember, 200, SOAP_OK, true},
    {"member in place, SOAP 1.1", true, &inlineMember, 200, SOAP_OK, true},
    {"nil member", false, &nilMember, 200, SOAP_OK, false},
    {"nil response", false, &nilResponse, 200, SOAP_OK, false},
    {"response without content", false, &emptyResponse, 200, SOAP_OK, false},
    {"unknown elements around the member", false, &unknownAround, 200, SOAP_OK, true},
    {"response refers forward to its content", true, &forwardResponse, 200, SOAP_OK, true},
    {"member refers forward", true, &forwardMember, 200, SOAP_OK, true},
    {"member refers back", true, &backwardMember, 200, SOAP_OK, true},
    {"member refers into an unknown element", true, &idInsideUnknown, 200, SOAP_OK, true},
    {"untyped element after the response", true, &trailingUntyped, 200, SOAP_OK, true},
    {"typed element after the response", true, &trailingTyped, 200, SOAP_OK, true},
    {"reference to no element", true, &missingTarget, 200, SOAP_MISSING_ID, false},
    {"empty body", false, &emptyBody, 200, SOAP_NO_TAG, false},
    {"another element in place of the response", false, &otherElement, 200, SOAP_TAG_MISMATCH,
     false},
    {"fault in place of the response", false, &fault12, 500, SOAP_FAULT, false},
    {"fault in place of the response, SOAP 1.1", true, &fault11, 500, SOAP_FAULT, false},
    {"must-understand element inside an unknown one", false, &mustUnderstandInside, 200,
     SOAP_MUSTUNDERSTAND, false},
    {"must-understand element for another actor", true, &otherActorInside, 200, SOAP_OK, true},
    {"envelope element inside an unknown one", false, &envelopeInside, 200, SOAP_TAG_MISMATCH,
     false},
    {"unknown element nested beyond the limit", false, &deeplyNested, 200, SOAP_LEVEL, false},
};

std::string reply(bool soap11, const std::string& body, int status = 200)
{
    // The content type follows the same flag as the envelope, as a real peer of that version would
    // send it.
    return tavu::test::httpReply(envelope(soap11, body), status,
                                 soap11 ? "text/xml" : "application/soap+xml");
}

TEST(ZvmReplyVariants, EveryOperationReadsEveryVariant)
{
    for (const auto& variant : kVariants) {
        for (const auto& op : kOperations) {
            // Names both the shape and the operation, since one assertion line serves every
            // combination.
            SCOPED_TRACE(std::string(variant.what) + ": " + op.response);
            // A new transport for every pair keeps errors, ids and the SOAP version of one reply
            // from reaching the next.
            CaptureTransport transport(reply(variant.soap11, variant.body(op), variant.status));
            // Differs from "" and from every expected text, so a call that never wrote its witness
            // cannot pass for a reset member.
            std::string seen = "untouched";
            EXPECT_EQ(op.call(transport.soap(), &seen), variant.rc);
            // The second half of the contract: when the reply fails or carries no value, the
            // caller must find the reset value and not part of the message.
            EXPECT_EQ(seen, variant.filled ? op.expected : "");
        }
    }
}

// Values of enumerations deep in a tree: a word this program does not know reads as the
// first value, a number as itself, and the rest of the reply is read all the same.
TEST(ZvmReplyVariants, UnknownEnumerationValuesInTrees)
{
    // The expected values are plain integers because a number in the reply need not have a named
    // enumerator.
    struct Case {
        const char* text;
        int modelStatus; // qvzvm:OperationalStatus of an enclosure
        int domainMode;  // qvzvd:ZvManagerMode of a domain overview
    };
    // Each known word belongs to only one of the two enumerations and serves as the unknown word
    // for the other. DEGRADED is a model status but no manager mode, so domainMode expects 0, the
    // first value; STANDBY is the reverse. The text 9 is taken as the number 9 in both.
    const Case cases[] = {
        {"DEGRADED", zvm::qvzvm__OperationalStatus__DEGRADED, 0},
        {"STANDBY", 0, zvm::qvzvd__ZvManagerMode__STANDBY},
        {"SOMETHING-NEWER", 0, 0},
        {"9", 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string value = c.text;
        {
            // The status stands before the id, so finding enc0 afterwards proves that reading went
            // on past the unknown value. This half is sent as SOAP 1.1 and the one below as SOAP
            // 1.2.
            CaptureTransport transport(
                reply(true, "<m:showEnclosureResponse><m:enclosure><m:overallStatus>" + value +
                                "</m:overallStatus><m:id>enc0</m:id></m:enclosure>"
                                "</m:showEnclosureResponse>"));
            zvm::_qvzvm__showEnclosure request;
            zvm::_qvzvm__showEnclosureResponse r;
            ASSERT_EQ(zvm::soap_call___qvzvm__showEnclosure(transport.soap(), kEndpoint, nullptr,
                                                            &request, &r),
                      SOAP_OK);
            ASSERT_NE(r.enclosure, nullptr);
            EXPECT_EQ(static_cast<int>(r.enclosure->overallStatus), c.modelStatus);
            EXPECT_EQ(r.enclosure->id, "enc0");
        }
        {
            // The same check for a member directly in the response instead of one in a nested
            // object, again with a second member after the enumeration to show that the rest is
            // read.
            CaptureTransport transport(
                reply(false, "<d:showDomainOverviewResponse><d:zvManagerMode>" + value +
                                 "</d:zvManagerMode><d:domainName>dom-1</d:domainName>"
                                 "</d:showDomainOverviewResponse>"));
            zvm::_qvzvd__showDomainOverview request;
            zvm::_qvzvd__showDomainOverviewResponse r;
            ASSERT_EQ(zvm::soap_call___qvzvm__showDomainOverview(transport.soap(), kEndpoint,
                                                                 nullptr, &request, &r),
                      SOAP_OK);
            EXPECT_EQ(static_cast<int>(r.zvManagerMode), c.domainMode);
            EXPECT_EQ(r.domainName, "dom-1");
        }
    }
}

} // namespace
} // namespace reply_variant_test
