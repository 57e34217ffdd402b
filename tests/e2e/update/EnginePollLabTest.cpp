// The front end's status poll while the run's threads read the modules
// afresh and write their records: real Ethernet update threads and a real
// Fibre Channel update thread (its image by SCP, its progress as the module
// reports it), then an activation group of real activation threads, a
// checkpoint wait that reads every Ethernet module again, the primary/backup
// pair activated one after the other on the monitor's thread, and the Fibre
// Channel module's real activation thread (reset, away, version re-read). The poll asks without a pause
// all along; under ThreadSanitizer any unguarded write it meets is a report,
// which fails the lab.
#include "ActivationGroups.h"
#include "Enclosure/Checkpoints.h"
#include "EnetActivation.h"
#include "EngineRunLab.h"
#include "Update/ActivationDrivers.h"
#include "Update/FcUpdateThread.h"
#include "ZvmConfigSync.h"

#include <atomic>
#include <map>
#include <thread>

namespace tavu::test {
namespace {

class EnginePoll : public EngineRunLab {};

enum Stage : int { updating, group, checkpoint, pair, fibreChannel, done };

TEST_F(EnginePoll, StatusPollDuringActivationAndTheCheckpointWait)
{
    openLibrary();
    const std::vector<int> bays = {2, 5, 6, 8};
    const std::vector<std::string> ids = moduleIds(bays);
    runContext().selectedModuleIds = ids;
    UpdateEngineHooks& hooks = updateEngineHooks();
    plugEnetUpdateSteps(hooks);
    plugFcUpdateThread(hooks);
    // The ZV-FC3 in bay 8 comes back from its reset on the package's image
    // (whose build fits the module's build field).
    constexpr const char* fc3Build = "b990";
    for (PackageComponent& image : runContext().package->components) {
        if (image.moduleType == MODULE_TYPE_ZV_FC3) {
            image.build = fc3Build;
        }
    }
    control({{"command", "ferlo"},
             {"enclosure", 0},
             {"bay", 8},
             {"restart", true},
             {"newRevision", kPackageVersion},
             {"newBuild", fc3Build}});
    std::atomic<int> stage{updating};
    std::atomic<int> checkpointResult{-1};
    // The Ethernet driver's stand-in, made of the engine's own steps.
    hooks.activateEnetModules = [&stage, &checkpointResult](UpdateMonitorContext& monitor) {
        EnclosureInfo_t& enclosure = *monitor.enclosures[0];
        int failed = 0;
        stage = group;
        const std::vector<std::string> members = {makeModuleId(kSerial, 5),
                                                  makeModuleId(kSerial, 6)};
        (void)startModuleActivation(monitor, members, activationKindEnet);
        failed |= waitModuleActivation(monitor, members, activationKindEnet);
        stage = checkpoint;
        checkpointResult = waitForCheckpoint(
            900, 0, monitor.enclosures, static_cast<unsigned>(monitor.forceFlags),
            monitor.domainUser, false, monitor.domainPassword, checkZvmConfigSync);
        stage = pair;
        for (const int number : {2, 1}) {
            ModuleUpdateContext& module = *bayByNumber(enclosure, number)->updateContext;
            module.bayNumber = number;
            module.enclosure = &enclosure;
            failed |= zvenetActivateFwThread(&module);
        }
        stage = fibreChannel;
        return failed;
    };
    hooks.activateFcModules = [&stage](UpdateMonitorContext& monitor) {
        const int result = activateFcModules(monitor);
        stage = done;
        return result;
    };

    ASSERT_EQ(tavuStartFwUpdate(&runContext(), UpdateOptions(), "package.bin", ids), 0) << log();
    std::map<int, long> polls;
    UpdateStatus status;
    while (!runContext().updateFinished.load()) {
        ASSERT_EQ(getUpdateStatus(operations_, status), 0);
        ++polls[stage.load()];
        std::this_thread::yield();
    }
    (void)runContext().monitorContext->threadHandle.join();
    ASSERT_EQ(getUpdateStatus(operations_, status), 0);

    for (const int each : {updating, group, checkpoint, pair, fibreChannel}) {
        EXPECT_GT(polls[each], 0) << "stage " << each;
    }
    EXPECT_EQ(checkpointResult.load(), 0) << log();
    for (const ModuleInfo& module : status.modules) {
        SCOPED_TRACE(module.moduleId);
        EXPECT_EQ(module.statusText, "Success") << log();
    }
    EXPECT_EQ(status.modules.size(), bays.size());
    EXPECT_NE(log().find("SUCCESS: All firmware update operations completed successfully"),
              std::string::npos)
        << log();
}

} // namespace
} // namespace tavu::test
