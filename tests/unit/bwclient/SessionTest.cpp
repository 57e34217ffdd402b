// What a session does before it ever reaches a Bayward: endpoints, bay and
// port checks, and the firmware gates. Nothing listens at the session's
// address, so any call that went out would fail with 73 instead of the
// result these tests expect.
#include "../TrustStoreFile.h"
#include "BwWrap.h"
#include "TestLogFile.h"

#include <gtest/gtest.h>
#include <stdsoap2.h>
#include <string>

namespace {

// A loopback address where no Bayward answers.
constexpr const char* kSilentAddress = "127.0.77.1";

// Each test gets a fresh session aimed at the silent address and a log file of its own, so values
// planted in one test never reach the next.
class BwSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const SecureBuffer password("pw");
        session_.reset(fw_bw_init(kSilentAddress, "Administrator", password));
        // A fatal failure here makes gtest skip the test body, so the tests may use session_
        // without checking it again.
        ASSERT_NE(session_, nullptr);
    }

    std::string log() const { return logFile_.text(); }

    // Declared before session_ and therefore destroyed after it: whatever is logged while the
    // session is released still goes to this file. Swapping the two members would lose that.
    TestLogFile logFile_{"bwclient-session"};
    BwSessionPtr session_;
};

TEST_F(BwSessionTest, EndpointByAddressKind)
{
    struct Case {
        const char* address;
        int result;
        const char* endpoint;
    };
    const Case cases[] = {
        {"127.0.10.2", 0, "https://127.0.10.2/qvbw"},
        {"fe80::10:1", 0, "https://[fe80::10:1]/qvbw"},
        {"::1", 0, "https://[::1]/qvbw"},
        {"bayward.example", 21, ""},
        {"127.0.0.1", 21, ""},
        {"", 21, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        session_->address = c.address;
        // SetUp already left an endpoint in the session. Without clearing it, a refused address
        // would show the endpoint of an earlier case instead of the empty text expected here.
        session_->endpoint.clear();
        EXPECT_EQ(createEndPoint(session_.get()), c.result);
        EXPECT_EQ(session_->endpoint, c.endpoint);
    }
    EXPECT_NE(log().find("Invalid IP Address bayward.example"), std::string::npos);
}

TEST_F(BwSessionTest, NewSessionIsNotLoggedIn)
{
    // fw_bw_init has already built the endpoint, while the version and the endpoint kind still
    // hold their starting values.
    EXPECT_EQ(session_->endpoint, "https://127.0.77.1/qvbw");
    EXPECT_TRUE(session_->sessionKey.empty());
    EXPECT_EQ(session_->lastSoapError, 0);
    EXPECT_EQ(session_->lastError, 0);
    EXPECT_EQ(session_->bwVersion, "0");
    EXPECT_EQ(session_->endpointKind, BW_ENDPOINT_UNKNOWN);
    const SecureBuffer password("pw");
    // An address that createEndPoint refuses gives no session at all, so a caller has to check the
    // pointer before using it.
    EXPECT_EQ(fw_bw_init("bayward.example", "Administrator", password), nullptr);
}

// Re-targeting a live session: its context is released (the leak checker of
// the sanitizer build sees it otherwise) and the old key is forgotten.
TEST_F(BwSessionTest, SetTargetReleasesTheLiveContext)
{
    // Values a used session could hold, planted so that the checks below prove a reset and not
    // merely the state fw_bw_init left behind.
    session_->sessionKey = "old-key";
    session_->lastError = 101;
    session_->lastSoapError = 12;
    fw_bw_setTarget(session_.get(), "127.0.10.3", "operator", SecureBuffer("other"));
    EXPECT_EQ(session_->soap, nullptr);
    EXPECT_TRUE(session_->sessionKey.empty());
    EXPECT_EQ(session_->address, "127.0.10.3");
    EXPECT_EQ(session_->user, "operator");
    EXPECT_STREQ(session_->password.c_str(), "other");
    EXPECT_EQ(session_->lastError, 0);
    EXPECT_EQ(session_->lastSoapError, 0);
}

// The Bayward is never authenticated, so its TLS context must not carry
// the system's trust store: parsing the whole bundle for every session and
// probe made each run that much slower. Re-targeting a bay sets TLS up again
// and must not bring it back.
TEST_F(BwSessionTest, TlsContextLoadsNoTrustStore)
{
    const tavu::test::TrustStoreFile trustStore(::testing::TempDir());
    // With no trust store on disk to load, a count of 0 would prove nothing.
    ASSERT_TRUE(trustStore.written());
    const BwSessionPtr session(fw_bw_init(kSilentAddress, "Administrator", SecureBuffer("pw")));
    ASSERT_NE(session, nullptr);
    ASSERT_NE(session->soap->ctx, nullptr);
    EXPECT_EQ(tavu::test::TrustStoreFile::storedObjects(session->soap->ctx), 0);
    ASSERT_EQ(fw_bw_initForBay(2, session.get(), "127.0.10.3"), 0);
    ASSERT_NE(session->soap->ctx, nullptr);
    EXPECT_EQ(tavu::test::TrustStoreFile::storedObjects(session->soap->ctx), 0);
}

// Only bays 1 and 2 are accepted. A refused number answers 4 and leaves the address and the bay as
// they were, which is why the loop can go on with the same session.
TEST_F(BwSessionTest, InitForBayRefusesOtherBaysAndKeepsTimeouts)
{
    for (int bay : {0, 3, -1}) {
        SCOPED_TRACE(bay);
        EXPECT_EQ(fw_bw_initForBay(bay, session_.get(), "127.0.10.3"), 4);
        EXPECT_EQ(session_->address, kSilentAddress);
        EXPECT_EQ(session_->bwBay, 0);
    }
    EXPECT_EQ(fw_bw_initForBay(2, session_.get(), "127.0.10.3"), 0);
    EXPECT_EQ(session_->endpoint, "https://127.0.10.3/qvbw");
    EXPECT_EQ(session_->bwBay, 2);
    // Bay 1 passes the bay check, so the answer is 21 for the address and not 4 for the bay.
    EXPECT_EQ(fw_bw_initForBay(1, session_.get(), "bayward.example"), 21);
    EXPECT_NE(log().find("Invalid BW bay number: 3"), std::string::npos);
}

// 3 lies between known roles and still has no name of its own; it reads "Unknown" just like values
// outside the range.
TEST_F(BwSessionTest, RoleNames)
{
    const std::pair<int, const char*> cases[] = {
        {0, "Absent"}, {1, "Standby"}, {2, "Transition"}, {3, "Unknown"},
        {4, "Active"}, {5, "Unknown"}, {-1, "Unknown"},
    };
    for (const auto& [role, name] : cases) {
        EXPECT_STREQ(fw_bw_roleName(role), name) << role;
    }
}

// 0 and 9 are the nearest values outside the range on either side. Each function has to check the
// bay before it sends anything: 4 is the bay check's answer, 73 would mean that a call went out.
TEST_F(BwSessionTest, TrayBayOutsideOneToEightIsRefusedWithoutACall)
{
    for (int bay : {0, 9}) {
        SCOPED_TRACE(bay);
        TrayStatus status;
        int type = 0;
        int kind = TRAY_IPV6_LINK_LOCAL;
        std::string text;
        unsigned char block[16] = {};
        SecureBuffer secret;
        EXPECT_EQ(fw_bw_get_interconnectTrayStatus(session_.get(), bay, &status), 4);
        EXPECT_EQ(fw_bw_get_InterconnectTrayInfo(session_.get(), bay, type, text, text), 4);
        EXPECT_EQ(fw_bw_get_TrayIpAddress(session_.get(), bay, text), 4);
        // Port 443 passes the port check, as the next test shows, so the 4 here comes from the
        // bay.
        EXPECT_EQ(fw_bw_get_TrayIpv6Address(session_.get(), bay, 443, kind, text), 4);
        EXPECT_EQ(fw_bw_setInterconnectTrayPower(session_.get(), bay, TRAY_POWER_CYCLE), 4);
        EXPECT_EQ(fw_get_vendor_info_block(session_.get(), bay, 27, 16, block), 4);
        EXPECT_EQ(fw_set_vendor_info_block(session_.get(), bay, 27, 16, block), 4);
        EXPECT_EQ(fw_get_revision_info(session_.get(), bay, text), 4);
        EXPECT_EQ(fw_checkversion(session_.get(), bay, 15, 45, text), 4);
        EXPECT_EQ(fw_bw_get_TrayCredentials(session_.get(), bay, text, secret), 4);
    }
    const std::string text = log();
    EXPECT_NE(text.find("Invalid bay number: 9"), std::string::npos);
    // A call that went out would have left this line in the log, as SilentPeerIsASoapFailure
    // shows.
    EXPECT_EQ(text.find("BW Soap Call failed"), std::string::npos);
    EXPECT_EQ(text.find("BW IP Address"), std::string::npos);
}

// Three kinds of gate: bad arguments answer 4, firmware too old for IPv6 answers 1, and firmware
// too old for VLANs counts as success. The order of the blocks matters, because each one leaves
// its bwVersion for the lines after it.
TEST_F(BwSessionTest, GatesAnswerWithoutACall)
{
    int kind = TRAY_IPV6_LINK_LOCAL;
    std::string address = "unchanged";
    EXPECT_EQ(fw_bw_get_TrayIpv6Address(session_.get(), 1, 0, kind, address), 4);
    // 65535 is already refused, so the highest accepted port lies below it.
    EXPECT_EQ(fw_bw_get_TrayIpv6Address(session_.get(), 1, 65535, kind, address), 4);
    session_->bwVersion = "3.50";
    EXPECT_EQ(fw_bw_get_TrayIpv6Address(session_.get(), 1, 443, kind, address), 1);
    EXPECT_EQ(address, "unchanged");

    session_->bwVersion = "2.60";
    // Planted to show that the session's own VLAN number is left alone on old firmware.
    // fw_bw_get_TrayVlanId below differs: it overwrites its outputs with 0 and false.
    session_->vlanId = 7;
    EXPECT_EQ(fw_bw_get_VlanInfo(session_.get()), 0);
    EXPECT_EQ(session_->vlanId, 7);
    int vlanId = 9;
    bool tagged = true;
    EXPECT_EQ(fw_bw_get_TrayVlanId(session_.get(), 3, vlanId, tagged), 0);
    EXPECT_EQ(vlanId, 0);
    EXPECT_FALSE(tagged);

    int matched = 0;
    EXPECT_EQ(fw_bw_get_BwNetworkInfo(session_.get(), 0, matched), 4);
    EXPECT_EQ(fw_bw_get_BwNetworkInfo(session_.get(), 3, matched), 4);
    // These two operations answer 0 without doing anything: a call would have given 73, and no
    // "Powering" line is logged either.
    for (int op : {0, 4}) {
        EXPECT_EQ(fw_bw_setInterconnectTrayPower(session_.get(), 1, op), 0) << op;
    }
    const std::string text = log();
    EXPECT_NE(text.find("Invalid port number: 65535"), std::string::npos);
    EXPECT_NE(text.find("This version of BW does not support IPv6 Address"), std::string::npos);
    EXPECT_NE(text.find("Vlan is not supported by this version of the Bayward firmware"),
              std::string::npos);
    EXPECT_EQ(text.find("BW Soap Call failed"), std::string::npos);
    EXPECT_EQ(text.find("Powering"), std::string::npos);
}

// The tests above look for the absence of "BW Soap Call failed", which means something only while
// a failed call really writes that text. If the wording changes, all of these checks have to
// change together.
TEST_F(BwSessionTest, SilentPeerIsASoapFailure)
{
    // The control case for the tests above: a call that does go out fails.
    session_->bwVersion = "4.50";
    int count = 0;
    EXPECT_EQ(fw_bw_get_InterconnectTrayBays(session_.get(), count), 73);
    EXPECT_NE(log().find("BW Soap Call failed with error"), std::string::npos);
}

} // namespace
