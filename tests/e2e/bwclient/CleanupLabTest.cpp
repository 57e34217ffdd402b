// Clean-up of the Bayward sessions with the real Bayward client against the
// simulated Bayward: the temporary user is removed only when the session runs
// as it, and also when that session expired or its logout failed; a failed
// step is reported, every session we opened is closed or gone, and the session
// and the bays are released on every road.
#include "BwLab.h"
#include "TavuContext.h"
#include "TavuInit.h"
#include "TavuInterface.h"
#include "TavuNotice.h"
#include "Platform/Clock.h"

#include <algorithm>
#include <chrono>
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

// The keys of the live sessions on the first enclosure's Bayward.
std::vector<std::string> liveSessions()
{
    std::vector<std::string> keys;
    const nlohmann::json answer = control({{"command", "sessions"}});
    for (const auto& entry : answer["sessions"]) {
        if (entry["service"] == "bayward" && entry["enclosure"] == 0) {
            keys.push_back(entry["key"].get<std::string>());
        }
    }
    std::sort(keys.begin(), keys.end());
    return keys;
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
            EXPECT_EQ(fw_bw_userLogOut(made->bwSession.get()), 0);
            EXPECT_EQ(fw_bw_userLogIn(made->bwSession.get(), kTemporaryUser, password), 0);
        }
        return made;
    }
    // Plants a SOAP fault for the next `count` calls of `operation`.
    static void failNext(const std::string& operation, const char* subcode = "qvbw:Busy",
                         int count = 1)
    {
        control({{"command", "fault"},
                 {"service", "bayward"},
                 {"operation", operation},
                 {"subcode", subcode},
                 {"count", count}});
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

// Time that passes only when the clean-up pauses; the pauses are kept.
class PauseClock final : public tavu::platform::Clock {
public:
    TimePoint now() override { return now_; }
    void sleepFor(Duration duration) override
    {
        pauses.push_back(duration);
        now_ += duration;
    }
    std::vector<Duration> pauses;

private:
    TimePoint now_{};
};

TEST_F(CleanupLab, SessionCleanUpRemovesOnlyTheTemporaryUser)
{
    struct Case {
        const char* name;
        bool bwInitialised;
        bool temporaryUser;
        bool expired;        // the session's key expired before the clean-up
        const char* failing; // operation answered with a fault, or none
        const char* subcode; // of that fault
        int refusals;        // how many of its calls in a row are answered so
        int result;
        std::vector<std::string> operations;
        bool userRemains;
        std::size_t pauses; // of the clean-up's login, ten seconds each
        // The code a run that did its work then ends with instead of 0: the
        // failed step's, for a temporary user left.
        int userLeftCode = 0;
    };
    const char* busy = "qvbw:Busy";
    // What the Bayward answers a key that has expired meanwhile.
    const char* expiredKey = "wsse:FailedAuthentication";
    const std::vector<std::string> removal{"userLogOut",  "userLogIn",  "userExists",
                                           "getUserInfo", "removeUser", "userLogOut"};
    const std::vector<std::string> reloggedRemoval{"userLogOut",  "userLogIn",  "userExists",
                                                   "userLogOut",  "userLogIn",  "userExists",
                                                   "getUserInfo", "removeUser", "userLogOut"};
    // A login refused once is tried again, and the user goes.
    const std::vector<std::string> removalAfterARefusal{"userLogOut", "userLogIn",   "userLogIn",
                                                        "userExists", "getUserInfo", "removeUser",
                                                        "userLogOut"};
    // A Bayward that keeps refusing is asked four times, then let be.
    const std::vector<std::string> refusedLogins{"userLogOut", "userLogIn", "userLogIn",
                                                 "userLogIn", "userLogIn"};
    const Case cases[] = {
        {"Bayward never initialised", false, true, false, nullptr, busy, 1, 0, {}, true, 0},
        {"operator's own account", true, false, false, nullptr, busy, 1, 0, {"userLogOut"}, false,
         0},
        {"temporary user", true, true, false, nullptr, busy, 1, 0, removal, false, 0},
        {"first logout fails", true, true, false, "userLogOut", busy, 1, 69, removal, false, 0},
        {"session expired", true, true, true, nullptr, busy, 1, 69, removal, false, 0},
        {"operator's session expired", true, false, true, nullptr, busy, 1, 69, {"userLogOut"},
         false, 0},
        // The operator's new session expires during the removal: the re-login
        // is the operator's, never the user being removed.
        {"session expires during the removal", true, true, false, "userExists", expiredKey, 1, 0,
         reloggedRemoval, false, 0},
        {"operator login refused once", true, true, false, "userLogIn", busy, 1, 0,
         removalAfterARefusal, false, 1},
        {"operator login refused throughout", true, true, false, "userLogIn", busy, 5, 68,
         refusedLogins, true, 3, 68},
        {"removal fails", true, true, false, "removeUser", busy, 1, 0, removal, true, 0, 73},
    };
    std::vector<std::string> shown;
    setTavuNoticeSink([&shown](const std::string& line) { shown.push_back(line); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = liveSessions();
        auto made = enclosure(c.temporaryUser);
        if (c.expired) {
            control({{"command", "expireSessions"},
                     {"service", "bayward"},
                     {"enclosure", 0},
                     {"key", made->bwSession->sessionKey}});
        }
        if (c.failing != nullptr) {
            failNext(c.failing, c.subcode, c.refusals);
        }
        const std::size_t mark = journalMark();
        const SecureBuffer operatorPassword(kAdministratorPassword);
        shown.clear();
        PauseClock clock;
        {
            const tavu::platform::ScopedClock paused(clock);
            EXPECT_EQ(tavuCleanUp(operatorPassword, made.get(), kAdministrator, c.bwInitialised),
                      c.result);
        }
        EXPECT_EQ(operationsSince(mark), c.operations);
        EXPECT_EQ(userExists(kTemporaryUser), c.userRemains);
        EXPECT_EQ(clock.pauses,
                  std::vector<tavu::platform::Clock::Duration>(c.pauses, std::chrono::seconds(10)));
        // A temporary user left behind is the operator's to remove: the
        // console names it and the Bayward, and says nothing otherwise.
        const std::vector<std::string> told{
            "ERROR: Unable to remove the temporary BW user zvmuser-tavu from BW 127.0.10.2. "
            "Please remove it manually."};
        EXPECT_EQ(shown, c.userRemains && c.bwInitialised ? told : std::vector<std::string>{});
        EXPECT_EQ(takeTemporaryUserLeftCode(), c.userLeftCode);
        // Every session the clean-up opened is closed again, and the one it
        // found is closed or gone, unless its logout was refused or the
        // Bayward was never initialised.
        if (c.bwInitialised && !(c.failing != nullptr && c.subcode == busy &&
                                 std::string(c.failing) == "userLogOut")) {
            for (const std::string& key : liveSessions()) {
                EXPECT_TRUE(std::binary_search(before.begin(), before.end(), key))
                    << "session " << key << " left open";
            }
        }
        // Released on every road, failures included.
        EXPECT_EQ(made->bwSession, nullptr);
        for (const auto& bay : made->bays) {
            EXPECT_EQ(bay, nullptr);
        }
        removeLeftover();
    }
    setTavuNoticeSink(nullptr);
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
    EXPECT_EQ(operationsSince(mark), (std::vector<std::string>{"userLogOut", "userLogOut"}));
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
