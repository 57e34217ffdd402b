// The update engine's module commands against the simulator's module farm:
// apply, restart, the FTP service and the model-generation change, with the
// module's exit statuses.
#include "FarmControl.h"
#include "ModuleAccess/CliCommands.h"
#include "ModuleAccess/ModuleCommands.h"
#include "Platform/Clock.h"
#include "SshLab.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace tavu::test;

namespace {

const std::string address = "127.0.10.16";
const char* const password = "modpass6";
const char* const cliState = "/enclosures/0/modules/5/cli";

class ModuleCommandsLab : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A restart keeps the module away for a second.
        farmControl(
            {{"command", "set"}, {"pointer", "/moduleTimes/restartAwayMs"}, {"value", 20000}});
        ASSERT_TRUE(waitForModule());
        farmControl({{"command", "set"}, {"pointer", std::string(cliState) + "/disabledPorts"},
                     {"value", nlohmann::json::array()}});
        farmControl({{"command", "set"}, {"pointer", std::string(cliState) + "/modelGeneration"},
                     {"value", 1}});
    }
    void TearDown() override { farmControl({{"command", "clearModuleFaults"}}); }

    static void connect(TavuSsh& ssh)
    {
        ASSERT_EQ(ssh.createSession(address, cliModuleUser, SecureBuffer(password)), 0);
    }
    // After a restart: true once a login works again (bounded tries).
    static bool waitForModule()
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            TavuSsh ssh;
            if (ssh.createSession(address, cliModuleUser, SecureBuffer(password)) == 0) {
                return true;
            }
            tavu::platform::sleepMs(2000);
        }
        return false;
    }
    static nlohmann::json moduleCli() { return farmState()["enclosures"][0]["modules"][5]["cli"]; }
    static void plantExit(const char* match, int status)
    {
        farmControl({{"command", "moduleFault"}, {"kind", "exitStatus"}, {"address", address},
                     {"match", match}, {"exitStatus", status}, {"count", 1}});
    }
};

TEST_F(ModuleCommandsLab, ApplyUpdateLeavesTheVerdictToTheCaller)
{
    std::remove(farmTreeFile(address, "/tmp/update.firmware/zvenet.img").c_str());
    TavuSsh ssh;
    connect(ssh);
    EXPECT_EQ(fw_exec_applyUpdate(ssh, "zvenet.img"), 0);
    EXPECT_EQ(ssh.exitStatus(), 2) << "no image staged";

    // The fault answers the next apply.update that reaches the module: the
    // names refused before it never do.
    plantExit("apply.update", 3);
    for (const char* name : {"", "..", "../zvenet.img", "/tmp/update.firmware/zvenet.img",
                             "zvenet.img;restart_system", "zvenet.img restart_system"}) {
        EXPECT_EQ(fw_exec_applyUpdate(ssh, name), 1) << '"' << name << '"';
    }
    EXPECT_EQ(fw_exec_applyUpdate(ssh, "zvenet.img"), 0);
    EXPECT_EQ(ssh.exitStatus(), 3);

    TavuSsh closed;
    EXPECT_EQ(fw_exec_applyUpdate(closed, "zvenet.img"), 50);
}

TEST_F(ModuleCommandsLab, FtpServiceControlAndItsExitStatuses)
{
    TavuSsh ssh;
    connect(ssh);
    struct Case {
        const char* name;
        std::int32_t operation;
        int planted; // exit status forced on the command; -1 none
        int result;
        std::int32_t exitStatus; // -7: untouched
    };
    for (const Case& c : {
             Case{"enable", ftpEnable, -1, 0, 0},
             Case{"status when on", ftpStatus, -1, 0, 2},
             Case{"disable", ftpDisable, -1, 0, 0},
             Case{"status when off", ftpStatus, -1, 0, 0},
             Case{"enable refused", ftpEnable, 1, 1, 1},
             Case{"disable refused", ftpDisable, 5, 1, 5},
             Case{"status answering 1", ftpStatus, 1, 0, 1},
             Case{"unknown operation", 3, -1, 1, -7},
             Case{"negative operation", -1, -1, 1, -7},
         }) {
        SCOPED_TRACE(c.name);
        if (c.planted >= 0) {
            plantExit("ftpctl", c.planted);
        }
        std::int32_t exitStatus = -7;
        EXPECT_EQ(ftp_service_control(ssh, c.operation, exitStatus), c.result);
        EXPECT_EQ(exitStatus, c.exitStatus);
    }
    TavuSsh closed;
    std::int32_t exitStatus = -7;
    EXPECT_EQ(ftp_service_control(closed, ftpStatus, exitStatus), 50);
    EXPECT_EQ(exitStatus, -7);
}

