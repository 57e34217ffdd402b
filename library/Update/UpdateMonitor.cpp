#include "Update/UpdateMonitor.h"
#include "TavuErrors.h"
#include "Update/EngineLog.h"

#include "Enclosure/ModuleIdentity.h"
#include "ModuleModels.h"
#include "EnclosureRecords.h"
#include "Platform/Clock.h"
#include "TavuLog.h"
#include "Update/EngineHooks.h"
#include "Update/ModuleThreads.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int activationFailed = 140;
constexpr int noEnetModules = 228;
constexpr int waitMs = 1000;
// A module thread is stopped at its module's sixth failed poll.
constexpr int maxFailedPolls = 5;

BayInfo_t* monitoredBay(const EnclosureInfo_t& enclosure, int index)
{
    return index >= 0 && index < maxInterconnectBays
               ? enclosure.bays[static_cast<std::size_t>(index)].get()
               : nullptr;
}

struct Run {
    UpdateMonitorContext& monitor;
    EnclosureInfo_t* primary = nullptr;
    bool failure = false;
    // The module locks the wait took; given back once all threads ended.
    std::vector<std::pair<ModuleUpdateContext*, BayInfo_t*>> taken;
};

void enableStagingFtp(const Run& run, int index, const char* which)
{
    if (run.primary == nullptr) {
        return;
    }
    BayInfo_t* bay = monitoredBay(*run.primary, index);
    if (bay == nullptr) {
        return;
    }
    int exitStatus = 0;
    const int r = updateEngineHooks().controlEnetFtpService(*bay, 0, exitStatus);
    logBay(*run.primary, index + 1,
           (r == 0 ? std::string("Enabled the ftp service on the ")
                   : std::string("Failed to enable ftp service on the ")) +
               which + " ZV Enet module");
}

void keepStagingFtpOn(const Run& run)
{
    if (run.primary == nullptr) {
        return;
    }
    if (run.monitor.fcStagingOnPrimary) {
        enableStagingFtp(run, run.primary->primaryModuleIndex, "primary");
    }
    if (run.monitor.fcStagingOnBackup) {
        enableStagingFtp(run, run.primary->backupModuleIndex, "backup");
    }
}

void pollProgress(Run& run, EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    UpdateEngineHooks& hooks = updateEngineHooks();
    if (run.monitor.multiEnclosure) {
        int percent = 0;
        hooks.getEnclosureUpdatePercent(enclosure, percent);
        enclosure.updatePercent = percent;
        logEnclosure(enclosure, "Enclosure Progress: " + std::to_string(percent) + "% completed");
    } else if (isFcModuleType(bay.moduleType)) {
        // A Fibre Channel module's thread writes its progress as the module
        // reports it; a reading here would only overwrite it.
        logBay(enclosure, bay.bayNumber,
               "Bay Progress: " + std::to_string(bay.percent.load()) + "% completed");
    } else {
        int progress = 0;
        (void)hooks.getModuleUpdateProgress(bay, progress);
        progress = progress < 0 ? 0 : progress;
        bay.percent = progress;
        logBay(enclosure, bay.bayNumber,
               "Bay Progress: " + std::to_string(progress) + "% completed");
    }
    enclosure.progressReported = true;
}

// The module stopped answering: its thread is asked to end and its lock is
// given up on its behalf, so the wait takes it at once.
void stopModuleThread(Run& run, const EnclosureInfo_t& enclosure, BayInfo_t& bay,
                      ModuleUpdateContext& record)
{
    logBay(enclosure, bay.bayNumber,
           "Failed to connect to this bay more than 5 times. Killing thread.");
    record.threadHandle.requestStop();
    record.lock.releaseThread();
    record.result = 1;
    bay.update_result = 1;
    bay.resultText.set("Lost communication with module");
    run.failure = true;
}

// A stopped thread may still be ending while the others are waited for;
// once it has ended its module is marked lost for good, whatever it wrote
// on its way out, so the activation leaves it alone.
void settleStoppedThread(ModuleUpdateContext& record, BayInfo_t& bay)
{
    if (record.threadHandle.joinable()) {
        (void)record.threadHandle.join();
    }
    record.result = 1;
    bay.update_result = 1;
    bay.imageApplied = false;
    bay.resultText.set("Lost communication with module");
}

// Visits a bay until its thread has ended (or it has none).
void waitForBay(Run& run, EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    for (;;) {
        keepStagingFtpOn(run);
        ModuleUpdateContext* record = bay.updateContext.get();
        if (!bay.toBeUpdated || record == nullptr || record->running != 1) {
            return;
        }
        tavu::platform::sleepMs(waitMs);
        pollProgress(run, enclosure, bay);
        if (bay.failedAttempts.load() > maxFailedPolls &&
            record->lock.holder() == ModuleLock::Holder::thread) {
            stopModuleThread(run, enclosure, bay, *record);
        }
        tavu::platform::sleepMs(waitMs);
        if (record->lock.tryTake()) {
            run.taken.push_back({record, &bay});
            if (!record->threadHandle.stopRequested()) {
                // It has ended: make the record's thread free for the
                // activation that may follow.
                (void)record->threadHandle.join();
            }
            if (bay.update_result.load() == 1) {
                run.failure = true;
            }
            return;
        }
    }
}

