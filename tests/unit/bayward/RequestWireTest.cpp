// What the Bayward call stubs put on the wire for the operations the program
// uses: the whole envelope is compared, so element names, their order, the
// namespace declarations and the security header are all pinned.

#include "CaptureTransport.h"
#include "soapH.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using tavu::test::CaptureTransport;

using tavu::test::kEndpoint;

// The envelope declares the ten prefixes of the namespace table in table
// order, with the SOAP 1.2 URIs.
const std::string kEnvelopeOpen =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    "\n"
    R"(<SOAP-ENV:Envelope)"
    R"( xmlns:SOAP-ENV="http://www.w3.org/2003/05/soap-envelope")"
    R"( xmlns:SOAP-ENC="http://www.w3.org/2003/05/soap-encoding")"
    R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")"
    R"( xmlns:xsd="http://www.w3.org/2001/XMLSchema")"
    R"( xmlns:wsu="http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd")"
    R"( xmlns:wsse="http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd")"
    R"( xmlns:qvbw="qvbw.xsd")"
    R"( xmlns:qvzvm="http://zvm.invalid/dvz/net/zvm/resourceModel")"
    R"( xmlns:qvzvd="http://zvm.invalid/dvz/net/zvm/resourceDomain")"
    R"( xmlns:ds="http://www.w3.org/2000/09/xmldsig#">)";

// This is the expected counterpart of installSessionHeader: the key text here and the one set
// there must stay equal, or each row of kRequests fails at once. No attributes are expected on the
// Security element or on the token.
const std::string kSessionHeader = "<SOAP-ENV:Header><wsse:Security><qvbw:QvBwSessionKeyToken>"
                                   "<qvbw:bwSessionKey>0123456789abcdef</qvbw:bwSessionKey>"
                                   "</qvbw:QvBwSessionKeyToken></wsse:Security></SOAP-ENV:Header>";

// Wraps an operation's XML in the frame the stubs write. An empty header string leaves the
// SOAP-ENV:Header element out altogether instead of producing an empty one, which the tests
// without a session rely on. The closing CRLF is part of the compared text, just like the newline
// after the XML declaration in kEnvelopeOpen.
std::string requestEnvelope(const std::string& header, const std::string& body)
{
    return kEnvelopeOpen + header + "<SOAP-ENV:Body>" + body +
           "</SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";
}

// The header a logged-in session carries: the objects live in the context's
// managed memory, as the session code allocates them.
void installSessionHeader(struct soap* ctx)
{
    // The objects are linked from the inside out: key into token, token into Security, Security
    // into the header. Because ctx owns them, nothing is deleted here, but they must not be
    // released before the stub has written the request.
    auto* token = soap_new__qvbw__QvBwSessionKeyToken(ctx);
    token->bwSessionKey = soap_strdup(ctx, "0123456789abcdef");
    auto* security = soap_new__wsse__Security(ctx);
    security->qvbw__QvBwSessionKeyToken = token;
    auto* header = soap_new_SOAP_ENV__Header(ctx);
    header->wsse__Security = security;
    // The serializer takes the header from this pointer, so it has to be set before the stub is
    // called. With the pointer left null, the envelope goes out without any header element.
    ctx->header = header;
}

// The stubs take their text arguments as writable char*, so a string literal cannot be passed as
// it stands. The copy belongs to ctx and is released with its managed memory, so callers do not
// free it. To send a null text, pass nullptr straight to the stub, as the nil test below does.
char* text(struct soap* ctx, const char* value)
{
    return soap_strdup(ctx, value);
}

// Pairs one stub call with the XML expected inside the SOAP body. The call receives the context so
// that a row can allocate its arguments from it, and std::function lets a row hold a captureless
// lambda as well as a named function such as addUserBayAccess.
struct RequestCase {
    const char* operation;
    std::function<int(struct soap*)> call;
    const char* body;
};