TEST_F(ModuleCommandsLab, RestartTakesTheModuleAway)
{
    farmControl({{"command", "moduleFault"}, {"kind", "stayDown"}, {"address", address},
                 {"count", 1}});
    {
        TavuSsh ssh;
        connect(ssh);
        EXPECT_EQ(fw_exec_restartSystem(ssh), 0);
    }
    // The module goes down shortly after answering; it stays away until
    // brought back.
    bool away = false;
    for (int attempt = 0; attempt < 50 && !away; ++attempt) {
        away = moduleCli().value("away", false);
        if (!away) {
            tavu::platform::sleepMs(2000);
        }
    }
    EXPECT_TRUE(away);
    TavuSsh again;
    EXPECT_NE(again.createSession(address, cliModuleUser, SecureBuffer(password)), 0);
    farmControl({{"command", "moduleBack"}, {"address", address}});
    EXPECT_TRUE(waitForModule());
    TavuSsh closed;
    EXPECT_EQ(fw_exec_restartSystem(closed), 50);
}

// A module that goes down as it takes the restart cuts the connection before
// its answer is read: the restart was taken, and the activation goes on to
// verify it. A command that could not be sent still fails.
TEST_F(ModuleCommandsLab, RestartWhoseAnswerIsCutCountsAsTaken)
{
    farmControl({{"command", "moduleFault"}, {"kind", "cut"}, {"address", address},
                 {"match", "restart_system"}, {"count", 1}});
    {
        TavuSsh ssh;
        connect(ssh);
        EXPECT_EQ(fw_exec_restartSystem(ssh), 0);
    }
    const auto cut = farmSshEventsAtLeast(address, {{"event", "command"}, {"outcome", "cut"}}, 1);
    ASSERT_EQ(cut.size(), 1U) << "the module's connection was never cut at the restart";
    EXPECT_NE(cut[0].value("command", "").find("restart_system"), std::string::npos);
    TavuSsh unsent;
    EXPECT_EQ(fw_exec_restartSystem(unsent), 50);
}

TEST_F(ModuleCommandsLab, ModelGenerationDisablesEveryPortAndRestarts)
{
    {
        SCOPED_TRACE("the module does not take -2");
        farmControl({{"command", "moduleFault"}, {"kind", "value"}, {"address", address},
                     {"property", "model_generation"}, {"value", "-1"}, {"count", 1}});
        TavuSsh ssh;
        connect(ssh);
        EXPECT_EQ(set_model_generation(ssh), 1);
        EXPECT_EQ(moduleCli()["disabledPorts"], nlohmann::json::array());
    }
    // The module stays away after the restart, so the ports it disabled on
    // the way down can be seen before a come-back enables them again.
    farmControl({{"command", "moduleFault"}, {"kind", "stayDown"}, {"address", address},
                 {"count", 1}});
    {
        TavuSsh ssh;
        connect(ssh);
        EXPECT_EQ(set_model_generation(ssh), 0);
    }
    // The restart itself follows the answer: look until the module went away.
    nlohmann::json state = moduleCli();
    for (int attempt = 0; attempt < 100 && !state.value("away", false); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        state = moduleCli();
    }
    EXPECT_TRUE(state.value("away", false))
        << "the module did not restart; its last commands: "
        << nlohmann::json(farmSshEvents(address, {{"event", "command"}})).dump();
    std::vector<int> every;
    for (int port = 1; port <= 24; ++port) {
        every.push_back(port);
    }
    EXPECT_EQ(state["modelGeneration"], -2);
    EXPECT_EQ(state["disabledPorts"], nlohmann::json(every));
    farmControl({{"command", "moduleBack"}, {"address", address}});
    ASSERT_TRUE(waitForModule());

    TavuSsh closed;
    EXPECT_EQ(set_model_generation(closed), 50);
}

} // namespace
