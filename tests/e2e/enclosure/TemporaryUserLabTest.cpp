// The temporary Bayward user's life: created with a random password,
// administrator rights and every bay, the session logged in as it, and
// removed again by the library's clean-up; the Bayward's role and mode
// checks.
#include "../../unit/OtherProcessLock.h"
#include "EnclosureLab.h"
#include "Operations/LibraryStartup.h"
#include "Platform/Result.h"
#include "Platform/UpdateMutex.h"
#include "TavuContext.h"
#include "TavuInit.h"

namespace tavu::test {
namespace {

class TemporaryUser : public EnclosureLabTest {
protected:
    // Looks in the simulator's user list, not in the library's records, and only in the first
    // enclosure. A missing user comes back as JSON null, which callers test with is_null().
    static nlohmann::json findUser(const std::string& name)
    {
        const nlohmann::json users = state()["enclosures"][0]["users"];
        for (const auto& user : users) {
            if (user["name"] == name) {
                return user;
            }
        }
        return nullptr;
    }

    // Gives one name for each open Bayward session, so a user with two sessions appears twice.
    // Comparing the result with a one-name list thus also proves that no other session is left
    // open.
    static std::vector<std::string> sessionUsers()
    {
        std::vector<std::string> users;
        const nlohmann::json answer = control({{"command", "sessions"}});
        for (const auto& session : answer["sessions"]) {
            if (session["service"] == "bayward") {
                users.push_back(session["user"].get<std::string>());
            }
        }
        return users;
    }

    // The Bayward operations journalled since `mark` (a journal size).
    static std::vector<std::string> baywardOperationsSince(std::size_t mark)
    {
        std::vector<std::string> names;
        const std::vector<nlohmann::json> events = journal();
        // The mark is the journal's size at an earlier moment and so the index of the first new
        // event. With a mark of 120 and 123 events now, 120 to 122 are looked at.
        for (std::size_t i = mark; i < events.size(); ++i) {
            // Events of other services may lack a field, and value() with a default reads them
            // without throwing.
            if (events[i].value("service", "") == "bayward") {
                names.push_back(events[i].value("operation", ""));
            }
        }
        return names;
    }

    // Whether another process is refused the Bayward lock of every address.
    static bool lockedForOthers(const std::vector<std::string>& addresses)
    {
        // Starts as true and turns false at the first address another process could lock. An empty
        // list would therefore count as locked.
        bool refused = true;
        for (const std::string& address : addresses) {
            OtherProcessLock other([&address] {
                int error = 0;
                return platform::acquireBaywardLock(address, error);
            });
            // Only kBusy counts as a refusal. An attempt that failed for some other reason must
            // not pass for a held lock.
            refused = refused && other.childResult() == platform::kBusy;
        }
        return refused;
    }

    // The context gets four empty enclosure records before tavuInitBW sees it. The tests use the
    // first one for the Bayward they sign in to.
    static std::unique_ptr<TavuContext> freshContext()
    {
        auto context = std::make_unique<TavuContext>();
        for (int i = 0; i < 4; ++i) {
            context->enclosures.push_back(std::make_unique<EnclosureInfo_t>());
        }
        return context;
    }

