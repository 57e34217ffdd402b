// How the Bayward binding reads replies. The fixtures under replies/ are
// written by hand the way a Bayward answers, not produced by our writer: SOAP
// 1.2 and 1.1 envelopes, prefixes of the peer's own choosing, the 1999 XML
// Schema instance URI, a missing returnCodeOk and an authentication fault.

#include "CaptureTransport.h"
#include "FragmentIo.h"
#include "soapH.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using tavu::test::CaptureTransport;

using tavu::test::kEndpoint;
// Goes with the SOAP 1.1 replies. Tests that leave the content type out take the default of
// setReply.
constexpr const char* kSoap11ContentType = "text/xml; charset=utf-8";

// Returns the whole fixture, read in binary so that line ends stay as they are in the file. If the
// file can't be opened, the expectation names it and the function still returns, with an empty
// string, so the calling test goes on and fails at its stub call as well.
std::string reply(const std::string& name)
{
    std::ifstream in(std::string(TAVU_BAYWARD_REPLIES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Works on its own copy of the text, so the caller's string stays as it was. The text to find must
// not be empty: an empty string is found at every position and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        // Goes on behind the inserted text, so a replacement that contains the searched text is
        // not replaced again. The SOAP 1.1 case below replaces a URI with itself and would loop
        // for ever without this step.
        at += to.size();
    }
    return text;
}

using tavu::test::sameText;

TEST(BaywardReplies, Soap12ReplyFillsTheRecordAndReplacesTheSessionHeader)
{
    CaptureTransport transport;
    struct soap* ctx = transport.context();
    // The reply has to be in place before the call, since the stub sends the request and reads the
    // answer in one go. The values checked below come from the fixture, not from the arguments of
    // the call.
    transport.setReply(reply("getBwInfo-soap12.xml"));
    _qvbw__getBwInfoResponse response;
    ASSERT_EQ(soap_call_qvbw__getBwInfo(ctx, kEndpoint, "", 2, &response), SOAP_OK);

    const _qvbw__bwInfo& info = response.bwInfo;
    EXPECT_EQ(info.bayNumber, 2);
    EXPECT_EQ(info.youAreHere, true_);
    EXPECT_TRUE(sameText(info.name, "Bayward Enclosure Manager"));
    EXPECT_TRUE(sameText(info.fwVersion, "4.30"));
    EXPECT_TRUE(sameText(info.assetTag, ""));
    EXPECT_EQ(info.mmHeight, 28);
    EXPECT_EQ(info.mmDepth, 222);
    // The unknown element before it is skipped, not an error.
    ASSERT_EQ(info.__sizeExtraData, 1);
    // An extraData item keeps its key in the name attribute and its value as element text, so a
    // flag arrives here as the string "false" and not as an xsd__boolean.
    EXPECT_TRUE(sameText(info.extraData[0].name, "bwStandbyMode"));
    EXPECT_TRUE(sameText(info.extraData[0].__item, "false"));

    // The test puts no header into the context itself, so the key found here is the one the reply
    // brought. Each link is asserted before the next line follows it, because a null on the way
    // would crash the test instead of failing it.
    ASSERT_NE(ctx->header, nullptr);
    ASSERT_NE(ctx->header->wsse__Security, nullptr);
    ASSERT_NE(ctx->header->wsse__Security->qvbw__QvBwSessionKeyToken, nullptr);
    EXPECT_TRUE(sameText(ctx->header->wsse__Security->qvbw__QvBwSessionKeyToken->bwSessionKey,
                         "9f8e7d6c5b4a3921"));
}

// Shared by both SOAP versions, so the same record must come out whichever envelope carried it. A
// failing ASSERT in here leaves only this function, not the test that called it.
void expectFixtureBwStatus(const _qvbw__bwStatus& status)
{
    EXPECT_EQ(status.bayNumber, 1);
    EXPECT_TRUE(sameText(status.bwName, "OA-0018FE2A"));
    EXPECT_EQ(status.bwRole, qvbw__bwRole__ACTIVE);
    // The line above compares by name and would still pass if the enumerators were renumbered; the
    // plain number pins the value itself.
    EXPECT_EQ(static_cast<int>(status.bwRole), 4);
    EXPECT_EQ(static_cast<int>(status.operationalStatus), 7);
    // _USCORE in a generated name stands for an underscore in the XML text, so this enumerator is
    // UID_BLINK on the wire.
    EXPECT_EQ(status.uid, qvbw__uidStatus__UID_USCOREBLINK);
    // Read as a signed byte, 200 would come out as 200 - 256 = -56.
    EXPECT_EQ(status.restartCause, 200); // bytes are unsigned in this interface
    EXPECT_EQ(status.bwRedundancy, true_);
    EXPECT_EQ(status.diagnosticChecks.deviceFailure, qvbw__diagnosticStatus__ERROR);
    EXPECT_EQ(status.diagnosticChecks.deviceDegraded,
              qvbw__diagnosticStatus__DIAGNOSTIC_USCORECHECK_USCORENOT_USCOREPERFORMED);
    EXPECT_EQ(status.diagnosticChecks.redundancy, qvbw__diagnosticStatus__ERROR);
    ASSERT_EQ(status.diagnosticChecksEx.__sizeDiagnosticData, 1);
    EXPECT_TRUE(sameText(status.diagnosticChecksEx.diagnosticData[0].name, "firmwareMismatch"));
    EXPECT_EQ(status.diagnosticChecksEx.diagnosticData[0].__item, qvbw__diagnosticStatus__ERROR);
}

TEST(BaywardReplies, ReplyWithThePeersOwnPrefixesIsReadInEitherSoapVersion)
{
    // The fixture puts the envelope in the default namespace and the
    // Bayward's elements under a prefix of its own; only the URIs count.
    struct Case {
        const char* envelopeUri;
        const char* contentType;
        // The version the context holds after the reply: 1 for SOAP 1.1 and 2 for SOAP 1.2.
        short version;
    };
    const Case cases[] = {
        {"http://schemas.xmlsoap.org/soap/envelope/", kSoap11ContentType, 1},
        {"http://www.w3.org/2003/05/soap-envelope", "application/soap+xml; charset=utf-8", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.envelopeUri);
        CaptureTransport transport;
        struct soap* ctx = transport.context();
        // The fixture is written as SOAP 1.1, so the first case leaves it unchanged and the second
        // turns it into a SOAP 1.2 reply by its envelope URI alone. The content type changes along
        // with it, so that header and envelope agree.
        transport.setReply(replaceAll(reply("getBwStatus-soap11-own-prefixes.xml"),
                                      "http://schemas.xmlsoap.org/soap/envelope/", c.envelopeUri),
                           200, c.contentType);
        _qvbw__getBwStatusResponse response;
        ASSERT_EQ(soap_call_qvbw__getBwStatus(ctx, kEndpoint, "", 1, &response), SOAP_OK);
        EXPECT_EQ(ctx->version, c.version);
        expectFixtureBwStatus(response.bwStatus);
    }
}

TEST(BaywardReplies, TheBaywardNamespaceIsMatchedExactly)
{
    // qvbw.xsd has no input pattern: in capitals it is a foreign namespace,
    // and the reply carries no element the stub can take.
    CaptureTransport transport;
    // The quotes belong to the searched text, so only a complete attribute value is changed and
    // not a longer one that contains the name.
    const std::string upper =
        replaceAll(reply("getBwStatus-soap11-own-prefixes.xml"), "\"qvbw.xsd\"", "\"QVBW.XSD\"");
    transport.setReply(upper, 200, kSoap11ContentType);
    _qvbw__getBwStatusResponse response;
    // Only failure is required here, not a particular code. The null bwName below shows that
    // nothing from the foreign elements got into the record.
    EXPECT_NE(soap_call_qvbw__getBwStatus(transport.context(), kEndpoint, "", 1, &response),
              SOAP_OK);
    EXPECT_EQ(response.bwStatus.bwName, nullptr);
}

TEST(BaywardReplies, NextRequestAfterASoap11ReplyIsSoap12Again)
{
    CaptureTransport transport;
    struct soap* ctx = transport.context();
    // Both calls must share one context: this reply sets its version to 1, and the next request
    // must not inherit that.
    transport.setReply(reply("getBwStatus-soap11-own-prefixes.xml"), 200, kSoap11ContentType);
    _qvbw__getBwStatusResponse first;
    ASSERT_EQ(soap_call_qvbw__getBwStatus(ctx, kEndpoint, "", 1, &first), SOAP_OK);

    // Drops the first request, so that the searches below see the second one alone. A SOAP 1.2
    // namespace left over from the first would otherwise satisfy them.
    transport.clearSent();
    transport.setReply(reply("getBwInfo-soap12.xml"));
    _qvbw__getBwInfoResponse second;
    ASSERT_EQ(soap_call_qvbw__getBwInfo(ctx, kEndpoint, "", 2, &second), SOAP_OK);
    const std::string sent = transport.sentXml();
    EXPECT_NE(sent.find("xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\""),
              std::string::npos)
        << sent;
    EXPECT_NE(sent.find("xmlns:SOAP-ENC=\"http://www.w3.org/2003/05/soap-encoding\""),
              std::string::npos)
        << sent;
    // Finding the SOAP 1.2 URIs is not enough, since a request could mix both versions; no SOAP
    // 1.1 URI may remain.
    EXPECT_EQ(sent.find("schemas.xmlsoap.org"), std::string::npos) << sent;
}

TEST(BaywardReplies, XsiOf1999IsRecognised)
{
    CaptureTransport transport;
    transport.setReply(reply("getUserInfo-xsi1999.xml"));
    _qvbw__getUserInfoResponse response;
    // soap_strdup makes a modifiable copy that belongs to the context, so the test does not free
    // it.
    ASSERT_EQ(soap_call_qvbw__getUserInfo(transport.context(), kEndpoint, "",
                                          soap_strdup(transport.context(), "tavu_tmp"), &response),
              SOAP_OK);
    const _qvbw__userInfo& user = response.userInfo;
    EXPECT_TRUE(sameText(user.username, "tavu_tmp"));
    // xsi:nil from the 1999 namespace makes the text null, not empty.
    EXPECT_EQ(user.fullname, nullptr);
    EXPECT_TRUE(sameText(user.contactInfo, "operations desk"));
    EXPECT_EQ(user.acl, qvbw__userAcl__OPERATOR);
    EXPECT_EQ(user.bayPermissions.bwAccess, true_);
    ASSERT_EQ(user.bayPermissions.bladeBays.__sizeBlade, 1);
    EXPECT_EQ(user.bayPermissions.bladeBays.blade[0].bayNumber, 3);
    // The sizes are asserted before the arrays are indexed: with two trays, index 1 is the last
    // valid one.
    ASSERT_EQ(user.bayPermissions.interconnectTrayBays.__sizeInterconnectTray, 2);
    EXPECT_EQ(user.bayPermissions.interconnectTrayBays.interconnectTray[1].bayNumber, 2);
    EXPECT_EQ(user.bayPermissions.interconnectTrayBays.interconnectTray[1].access, false_);
}

TEST(BaywardReplies, MissingReturnCodeOkReadsAsEmptyText)
{
    CaptureTransport transport;
    struct soap* ctx = transport.context();
    transport.setReply(reply("addUser-without-returnCodeOk.xml"));
    _qvbw__addUserResponse response;
    ASSERT_EQ(soap_call_qvbw__addUser(ctx, kEndpoint, "", soap_strdup(ctx, "tavu_tmp"),
                                      soap_strdup(ctx, "Xy7#secret"), &response),
              SOAP_OK);
    // A missing element gives an empty string here, whereas the nil fullname in the test above
    // gives null.
    ASSERT_NE(response.returnCodeOk, nullptr);
    EXPECT_STREQ(response.returnCodeOk, "");
}

TEST(BaywardReplies, VendorBlockDataArrivesAsTheTextSent)
{
    // The block travels as hexadecimal text and is handed on unconverted:
    // case and leading zeros stay as the module wrote them.
    CaptureTransport transport;
    transport.setReply(reply("getInterconnectTrayVendorInfoBlock.xml"));
    _qvbw__getInterconnectTrayVendorInfoBlockResponse response;
    ASSERT_EQ(soap_call_qvbw__getInterconnectTrayVendorInfoBlock(transport.context(), kEndpoint, "",
                                                                 5, 12, 5, &response),
              SOAP_OK);
    EXPECT_TRUE(sameText(response.blockData, "0A1b00FF7e"));
}

TEST(BaywardReplies, UserExistsFlagDefaultsToFalse)
{
    struct Case {
        const char* fixture;
        xsd__boolean expected;
    };
    for (const Case& c :
         {Case{"userExists-without-flag.xml", false_}, Case{"userExists-true.xml", true_}}) {
        SCOPED_TRACE(c.fixture);
        CaptureTransport transport;
        transport.setReply(reply(c.fixture));
        // Start from the opposite value: the stub must set the flag either way.
        xsd__boolean exists = c.expected == true_ ? false_ : true_;
        ASSERT_EQ(soap_call_qvbw__userExists(transport.context(), kEndpoint, "",
                                             soap_strdup(transport.context(), "tavu_tmp"), &exists),
                  SOAP_OK);
        EXPECT_EQ(exists, c.expected);
    }
}

TEST(BaywardReplies, AuthenticationFaultLeavesItsSubcodeReadable)
{
    CaptureTransport transport;
    struct soap* ctx = transport.context();
    // Although the HTTP status is 500, the stub must return SOAP_FAULT, because the body holds a
    // fault that says more than the status does.
    transport.setReply(reply("userLogIn-fault-failed-authentication.xml"), 500);
    _qvbw__userLogInResponse response;
    ASSERT_EQ(soap_call_qvbw__userLogIn(ctx, kEndpoint, "", soap_strdup(ctx, "Administrator"),
                                        soap_strdup(ctx, "wrong"), &response),
              SOAP_FAULT);

    ASSERT_NE(ctx->fault, nullptr);
    const SOAP_ENV__Code* code = ctx->fault->SOAP_ENV__Code;
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(sameText(code->SOAP_ENV__Value, "SOAP-ENV:Sender"));
    ASSERT_NE(code->SOAP_ENV__Subcode, nullptr);
    // The reply's own prefix for the WS-Security namespace is rewritten to
    // the table's, so the session code can compare with one fixed text.
    EXPECT_TRUE(sameText(code->SOAP_ENV__Subcode->SOAP_ENV__Value, "wsse:FailedAuthentication"));
    // Starts from a different enumerator, so the final comparison passes only if the conversion
    // really wrote its result.
    wsse__FaultcodeEnum faultCode = wsse__UnsupportedSecurityToken;
    EXPECT_EQ(soap_s2wsse__FaultcodeEnum(ctx, code->SOAP_ENV__Subcode->SOAP_ENV__Value, &faultCode),
              SOAP_OK);
    EXPECT_EQ(faultCode, wsse__FailedAuthentication);

    ASSERT_NE(ctx->fault->SOAP_ENV__Reason, nullptr);
    EXPECT_TRUE(sameText(ctx->fault->SOAP_ENV__Reason->SOAP_ENV__Text,
                         "The user could not be authenticated."));
    const SOAP_ENV__Detail* detail = ctx->fault->SOAP_ENV__Detail;
    ASSERT_NE(detail, nullptr);
    // detail->fault is an untyped pointer, and __type tells which record it points to. The cast
    // below is valid only for this type, hence an ASSERT that stops the test otherwise.
    ASSERT_EQ(detail->__type, SOAP_TYPE__qvbw__faultInfo);
    const auto* info = static_cast<const _qvbw__faultInfo*>(detail->fault);
    EXPECT_EQ(info->errorType, qvbw__errorType__USER_USCOREREQUEST);
    // The error code is a text member, so it is compared as a string and not as the number 148.
    EXPECT_TRUE(sameText(info->errorCode, "148"));
    EXPECT_TRUE(sameText(info->errorText, "Invalid user name or password."));
}

} // namespace
