/*
 * Calls DomainPeer directly, without any transport, and checks what the domain manager answers or
 * refuses. An operation returns a Refusal that is empty on success and otherwise carries the
 * reason; results come back through reference parameters. Operations bound to a session take the
 * key that userLogIn handed out, so those tests log in first. Some tests replace the scenario
 * document under a living peer and expect its next answer to follow, so a peer must not hold on to
 * what it read from the state earlier.
 */
#include "DomainPeer.h"

#include "SimTestScenario.h"

#include <gtest/gtest.h>

namespace tavu::sim {
namespace {

class DomainPeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        Scenario scenario;
        ASSERT_EQ(parseScenario(test::smallScenario(), scenario, error), 0) << error;
        state = std::make_unique<SimState>(std::move(scenario));
        peer = std::make_unique<DomainPeer>(*state);
    }

    // Edits one member of a snapshot and puts the whole document back, so the rest of the scenario
    // stays as it was. A failed ASSERT leaves only this helper; the calling test goes on with the
    // old version.
    void setFirmware(const std::string& version)
    {
        nlohmann::json document = state->snapshot();
        document["domain"]["firmwareVersion"] = version;
        std::string error;
        ASSERT_EQ(state->replace(document, error), 0) << error;
    }

    std::string login()
    {
        std::string key;
        EXPECT_FALSE(peer->userLogIn("zvadmin", "zv-pw", key));
        return key;
    }

    std::unique_ptr<SimState> state;
    std::unique_ptr<DomainPeer> peer;
};

TEST_F(DomainPeerTest, AnonymousQueriesDescribeTheDomain)
{
    DomainModeView mode;
    ASSERT_FALSE(peer->getDomainMode(mode));
    EXPECT_EQ(mode.controlMode, "MODE-MASTER-LOCAL");
    EXPECT_EQ(mode.masterHTTPLink, "127.0.10.11");
    EXPECT_EQ(mode.localEnclosureSN, "SER1");

    DomainOverview overview;
    // Neither this query nor the one above passes a key, and the check at the end shows that they
    // open no session either.
    ASSERT_FALSE(peer->showDomainOverview({}, overview));
    EXPECT_EQ(overview.currentFwVersion, "4.30");
    EXPECT_EQ(overview.numberOfEnclosures, 1);
    EXPECT_EQ(overview.primaryZvmIp, "127.0.10.11");
    EXPECT_EQ(overview.localBwIp1, "127.0.10.2");
    EXPECT_EQ(overview.localBwIp2, "127.0.10.3");
    EXPECT_TRUE(state->sessions().empty());
}

// Every other Ethernet module of the domain answers the domain-mode query with
// its own mode and the master's address, and nothing else.
TEST_F(DomainPeerTest, AModuleWhereTheManagerDoesNotRunAnswersOnlyItsOwnDomainMode)
{
    DomainPeer face(*state, DomainPeer::ModuleFace{"127.0.10.12"});
    struct Case {
        const char* backup; // JSON of the domain's backup, or null for none
        const char* mode;
    };
    const Case cases[] = {{nullptr, "MODE-SLAVE"},
                          {R"({"enclosure": 0, "bay": 2})", "MODE-STANDBY"}};
    // The order of the cases matters: the first uses the scenario as loaded, which has no backup,
    // and the backup planted by the second stays in the state for the checks after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.backup != nullptr) {
            nlohmann::json document = state->snapshot();
            document["domain"]["backup"] = nlohmann::json::parse(c.backup);
            std::string error;
            ASSERT_EQ(state->replace(document, error), 0) << error;
        }
        DomainModeView mode;
        ASSERT_FALSE(face.getDomainMode(mode));
        EXPECT_EQ(mode.controlMode, c.mode);
        EXPECT_EQ(mode.masterHTTPLink, "127.0.10.11");
        EXPECT_EQ(mode.localEnclosureSN, "SER1");
    }
    // The primary's own answer does not change with its partners'.
    DomainModeView master;
    ASSERT_FALSE(peer->getDomainMode(master));
    EXPECT_EQ(master.controlMode, "MODE-MASTER-LOCAL");

    std::string key;
    // The credentials are the ones login() succeeds with, so the refusal is due to the module and
    // not to the password.
    const Refusal login = face.userLogIn("zvadmin", "zv-pw", key);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->reason, "The domain manager does not run on this module");
    EXPECT_TRUE(key.empty());
    DomainOverview overview;
    EXPECT_TRUE(face.showDomainOverview({}, overview));
    EXPECT_TRUE(state->sessions().empty());
}

TEST_F(DomainPeerTest, NewerMembersNeedTheirFirmwareModeOnBothSides)
{
    struct Case {
        const char* firmware;
        const char* newFwMode;
        bool fips;
        bool imported;
    };
    // The lower of the two versions decides. Firmware 4.10 asked for 4.30 gives enclosureImported
    // but not isFipsMode, which takes 4.30 on both sides; 3.70 asked for 4.30 gives neither. An
    // empty newFwMode gets no newer member, even from 4.30.
    const Case cases[] = {
        {"4.30", "", false, false},    {"4.30", "4.10", false, true},  {"4.30", "4.30", true, true},
        {"4.10", "4.30", false, true}, {"3.70", "4.30", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firmware) + " asked " + c.newFwMode);
        setFirmware(c.firmware);
        DomainOverview overview;
        ASSERT_FALSE(peer->showDomainOverview({"", c.newFwMode}, overview));
        EXPECT_EQ(overview.isFipsMode.has_value(), c.fips);
        EXPECT_EQ(overview.enclosureImported.has_value(), c.imported);
        // Reading an empty optional is undefined, and a failed EXPECT above does not stop the
        // test, so the value is read only where it is expected.
        if (c.fips) {
            EXPECT_TRUE(*overview.isFipsMode);
        }
    }
}

