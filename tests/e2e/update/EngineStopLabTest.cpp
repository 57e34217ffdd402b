// A module that stops answering in the middle of its update: the monitor
// stops its real update thread, which ends within the bound a stopped thread
// is given; the run goes on with the other modules and ends with the module
// reported lost, and nothing the stopped thread still had to say reaches its
// bay.
#include "EngineRunLab.h"
#include "FcChannel.h"
#include "Platform/Clock.h"
#include "Update/FcUpdateThread.h"
#include "Update/ThreadStop.h"

#include <chrono>

namespace tavu::test {
namespace {

class EngineStop : public EngineRunLab {
protected:
    // Runs until the monitor marks the run finished, polling as the front
    // end does, for at most four minutes of real time (the run's logins and
    // commands take real time whatever the time scale); the status at the
    // end.
    UpdateStatus followRun()
    {
        UpdateStatus status;
        const auto deadline = platform::clock().now() + platform::peerLimit(std::chrono::minutes(4));
        while (!runContext().updateFinished.load() && platform::clock().now() < deadline) {
            EXPECT_EQ(getUpdateStatus(operations_, status), 0);
            platform::sleepMs(5000);
        }
        EXPECT_TRUE(runContext().updateFinished.load()) << log();
        EXPECT_EQ(getUpdateStatus(operations_, status), 0);
        (void)runContext().monitorContext->threadHandle.join();
        return status;
    }

    static std::string statusOf(const UpdateStatus& status, int bayNumber)
    {
        for (const ModuleInfo& module : status.modules) {
            if (module.bay == bayNumber) {
                return module.statusText;
            }
        }
        return "(none)";
    }

    // The lost module as the run leaves it: marked lost, nothing of its
    // thread's later failure in it, and its thread ended, not left behind.
    void expectLost(int number)
    {
        SCOPED_TRACE("bay " + std::to_string(number));
        const std::string prefix = "[" + std::string(kSerial) + ":" + std::to_string(number) + "] ";
        EXPECT_TRUE(
            logged(prefix + "Failed to connect to this bay more than 5 times. Killing thread."))
            << log();
        EXPECT_TRUE(logged(prefix + "The module's thread has stopped")) << log();
        EXPECT_FALSE(logged("did not stop within")) << log();
        EXPECT_EQ(runBay(number).resultText.get(), lostModuleText);
        EXPECT_EQ(runBay(number).update_result.load(), 1);
        EXPECT_EQ(runBay(number).updateThreadStatus.load(), 1);
        EXPECT_FALSE(runBay(number).imageApplied);
    }

