// What a call stub returns for each kind of reply body. A body that holds
// neither the response nor a SOAP Fault is a failed call: the stub must not
// report success with an empty answer, nor an HTTP success status as its
// error, since the client would take either for a result.

#include "CaptureTransport.h"
#include "soapH.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tavu::test::CaptureTransport;

using tavu::test::kEndpoint;
constexpr const char* kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kSoap12Type = "application/soap+xml; charset=utf-8";
constexpr const char* kSoap11Type = "text/xml; charset=utf-8";

std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(TAVU_BAYWARD_REPLIES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string replyEnvelope(const char* env, const std::string& body)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<e:Envelope xmlns:e=\"") + env +
           "\" xmlns:bw=\"qvbw.xsd\"><e:Body>" + body + "</e:Body></e:Envelope>";
}

const char* const kFault12 =
    "<e:Fault><e:Code><e:Value>e:Receiver</e:Value></e:Code>"
    "<e:Reason><e:Text xml:lang=\"en\">Internal error</e:Text></e:Reason></e:Fault>";
const char* const kFault11 =
    "<e:Fault><faultcode>e:Server</faultcode><faultstring>Internal error</faultstring></e:Fault>";
const char* const kUnknownElement = "<x:status xmlns:x=\"urn:x\">ok</x:status>";

// Two shapes of stub: one reads a response record, the other a single value
// through a pointer to the response wrapper.
struct Operation {
    const char* name;
    const char* fixture;       // the operation's own response
    const char* otherResponse; // the response of another operation
    // Calls the stub; `answered` tells whether the answer holds the fixture's value.
    int (*call)(struct soap* ctx, bool* answered);
};

int callGetBwInfo(struct soap* ctx, bool* answered)
{
    _qvbw__getBwInfoResponse response;
    const int rc = soap_call_qvbw__getBwInfo(ctx, kEndpoint, "", 2, &response);
    const char* name = response.bwInfo.name;
    *answered = name != nullptr && std::strcmp(name, "Bayward Enclosure Manager") == 0;
    return rc;
}

int callUserExists(struct soap* ctx, bool* answered)
{
    xsd__boolean exists = false_;
    const int rc =
        soap_call_qvbw__userExists(ctx, kEndpoint, "", soap_strdup(ctx, "tavu_tmp"), &exists);
    *answered = exists == true_;
    return rc;
}

const Operation kOperations[] = {
    {"getBwInfo", "getBwInfo-soap12.xml",
     "<bw:userExistsResponse><bw:userExists>true</bw:userExists></bw:userExistsResponse>",
     &callGetBwInfo},
    {"userExists", "userExists-true.xml", "<bw:getBwInfoResponse/>", &callUserExists},
};

struct Case {
    const char* what;
    std::string reply;
    int status;
    const char* contentType;
    int rc;
};

// Built inside the test: reading the fixture may report a failure.
std::vector<Case> cases(const Operation& op)
{
    return {
        {"the response", fixture(op.fixture), 200, kSoap12Type, SOAP_OK},
        {"empty body", replyEnvelope(kSoap12, ""), 200, kSoap12Type, SOAP_NO_TAG},
        {"empty body, SOAP 1.1", replyEnvelope(kSoap11, ""), 200, kSoap11Type, SOAP_NO_TAG},
        {"blank body", replyEnvelope(kSoap12, "\n  "), 200, kSoap12Type, SOAP_NO_TAG},
        {"another operation's response", replyEnvelope(kSoap12, op.otherResponse), 200, kSoap12Type,
         SOAP_TAG_MISMATCH},
        {"unknown element", replyEnvelope(kSoap11, kUnknownElement), 200, kSoap11Type,
         SOAP_TAG_MISMATCH},
        {"fault", replyEnvelope(kSoap12, kFault12), 500, kSoap12Type, SOAP_FAULT},
        {"fault, SOAP 1.1", replyEnvelope(kSoap11, kFault11), 500, kSoap11Type, SOAP_FAULT},
        {"fault with a success status", replyEnvelope(kSoap12, kFault12), 200, kSoap12Type, SOAP_FAULT},
        {"HTTP error status with an empty body", replyEnvelope(kSoap12, ""), 500, kSoap12Type, 500},
        {"HTTP error status with a page", "<html><body>busy</body></html>", 503,
         "text/html; charset=utf-8", 503},
    };
}

TEST(BaywardReplyBodies, OnlyTheResponseIsASuccess)
{
    for (const Operation& op : kOperations) {
        for (const Case& c : cases(op)) {
            SCOPED_TRACE(std::string(op.name) + ": " + c.what);
            CaptureTransport transport;
            transport.setReply(c.reply, c.status, c.contentType);
            bool answered = false;
            EXPECT_EQ(op.call(transport.context(), &answered), c.rc);
            EXPECT_EQ(answered, c.rc == SOAP_OK);
        }
    }
}

// Two members of a reply give one id to values of different types. The
// runtime fails the reply and keeps the id for its error by copying it into
// the context's own id buffer; a reader that handed it that same buffer made
// it copy a string onto itself, undefined behaviour that AddressSanitizer
// aborts on (the unit tests run under it). The cases end in readers of our
// binding; the runtime's own string reader still hands it the buffer.
TEST(BaywardReplyBodies, OneIdForTwoTypesFailsTheReply)
{
    const std::string members[] = {
        std::string("<bw:bwRole id=\"shared\">ACTIVE</bw:bwRole>") +
            "<bw:operationalStatus id=\"shared\">OP_STATUS_OK</bw:operationalStatus>",
        std::string("<bw:bayNumber id=\"shared\">1</bw:bayNumber>") +
            "<bw:bwRole id=\"shared\">ACTIVE</bw:bwRole>",
    };
    for (const std::string& pair : members) {
        SCOPED_TRACE(pair);
        CaptureTransport transport;
        transport.setReply(replyEnvelope(kSoap12, "<bw:getBwStatusResponse><bw:bwStatus>" + pair +
                                                      "</bw:bwStatus></bw:getBwStatusResponse>"),
                           200, kSoap12Type);
        _qvbw__getBwStatusResponse response;
        EXPECT_EQ(soap_call_qvbw__getBwStatus(transport.context(), kEndpoint, "", 1, &response),
                  SOAP_DUPLICATE_ID);
        EXPECT_STREQ(transport.context()->id, "#shared");
    }
}

} // namespace
