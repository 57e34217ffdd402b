// A Bayward reply whose body holds no response is a failed call for the
// operator: every kind of client function reports its failure code, never 0,
// and a failed logout keeps the session's user. A login answered without a
// key is no login, and a re-login that another thread has already made is
// not made again.
#include "../bayward/CaptureTransport.h"
#include "BwWrap.h"
#include "BwWrap/BwCall.h"
#include "TestLogFile.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

using tavu::test::CaptureTransport;

// Never dialled: the memory transport answers. The client refuses 127.0.0.1.
constexpr const char* kAddress = "127.0.77.1";

std::string envelope(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\""
           " xmlns:bw=\"qvbw.xsd\"><e:Body>" +
           body + "</e:Body></e:Envelope>";
}

// Each client function with the body of its own successful reply.
struct Function {
    const char* name;
    const char* response;
    int failure; // what the function returns for a failed call
    int (*call)(bw_info_t* session);
};

const Function kFunctions[] = {
    {"interface information",
     "<bw:getSoapInterfaceInfoResponse><bw:soapInterfaceInfo><bw:version>4.30</bw:version>"
     "<bw:manufacturer>m</bw:manufacturer><bw:name>Bayward</bw:name>"
     "<bw:compiledDateTime>2020-01-01T00:00:00Z</bw:compiledDateTime><bw:credits/>"
     "</bw:soapInterfaceInfo></bw:getSoapInterfaceInfoResponse>",
     73,
     [](bw_info_t* session) {
         std::string name;
         std::string version;
         const int rc = fw_bw_get_SoapInterfaceInfo(name, session, version);
         EXPECT_EQ(rc == 0, name == "Bayward" && version == "4.30");
         return rc;
     }},
    {"user exists",
     "<bw:userExistsResponse><bw:userExists>true</bw:userExists></bw:userExistsResponse>", 73,
     [](bw_info_t* session) {
         bool exists = false;
         const int rc = fw_bw_userExists(session, "tavu_tmp", exists);
         EXPECT_EQ(rc == 0, exists);
         return rc;
     }},
    {"login",
     "<bw:userLogInResponse><bw:QvBwSessionKeyToken><bw:bwSessionKey>k1</bw:bwSessionKey>"
     "</bw:QvBwSessionKeyToken></bw:userLogInResponse>",
     68,
     [](bw_info_t* session) {
         const int rc = fw_bw_userLogIn(session, "Administrator", SecureBuffer("pw"));
         EXPECT_EQ(rc == 0, session->loggedInUser == "Administrator");
         return rc;
     }},
    {"logout", "<bw:userLogOutResponse/>", 69,
     [](bw_info_t* session) {
         session->loggedInUser = "Administrator";
         const int rc = fw_bw_userLogOut(session);
         EXPECT_EQ(rc == 0, session->loggedInUser.empty());
         return rc;
     }},
};

struct Body {
    const char* what;
    const char* body; // null: the function's own response
    int soapError;    // what the runtime reports; 0 for a success
};

const Body kBodies[] = {
    {"the response", nullptr, SOAP_OK},
    {"empty body", "", SOAP_NO_TAG},
    {"another element", "<bw:getBwInfoResponse/>", SOAP_TAG_MISMATCH},
};

class BwReplyFailureTest : public ::testing::Test {
protected:
    std::string log() const { return logFile_.text(); }

    TestLogFile logFile_{"bwclient-reply"};
};

TEST_F(BwReplyFailureTest, ABodyWithoutTheResponseIsAFailure)
{
    for (const Function& function : kFunctions) {
        for (const Body& body : kBodies) {
            SCOPED_TRACE(std::string(function.name) + ": " + body.what);
            const BwSessionPtr session(fw_bw_init(kAddress, "Administrator", SecureBuffer("pw")));
            ASSERT_NE(session, nullptr) << log();
            CaptureTransport transport(session->soap);
            transport.setReply(envelope(body.body == nullptr ? function.response : body.body));
            EXPECT_EQ(function.call(session.get()),
                      body.soapError == SOAP_OK ? 0 : function.failure);
            EXPECT_EQ(session->lastSoapError, body.soapError);
            // One exchange: a failure without a fault subcode never logs in again.
            EXPECT_EQ(transport.opens(), 1);
        }
    }
    EXPECT_NE(log().find("BW Soap Call failed with error 6"), std::string::npos);
    EXPECT_NE(log().find("BW Soap Call failed with error 3"), std::string::npos);
}

