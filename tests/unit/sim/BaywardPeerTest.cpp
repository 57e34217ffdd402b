/*
 * Calls a BaywardPeer directly, with no network in between, on a SimState built from the small
 * test scenario. A test first logs in and then passes the session key to the calls that follow.
 * Each of those returns a Refusal that is empty on success and otherwise holds code, subcode and
 * reason, while the answer itself comes back through reference arguments. Time moves only when a
 * test advances the fake clock, so session expiry needs no real waiting. The last test builds its
 * own states from edited scenario documents.
 */
#include "BaywardPeer.h"

#include "Hex.h"
#include "Platform/Clock.h"
#include "SimTestScenario.h"

#include <gtest/gtest.h>

namespace tavu::sim {
namespace {

// A clock that stands still until someone sleeps on it: sleepFor moves the time forward and
// returns at once, so idling for a minute costs nothing.
class FakeClock final : public platform::Clock {
public:
    TimePoint now() override { return now_; }
    void sleepFor(Duration duration) override { now_ += duration; }

private:
    TimePoint now_{};
};

Scenario small()
{
    Scenario scenario;
    std::string error;
    // A non-fatal check, because the ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_EQ(parseScenario(test::smallScenario(), scenario, error), 0) << error;
    return scenario;
}

class BaywardPeerTest : public ::testing::Test {
protected:
    std::string login(const std::string& user, const std::string& password)
    {
        std::string key;
        const Refusal refused = peer.userLogIn(user, password, key);
        // The message is evaluated only when the check fails, so an empty refusal is never
        // dereferenced here.
        EXPECT_FALSE(refused) << refused->reason;
        return key;
    }

    // Members are built in this order and destroyed in reverse. The fake clock is thus in place
    // before the state and the peer exist, and it outlasts both.
    FakeClock fakeClock;
    platform::ScopedClock clockScope{fakeClock};
    SimState state{small()};
    BaywardPeer peer{state, 0};
};

void expectAuthenticationFault(const Refusal& refused, const std::string& reason)
{
    // Fatal, so that the lines below do not dereference an empty refusal when the call
    // unexpectedly succeeded.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, "SOAP-ENV:Sender");
    EXPECT_EQ(refused->subcode, "wsse:FailedAuthentication");
    EXPECT_EQ(refused->reason, reason);
}

TEST_F(BaywardPeerTest, SessionKeysAreCheckedOnEveryCall)
{
    std::string key;
    // A wrong password and a missing one get the same answer, and neither may touch the key.
    expectAuthenticationFault(peer.userLogIn("Administrator", "wrong", key),
                              "Invalid user name or password");
    expectAuthenticationFault(peer.userLogIn("Administrator", std::nullopt, key),
                              "Invalid user name or password");
    EXPECT_TRUE(key.empty());

    key = login("Administrator", "admin-pw");
    EXPECT_EQ(key.size(), 32u);
    Enclosure enclosure;
    EXPECT_FALSE(peer.getEnclosureInfo(key, enclosure));
    EXPECT_EQ(enclosure.serialNumber, "SER1");

    expectAuthenticationFault(peer.getEnclosureInfo(std::nullopt, enclosure),
                              "The request carries no session key");
    expectAuthenticationFault(peer.getEnclosureInfo(std::string(), enclosure),
                              "The request carries no session key");
    // One extra character must be enough for a refusal: the key has to match as a whole, not just
    // at its beginning.
    expectAuthenticationFault(peer.getEnclosureInfo(key + "0", enclosure),
                              "The session key is not valid or has expired");

    // After the log-out the key gets the same answer as one that never existed.
    EXPECT_FALSE(peer.userLogOut(key));
    expectAuthenticationFault(peer.getEnclosureInfo(key, enclosure),
                              "The session key is not valid or has expired");
}

TEST_F(BaywardPeerTest, IdleSessionsExpireAndUseKeepsThemAlive)
{
    const std::string key = login("Administrator", "admin-pw");
    ZvmModeInfo mode;
    // An idle time of 50 s passes and one of 61 s does not. The second call comes 100 s after
    // log-in and still succeeds, because each accepted call starts the count again.
    fakeClock.sleepFor(std::chrono::seconds(50));
    EXPECT_FALSE(peer.getBwZvmMode(key, mode));
    fakeClock.sleepFor(std::chrono::seconds(50));
    EXPECT_FALSE(peer.getBwZvmMode(key, mode)); // 100 s old, 50 s idle
    fakeClock.sleepFor(std::chrono::seconds(61));
    expectAuthenticationFault(peer.getBwZvmMode(key, mode),
                              "The session key is not valid or has expired");

    // A changed time-out applies to the sessions already open.
    const std::string shorter = login("Administrator", "admin-pw");
    nlohmann::json document = state.snapshot();
    document["sessionTimeoutSeconds"] = 10;
    std::string error;
    ASSERT_EQ(state.replace(document, error), 0) << error;
    // Idling for 11 s is well within the 50 s accepted above, so the old limit could not cause
    // this refusal; the new one of 10 s does.
    fakeClock.sleepFor(std::chrono::seconds(11));
    expectAuthenticationFault(peer.getBwZvmMode(shorter, mode),
                              "The session key is not valid or has expired");

    const std::string other = login("Administrator", "admin-pw");
    // The count is 1 because only the newest session is still open; the two before it have already
    // run out.
    EXPECT_EQ(state.expireSessions("bayward", 0, ""), 1);
    expectAuthenticationFault(peer.getBwZvmMode(other, mode),
                              "The session key is not valid or has expired");
}

TEST_F(BaywardPeerTest, TemporaryUserGetsRightsOnlyWhenGranted)
{
    const std::string admin = login("Administrator", "admin-pw");
    ASSERT_FALSE(peer.addUser(admin, "tavu-tmp", "tmp-pw"));
    bool exists = false;
    // User names are compared without regard to case: TAVU-TMP finds tavu-tmp, and Tavu-Tmp counts
    // as a duplicate. The refusal repeats the name as the caller spelled it.
    EXPECT_FALSE(peer.userExists(admin, "TAVU-TMP", exists));
    EXPECT_TRUE(exists);
    const Refusal again = peer.addUser(admin, "Tavu-Tmp", "x");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->reason, "User Tavu-Tmp already exists");

