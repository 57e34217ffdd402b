// The temporary Bayward user's life: created with a random password,
// administrator rights and every bay, the session logged in as it, and
// removed again by the library's clean-up; the Bayward's role and mode
// checks.
#include "EnclosureLab.h"
#include "TavuInit.h"

namespace tavu::test {
namespace {

class TemporaryUser : public EnclosureLabTest {
protected:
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

    static std::string journalText()
    {
        std::ifstream file(environment("TAVU_SIM_JOURNAL"));
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(TemporaryUser, LifeCycle)
{
    auto enclosure = openEnclosure();
    ASSERT_EQ(identifyEnclosure(*enclosure), 0);
    bw_info_t* session = enclosure->bwSession.get();
    EXPECT_EQ(validateBwVersion(session), 0);
    const std::size_t from = journalMark();

    ASSERT_EQ(addZvmUser(session), 0);
    EXPECT_EQ(session->loginUser, "zvmuser-tavu");
    ASSERT_EQ(session->loginPassword.length(), 40U);
    const std::string password = session->loginPassword.c_str();
    const nlohmann::json user = findUser("zvmuser-tavu");
    ASSERT_FALSE(user.is_null());
    EXPECT_EQ(user["password"], password);
    EXPECT_EQ(user["fullName"], "CREATED BY KESTRUM");
    EXPECT_EQ(user["acl"], "ADMINISTRATOR");
    EXPECT_EQ(user["interconnectBays"], nlohmann::json({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(user["bladeBays"].size(), 16U);

    ASSERT_EQ(reloginBw(session), 0);
    EXPECT_EQ(sessionUsers(), std::vector<std::string>{"zvmuser-tavu"});
    const std::vector<std::string> operations = operationsSince(from, 6);
    EXPECT_EQ(count(operations, "addUser"), 1U);
    EXPECT_EQ(count(operations, "userLogOut"), 1U);
    EXPECT_EQ(operations.back(), "userLogIn");

    // The library's clean-up logs in as the operator and removes the user.
    EXPECT_EQ(
        tavuCleanUp(SecureBuffer(kAdministratorPassword), enclosure.get(), kAdministrator, true),
        0);
    EXPECT_TRUE(findUser("zvmuser-tavu").is_null());
    EXPECT_TRUE(sessionUsers().empty());

    // The password went to the Bayward and nowhere else.
    EXPECT_EQ(log().find(password), std::string::npos);
    EXPECT_EQ(journalText().find(password), std::string::npos);
}

TEST_F(TemporaryUser, OldBaywardGetsTheOldNameAndAShortPassword)
{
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
    nlohmann::json foreign = users[0];
    foreign["name"] = "zvmuser-tavu";
    foreign["fullName"] = "Site operator";
    foreign["password"] = "their-pass";
    users.push_back(foreign);
    setState("/enclosures/0/users", users);

    auto enclosure = openEnclosure();
    const std::size_t from = journalMark();
    EXPECT_NE(addZvmUser(enclosure->bwSession.get()), 0);
    const std::vector<std::string> operations = operationsSince(from, 2);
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
    setState("/enclosures/0/users", original);
}

TEST_F(TemporaryUser, ReloginWithoutSessionLogsInOnly)
{
    auto enclosure = openEnclosure();
    bw_info_t* session = enclosure->bwSession.get();
    ASSERT_EQ(fw_bw_userLogOut(session), 0);
    session->loginUser = kAdministrator;
    session->loginPassword.assign(kAdministratorPassword);
    const std::size_t from = journalMark();
    ASSERT_EQ(reloginBw(session), 0);
    EXPECT_EQ(operationsSince(from, 1), std::vector<std::string>{"userLogIn"});
}

TEST_F(TemporaryUser, StandbyBaywardIsNotPrimaryAndItsModeIsNotRead)
{
    auto enclosure = openEnclosure(kStandbyBayward);
    const std::size_t from = journalMark();
    EXPECT_EQ(validateBwState(enclosure.get()), 75);
    const std::vector<std::string> operations = operationsSince(from, 1);
    EXPECT_EQ(count(operations, "getBwZvmMode"), 0U);
    EXPECT_TRUE(logged("Specified Bayward is not primary"));

    auto active = openEnclosure();
    EXPECT_EQ(validateBwState(active.get()), 0);
    EXPECT_EQ(active->zvMode, 1);
}

} // namespace
} // namespace tavu::test