// Fills both bay lists so that the nesting of selection, list and entry shows in the XML. The
// selection only points at the local arrays, so they must stay alive until the stub returns; a
// helper that built and returned the selection alone would leave those pointers dangling.
int addUserBayAccess(struct soap* ctx)
{
    _qvbw__bayAccess blades[2];
    blades[0].bayNumber = 1;
    blades[0].access = true_;
    // A bay without access is still an entry: bay 16 with false_ goes out as a blade element whose
    // access reads false, not as a missing element.
    blades[1].bayNumber = 16;
    blades[1].access = false_;
    _qvbw__bayAccess trays[1];
    trays[0].bayNumber = 200;
    trays[0].access = true_;
    // Types that the event payload union holds get no constructor from the
    // generator: they start from their defaults only through soap_default_*.
    _qvbw__enclosureBaysSelection bays;
    soap_default__qvbw__enclosureBaysSelection(ctx, &bays);
    bays.bwAccess = true_;
    // The serializer loops by this count, not by the array's real length: 2 yields the two blade
    // elements for bays 1 and 16. It must match the array, since a larger count would read past
    // its end. The tray count of 1 below follows the same rule.
    bays.bladeBays.__sizeBlade = 2;
    bays.bladeBays.blade = blades;
    bays.interconnectTrayBays.__sizeInterconnectTray = 1;
    bays.interconnectTrayBays.interconnectTray = trays;
    _qvbw__addUserBayAccessResponse response;
    // The selection's extraData keeps its default here, which is why the expected body has no
    // element for it after interconnectTrayBays.
    return soap_call_qvbw__addUserBayAccess(ctx, kEndpoint, "", text(ctx, "tavu_tmp"), bays,
                                            &response);
}

