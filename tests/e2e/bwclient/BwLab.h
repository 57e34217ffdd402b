// What the Bayward client's lab tests share: the simulator's control channel
// and journal, the library log, and a session logged in as the scenario's
// administrator.
#pragma once

#include "BwWrap.h"
#include "ControlClient.h"
#include "Platform/Clock.h"
#include "TavuLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tavu::test {

inline constexpr const char* kActiveBayward = "127.0.10.2";
inline constexpr const char* kStandbyBayward = "127.0.10.3";
inline constexpr const char* kAdministrator = "Administrator";
inline constexpr const char* kAdministratorPassword = "bw-admin-pass";

inline std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

inline nlohmann::json control(const nlohmann::json& request)
{
    nlohmann::json answer;
    EXPECT_EQ(tavu::sim::controlRequest(environment("TAVU_SIM_CONTROL"), request, answer), 0);
    EXPECT_EQ(answer["ok"], true) << request.dump() << " -> " << answer.dump();
    return answer;
}

// The journal, in the order the requests arrived, once the simulator has
// journalled every request answered before.
inline std::vector<nlohmann::json> journal()
{
    std::string failure;
    std::vector<nlohmann::json> events = tavu::sim::settledJournal(failure);
    EXPECT_EQ(failure, "");
    return events;
}

// The journal's size now: the mark from which a test's own requests count.
inline std::size_t journalMark()
{
    return journal().size();
}

// The operations the Baywards took since `mark` (a journal size), in order.
inline std::vector<std::string> operationsSince(std::size_t mark)
{
    std::vector<std::string> names;
    const std::vector<nlohmann::json> events = journal();
    for (std::size_t i = mark; i < events.size(); ++i) {
        names.push_back(events[i]["operation"].get<std::string>());
    }
    return names;
}

inline std::size_t count(const std::vector<std::string>& names, const std::string& name)
{
    std::size_t n = 0;
    for (const std::string& each : names) {
        n += each == name ? 1 : 0;
    }
    return n;
}

inline nlohmann::json state()
{
    return control({{"command", "state"}})["state"];
}

inline void setState(const std::string& pointer, const nlohmann::json& value)
{
    control({{"command", "set"}, {"pointer", pointer}, {"value", value}});
}

class BwLabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(environment("TAVU_SIM_CONTROL").empty()) << "run through tests/sim/lab";
        control({{"command", "clearFaults"}});
        // A parameterised test's name holds a "/", which is no file name.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        logPath_ = environment("TAVU_SIM_DIR") + "/bwclient-" + name + ".log";
        std::remove(logPath_.c_str());
        getLogger()->setPath(logPath_);
    }
    void TearDown() override
    {
        control({{"command", "clearFaults"}});
        getLogger()->setPath("");
    }

    // A session to the active Bayward, logged in as the administrator, whose
    // automatic re-login uses the same credentials.
    BwSessionPtr adminSession(const char* address = kActiveBayward)
    {
        const SecureBuffer password(kAdministratorPassword);
        BwSessionPtr session(fw_bw_init(address, kAdministrator, password));
        EXPECT_NE(session, nullptr);
        if (session == nullptr) {
            return session;
        }
        session->loginUser = kAdministrator;
        session->loginPassword.assign(kAdministratorPassword);
        EXPECT_EQ(fw_bw_userLogIn(session.get(), kAdministrator, password), 0);
        return session;
    }

    std::string log() const
    {
        std::ifstream file(logPath_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    bool logged(const std::string& text) const { return log().find(text) != std::string::npos; }

    std::string logPath_;
};

} // namespace tavu::test