TEST_F(DomainPeerTest, SessionOperationsNeedAValidKey)
{
    std::string key;
    const Refusal wrong = peer->userLogIn("zvadmin", "nope", key);
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->reason, "PERMISSION-DENIED: invalid user name or password");

    bool connection = false;
    bool redundancy = false;
    // std::nullopt stands for a request without a key, which has a refusal of its own, apart from
    // the one for a key that is no longer valid.
    const Refusal none = peer->showEnetInterConnectLinks(std::nullopt, connection, redundancy);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->reason, "PERMISSION-DENIED: the request carries no session key");

    key = login();
    ASSERT_FALSE(peer->showEnetInterConnectLinks(key, connection, redundancy));
    EXPECT_TRUE(connection);
    EXPECT_TRUE(redundancy);
    ASSERT_FALSE(peer->userLogOut(key));
    // The key that worked before the logout is now refused, so logging out must end the session in
    // the state.
    const Refusal ended = peer->showEnetInterConnectLinks(key, connection, redundancy);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->reason, "PERMISSION-DENIED: the session key is not valid or has expired");
}

TEST_F(DomainPeerTest, UsersAndRolesComeFromTheDomain)
{
    const std::string key = login();
    DomainUser user;
    ASSERT_FALSE(peer->getCurrentAccessLevel(key, user));
    EXPECT_EQ(user.name, "zvadmin");
    EXPECT_TRUE(user.domainAdministrator);
    // `user` still holds the administrator from the call before, so the next check also shows that
    // getUserInfo overwrites the flag.
    ASSERT_FALSE(peer->getUserInfo(key, "net", user));
    EXPECT_FALSE(user.domainAdministrator);
    EXPECT_TRUE(user.networkAdministrator);
    // A looked-up user comes back without its password.
    EXPECT_TRUE(user.password.empty());
    const Refusal missing = peer->getUserInfo(key, "ghost", user);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->reason, "NOT-FOUND: user ghost");

    std::vector<RoleOperations> roles;
    ASSERT_FALSE(peer->getZvBaseConfiguration(key, roles));
    ASSERT_EQ(roles.size(), 1u);
    EXPECT_EQ(roles[0].role, "ROLE-NETWORK");
    // at() throws when the operation is missing, where operator[] on a map would quietly add it as
    // false.
    EXPECT_TRUE(roles[0].operations.at("OPERATION-SAVE-CONFIG"));
}

TEST_F(DomainPeerTest, EnclosuresListTheirModulesWithDomainStatus)
{
    const std::string key = login();
    DomainEnclosureView enclosure;
    ASSERT_FALSE(peer->showEnclosure(key, "enc0", enclosure));
    EXPECT_EQ(enclosure.serialNumber, "SER1");
    EXPECT_EQ(enclosure.bwAddress1, "127.0.10.2");
    EXPECT_EQ(enclosure.importStatus, "IMPORTED");
    // ASSERT, since the indexes below would run past the end of a shorter list. The list counts
    // from 0 and bays from 1, so modules[1] is bay 2.
    ASSERT_EQ(enclosure.modules.size(), 3u);
    EXPECT_EQ(enclosure.modules[1].bay, 2);
    EXPECT_EQ(enclosure.modules[1].operationalStatus, "INCOMPATIBLE");
    EXPECT_TRUE(enclosure.modules[1].fipsConfigured);
    EXPECT_TRUE(enclosure.modules[1].ethernet);
    EXPECT_FALSE(enclosure.modules[2].ethernet);
    EXPECT_EQ(enclosure.modules[2].enclosureId, "enc0");
    const Refusal missing = peer->showEnclosure(key, "enc1", enclosure);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->reason, "NOT-FOUND: enclosure enc1");
}

TEST_F(DomainPeerTest, OldFirmwareDoesNotKnowNewerOperations)
{
    setFirmware("3.70");
    const std::string key = login();
    std::vector<RoleOperations> roles;
    const Refusal base = peer->getZvBaseConfiguration(key, roles);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->reason, "UNIMPLEMENTED: getZvBaseConfiguration");
    std::optional<bool> offline;
    std::string ulm;
    // 3.70 lies between the two operations: it refuses the base configuration but knows the unique
    // one, which 3.10 refuses in turn.
    EXPECT_FALSE(peer->getZvUniqueConfiguration(key, offline, ulm));
    setFirmware("3.10");
    // The key dates from before the change to 3.10; the refusal must still name the operation and
    // not the session.
    const Refusal unique = peer->getZvUniqueConfiguration(key, offline, ulm);
    ASSERT_TRUE(unique);
    EXPECT_EQ(unique->reason, "UNIMPLEMENTED: getZvUniqueConfiguration");
}

// Stands outside the fixture, whose scenario has a domain. The member is optional, so the document
// still parses without it, and both the anonymous query and a login with otherwise good
// credentials are refused.
TEST(DomainPeerWithoutDomainTest, EveryOperationIsRefused)
{
    nlohmann::json document = test::smallScenario();
    document.erase("domain");
    Scenario scenario;
    std::string error;
    ASSERT_EQ(parseScenario(document, scenario, error), 0) << error;
    SimState state(std::move(scenario));
    DomainPeer peer(state);
    DomainModeView mode;
    const Refusal refused = peer.getDomainMode(mode);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, "No ZV domain is configured");
    std::string key;
    EXPECT_TRUE(peer.userLogIn("zvadmin", "zv-pw", key));
}

} // namespace
} // namespace tavu::sim