void waitForModuleThreads(Run& run)
{
    for (EnclosureInfo_t* enclosure : run.monitor.enclosures) {
        if (enclosure == nullptr) {
            continue;
        }
        const int bayCount = std::min(enclosure->bayCount, maxInterconnectBays);
        for (int bayNumber = 1; bayNumber <= bayCount; ++bayNumber) {
            BayInfo_t* bay = monitoredBay(*enclosure, bayNumber - 1);
            if (bay != nullptr) {
                waitForBay(run, *enclosure, *bay);
            }
        }
    }
    for (const auto& [record, bay] : run.taken) {
        if (record->threadHandle.stopRequested()) {
            settleStoppedThread(*record, *bay);
        }
        record->lock.releaseWaiter();
    }
    run.taken.clear();
}

void activate(Run& run)
{
    UpdateEngineHooks& hooks = updateEngineHooks();
    TAVU_LOG("Starting Activation");
    *run.monitor.updatePhase = 3;
    run.primary->updatePercent = 0;
    run.primary->runStage = 3;
    if (run.primary->primaryModuleIndex >= 0 && hooks.activateEnetModules(run.monitor) == 1) {
        TAVU_LOG("ZV Enet Activation Failed");
        run.failure = true;
        return;
    }
    TAVU_LOG("Activate Progress: 50%% completed");
    run.primary->updatePercent = 50;
    if (hooks.activateFcModules(run.monitor) == 1) {
        TAVU_LOG("ZV FC Activation Failed");
        run.failure = true;
    }
    TAVU_LOG("Activate Progress: 100%% completed");
    run.primary->updatePercent = 100;
}

// A run that ends before activation: an image that a module took stays
// un-activated, which must not read as a success.
void markNotActivated(const UpdateMonitorContext& monitor)
{
    for (EnclosureInfo_t* enclosure : monitor.enclosures) {
        if (enclosure == nullptr) {
            continue;
        }
        for (int index = 0; index < std::min(enclosure->bayCount, maxInterconnectBays); ++index) {
            BayInfo_t* bay = monitoredBay(*enclosure, index);
            if (bay == nullptr || bay->updateContext == nullptr ||
                bay->updateContext->result.load() != 0 || bay->update_result.load() == -1) {
                continue;
            }
            bay->updateContext->result = 1;
            bay->resultText.set("Firmware not activated");
        }
    }
}

// Copies every module's result into its bay and frees the records (each
// waits for its thread, if one still runs).
void collectResults(const UpdateMonitorContext& monitor)
{
    for (EnclosureInfo_t* enclosure : monitor.enclosures) {
        if (enclosure == nullptr) {
            continue;
        }
        for (int index = 0; index < std::min(enclosure->bayCount, maxInterconnectBays); ++index) {
            BayInfo_t* bay = monitoredBay(*enclosure, index);
            if (bay == nullptr || bay->updateContext == nullptr) {
                continue;
            }
            ModuleUpdateContext& record = *bay->updateContext;
            if (record.threadHandle.joinable()) {
                (void)record.threadHandle.join();
            }
            if (record.threadHandle.stopRequested()) {
                // A stopped thread's late word does not count.
                record.result = 1;
            }
            bay->updateThreadStatus = record.result.load();
            bay->updateContext.reset();
        }
    }
}

int finish(Run& run, int result)
{
    collectResults(run.monitor);
    (void)reportUpdateSummary(result, run.monitor.lockFile);
    *run.monitor.runFinished = true;
    return result;
}

} // namespace

int updateMonitorThread(UpdateMonitorContext* monitor)
{
    TAVU_ASSERT(monitor != nullptr);
    TAVU_ASSERT(monitor->runFinished != nullptr && monitor->updatePhase != nullptr);
    Run run{*monitor, nullptr, false, {}};
    run.primary = getPrimaryEnclosure(monitor->enclosures);
    if (run.primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        waitForModuleThreads(run);
        markNotActivated(*monitor);
        return finish(run, TAVU_NO_PRIMARY_ENCLOSURE);
    }
    run.primary->runStage = 2;
    waitForModuleThreads(run);
    UpdateEngineHooks& hooks = updateEngineHooks();
    if (const int r = hooks.deleteFcImagesFromEnetModules(*monitor); r != 0 && r != noEnetModules) {
        TAVU_LOG("Failed to remove the staged FC images from the ZV Enet modules");
    }
    if (const int r = hooks.disableEnetFtpServices(*monitor); r != 0 && r != noEnetModules) {
        TAVU_LOG("Failed to disable the ftp service on the ZV Enet Module");
        markNotActivated(*monitor);
        return finish(run, r);
    }
    activate(run);
    return finish(run, run.failure ? activationFailed : 0);
}