// Each row runs on its own transport, so their order carries no meaning and a new operation needs
// just one more row. The response objects are there because the stubs need somewhere to decode
// into; their contents are not checked.
const RequestCase kRequests[] = {
    {"getSoapInterfaceInfo",
     [](struct soap* ctx) {
         _qvbw__getSoapInterfaceInfoResponse r;
         return soap_call_qvbw__getSoapInterfaceInfo(ctx, kEndpoint, "", &r);
     },
     "<qvbw:getSoapInterfaceInfo></qvbw:getSoapInterfaceInfo>"},
    {"getEnclosureInfo",
     [](struct soap* ctx) {
         _qvbw__getEnclosureInfoResponse r;
         return soap_call_qvbw__getEnclosureInfo(ctx, kEndpoint, "", &r);
     },
     "<qvbw:getEnclosureInfo></qvbw:getEnclosureInfo>"},
    {"getBwInfo",
     [](struct soap* ctx) {
         _qvbw__getBwInfoResponse r;
         // The bay number reaches the wire as plain decimal text. Rows with a bay use varying
         // numbers, so a stub that wrote a fixed value would not pass them all.
         return soap_call_qvbw__getBwInfo(ctx, kEndpoint, "", 2, &r);
     },
     "<qvbw:getBwInfo><qvbw:bayNumber>2</qvbw:bayNumber></qvbw:getBwInfo>"},
    {"getBwStatus",
     [](struct soap* ctx) {
         _qvbw__getBwStatusResponse r;
         return soap_call_qvbw__getBwStatus(ctx, kEndpoint, "", 1, &r);
     },
     "<qvbw:getBwStatus><qvbw:bayNumber>1</qvbw:bayNumber></qvbw:getBwStatus>"},
    {"getBwZvmMode",
     [](struct soap* ctx) {
         _qvbw__getBwZvmModeResponse r;
         return soap_call_qvbw__getBwZvmMode(ctx, kEndpoint, "", &r);
     },
     "<qvbw:getBwZvmMode></qvbw:getBwZvmMode>"},
    {"getBwNetworkInfo",
     [](struct soap* ctx) {
         _qvbw__getBwNetworkInfoResponse r;
         return soap_call_qvbw__getBwNetworkInfo(ctx, kEndpoint, "", 2, &r);
     },
     "<qvbw:getBwNetworkInfo><qvbw:bayNumber>2</qvbw:bayNumber></qvbw:getBwNetworkInfo>"},
    {"getVlanInfo",
     [](struct soap* ctx) {
         _qvbw__getVlanInfoResponse r;
         return soap_call_qvbw__getVlanInfo(ctx, kEndpoint, "", &r);
     },
     "<qvbw:getVlanInfo></qvbw:getVlanInfo>"},
    {"getInterconnectTrayStatus",
     [](struct soap* ctx) {
         _qvbw__getInterconnectTrayStatusResponse r;
         return soap_call_qvbw__getInterconnectTrayStatus(ctx, kEndpoint, "", 8, &r);
     },
     "<qvbw:getInterconnectTrayStatus><qvbw:bayNumber>8</qvbw:bayNumber>"
     "</qvbw:getInterconnectTrayStatus>"},
    {"getInterconnectTrayInfo",
     [](struct soap* ctx) {
         _qvbw__getInterconnectTrayInfoResponse r;
         return soap_call_qvbw__getInterconnectTrayInfo(ctx, kEndpoint, "", 3, &r);
     },
     "<qvbw:getInterconnectTrayInfo><qvbw:bayNumber>3</qvbw:bayNumber>"
     "</qvbw:getInterconnectTrayInfo>"},
    {"getInterconnectTrayVendorInfoBlock",
     [](struct soap* ctx) {
         _qvbw__getInterconnectTrayVendorInfoBlockResponse r;
         // The three integers have the same type, so the compiler would accept them in any order.
         // Distinct values make a swap visible: 5 must land in bayNumber, 12 in blockNumber and 64
         // in numberOfBytes.
         return soap_call_qvbw__getInterconnectTrayVendorInfoBlock(ctx, kEndpoint, "", 5, 12, 64,
                                                                   &r);
     },
     "<qvbw:getInterconnectTrayVendorInfoBlock><qvbw:bayNumber>5</qvbw:bayNumber>"
     "<qvbw:blockNumber>12</qvbw:blockNumber><qvbw:numberOfBytes>64</qvbw:numberOfBytes>"
     "</qvbw:getInterconnectTrayVendorInfoBlock>"},
    {"setInterconnectTrayVendorInfoBlock",
     [](struct soap* ctx) {
         _qvbw__setInterconnectTrayVendorInfoBlockResponse r;
         // The block data travels as text, so the mixed case of 0A1bFF must come out unchanged; no
         // hex conversion takes place in the stub.
         return soap_call_qvbw__setInterconnectTrayVendorInfoBlock(ctx, kEndpoint, "", 5, 13,
                                                                   text(ctx, "0A1bFF"), &r);
     },
     "<qvbw:setInterconnectTrayVendorInfoBlock><qvbw:bayNumber>5</qvbw:bayNumber>"
     "<qvbw:blockNumber>13</qvbw:blockNumber><qvbw:blockData>0A1bFF</qvbw:blockData>"
     "</qvbw:setInterconnectTrayVendorInfoBlock>"},
    {"setInterconnectTrayPower",
     [](struct soap* ctx) {
         _qvbw__setInterconnectTrayPowerResponse r;
         // The boolean is expected as the word true, not as 1, which XML Schema would equally
         // allow. A change of the generator's spelling would therefore show here.
         return soap_call_qvbw__setInterconnectTrayPower(ctx, kEndpoint, "", 4, true_, &r);
     },
     "<qvbw:setInterconnectTrayPower><qvbw:bayNumber>4</qvbw:bayNumber><qvbw:on>true</qvbw:on>"
     "</qvbw:setInterconnectTrayPower>"},
    {"userLogIn",
     [](struct soap* ctx) {
         _qvbw__userLogInResponse r;
         // The password holds the characters that matter for XML escaping. In element text, <, &
         // and > become entities while the double quote stays as it is, so p<&>"w is expected as
         // p&lt;&amp;&gt;"w.
         return soap_call_qvbw__userLogIn(ctx, kEndpoint, "", text(ctx, "Administrator"),
                                          text(ctx, "p<&>\"w"), &r);
     },
     "<qvbw:userLogIn><qvbw:username>Administrator</qvbw:username>"
     "<qvbw:password>p&lt;&amp;&gt;\"w</qvbw:password></qvbw:userLogIn>"},
    {"userLogOut",
     [](struct soap* ctx) {
         _qvbw__userLogOutResponse r;
         return soap_call_qvbw__userLogOut(ctx, kEndpoint, "", &r);
     },
     "<qvbw:userLogOut></qvbw:userLogOut>"},
    {"userExists",
     [](struct soap* ctx) {
         xsd__boolean exists = false_;
         // Unlike the other rows, this stub delivers its answer into a bare xsd__boolean instead
         // of a response struct, so the variable's address is passed directly.
         return soap_call_qvbw__userExists(ctx, kEndpoint, "", text(ctx, "tavu_tmp"), &exists);
     },
     "<qvbw:userExists><qvbw:username>tavu_tmp</qvbw:username></qvbw:userExists>"},
    {"addUser",
     [](struct soap* ctx) {
         _qvbw__addUserResponse r;
         return soap_call_qvbw__addUser(ctx, kEndpoint, "", text(ctx, "tavu_tmp"),
                                        text(ctx, "Xy7#secret"), &r);
     },
     "<qvbw:addUser><qvbw:username>tavu_tmp</qvbw:username>"
     "<qvbw:password>Xy7#secret</qvbw:password></qvbw:addUser>"},
    {"removeUser",
     [](struct soap* ctx) {
         _qvbw__removeUserResponse r;
         return soap_call_qvbw__removeUser(ctx, kEndpoint, "", text(ctx, "tavu_tmp"), &r);
     },
     "<qvbw:removeUser><qvbw:username>tavu_tmp</qvbw:username></qvbw:removeUser>"},
    {"setUserFullname",
     [](struct soap* ctx) {
         _qvbw__setUserFullnameResponse r;
         return soap_call_qvbw__setUserFullname(ctx, kEndpoint, "", text(ctx, "tavu_tmp"),
                                                text(ctx, "TAVU update user"), &r);
     },
     "<qvbw:setUserFullname><qvbw:username>tavu_tmp</qvbw:username>"
     "<qvbw:fullname>TAVU update user</qvbw:fullname></qvbw:setUserFullname>"},
    {"setUserBayAcl",
     [](struct soap* ctx) {
         _qvbw__setUserBayAclResponse r;
         // The enum constant is written by its schema name, OPERATOR, not by its numeric value.
         return soap_call_qvbw__setUserBayAcl(ctx, kEndpoint, "", text(ctx, "tavu_tmp"),
                                              qvbw__userAcl__OPERATOR, &r);
     },
     "<qvbw:setUserBayAcl><qvbw:username>tavu_tmp</qvbw:username><qvbw:acl>OPERATOR</qvbw:acl>"
     "</qvbw:setUserBayAcl>"},
    {"addUserBayAccess", addUserBayAccess,
     "<qvbw:addUserBayAccess><qvbw:username>tavu_tmp</qvbw:username><qvbw:bays>"
     "<qvbw:bwAccess>true</qvbw:bwAccess>"
     "<qvbw:bladeBays>"
     "<qvbw:blade><qvbw:bayNumber>1</qvbw:bayNumber><qvbw:access>true</qvbw:access></qvbw:blade>"
     "<qvbw:blade><qvbw:bayNumber>16</qvbw:bayNumber><qvbw:access>false</qvbw:access>"
     "</qvbw:blade>"
     "</qvbw:bladeBays>"
     "<qvbw:interconnectTrayBays>"
     "<qvbw:interconnectTray><qvbw:bayNumber>200</qvbw:bayNumber>"
     "<qvbw:access>true</qvbw:access></qvbw:interconnectTray>"
     "</qvbw:interconnectTrayBays>"
     "</qvbw:bays></qvbw:addUserBayAccess>"},
    {"getUserInfo",
     [](struct soap* ctx) {
         _qvbw__getUserInfoResponse r;
         return soap_call_qvbw__getUserInfo(ctx, kEndpoint, "", text(ctx, "Administrator"), &r);
     },
     "<qvbw:getUserInfo><qvbw:username>Administrator</qvbw:username></qvbw:getUserInfo>"},
};

