// Clean-up of the Bayward sessions with the real Bayward client against the
// simulated Bayward: the temporary user is removed only when the session runs
// as it, a failed step is reported, and the session and the bays are released
// on every road.
#include "BwLab.h"
#include "TavuContext.h"
#include "TavuInit.h"
#include "TavuInterface.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace tavu::test {
namespace {

constexpr const char* kTemporaryUser = "zvmuser-tavu";
constexpr const char* kTemporaryPassword = "tmp-pass-1234";

bool userExists(const std::string& name)
{
    const nlohmann::json now = state();
    for (const auto& entry : now["enclosures"][0]["users"]) {
        if (entry["name"] == name) {
            return true;
        }
    }
    return false;
}

class CleanupLab : public BwLabTest {
protected:
    // A session as the Bayward start-up leaves it: logged in as the
    // administrator, or as the temporary user it created.
    std::unique_ptr<EnclosureInfo_t> enclosure(bool temporaryUser)
    {
        auto made = std::make_unique<EnclosureInfo_t>();
        made->bayCount = 8;
        for (auto& bay : made->bays) {
            bay = std::make_unique<BayInfo_t>();
        }
        made->bwSession = adminSession();
        EXPECT_NE(made->bwSession, nullptr);
        if (temporaryUser && made->bwSession) {
            const SecureBuffer password(kTemporaryPassword);
            EXPECT_EQ(fw_bw_createUser(made->bwSession.get(), kTemporaryUser, password), 0);
            made->bwSession->loginUser = kTemporaryUser;
            made->bwSession->loginPassword.assign(kTemporaryPassword);
            EXPECT_EQ(fw_bw_userLogIn(made->bwSession.get(), kTemporaryUser, password), 0);
        }
        return made;
    }
    // Plants one SOAP fault for the next call of `operation`.
    static void failNext(const std::string& operation)
    {
        control({{"command", "fault"},
                 {"service", "bayward"},
                 {"operation", operation},
                 {"subcode", "qvbw:Busy"},
                 {"count", 1}});
    }
    // Removes a temporary user a case left behind.
    void removeLeftover()
    {
        control({{"command", "clearFaults"}});
        if (userExists(kTemporaryUser)) {
            BwSessionPtr session = adminSession();
            ASSERT_NE(session, nullptr);
            EXPECT_EQ(fw_bw_removeUser(session.get(), kTemporaryUser), 0);
        }
    }
};

TEST_F(CleanupLab, SessionCleanUpRemovesOnlyTheTemporaryUser)
{
    struct Case {
        const char* name;
        bool bwInitialised;
        bool temporaryUser;
        const char* failing; // operation answered with a fault, or none
        int result;
        std::vector<std::string> operations;
        bool userRemains;
    };
    const std::vector<std::string> removal{"userLogOut",  "userLogIn",  "userExists",
                                           "getUserInfo", "removeUser", "userLogOut"};
    const Case cases[] = {
        {"Bayward never initialised", false, true, nullptr, 0, {}, true},
        {"operator's own account", true, false, nullptr, 0, {"userLogOut"}, false},
        {"temporary user", true, true, nullptr, 0, removal, false},
        {"first logout fails", true, true, "userLogOut", 69, {"userLogOut"}, true},
        {"operator login fails", true, true, "userLogIn", 68, {"userLogOut", "userLogIn"}, true},
        {"removal fails", true, true, "removeUser", 0, removal, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = enclosure(c.temporaryUser);
        if (c.failing != nullptr) {
            failNext(c.failing);
        }
        const std::size_t mark = journalMark();
        const SecureBuffer operatorPassword(kAdministratorPassword);
        EXPECT_EQ(tavuCleanUp(operatorPassword, made.get(), kAdministrator, c.bwInitialised),
                  c.result);
        EXPECT_EQ(operationsSince(mark, c.operations.size()), c.operations);
        EXPECT_EQ(userExists(kTemporaryUser), c.userRemains);
        // Released on every road, failures included.
        EXPECT_EQ(made->bwSession, nullptr);
        for (const auto& bay : made->bays) {
            EXPECT_EQ(bay, nullptr);
        }
        removeLeftover();
    }
}

// The library's end with two enclosures: the first one's clean-up fails, the
// second one's succeeds afterwards, and the failure is still reported.
TEST_F(CleanupLab, AFailureOfAnyEnclosureIsReported)
{
    const std::filesystem::path saved = std::filesystem::current_path();
    std::string pattern = "/tmp/tavu-cleanup-lab-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::filesystem::current_path(pattern);
    const char* temp = std::getenv("TEMP");
    const std::optional<std::string> savedTemp =
        temp ? std::optional<std::string>(temp) : std::nullopt;
    ::setenv("TEMP", pattern.c_str(), 1);
    std::size_t mark = 0;
    {
        TavuInterface interface;
        ASSERT_EQ(initializeLibrary(interface, pattern + "/library.log"), 0);
        TavuContext& context = *interface.context();
        context.bwInitialised = true;
        context.bwUser = kAdministrator;
        context.bwPassword.assign(kAdministratorPassword);
        context.enclosures[0] = enclosure(false);
        context.enclosures[1] = enclosure(false);
        failNext("userLogOut");
        mark = journalMark();
    }
    EXPECT_EQ(operationsSince(mark, 2), (std::vector<std::string>{"userLogOut", "userLogOut"}));
    std::ifstream in(pattern + "/library.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("tavuCleanUp::Could not logout(User) of BW"), std::string::npos);
    EXPECT_NE(text.str().find("Cleanup failed for one or more reasons"), std::string::npos);
    std::filesystem::current_path(saved);
    if (savedTemp) {
        ::setenv("TEMP", savedTemp->c_str(), 1);
    } else {
        ::unsetenv("TEMP");
    }
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}

} // namespace
} // namespace tavu::test