    [[nodiscard]] bool logged(const std::string& text) const
    {
        return log().find(text) != std::string::npos;
    }
    [[nodiscard]] bool lockFileLeft() const
    {
        return std::filesystem::exists(root_ / "work" / "lockfile.txt");
    }
};

// The Ethernet module in bay 5 hangs on "apply.update": its update thread
// waits for the command's output on an open session while every poll of
// the monitor is refused.
TEST_F(EngineStop, EthernetModuleSilentDuringApply)
{
    openLibrary();
    const std::vector<int> bays = {5, 6};
    const std::vector<std::string> ids = moduleIds(bays);
    runContext().selectedModuleIds = ids;
    UpdateEngineHooks& hooks = updateEngineHooks();
    plugEnetUpdateSteps(hooks);
    hooks.activateEnetModules = restartWaitingEnetModules;
    hooks.activateFcModules = [](UpdateMonitorContext&) { return 0; };
    control({{"command", "moduleFault"},
             {"kind", "silent"},
             {"address", moduleAddress(5)},
             {"match", "apply.update"}});

    ASSERT_EQ(tavuStartFwUpdate(&runContext(), UpdateOptions(), "package.bin", ids), 0) << log();
    const UpdateStatus status = followRun();

    expectLost(5);
    // The thread got as far as the apply, which never answered.
    EXPECT_FALSE(farmSshEvents(moduleAddress(5), {{"outcome", "silent"}}).empty());
    EXPECT_EQ(statusOf(status, 5), "Update Failed");
    // The run went on: bay 6 updated and activated.
    EXPECT_EQ(statusOf(status, 6), "Success") << log();
    EXPECT_EQ(runBay(6).updateThreadStatus.load(), 0);
    EXPECT_TRUE(logged("Firmware update failed on one or more modules"));
    EXPECT_FALSE(lockFileLeft());
    control({{"command", "moduleBack"}, {"address", moduleAddress(5)}});
}

// The ZV-FC2 module in bay 3 takes its image by SCP, then takes the command
// that starts its update and never finishes it: its real update thread polls
// the command's status through the Bayward when the monitor, which can no
// longer reach the module, stops it. The backup domain manager in bay 2 is
// updated beside it.
TEST_F(EngineStop, FibreChannelThreadInItsCommandWait)
{
    openLibrary();
    // Firmware that takes its image by SCP.
    runBay(3).firmwareRevision = "1.20";
    control({{"command", "ferlo"},
             {"enclosure", 0},
             {"bay", 3},
             {"restart", true},
             {"expectedImage", (std::filesystem::current_path() / "image-2.img").string()},
             {"fault", "stuck"},
             // Every start the thread retries: at a high time scale its
             // wait for the first can run out before the monitor has
             // counted the module lost, and a second start must not go on.
             {"count", 10},
             {"onCode", FC_START_FIRMWARE_UPDATE}});

    // Modules the other case of this lab has not touched.
    const std::vector<int> bays = {2, 3};
    const std::vector<std::string> ids = moduleIds(bays);
    runContext().selectedModuleIds = ids;
    UpdateEngineHooks& hooks = updateEngineHooks();
    plugEnetUpdateSteps(hooks);
    plugFcUpdateThread(hooks);
    hooks.activateEnetModules = restartWaitingEnetModules;
    hooks.activateFcModules = [](UpdateMonitorContext&) { return 0; };
    // What the monitor learns once the image is on the module and its thread
    // in the command wait: the module does not answer (a Fibre Channel
    // module's progress is otherwise read from its bay, without contact).
    const auto reading = hooks.getModuleUpdateProgress;
    hooks.getModuleUpdateProgress = [reading](BayInfo_t& polled, int& progress) {
        if (polled.bayNumber == 3 && polled.updateState.load() == UPDATE_STATE_UPDATING) {
            ++polled.failedAttempts;
            progress = -1;
            return 52;
        }
        return reading(polled, progress);
    };

    ASSERT_EQ(tavuStartFwUpdate(&runContext(), UpdateOptions(), "package.bin", ids), 0) << log();
    ASSERT_EQ(runContext().startedModules, ids) << log();
    const UpdateStatus status = followRun();

    expectLost(3);
    // The image had arrived and the update's start was taken, never ended:
    // the module set nothing going from it.
    const nlohmann::json module =
        control({{"command", "ferlo"}, {"enclosure", 0}, {"bay", 3}})["module"];
    EXPECT_EQ(module["update"], "idle") << module;
    const auto contents = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string copied =
        contents(farmTreeFile(moduleAddress(3), "/images/update/" + runBay(3).packageImageName));
    EXPECT_FALSE(copied.empty());
    EXPECT_EQ(copied, contents("image-2.img"));
    // The thread's own failure (progress -1, its failure text) never
    // reached the bay: what the thread last stored there stays.
    EXPECT_EQ(runBay(3).percent.load(), 0);
    EXPECT_EQ(statusOf(status, 3), "Update Failed");
    EXPECT_EQ(statusOf(status, 2), "Success") << log();
    EXPECT_TRUE(logged("Firmware update failed on one or more modules"));
    EXPECT_FALSE(lockFileLeft());
    (void)control({{"command", "ferlo"}, {"enclosure", 0}, {"bay", 3}, {"restart", true}});
}

} // namespace
} // namespace tavu::test