// Runs each row of kRequests with a session header installed. The checks are EXPECTs, so one wrong
// envelope does not hide the rows after it, and the trace names the operation that failed.
TEST(BaywardRequests, EveryUsedOperationWritesItsEnvelope)
{
    for (const RequestCase& request : kRequests) {
        SCOPED_TRACE(request.operation);
        // A fresh transport and context per row keep the captured bytes and the open count to this
        // one request, and nothing allocated for an earlier row carries over.
        CaptureTransport transport;
        installSessionHeader(transport.context());
        transport.setReply(""); // the reply is not looked at here
        (void)request.call(transport.context());
        EXPECT_EQ(transport.sentXml(), requestEnvelope(kSessionHeader, request.body));
        // One call must mean one connection; a stub that connected again after the empty reply
        // would be caught here even if the XML were right.
        EXPECT_EQ(transport.opens(), 1);
    }
}

// Looks at the raw HTTP request instead of the XML alone. The empty string given to the stub as
// its action has to appear as an empty action parameter of the Content-Type, which is where SOAP
// 1.2 carries it.
TEST(BaywardRequests, GoToTheEndpointPathAsSoap12WithAnEmptyAction)
{
    CaptureTransport transport;
    transport.setReply("");
    _qvbw__userLogOutResponse response;
    (void)soap_call_qvbw__userLogOut(transport.context(), kEndpoint, "", &response);
    const std::string& sent = transport.sent();
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a prefix test: the request line must be the first thing sent.
    EXPECT_EQ(sent.rfind("POST /qvbw HTTP/1.1\r\n", 0), 0U) << sent;
    // The leading CRLF in the pattern ties the match to the beginning of a header line, and the
    // trailing one ensures that nothing follows the action parameter.
    EXPECT_NE(sent.find("\r\nContent-Type: application/soap+xml; charset=utf-8; action=\"\"\r\n"),
              std::string::npos)
        << sent;
    // No encodingStyle attribute may appear anywhere in the request, because the messages are
    // literal XML rather than SOAP-encoded.
    EXPECT_EQ(sent.find("encodingStyle"), std::string::npos) << sent;
}

