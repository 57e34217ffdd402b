// An update run of Ethernet modules with the engine's Ethernet side plugged
// in: the run's start, its module threads and its monitor drive the real
// update threads against the farm; the monitor keeps the backup's FTP
// service on while it waits and has it switched off at the end. Activation
// is a stand-in that restarts each module whose image waits for it, so the
// modules come back on the package's version.
#include "EngineRunLab.h"
#include "Enclosure/EnclosureLookup.h"
#include "EnetHooks.h"
#include "EnetLab.h"
#include "EnetServices.h"
#include "Operations/TavuOperations.h"
#include "Operations/UpdateStart.h"
#include "ProcessServices.h"
#include "TavuInit.h"
#include "Update/EngineHooks.h"
#include "Update/UpdateRunStart.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace tavu::test {
namespace {

namespace fs = std::filesystem;

// The module in the farm once it is back from the restart that activation
// asked for, on the package's version; as it stands after 20 s otherwise.
// The restart takes the module away only shortly after answering, so a
// module not away may not have gone yet: the version tells.
nlohmann::json restartedModule(int number)
{
    nlohmann::json module;
    for (int attempt = 0; attempt < 200; ++attempt) {
        module = farmState()["enclosures"][0]["modules"][number - 1];
        if (!module["cli"].value("away", false) && module["firmwareVersion"] == kPackageVersion) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return module;
}

class EnetRun : public EngineRunLab {};

TEST_F(EnetRun, EthernetModulesFromStartToSummary)
{
    TavuOperations operations;
    operations.adoptContext(makeContext());
    TavuContext& context = *operations.context();
    givePackage(context);
    signIn(context);
    std::string managerAddress;
    ASSERT_EQ(getPrimaryZvmAddress(*context.enclosures[0], managerAddress), 0);
    // The backup, and two modules outside the domain-manager pair. The
    // backup is called on to stage Fibre Channel images: its FTP service is
    // switched on during the wait and off at the end.
    const std::vector<int> bays = {2, 5, 6};
    std::vector<std::string> ids;
    for (const int number : bays) {
        ids.push_back(std::string(kSerial) + ":" + std::to_string(number));
    }
    context.selectedModuleIds = ids;
    context.ftpOnBackupNeeded = true;

    UpdateEngineHooks& hooks = updateEngineHooks();
    plugEnetUpdateSteps(hooks);
    std::map<int, bool> waitingAtActivation;
    hooks.activateEnetModules = [&waitingAtActivation](UpdateMonitorContext& monitor) {
        EnclosureInfo_t& enclosure = *monitor.enclosures[0];
        for (auto& bay : enclosure.bays) {
            if (bay != nullptr && bay->imageApplied) {
                waitingAtActivation[bay->bayNumber] = true;
                if (rebootEnetModule(enclosure, *bay) != 0) {
                    return 1;
                }
                // What the module's activation thread would store.
                const auto hold = writeBays(enclosure);
                bay->updateContext->result = 0;
            }
        }
        return 0;
    };
    hooks.activateFcModules = [](UpdateMonitorContext&) { return 0; };
    std::map<int, std::size_t> commandMarks;
    for (const int number : bays) {
        commandMarks[number] = commands(number).size();
    }

    const UpdateOptions options;
    ASSERT_EQ(tavuStartFwUpdate(&context, options, "package.bin", ids), 0) << log();
    ASSERT_EQ(context.startedModules.size(), bays.size()) << log();

    // The front end's poll, every 5 (scaled) seconds, for as long as the run
    // takes in real time: its logins and transfers do not run any faster.
    // The lab's own limit ends a run that hangs.
    UpdateStatus status;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (!context.updateFinished.load() && std::chrono::steady_clock::now() < giveUp) {
        ASSERT_EQ(getUpdateStatus(operations, status), 0);
        platform::sleepMs(5000);
    }
    ASSERT_TRUE(context.updateFinished.load()) << log();
    ASSERT_EQ(getUpdateStatus(operations, status), 0);
    (void)context.monitorContext->threadHandle.join();

    EXPECT_EQ(waitingAtActivation.size(), bays.size());
    std::size_t reported = 0;
    for (const ModuleInfo& module : status.modules) {
        SCOPED_TRACE(module.moduleId);
        if (std::find(ids.begin(), ids.end(), module.moduleId) != ids.end()) {
            EXPECT_EQ(module.statusText, "Success");
            ++reported;
        }
    }
    EXPECT_EQ(reported, bays.size());
    for (const int number : bays) {
        SCOPED_TRACE("bay " + std::to_string(number));
        const nlohmann::json module = restartedModule(number);
        EXPECT_FALSE(module["cli"].value("away", false));
        EXPECT_EQ(module["firmwareVersion"], kPackageVersion);
        EXPECT_EQ(module["cli"].value("build", ""), kPackageBuild);
        // The thread marked the update done in place of "updating"; the
        // restart then took every marker with the module's "/tmp". A look
        // for a marker opens it without writing: a write of no bytes.
        std::vector<std::string> markerSteps;
        for (const auto& event : farmSshEvents(moduleAddress(number), {{"event", "sftp"}})) {
            const std::string path = event.value("path", "");
            const std::string operation = event.value("operation", "");
            if ((path == "/tmp/fwupdate-updating" || path == "/tmp/fwupdate-updated") &&
                (operation == "remove" || event.value("bytes", 0) > 0)) {
                markerSteps.push_back(operation + " " + path);
            }
        }
        EXPECT_EQ(markerSteps, (std::vector<std::string>{"write /tmp/fwupdate-updating",
                                                         "remove /tmp/fwupdate-updating",
                                                         "write /tmp/fwupdate-updated"}));
        EXPECT_FALSE(existsOnModule(number, "/tmp/fwupdate-updated"));
    }
    // The backup: its service on while the monitor waited, off at the end.
    const std::vector<std::string> ran = commandsSince(2, commandMarks[2]);
    EXPECT_TRUE(ranCommandContaining(ran, "ftpctl -e -t 120"));
    const auto disabled = std::find(ran.rbegin(), ran.rend(), "ftpctl -d");
    ASSERT_NE(disabled, ran.rend()) << nlohmann::json(ran).dump();
    const std::vector<std::string> after(disabled.base(), ran.end());
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), "ftpctl -s");
    EXPECT_FALSE(ranCommandContaining(after, "ftpctl -e")) << "switched on again";
    EXPECT_NE(log().find("Deleting FC firmware images from the Enet modules"), std::string::npos);
    EXPECT_NE(log().find("SUCCESS: All firmware update operations completed successfully"),
              std::string::npos)
        << log();
}

} // namespace
} // namespace tavu::test
