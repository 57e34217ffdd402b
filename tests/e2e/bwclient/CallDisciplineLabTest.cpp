// Login, logout and the call discipline against the simulated Bayward: the
// single re-login and repeat after an authentication fault, the re-login
// without repeat after a lost connection, and threads meeting one expired
// session together.
#include "BwLab.h"
#include "Platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace tavu::test {
namespace {

using CallDiscipline = BwLabTest;

TEST_F(CallDiscipline, LoginAndLogoutCodes)
{
    const SecureBuffer good(kAdministratorPassword);
    const SecureBuffer bad("wrong");
    const SecureBuffer none;
    BwSessionPtr session(fw_bw_init(kActiveBayward, kAdministrator, good));
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(fw_bw_userLogIn(session.get(), kAdministrator, bad), 68);
    EXPECT_EQ(fw_bw_userLogIn(session.get(), "", none), 68);
    EXPECT_TRUE(session->sessionKey.empty());
    EXPECT_TRUE(session->loggedInUser.empty());

    ASSERT_EQ(fw_bw_userLogIn(session.get(), kAdministrator, good), 0);
    EXPECT_FALSE(session->sessionKey.empty());
    EXPECT_EQ(session->loggedInUser, kAdministrator);
    const auto sessions = control({{"command", "sessions"}})["sessions"];
    bool live = false;
    for (const auto& entry : sessions) {
        live = live || entry["key"] == session->sessionKey;
    }
    EXPECT_TRUE(live) << sessions.dump();

    EXPECT_EQ(fw_bw_userLogOut(session.get()), 0);
    EXPECT_TRUE(session->loggedInUser.empty());
    // The key is gone on the Bayward: a second logout is refused.
    EXPECT_EQ(fw_bw_userLogOut(session.get()), 69);
}

TEST_F(CallDiscipline, EveryCallCarriesTheKey)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    const std::size_t mark = journalMark();
    std::string product;
    std::string serial;
    std::string name;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(fw_bw_get_EnclosureName(session.get(), product, serial, name), 0);
    }
    const auto events = journal();
    ASSERT_EQ(events.size(), mark + 3);
    for (std::size_t i = mark; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["sessionKey"], session->sessionKey) << events[i].dump();
    }
}

struct FaultCase {
    const char* name;
    nlohmann::json plant; // the fault or drop request, without service/operation
    int result;
    std::vector<std::string> operations; // what the Bayward sees, in order
};

TEST_F(CallDiscipline, FaultRoads)
{
    const std::string call = "getEnclosureInfo";
    const FaultCase cases[] = {
        {"authentication fault once: re-login and repeat",
         {{"command", "fault"}, {"subcode", "wsse:FailedAuthentication"}, {"count", 1}},
         0,
         {call, "userLogOut", "userLogIn", call}},
        {"authentication fault twice: no third attempt",
         {{"command", "fault"}, {"subcode", "wsse:FailedAuthentication"}, {"count", 2}},
         73,
         {call, "userLogOut", "userLogIn", call}},
        {"other subcode: no re-login",
         {{"command", "fault"}, {"subcode", "qvbw:Busy"}, {"count", 1}},
         73,
         {call}},
        {"fault without subcode: no re-login",
         {{"command", "fault"}, {"code", "SOAP-ENV:Receiver"}, {"reason", "busy"}, {"count", 1}},
         73,
         {call}},
        {"closed connection: re-login, no repeat",
         {{"command", "drop"}, {"count", 1}},
         73,
         {call, "userLogOut", "userLogIn"}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        BwSessionPtr session = adminSession();
        ASSERT_NE(session, nullptr);
        nlohmann::json plant = c.plant;
        plant["service"] = "bayward";
        plant["operation"] = call;
        control(plant);
        const std::size_t mark = journalMark();
        std::string product;
        std::string serial;
        std::string name;
        EXPECT_EQ(fw_bw_get_EnclosureName(session.get(), product, serial, name), c.result);
        EXPECT_EQ(operationsSince(mark), c.operations);
        if (c.result == 0) {
            EXPECT_EQ(product, "ZV BladeFrame tolk-l Enclosure");
        }
        control({{"command", "clearFaults"}});
        // Whatever happened, the session works for the next call.
        EXPECT_EQ(fw_bw_get_EnclosureName(session.get(), product, serial, name), 0);
    }
    EXPECT_TRUE(logged("BW Soap error value is wsse:FailedAuthentication"));
    EXPECT_TRUE(logged("BW Soap Call failed with error"));
}

TEST_F(CallDiscipline, ExpiredSessionBeforeTheTemporaryUserExists)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    session->loginUser.clear();
    session->loginPassword.clear();
    control({{"command", "expireSessions"}, {"service", "bayward"}});
    int count = 0;
    EXPECT_EQ(fw_bw_get_InterconnectTrayBays(session.get(), count), 68);
    EXPECT_TRUE(logged("Could not login to BW"));
    const auto events = journal();
    ASSERT_FALSE(events.empty());
    const auto& login = events.back();
    EXPECT_EQ(login["operation"], "userLogIn");
    EXPECT_EQ(login["parameters"]["username"], "") << login.dump();
    EXPECT_EQ(login["parameters"]["password"], nullptr) << login.dump();
}

// Time that passes only when the test pauses.
class PausedClock final : public tavu::platform::Clock {
public:
    TimePoint now() override { return now_; }
    void sleepFor(Duration duration) override { now_ += duration; }

private:
    TimePoint now_{};
};