TEST_F(BwReplyFailureTest, LoginAnsweredWithoutAKeyIsRefused)
{
    const struct {
        const char* name;
        const char* token;
    } cases[] = {
        {"empty key", "<bw:bwSessionKey></bw:bwSessionKey>"},
        {"nil key", "<bw:bwSessionKey xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                    "xsi:nil=\"true\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BwSessionPtr session(fw_bw_init(kAddress, "Administrator", SecureBuffer("pw")));
        ASSERT_NE(session, nullptr) << log();
        session->sessionKey = "earlier-key";
        session->loggedInUser = "earlier-user";
        CaptureTransport transport(session->soap);
        transport.setReply(envelope(std::string("<bw:userLogInResponse><bw:QvBwSessionKeyToken>") +
                                    c.token + "</bw:QvBwSessionKeyToken></bw:userLogInResponse>"));
        EXPECT_EQ(fw_bw_userLogIn(session.get(), "Administrator", SecureBuffer("pw")), 68);
        EXPECT_EQ(session->lastSoapError, SOAP_OK);
        // The session goes on as it was: the next call still carries a key.
        EXPECT_EQ(session->sessionKey, "earlier-key");
        EXPECT_EQ(session->loggedInUser, "earlier-user");
    }
}

// The password leaves the client through the context's send buffer, which
// lives as long as the session: nothing of it stays there after the login.
TEST_F(BwReplyFailureTest, LoginLeavesNoPasswordInTheContext)
{
    const BwSessionPtr session(fw_bw_init(kAddress, "Administrator", SecureBuffer("pw")));
    ASSERT_NE(session, nullptr) << log();
    CaptureTransport transport(session->soap);
    transport.setReply(envelope("<bw:userLogInResponse><bw:QvBwSessionKeyToken>"
                                "<bw:bwSessionKey>k1</bw:bwSessionKey>"
                                "</bw:QvBwSessionKeyToken></bw:userLogInResponse>"));
    const std::string password = "Secret-Password-0123456789";
    ASSERT_EQ(fw_bw_userLogIn(session.get(), "Administrator", SecureBuffer(password.c_str())), 0);
    ASSERT_NE(transport.sent().find(password), std::string::npos) << "the password was sent";
    const std::string_view buffer(session->soap->buf, sizeof(session->soap->buf));
    EXPECT_EQ(buffer.find(password), std::string_view::npos);
}

// Threads that met one expired key queue for the re-login: the first logs in
// again, the others find a fresh key and must not log out of it.
TEST_F(BwReplyFailureTest, ReloginIsSkippedWhenTheKeyWasAlreadyReplaced)
{
    const struct {
        const char* keyUsed;
        bool exchanged;
    } cases[] = {
        {"stale-key", false},
        {"current-key", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyUsed);
        const BwSessionPtr session(fw_bw_init(kAddress, "Administrator", SecureBuffer("pw")));
        ASSERT_NE(session, nullptr) << log();
        session->sessionKey = "current-key";
        CaptureTransport transport(session->soap);
        transport.setReply(envelope("<bw:userLogOutResponse/>"));
        const int result = bwRelogin(session.get(), c.keyUsed);
        EXPECT_EQ(transport.sent().find("userLogOut") != std::string::npos, c.exchanged);
        if (!c.exchanged) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(transport.opens(), 0);
            EXPECT_EQ(session->sessionKey, "current-key");
        }
    }
}

} // namespace
