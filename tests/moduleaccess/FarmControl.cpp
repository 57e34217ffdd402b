#include "FarmControl.h"

#include "ControlClient.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavu::test {

std::string labEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr) {
        ADD_FAILURE() << name << " is not set: run this test in the simulator's lab";
        return "/nonexistent";
    }
    return value;
}

void farmControl(const nlohmann::json& request)
{
    nlohmann::json answer;
    ASSERT_EQ(tavu::sim::controlRequest(labEnvironment("TAVU_SIM_CONTROL"), request, answer), 0);
    ASSERT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
}

nlohmann::json farmState()
{
    nlohmann::json answer;
    EXPECT_EQ(tavu::sim::controlRequest(labEnvironment("TAVU_SIM_CONTROL"), {{"command", "state"}},
                                        answer),
              0);
    EXPECT_TRUE(answer.contains("state")) << answer.dump();
    return answer.contains("state") ? answer["state"] : nlohmann::json();
}

std::string farmTreeFile(const std::string& address, const std::string& remotePath)
{
    return labEnvironment("TAVU_SIM_FARM") + "/" + address + "/root" + remotePath;
}

} // namespace tavu::test
