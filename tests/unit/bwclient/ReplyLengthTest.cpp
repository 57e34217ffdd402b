// A Bayward reply that declares a body larger than any real reply is refused
// from its header: for an error status the runtime would otherwise reserve
// the whole declared size before reading a byte of it. The refusal is
// logged and fails the call; every other reply is read as before.
#include "../bayward/CaptureTransport.h"
#include "BwWrap.h"
#include "SecureBuffer.h"
#include "SoapReplyLimit.h"
#include "TestLogFile.h"

#include <gtest/gtest.h>
#include <stdsoap2.h>
#include <string>

namespace {

using tavu::test::CaptureTransport;

// Never dialled: the memory transport answers.
constexpr const char* kNeverDialled = "127.0.77.1";

const std::string kInterfaceInfoReply =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:bw=\"qvbw.xsd\">"
    "<e:Body><bw:getSoapInterfaceInfoResponse><bw:soapInterfaceInfo><bw:version>4.30</bw:version>"
    "<bw:manufacturer>m</bw:manufacturer><bw:name>Bayward</bw:name>"
    "<bw:compiledDateTime>2020-01-01T00:00:00Z</bw:compiledDateTime><bw:credits/>"
    "</bw:soapInterfaceInfo></bw:getSoapInterfaceInfoResponse></e:Body></e:Envelope>";

class BwReplyLengthTest : public ::testing::Test {
protected:
    std::string log() const { return logFile_.text(); }

    TestLogFile logFile_{"bwclient-length"};
};

// What fw_bw_get_SoapInterfaceInfo makes of the reply; the refusal's log
// line, empty when there is none.
struct LengthCase {
    const char* what;
    const char* statusLine;
    const char* lengthField;
    std::string length;
    int soapError; // what the session records; 0 for a success
    std::string refusal;
};

TEST_F(BwReplyLengthTest, ADeclaredLengthAboveTheLimitFailsTheCall)
{
    const std::string limit = std::to_string(maxSoapReplyBytes);
    const std::string aboveLimit = std::to_string(maxSoapReplyBytes + 1);
    const std::string refused = "A SOAP reply declares ";
    const LengthCase lengthCases[] = {
        {"the body's own length", "200 OK", "Content-Length",
         std::to_string(kInterfaceInfoReply.size()), 0, ""},
        // The runtime reports the status of a reply it stopped reading.
        {"two gigabytes with an error status", "404 Not Found", "Content-Length", "2000107080", 404,
         refused + "2000107080 bytes, more than " + limit + ": refused"},
        {"two gigabytes with success", "200 OK", "Content-Length", "2000107080", 200,
         refused + "2000107080 bytes"},
        {"one byte above the limit", "200 OK", "content-length", aboveLimit, 200,
         refused + aboveLimit + " bytes"},
        // Read as the runtime reads it: the largest number there is.
        {"a negative length", "200 OK", "Content-Length", "-1", 200,
         refused + "18446744073709551615 bytes"},
        {"more digits than any number holds", "200 OK", "CONTENT-LENGTH", "99999999999999999999999",
         200, refused + "18446744073709551615 bytes"},
        // At the limit the runtime reads the reply as it always did: the
        // body ends before the declared length, which it accepts.
        {"the limit itself", "200 OK", "Content-Length", limit, 0, ""},
    };
    for (const LengthCase& c : lengthCases) {
        SCOPED_TRACE(c.what);
        logFile_.clear();
        const BwSessionPtr session(fw_bw_init(kNeverDialled, "Administrator", SecureBuffer("pw")));
        ASSERT_NE(session, nullptr);
        CaptureTransport transport(session->soap);
        transport.setRawReply(std::string("HTTP/1.1 ") + c.statusLine +
                              "\r\nContent-Type: application/soap+xml; charset=utf-8\r\n" +
                              c.lengthField + ": " + c.length + "\r\n\r\n" + kInterfaceInfoReply);
        std::string name;
        std::string version;
        const int result = fw_bw_get_SoapInterfaceInfo(name, session.get(), version);
        EXPECT_EQ(session->lastSoapError, c.soapError);
        EXPECT_EQ(result == 0, c.soapError == 0);
        EXPECT_EQ(name, c.soapError == 0 ? "Bayward" : "");
        if (c.refusal.empty()) {
            EXPECT_EQ(log().find("declares"), std::string::npos) << log();
        } else {
            EXPECT_NE(log().find(c.refusal), std::string::npos) << log();
        }
    }
}

// A context initialised afresh for the other Bayward keeps the limit.
TEST_F(BwReplyLengthTest, TheLimitOutlivesRetargeting)
{
    const BwSessionPtr session(fw_bw_init(kNeverDialled, "Administrator", SecureBuffer("pw")));
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(fw_bw_initForBay(2, session.get(), "127.0.77.2"), 0);
    CaptureTransport transport(session->soap);
    transport.setRawReply("HTTP/1.1 200 OK\r\nContent-Length: 2000107080\r\n\r\n" +
                          kInterfaceInfoReply);
    std::string name;
    std::string version;
    EXPECT_NE(fw_bw_get_SoapInterfaceInfo(name, session.get(), version), 0);
    EXPECT_EQ(session->lastSoapError, 200);
    EXPECT_NE(log().find("A SOAP reply declares 2000107080 bytes"), std::string::npos) << log();
}

} // namespace