    // The whole journal as one text, so a search finds a password in whichever field it was
    // recorded.
    static std::string journalText() { return nlohmann::json(journal()).dump(); }
};

TEST_F(TemporaryUser, LifeCycle)
{
    auto enclosure = openEnclosure();
    ASSERT_EQ(identifyEnclosure(*enclosure), 0);
    bw_info_t* session = enclosure->bwSession.get();
    EXPECT_EQ(validateBwVersion(session), 0);
    const std::size_t from = journalMark();

    // Creates the user and puts its name and password into the session record. The connection
    // itself stays the operator's until reloginBw has run.
    ASSERT_EQ(addZvmUser(session), 0);
    EXPECT_EQ(session->loginUser, "zvmuser-tavu");
    ASSERT_EQ(session->loginPassword.length(), 40U);
    // A copy of its own, because the searches at the end of the test come after the clean-up.
    const std::string password = session->loginPassword.c_str();
    const nlohmann::json user = findUser("zvmuser-tavu");
    ASSERT_FALSE(user.is_null());
    EXPECT_EQ(user["password"], password);
    // The full name tells our user from a foreign one with the same login name, as the test with
    // the foreign user shows.
    EXPECT_EQ(user["fullName"], "CREATED BY KESTRUM");
    EXPECT_EQ(user["acl"], "ADMINISTRATOR");
    EXPECT_EQ(user["interconnectBays"], nlohmann::json({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(user["bladeBays"].size(), 16U);

    ASSERT_EQ(reloginBw(session), 0);
    // The operator's session has to be gone as well: one logout, then one login with the new name.
    EXPECT_EQ(sessionUsers(), std::vector<std::string>{"zvmuser-tavu"});
    const std::vector<std::string> operations = operationsSince(from);
    EXPECT_EQ(count(operations, "addUser"), 1U);
    EXPECT_EQ(count(operations, "userLogOut"), 1U);
    EXPECT_EQ(operations.back(), "userLogIn");

    // The library's clean-up logs in as the operator and removes the user.
    EXPECT_EQ(
        tavuCleanUp(SecureBuffer(kAdministratorPassword), enclosure.get(), kAdministrator, true),
        0);
    EXPECT_TRUE(findUser("zvmuser-tavu").is_null());
    // The clean-up signs in as the operator to remove the user, so an empty list shows that it
    // closed that session too.
    EXPECT_TRUE(sessionUsers().empty());

    // The password went to the Bayward and nowhere else.
    EXPECT_EQ(log().find(password), std::string::npos);
    EXPECT_EQ(journalText().find(password), std::string::npos);
}

// The Bayward answers under an IPv6 address as well: a run given that one
// (in any spelling) is kept away while our user lives there, and a run that
// finds one of the Bayward's addresses in another run's hands adds no user.
TEST_F(TemporaryUser, EveryAddressOfTheBaywardIsKeptFromOtherRuns)
{
    // The simulator lists the address with its prefix length. The lock has to be taken on the bare
    // address, and the message checked below accordingly names ::1.
    setState("/enclosures/0/baywards/0/extraData", nlohmann::json::array({"::1/128"}));
    // Four spellings of two addresses: the IPv4 address plain and mapped into IPv6, then the IPv6
    // loopback short and written out. Both spellings of an address have to lead to the same lock.
    const std::vector<std::string> spellings = {kActiveBayward, "::ffff:127.0.10.2", "::1",
                                                "0:0:0:0:0:0:0:1"};
    {
        auto context = freshContext();
        ASSERT_EQ(tavuInitBW(context.get(), kActiveBayward, kAdministrator,
                             SecureBuffer(kAdministratorPassword)),
                  0)
            << log();
        EXPECT_FALSE(findUser("zvmuser-tavu").is_null());
        EXPECT_TRUE(lockedForOthers(spellings));
        EXPECT_EQ(
            tavuCleanUp(context->bwPassword, context->enclosures[0].get(), context->bwUser, true),
            0);
        EXPECT_TRUE(findUser("zvmuser-tavu").is_null());
        for (const std::string& address : spellings) {
            // Two spellings share one lock, so this holder has to end with each round. Otherwise
            // the second spelling would be refused because of the first.
            OtherProcessLock other([&address] {
                int error = 0;
                return platform::acquireBaywardLock(address, error);
            });
            EXPECT_TRUE(other.holds()) << address << " still locked after the clean-up";
        }
    }

    // Another run holds the Bayward under its IPv6 address.
    OtherProcessLock other([] {
        int error = 0;
        return platform::acquireBaywardLock("0::1", error);
    });
    ASSERT_TRUE(other.holds());
    auto context = freshContext();
    const std::size_t mark = journalMark();
    EXPECT_EQ(tavuInitBW(context.get(), kActiveBayward, kAdministrator,
                         SecureBuffer(kAdministratorPassword)),
              135);
    EXPECT_TRUE(logged("Another run holds the Bayward at ::1, which is this Bayward's address too"))
        << log();
    EXPECT_TRUE(logged("Another firmware update operation is already running for this BW."));
    const std::vector<std::string> asked = baywardOperationsSince(mark);
    // These operations would change the Bayward's users. The login is not among them, since the
    // operator's session is already open when the run finds the other address taken.
    for (const char* operation : {"addUser", "removeUser", "setUserBayAcl", "addUserBayAccess"}) {
        EXPECT_EQ(count(asked, operation), 0U) << operation;
    }
    EXPECT_TRUE(findUser("zvmuser-tavu").is_null());
    EXPECT_TRUE(context->bwUser.empty());
    // The operator's session is all the clean-up has to close; the lock of
    // the address it was given goes too.
    EXPECT_EQ(tavuCleanUp(context->bwPassword, context->enclosures[0].get(), context->bwUser, true),
              0);
    EXPECT_TRUE(sessionUsers().empty());
    // Only the IPv4 address is asked about, because ::1 is still held by the other process.
    EXPECT_FALSE(lockedForOthers({kActiveBayward}));
    setState("/enclosures/0/baywards/0/extraData", nlohmann::json::array());
}

TEST_F(TemporaryUser, OldBaywardGetsTheOldNameAndAShortPassword)
{
    // Set before the enclosure is opened, so that the session meets the old firmware from its
    // first contact. The last line of the test puts back 4.50 for the tests that follow.
    setState("/enclosures/0/baywards/0/fwVersion", "2.10");
    auto enclosure = openEnclosure();
    bw_info_t* session = enclosure->bwSession.get();
    ASSERT_EQ(addZvmUser(session), 0);
    EXPECT_EQ(session->loginUser, "zvmuser");
    EXPECT_EQ(session->loginPassword.length(), 40U);
    ASSERT_EQ(reloginBw(session), 0);
    EXPECT_EQ(sessionUsers(), std::vector<std::string>{"zvmuser"});
    EXPECT_EQ(
        tavuCleanUp(SecureBuffer(kAdministratorPassword), enclosure.get(), kAdministrator, true),
        0);
    EXPECT_TRUE(findUser("zvmuser").is_null());
    setState("/enclosures/0/baywards/0/fwVersion", "4.50");
}

TEST_F(TemporaryUser, ForeignUserOfTheSameNameIsNeverTouched)
{
    nlohmann::json users = state()["enclosures"][0]["users"];
    const nlohmann::json original = users;
    // The foreign user starts as a copy of an existing one, so it has every field of a real entry.
    // Only the name, full name and password are then changed.
    nlohmann::json foreign = users[0];
    foreign["name"] = "zvmuser-tavu";
    foreign["fullName"] = "Site operator";
    foreign["password"] = "their-pass";
    users.push_back(foreign);
    setState("/enclosures/0/users", users);

    auto enclosure = openEnclosure();
    const std::size_t from = journalMark();
    EXPECT_NE(addZvmUser(enclosure->bwSession.get()), 0);
    const std::vector<std::string> operations = operationsSince(from);
    // Refusing is not enough: the run must neither remove the foreign user, nor add one over it,
    // nor change its bay rights.
    EXPECT_EQ(count(operations, "removeUser"), 0U);
    EXPECT_EQ(count(operations, "addUser"), 0U);
    EXPECT_EQ(count(operations, "setUserBayAcl"), 0U);
    EXPECT_TRUE(logged("BW_ERROR_ZVMUSER_NOT_CREATED_BY_KESTRUM"));
    EXPECT_TRUE(logged("Unable to add user"));
    EXPECT_TRUE(logged("Initialization process failed. Firmware update cannot continue."));
    const nlohmann::json after = findUser("zvmuser-tavu");
    ASSERT_FALSE(after.is_null());
    EXPECT_EQ(after["fullName"], "Site operator");
    EXPECT_EQ(after["password"], "their-pass");
    // Writes the whole saved list back, which drops the foreign user again.
    setState("/enclosures/0/users", original);
}

TEST_F(TemporaryUser, ReloginWithoutSessionLogsInOnly)
{
    auto enclosure = openEnclosure();
    bw_info_t* session = enclosure->bwSession.get();
    // Ends the session on the Bayward while the record stays in use. The name and password are
    // then set by hand, because reloginBw logs in with what the record holds.
    ASSERT_EQ(fw_bw_userLogOut(session), 0);
    session->loginUser = kAdministrator;
    session->loginPassword.assign(kAdministratorPassword);
    const std::size_t from = journalMark();
    ASSERT_EQ(reloginBw(session), 0);
    // The exact list rules out a logout before the login, which LifeCycle does expect because a
    // session is open there.
    EXPECT_EQ(operationsSince(from), std::vector<std::string>{"userLogIn"});
}

TEST_F(TemporaryUser, StandbyBaywardIsNotPrimaryAndItsModeIsNotRead)
{
    auto enclosure = openEnclosure(kStandbyBayward);
    // Marked after the enclosure is open, so only what validateBwState itself asks is counted.
    const std::size_t from = journalMark();
    EXPECT_EQ(validateBwState(enclosure.get()), 75);
    const std::vector<std::string> operations = operationsSince(from);
    EXPECT_EQ(count(operations, "getBwZvmMode"), 0U);
    EXPECT_TRUE(logged("Specified Bayward is not primary"));

    auto active = openEnclosure();
    // The active Bayward passes and its mode is read: zvMode becomes 1, against the 0 seen for the
    // enclosure outside a domain.
    EXPECT_EQ(validateBwState(active.get()), 0);
    EXPECT_EQ(active->zvMode, 1);
}

} // namespace
} // namespace tavu::test