    // A new user has neither bay access nor the right to manage users.
    const std::string early = login("tavu-tmp", "tmp-pw");
    TrayStatus status;
    ASSERT_TRUE(peer.getInterconnectTrayStatus(early, 4, status));
    EXPECT_TRUE(peer.addUser(early, "another", "pw"));

    ASSERT_FALSE(peer.setUserFullname(admin, "tavu-tmp", "CREATED BY KESTRUM"));
    ASSERT_FALSE(peer.setUserBayAcl(admin, "tavu-tmp", "ADMINISTRATOR"));
    // Asks for every bay by number, 16 for blades and 8 for interconnects, whether or not this
    // enclosure has them.
    BaySelection all;
    all.bwAccess = true;
    for (int bay = 1; bay <= 16; ++bay) {
        all.bladeBays.emplace_back(bay, true);
    }
    for (int bay = 1; bay <= 8; ++bay) {
        all.interconnectBays.emplace_back(bay, true);
    }
    ASSERT_FALSE(peer.addUserBayAccess(admin, "tavu-tmp", all));

    const std::string temporary = login("tavu-tmp", "tmp-pw");
    EXPECT_FALSE(peer.getInterconnectTrayStatus(temporary, 4, status));
    // Bay 4 is empty. With access granted that is a normal answer with presence ABSENT, whereas
    // the same question was refused before the grant.
    EXPECT_EQ(status.presence, "ABSENT");
    BwUser info;
    ASSERT_FALSE(peer.getUserInfo(temporary, "tavu-tmp", info));
    EXPECT_EQ(info.fullName, "CREATED BY KESTRUM");
    EXPECT_EQ(info.acl, "ADMINISTRATOR");
    // The list comes back as it was granted, with all eight numbers, although bay 5 is already an
    // invalid number in this scenario's enclosure.
    EXPECT_EQ(info.interconnectBays, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The answer must not give the password away, even to the user it belongs to.
    EXPECT_TRUE(info.password.empty());

    ASSERT_FALSE(peer.removeUser(admin, "tavu-tmp"));
    EXPECT_FALSE(peer.userExists(admin, "tavu-tmp", exists));
    EXPECT_FALSE(exists);
    // Removing a user also ends the sessions that user still has open.
    expectAuthenticationFault(peer.getInterconnectTrayStatus(temporary, 1, status),
                              "The session key is not valid or has expired");
}

TEST_F(BaywardPeerTest, UsersWithoutRightsAreRefused)
{
    const std::string viewer = login("viewer", "viewer-pw");
    TrayStatus status;
    // Access is decided bay by bay: this user may read bay 1 but not bay 2.
    EXPECT_FALSE(peer.getInterconnectTrayStatus(viewer, 1, status));
    const Refusal noBay = peer.getInterconnectTrayStatus(viewer, 2, status);
    ASSERT_TRUE(noBay);
    EXPECT_EQ(noBay->reason, "User viewer has no access to interconnect bay 2");
    // Missing rights carry no subcode, unlike a bad session, which carries
    // wsse:FailedAuthentication. A client can thus tell when a new log-in would not help.
    EXPECT_TRUE(noBay->subcode.empty());
    const Refusal noAdmin = peer.removeUser(viewer, "Administrator");
    ASSERT_TRUE(noAdmin);
    EXPECT_EQ(noAdmin->reason, "User viewer may not manage users");
    const Refusal outside = peer.getInterconnectTrayStatus(viewer, 5, status);
    ASSERT_TRUE(outside);
    // A number outside the enclosure is reported as invalid, not as a lack of access.
    EXPECT_EQ(outside->reason, "Invalid interconnect bay number 5");
}

TEST_F(BaywardPeerTest, PowerChangeShowsAfterTheConfiguredPolls)
{
    const std::string key = login("Administrator", "admin-pw");
    // Each call counts as one poll and moves a pending change along, so adding or dropping a call
    // shifts the results expected below.
    const auto power = [this, &key] {
        TrayStatus status;
        EXPECT_FALSE(peer.getInterconnectTrayStatus(key, 1, status));
        return status.power;
    };
    ASSERT_FALSE(peer.setInterconnectTrayPower(key, 1, false));
    // The tray reports its old state for two polls after the request and the new one from the
    // third.
    EXPECT_EQ(power(), "POWER_ON");
    EXPECT_EQ(power(), "POWER_ON");
    EXPECT_EQ(power(), "POWER_OFF");
    EXPECT_EQ(power(), "POWER_OFF");

    // A request for the state the tray is in changes nothing; a new request
    // replaces one still pending.
    ASSERT_FALSE(peer.setInterconnectTrayPower(key, 1, false));
    EXPECT_EQ(power(), "POWER_OFF");
    ASSERT_FALSE(peer.setInterconnectTrayPower(key, 1, true));
    EXPECT_EQ(power(), "POWER_OFF");
    ASSERT_FALSE(peer.setInterconnectTrayPower(key, 1, false));
    // The request to switch on had already used one poll, so it would show by the second of these
    // three if it were still pending. Three times POWER_OFF proves that it was dropped.
    EXPECT_EQ(power(), "POWER_OFF");
    EXPECT_EQ(power(), "POWER_OFF");
    EXPECT_EQ(power(), "POWER_OFF");
    EXPECT_TRUE(peer.setInterconnectTrayPower(key, 4, true)); // empty bay
}

TEST_F(BaywardPeerTest, CredentialBlockCarriesPasswordAndAddress)
{
    const std::string key = login("Administrator", "admin-pw");
    // Layout of the 45 bytes checked below: one zero byte, 16 bytes of password, 12 zero bytes, 4
    // address bytes and 12 zero bytes.
    struct Case {
        int bay;
        const char* password;
        std::uint8_t address[4];
    };
    // The second password has 16 characters and fills its field completely, so no zero byte ends
    // it there.
    const Case cases[] = {{1, "secret1", {127, 0, 10, 11}},
                          {2, "0123456789abcdef", {127, 0, 10, 12}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bay);
        std::string hex;
        ASSERT_FALSE(peer.getInterconnectTrayVendorInfoBlock(key, c.bay, 16, 45, hex));
        Bytes block;
        ASSERT_TRUE(fromHex(hex, block));
        ASSERT_EQ(block.size(), 45u);
        EXPECT_EQ(block[0], 0);
        // c_str() cuts the text at the first zero byte. The field for "secret1" holds 7 characters
        // and 9 zeros, and without the cut the 16-byte string would not equal the password.
        EXPECT_EQ(std::string(block.begin() + 1, block.begin() + 17).c_str(),
                  std::string(c.password));
        EXPECT_EQ(Bytes(block.begin() + 29, block.begin() + 33),
                  Bytes(std::begin(c.address), std::end(c.address)));
        EXPECT_EQ(std::count(block.begin() + 17, block.begin() + 29, 0), 12);
        EXPECT_EQ(std::count(block.begin() + 33, block.end(), 0), 12);
    }
}

TEST_F(BaywardPeerTest, VendorBlocksAreStoredAndPadded)
{
    const std::string key = login("Administrator", "admin-pw");
    std::string hex;
    ASSERT_FALSE(peer.getInterconnectTrayVendorInfoBlock(key, 3, 27, 8, hex));
    EXPECT_EQ(hex, "312E303400000000");
    // Hex digits are accepted in either case and come back as capitals. The four bytes stored here
    // are filled up with zeros when six are requested and cut off when two are.
    ASSERT_FALSE(peer.setInterconnectTrayVendorInfoBlock(key, 3, 14, std::string("00010a0B")));
    ASSERT_FALSE(peer.getInterconnectTrayVendorInfoBlock(key, 3, 14, 6, hex));
    EXPECT_EQ(hex, "00010A0B0000");
    ASSERT_FALSE(peer.getInterconnectTrayVendorInfoBlock(key, 3, 14, 2, hex));
    EXPECT_EQ(hex, "0001");

    struct Bad {
        int bay;
        int block;
        int bytes;
        const char* reason;
    };
    // Refused here are an empty bay, the block number 256 and the byte counts 0 and 257.
    const Bad bad[] = {
        {4, 27, 16, "No module present in interconnect bay 4"},
        {3, 27, 0, "Invalid vendor block 27 or byte count 0"},
        {3, 256, 16, "Invalid vendor block 256 or byte count 16"},
        {3, 27, 257, "Invalid vendor block 27 or byte count 257"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.reason);
        const Refusal refused =
            peer.getInterconnectTrayVendorInfoBlock(key, b.bay, b.block, b.bytes, hex);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->reason, b.reason);
    }
    // An odd number of digits, a character that is no hex digit, and no digits at all.
    for (const char* text : {"ABC", "0G", ""}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(peer.setInterconnectTrayVendorInfoBlock(key, 3, 14, std::string(text)));
    }
    EXPECT_TRUE(peer.setInterconnectTrayVendorInfoBlock(key, 3, 14, std::nullopt));
    ASSERT_FALSE(peer.getInterconnectTrayVendorInfoBlock(key, 3, 14, 4, hex));
    EXPECT_EQ(hex, "00010A0B"); // refused writes changed nothing
}

TEST_F(BaywardPeerTest, BaywardBaysAnswerWithRoleAndLocation)
{
    const std::string key = login("Administrator", "admin-pw");
    BwBay bay;
    bool here = false;
    // The last argument tells whether the given address belongs to the bay asked about: the same
    // address gives true for bay 1 and false for bay 2.
    ASSERT_FALSE(peer.getBwInfo(key, 1, "127.0.10.2", bay, here));
    EXPECT_TRUE(here);
    EXPECT_EQ(bay.fwVersion, "4.50");
    ASSERT_FALSE(peer.getBwInfo(key, 2, "127.0.10.2", bay, here));
    EXPECT_FALSE(here);
    EXPECT_EQ(bay.role, "STANDBY");
    EXPECT_TRUE(peer.getBwStatus(key, 3, bay));

    bool enabled = false;
    std::vector<std::uint16_t> ports;
    ASSERT_FALSE(peer.getVlanInfo(key, enabled, ports));
    EXPECT_TRUE(enabled);
    ASSERT_EQ(ports.size(), 27u);
    EXPECT_EQ(ports[18], 12); // bay 3's port: entry bay + 15
    EXPECT_EQ(ports[26], 5);
}

} // namespace
} // namespace tavu::sim