// A Bayward that refuses the re-login after an expiry: it is asked again no
// sooner than the bound's spacing, a brief refusal is outlived, and one that
// lasts gives the session up within the bound, after which its calls ask the
// Bayward nothing. One call every five seconds, as a module's readings come.
TEST_F(CallDiscipline, RefusedReloginsAreBounded)
{
    struct Case {
        const char* name;
        int refusals; // logins refused in a row from the expiry on
        std::size_t loginsAsked;
        bool givenUp;
    };
    const Case cases[] = {
        {"brief refusal", 2, 3, false},
        {"lasting refusal", 100, static_cast<std::size_t>(bwReloginBound.refusals), true},
    };
    constexpr auto step = std::chrono::seconds(5);
    constexpr int calls = 60; // five minutes of calls
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BwSessionPtr session = adminSession();
        ASSERT_NE(session, nullptr);
        PausedClock clock;
        const tavu::platform::ScopedClock paused(clock);
        control({{"command", "expireSessions"}, {"service", "bayward"}});
        control({{"command", "fault"},
                 {"service", "bayward"},
                 {"operation", "userLogIn"},
                 {"reason", "Login refused"},
                 {"count", c.refusals}});
        const std::size_t mark = journalMark();
        std::vector<int> results;
        std::size_t askedWhenGivenUp = 0;
        for (int i = 0; i < calls; ++i) {
            int count = 0;
            results.push_back(fw_bw_get_InterconnectTrayBays(session.get(), count));
            if (bwLoginsGivenUp(session.get()) && askedWhenGivenUp == 0) {
                askedWhenGivenUp = journal().size();
                EXPECT_LE(clock.now().time_since_epoch(), bwReloginBound.streak);
            }
            clock.sleepFor(step);
        }
        const auto operations = operationsSince(mark);
        EXPECT_EQ(count(operations, "userLogIn"), c.loginsAsked)
            << nlohmann::json(operations).dump();
        EXPECT_EQ(bwLoginsGivenUp(session.get()), c.givenUp);
        EXPECT_EQ(results.front(), 68);
        if (c.givenUp) {
            // Nothing is asked once the session gave up.
            EXPECT_EQ(journal().size(), askedWhenGivenUp);
            EXPECT_EQ(results.back(), 68);
            EXPECT_TRUE(logged("no more logins are tried"));
        } else {
            EXPECT_EQ(results.back(), 0);
            EXPECT_FALSE(logged("no more logins are tried"));
        }
        const auto refusedAnswers =
            static_cast<std::size_t>(std::count(results.begin(), results.end(), 68));
        // Each refused login answers its call, and so does every call
        // within the spacing after it (four of them at five seconds).
        EXPECT_GE(refusedAnswers, c.givenUp ? static_cast<std::size_t>(calls)
                                            : static_cast<std::size_t>(c.refusals) * 4);
        control({{"command", "clearFaults"}});
    }
}

TEST_F(CallDiscipline, ConcurrentCallersReloginOnce)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    constexpr int threadCount = 6;
    // Which thread meets the expiry first is up to the scheduler: several
    // rounds make sure the losers' road is taken.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const std::string oldKey = session->sessionKey;
        control({{"command", "expireSessions"}, {"service", "bayward"}});
        const std::size_t mark = journalMark();
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        bw_info_t* shared = session.get();
        for (int i = 0; i < threadCount; ++i) {
            threads.emplace_back([shared, &failures]() {
                int count = 0;
                if (fw_bw_get_InterconnectTrayBays(shared, count) != 0 || count != 8) {
                    ++failures;
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(failures.load(), 0);
        const auto operations = operationsSince(mark);
        EXPECT_EQ(count(operations, "userLogIn"), 1u) << nlohmann::json(operations).dump();
        EXPECT_NE(session->sessionKey, oldKey);
    }
}

// The update threads query one session at once: what one call stores in the
// session (the Bayward bay, the VLAN state) is read by the others' calls.
// ThreadSanitizer runs this too.
TEST_F(CallDiscipline, ThreadsShareOneSession)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    std::vector<int> ids(27, 0);
    ids[24] = 7;  // management
    ids[18] = 33; // tray bay 3
    setState("/enclosures/0/portVlanIds", ids);
    setState("/enclosures/0/vlanEnable", true);
    session->bwVersion = "3.00";
    session->bwBay = 0;
    constexpr int threadCount = 4;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    bw_info_t* shared = session.get();
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([shared, &failures]() {
            for (int round = 0; round < 3; ++round) {
                std::string version;
                int vlanId = 0;
                bool tagged = false;
                if (fw_bw_get_VlanInfo(shared) != 0 || fw_bw_get_BwInfo(shared, version) != 0 ||
                    fw_bw_get_TrayVlanId(shared, 3, vlanId, tagged) != 0 || vlanId != 33) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(session->bwBay, 1);
    EXPECT_EQ(session->vlanEnabled, 1);
    EXPECT_EQ(session->vlanId, 7);
}

TEST_F(CallDiscipline, ProbeTellsBaywardsApart)
{
    int kind = -1;
    std::string version;
    const std::size_t mark = journalMark();
    EXPECT_EQ(fw_bw_probeEndpoint(kind, kActiveBayward, version), 0);
    EXPECT_EQ(kind, BW_ENDPOINT_BAYWARD);
    EXPECT_FALSE(version.empty());
    // Never logged in or out.
    EXPECT_EQ(operationsSince(mark), std::vector<std::string>{"getSoapInterfaceInfo"});
    kind = -1;
    // Nothing answers at this lab address.
    EXPECT_EQ(fw_bw_probeEndpoint(kind, "127.0.10.250", version), 1);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(fw_bw_probeEndpoint(kind, "bayward.example", version), 67);
}

} // namespace
} // namespace tavu::test