// No session header is installed, so the expected envelope has no header element at all. The same
// call passes a null password, which pins how a missing text is written.
TEST(BaywardRequests, WithoutASessionCarryNoHeader)
{
    CaptureTransport transport;
    transport.setReply("");
    _qvbw__userLogInResponse response;
    (void)soap_call_qvbw__userLogIn(transport.context(), kEndpoint, "",
                                    text(transport.context(), "Administrator"), nullptr, &response);
    // A null text that the interface requires goes out as an explicit nil.
    EXPECT_EQ(transport.sentXml(),
              requestEnvelope("", "<qvbw:userLogIn><qvbw:username>Administrator</qvbw:username>"
                           "<qvbw:password xsi:nil=\"true\"/></qvbw:userLogIn>"));
}

// Shows the difference between the parts of a default selection. The two lists are structs held by
// value inside it, so their elements appear even with a count of zero, and bwAccess is written as
// false. The extraData entries have no enclosing element, so none of them leaves no trace.
TEST(BaywardRequests, EmptyBayListsWriteEmptyListElements)
{
    CaptureTransport transport;
    transport.setReply("");
    _qvbw__enclosureBaysSelection bays; // no blades, no trays, no Bayward access
    // The struct has no constructor, so without this call its counts and pointers would be
    // indeterminate and the serializer would follow them.
    soap_default__qvbw__enclosureBaysSelection(transport.context(), &bays);
    _qvbw__addUserBayAccessResponse response;
    (void)soap_call_qvbw__addUserBayAccess(transport.context(), kEndpoint, "",
                                           text(transport.context(), "tavu_tmp"), bays, &response);
    EXPECT_EQ(transport.sentXml(),
              requestEnvelope("", "<qvbw:addUserBayAccess><qvbw:username>tavu_tmp</qvbw:username>"
                           "<qvbw:bays><qvbw:bwAccess>false</qvbw:bwAccess>"
                           "<qvbw:bladeBays></qvbw:bladeBays>"
                           "<qvbw:interconnectTrayBays></qvbw:interconnectTrayBays>"
                           "</qvbw:bays></qvbw:addUserBayAccess>"));
}

// Sends two entries, one with a name and one without. The name becomes an attribute, which is
// dropped when its pointer is null, while __item becomes the element's text. The expected order
// also pins that extraData follows both bay lists.
TEST(BaywardRequests, ExtraDataCarriesItsNameOnlyWhenSet)
{
    CaptureTransport transport;
    struct soap* ctx = transport.context();
    transport.setReply("");
    _qvbw__extraData extra[2];
    // Each array element needs its own default call. For extra[1] this is what makes the name
    // null, and so what the missing attribute in the expected XML depends on.
    soap_default__qvbw__extraData(ctx, &extra[0]);
    soap_default__qvbw__extraData(ctx, &extra[1]);
    extra[0].name = text(ctx, "origin");
    extra[0].__item = text(ctx, "tavu");
    extra[1].__item = text(ctx, "unnamed");
    _qvbw__enclosureBaysSelection bays;
    soap_default__qvbw__enclosureBaysSelection(ctx, &bays);
    // The count and pointer sit directly in the selection, so the two elements are written side by
    // side without a wrapper. As with the bay arrays, extra must outlive the call.
    bays.__sizeExtraData = 2;
    bays.extraData = extra;
    _qvbw__addUserBayAccessResponse response;
    (void)soap_call_qvbw__addUserBayAccess(ctx, kEndpoint, "", text(ctx, "tavu_tmp"), bays,
                                           &response);
    EXPECT_EQ(transport.sentXml(),
              requestEnvelope("", "<qvbw:addUserBayAccess><qvbw:username>tavu_tmp</qvbw:username>"
                           "<qvbw:bays><qvbw:bwAccess>false</qvbw:bwAccess>"
                           "<qvbw:bladeBays></qvbw:bladeBays>"
                           "<qvbw:interconnectTrayBays></qvbw:interconnectTrayBays>"
                           "<qvbw:extraData qvbw:name=\"origin\">tavu</qvbw:extraData>"
                           "<qvbw:extraData>unnamed</qvbw:extraData>"
                           "</qvbw:bays></qvbw:addUserBayAccess>"));
}

} // namespace