namespace tavu::sim {
namespace {

// The interface version is the enclosure manager's firmware, as a real one
// reports it, unless the scenario names another.
TEST(BaywardInterfaceInfo, VersionIsTheActiveBaywardsFirmwareByDefault)
{
    struct Case {
        const char* name;
        const char* firstRole;
        const char* secondRole;
        const char* interfaceVersion; // null: not in the scenario
        const char* answered;
    };
    const Case cases[] = {
        {"the active Bayward in bay 1", "ACTIVE", "STANDBY", nullptr, "4.50"},
        {"the active Bayward in bay 2", "STANDBY", "ACTIVE", nullptr, "3.10"},
        {"no active Bayward: the first", "STANDBY", "STANDBY", nullptr, "4.50"},
        {"named in the scenario", "ACTIVE", "STANDBY", "1.4", "1.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json document = test::smallScenario();
        // A reference into the document, so the edits below change what parseScenario reads.
        nlohmann::json& enclosure = document["enclosures"][0];
        enclosure["baywards"][0]["role"] = c.firstRole;
        enclosure["baywards"][1]["role"] = c.secondRole;
        // The two bays must differ in firmware, or the answer would not show which of them it came
        // from.
        enclosure["baywards"][1]["fwVersion"] = "3.10";
        // The key has to be absent for the default to apply, so a null entry in the table leaves
        // it out instead of writing an empty value.
        if (c.interfaceVersion != nullptr) {
            enclosure["interfaceVersion"] = c.interfaceVersion;
        }
        Scenario scenario;
        std::string error;
        ASSERT_EQ(parseScenario(document, scenario, error), 0) << error;
        SimState state{scenario};
        BaywardPeer peer{state, 0};
        // This call takes no session key, so no log-in comes first.
        EXPECT_EQ(peer.getSoapInterfaceInfo().version, c.answered);
    }
}

} // namespace
} // namespace tavu::sim
