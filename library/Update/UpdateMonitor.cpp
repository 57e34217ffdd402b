#include "Update/UpdateMonitor.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/ZvmConfigRepair.h"
#include "EnclosureRecords.h"
#include "ModuleAccess/SshSocket.h"
#include "ModuleModels.h"
#include "PeerTimeouts.h"
#include "Platform/Clock.h"
#include "TavuErrors.h"
#include "TavuLog.h"
#include "Update/ActivationDrivers.h"
#include "Update/ConfigRollback.h"
#include "Update/EngineHooks.h"
#include "Update/EngineLog.h"
#include "Update/ModuleThreads.h"
#include "Update/PairArchiveDecider.h"
#include "Update/PairLoneNewImage.h"
#include "Update/PairModuleState.h"
#include "Update/PairRoles.h"
#include "Update/ThreadStop.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int activationFailed = 140;
constexpr int noEnetModules = 228;
constexpr int waitMs = 1000;
// A module thread is stopped at its module's sixth failed poll.
constexpr int maxFailedPolls = 5;

// One bay of the run with a record, in walk order.
struct RunBay {
    EnclosureInfo_t* enclosure;
    BayInfo_t* bay;
};

std::vector<RunBay> runBays(const UpdateMonitorContext& monitor)
{
    std::vector<RunBay> bays;
    for (EnclosureInfo_t* enclosure : monitor.enclosures) {
        if (enclosure == nullptr) {
            continue;
        }
        const int bayCount = std::min(enclosure->bayCount, maxInterconnectBays);
        for (int bayNumber = 1; bayNumber <= bayCount; ++bayNumber) {
            BayInfo_t* bay = bayByNumber(*enclosure, bayNumber);
            if (bay != nullptr && bay->updateContext != nullptr) {
                bays.push_back({enclosure, bay});
            }
        }
    }
    return bays;
}

struct Run {
    UpdateMonitorContext& monitor;
    EnclosureInfo_t* primary = nullptr;
    bool failure = false;
    // The module locks the wait took; given back once all threads ended.
    std::vector<ModuleUpdateContext*> taken;
    // The operator was told which pair modules keep no rollback copy.
    bool copyNotKeptTold = false;
};

// The monitor itself is asked to stop when the library ends while the run
// goes on.
bool monitorStopped()
{
    return tavu::platform::currentThreadStopRequested();
}

void enableStagingFtp(const Run& run, BayPosition position, const char* which)
{
    BayInfo_t* bay = bayAt(*run.primary, position);
    if (bay == nullptr) {
        return;
    }
    int exitStatus = 0;
    const int r = updateEngineHooks().controlEnetFtpService(*bay, 0, exitStatus);
    logBay(*run.primary, position.bayNumber(),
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
        enableStagingFtp(run, primaryModulePosition(*run.primary), "primary");
    }
    if (run.monitor.fcStagingOnBackup) {
        enableStagingFtp(run, backupModulePosition(*run.primary), "backup");
    }
}

void pollModule(const EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    int progress = 0;
    (void)updateEngineHooks().getModuleUpdateProgress(bay, progress);
    progress = progress < 0 ? 0 : progress;
    // A Fibre Channel module's thread writes its progress as the module
    // reports it; the reading here is that value, and storing it back
    // could replace a newer one.
    if (!isFcModuleType(bay.moduleType)) {
        bay.percent = progress;
    }
    logBay(enclosure, bay.bayNumber, "Bay Progress: " + std::to_string(progress) + "% completed");
}

void pollProgress(const Run& run, EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    if (run.monitor.multiEnclosure) {
        int percent = 0;
        updateEngineHooks().getEnclosureUpdatePercent(enclosure, percent);
        enclosure.updatePercent = percent;
        logEnclosure(enclosure, "Enclosure Progress: " + std::to_string(percent) + "% completed");
    } else {
        pollModule(enclosure, bay);
    }
    enclosure.progressReported = true;
}

// The module stopped answering: its thread is stopped and the module marked
// lost; the run goes on without it.
void stopLostModule(Run& run, const EnclosureInfo_t& enclosure, BayInfo_t& bay,
                    ModuleUpdateContext& record)
{
    logBay(enclosure, bay.bayNumber,
           "Failed to connect to this bay more than 5 times. Killing thread.");
    markModuleLost(enclosure, bay, record);
    (void)endStoppedThread(enclosure, bay.bayNumber, record, threadStopDeadline());
    run.failure = true;
}

// The addresses of other modules on which the thread of the bay waited for
// has held a session open for longer than one wait on a module's socket: a
// module that answers takes well under a second for a read, so the thread is
// waiting on that module. Sessions to the bay's own module are the bay's own
// poll's to judge. The age is a peer's time, which no test scale shortens.
std::vector<std::string> otherModulesRead(const BayInfo_t& bay, const ModuleUpdateContext& record)
{
    std::vector<std::string> addresses;
    // An ended thread's kernel id may already be another thread's.
    const std::uint32_t owner = record.threadHandle.threadId();
    if (owner == 0 || record.running != 1 || record.threadHandle.finished()) {
        return addresses;
    }
    const auto now = tavu::platform::clock().now();
    const auto waiting = tavu::platform::peerLimit(peerTimeout(PeerTimeout::SshSocketWait));
    for (const auto& session : tavu::moduleaccess::openSessionsOf(owner)) {
        if (session.address != bay.moduleAddress && now - session.openedAt >= waiting) {
            addresses.push_back(session.address);
        }
    }
    return addresses;
}

// The thread of `bay` waits on a module that no longer answers (its sixth
// failed poll): its sessions to that module are cut, so that the read fails
// as one whose module went away and the thread goes on with that failure.
// The bay itself answers: its own record stays the thread's to write.
void giveUpOtherModuleRead(const EnclosureInfo_t& enclosure, const BayInfo_t& bay,
                           const ModuleUpdateContext& record, const BayInfo_t& other)
{
    if (tavu::moduleaccess::cutSessions(record.threadHandle.threadId(), other.moduleAddress) ==
        0) {
        return;
    }
    logBay(enclosure, bay.bayNumber,
           formatText("Bay %d does not answer: the module's thread no longer waits for its "
                      "answer",
                      other.bayNumber));
}

// Bays are waited for one after the other, so while the monitor waits for
// one bay nothing would poll another module its thread waits on: a module of
// the pair whose image arrived waits at the gate for its partner's, and a
// thread that reads another module (the partner's role, at the set to
// slave) waits for that module's answer. A module that stopped answering
// would hold the waiting thread until its own session gives up (an hour of
// channel reads), and one that went silent until its next session would
// never be asked again. So each module the waiting thread waits on is polled
// beside the waiting bay. At its sixth failed poll a module whose own thread
// still runs is stopped as any lost module (which lets a module at the gate
// go without its image), and the waiting thread's sessions to it are cut.
void watchAwaitedPartners(Run& run, EnclosureInfo_t& enclosure, const BayInfo_t& bay,
                          const ModuleUpdateContext& record)
{
    const std::vector<std::string> atGate =
        record.pairImages == nullptr
            ? std::vector<std::string>()
            : record.pairImages->awaitedBy(makeModuleId(enclosure.serialNumber, bay.bayNumber));
    const std::vector<std::string> read = otherModulesRead(bay, record);
    for (const auto& slot : enclosure.bays) {
        BayInfo_t* other = slot.get();
        if (other == nullptr || other == &bay) {
            continue;
        }
        const bool awaited =
            std::find(atGate.begin(), atGate.end(),
                      makeModuleId(enclosure.serialNumber, other->bayNumber)) != atGate.end();
        const bool reading =
            !other->moduleAddress.empty() &&
            std::find(read.begin(), read.end(), other->moduleAddress) != read.end();
        ModuleUpdateContext* otherRecord = other->updateContext.get();
        const bool threadRuns = otherRecord != nullptr && otherRecord->running == 1 &&
                                !otherRecord->threadHandle.stopRequested() &&
                                otherRecord->lock.holder() == ModuleLock::Holder::thread;
        if (!reading && !(awaited && threadRuns)) {
            continue;
        }
        pollModule(enclosure, *other);
        if (other->failedAttempts.load() <= maxFailedPolls) {
            continue;
        }
        if (threadRuns) {
            stopLostModule(run, enclosure, *other, *otherRecord);
        }
        if (reading) {
            giveUpOtherModuleRead(enclosure, bay, record, *other);
        }
    }
}

// Visits a bay until its thread has ended (or it has none). A thread that was
// started runs until its lock is free, whatever the module's need of the
// image said. False when the monitor was asked to stop meanwhile.
bool waitForBay(Run& run, EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    ModuleUpdateContext* record = bay.updateContext.get();
    for (;;) {
        if (monitorStopped()) {
            return false;
        }
        keepStagingFtpOn(run);
        if (record->running != 1 || record->threadHandle.stopRequested()) {
            return true;
        }
        tavu::platform::sleepMs(waitMs);
        pollProgress(run, enclosure, bay);
        if (bay.failedAttempts.load() > maxFailedPolls &&
            record->lock.holder() == ModuleLock::Holder::thread) {
            stopLostModule(run, enclosure, bay, *record);
            return true;
        }
        watchAwaitedPartners(run, enclosure, bay, *record);
        tavu::platform::sleepMs(waitMs);
        if (record->lock.tryTake()) {
            run.taken.push_back(record);
            // It has ended: its thread is free for the activation that may
            // follow.
            (void)record->threadHandle.join();
            if (bay.update_result.load() == 1) {
                run.failure = true;
            }
            return true;
        }
    }
}

void giveBackTakenLocks(Run& run)
{
    for (ModuleUpdateContext* record : run.taken) {
        record->lock.releaseWaiter();
    }
    run.taken.clear();
}

// The run is ended early: every module thread still running is stopped at
// once, its module marked lost, and all of them get one bound together.
void stopRunningThreads(Run& run)
{
    std::vector<RunBay> stopped;
    for (const RunBay& each : runBays(run.monitor)) {
        ModuleUpdateContext& record = *each.bay->updateContext;
        if (record.threadHandle.joinable() && !record.threadHandle.finished()) {
            logBay(*each.enclosure, each.bay->bayNumber, "Stopping the module's thread");
            markModuleLost(*each.enclosure, *each.bay, record);
            stopped.push_back(each);
            run.failure = true;
        }
    }
    const auto deadline = threadStopDeadline();
    for (const RunBay& each : stopped) {
        (void)endStoppedThread(*each.enclosure, each.bay->bayNumber, *each.bay->updateContext,
                               deadline);
    }
}

// False when the monitor was asked to stop before every thread was waited
// for.
bool waitForModuleThreads(Run& run)
{
    bool complete = true;
    for (const RunBay& each : runBays(run.monitor)) {
        if (!waitForBay(run, *each.enclosure, *each.bay)) {
            complete = false;
            break;
        }
    }
    giveBackTakenLocks(run);
    return complete;
}

// Every module whose image waits for activation counts as failed until an
// activation stores its outcome, and a road that skips activation leaves it
// so; on a road that ends the run before activation the bay says why.
void markWaitingForActivation(const UpdateMonitorContext& monitor, const char* text)
{
    for (const RunBay& each : runBays(monitor)) {
        const auto hold = writeBays(*each.enclosure);
        if (!each.bay->imageApplied) {
            continue;
        }
        each.bay->updateContext->result = 1;
        if (text != nullptr) {
            each.bay->resultText.set(text);
        }
    }
}

// An upgrade that ends with the new image staged on one module of the
// domain pair and not on the other (the other's apply failed, or the run
// stopped in between) leaves a split for that module's next reset, the
// operator's: it boots the new firmware beside a partner on the old one.
// A later run goes on from such a split only where the pair keeps the copy
// of the configuration that this run keeps for a rollback (PairSplitProof.h),
// so the copy is kept now when the run had not kept it yet. Where the other
// module cannot be reached (it hung on its own apply), the module with the
// image keeps its own archive as that copy: it is the one whose reset
// makes the split, and the copy on it is what shows the split to be ours.
void keepCopyForLoneStagedImage(UpdateMonitorContext& monitor, EnclosureInfo_t& primary)
{
    if (!monitor.zvDomain || !monitor.storeForRollback || monitor.rollbackDowngrade ||
        monitor.rollbackCopyKept) {
        return;
    }
    const int primaryIndex = primary.primaryModuleIndex;
    const int backupIndex = primary.backupModuleIndex;
    bool primaryStaged = false;
    bool backupStaged = false;
    {
        const auto hold = readBays(primary);
        const BayInfo_t* primaryBay = bayAt(primary, BayPosition::fromIndex(primaryIndex));
        const BayInfo_t* backupBay = bayAt(primary, BayPosition::fromIndex(backupIndex));
        if (primaryBay == nullptr || backupBay == nullptr) {
            return;
        }
        primaryStaged = primaryBay->imageApplied;
        backupStaged = backupBay->imageApplied;
    }
    if (primaryStaged == backupStaged) {
        return;
    }
    TAVU_LOG("Only bay %d of the domain pair has the new image staged: keeping the "
             "configuration copy that a later run needs beside the split its reset leaves",
             (primaryStaged ? primaryIndex : backupIndex) + 1);
    if (storeRollbackConfig(monitor, primary, primaryIndex, backupIndex) != 0) {
        TAVU_LOG("Error in Storing zvmConfig for Rollback");
        const int stagedIndex = primaryStaged ? primaryIndex : backupIndex;
        if (keepOwnRollbackCopy(primary, primaryIndex, stagedIndex) == 0) {
            TAVU_LOG("Bay %d keeps its own archive as the copy for a rollback", stagedIndex + 1);
        }
        return;
    }
    monitor.rollbackCopyKept = true;
}

// The owner of the pair's roles and archives knows the rollback road from
// the run's decision on, not only from the activation's restore: a run that
// ends before the activation (an FTP service that is not switched off, a
// stop) still leaves each module of the pair with the older image staged
// the copy kept for it active, and tells the operator where the rollback
// stopped (PairRoles::rollbackRoad).
void armRollbackRoad(const Run& run)
{
    UpdateMonitorContext& monitor = run.monitor;
    const EnclosureInfo_t& primary = *run.primary;
    if (!monitor.rollbackDowngrade || monitor.run == nullptr || monitor.run->pairRoles == nullptr ||
        primary.primaryModuleIndex < 0) {
        return;
    }
    const int backupIndex =
        primary.backupModuleIndex >= 0 ? primary.backupModuleIndex : primary.primaryModuleIndex;
    monitor.run->pairRoles->rollbackRoad(primary, primary.primaryModuleIndex, backupIndex,
                                         rollbackOlderFirmware(monitor, primary));
    monitor.run->pairRoles->rollbackReached("the transfer of the images");
}

// Where a rollback stopped, for the operator.
void rollbackReached(const Run& run, const char* step)
{
    if (run.monitor.rollbackDowngrade && run.monitor.run != nullptr &&
        run.monitor.run->pairRoles != nullptr) {
        run.monitor.run->pairRoles->rollbackReached(step);
    }
}

// An upgrade that was to keep the configuration for a rollback and did not:
// each module of the pair with the new image staged that keeps no copy for
// the firmware the pair runs, as the module says now, is named to the
// operator, since its next reset leaves the domain no way back. A module
// that already runs the new firmware by itself (a hang that ended as a
// restart) makes a split the next run refuses: then the account says what
// each module runs and boots next and which reset finishes it
// (PairLoneNewImage.h).
void tellCopyNotKept(Run& run)
{
    UpdateMonitorContext& monitor = run.monitor;
    if (run.copyNotKeptTold || run.primary == nullptr || !monitor.zvDomain ||
        !monitor.storeForRollback || monitor.rollbackDowngrade || monitor.rollbackCopyKept ||
        monitor.run == nullptr || monitor.run->pairRoles == nullptr) {
        return;
    }
    run.copyNotKeptTold = true;
    EnclosureInfo_t& primary = *run.primary;
    std::string version;
    std::vector<PairModuleAtExit> modules;
    {
        const auto hold = readBays(primary);
        const BayInfo_t* primaryBay =
            bayAt(primary, BayPosition::fromIndex(primary.primaryModuleIndex));
        if (primaryBay == nullptr) {
            return;
        }
        version = primaryBay->firmwareRevision;
        for (const int index : {primary.primaryModuleIndex, primary.backupModuleIndex}) {
            const BayInfo_t* bay =
                index >= 0 ? bayAt(primary, BayPosition::fromIndex(index)) : nullptr;
            if (bay == nullptr || bay->presence != presencePresent) {
                continue;
            }
            PairModuleAtExit module;
            module.index = index;
            module.bay = bay;
            module.moduleId = makeModuleId(primary.serialNumber, bay->bayNumber);
            module.login = loginOf(*bay);
            module.ranBefore = bay->firmwareRevision;
            module.restartedByRun = bay->rebooted.load();
            module.applied = bay->imageApplied;
            modules.push_back(std::move(module));
        }
    }
    readPairAtExit(modules);
    if (std::string told; tellPairBootedOnItsOwn(monitor, primary, version, modules, told)) {
        TAVU_LOG("ERROR: %s", told.c_str());
        monitor.run->pairRoles->tellError(TAVU_CHECKPOINT_RENAME_FAILED, told);
        return;
    }
    for (const PairModuleAtExit& module : modules) {
        // Whether its next reset activates the image is what the module
        // says now: a restart it answered may not have been taken.
        if (!module.applied || (module.said == 0 && !module.reading.imageInPlace())) {
            continue;
        }
        // One that cannot say is told as one whose copy could not be read:
        // the line does not claim what it keeps.
        bool keeps = false;
        const int read =
            module.said == 0 ? keepsRollbackCopyFor(*module.bay, version, keeps) : module.said;
        if (read == 0 && keeps) {
            continue;
        }
        const std::string& id = module.moduleId;
        const std::string line =
            "The configuration of the domain could not be kept for a rollback to " + version +
            (read == 0 ? ": " + id +
                             " keeps no copy of it. Its next reset activates the image staged "
                             "on it without that copy"
                       : ": whether " + id +
                             " keeps a copy of it could not be read. If it keeps none, its next "
                             "reset activates the image staged on it without one") +
            ", and the domain cannot go back to " + version + " after it.";
        TAVU_LOG("ERROR: %s", line.c_str());
        monitor.run->pairRoles->tellError(TAVU_CHECKPOINT_RENAME_FAILED, line);
    }
}

// The pair back to automatic roles, and a rollback restore that was not
// taken up undone, once nothing of the run's Ethernet side is left to do
// (PairRoles.h): after the Ethernet activation, and on every end of the run.
void takePairRolesBack(Run& run, bool stopping)
{
    if (run.primary != nullptr && run.primary->primaryModuleIndex >= 0) {
        keepCopyForLoneStagedImage(run.monitor, *run.primary);
        tellCopyNotKept(run);
    }
    if (run.monitor.run != nullptr && run.monitor.run->pairRoles != nullptr) {
        (void)run.monitor.run->pairRoles->takeBack(stopping);
    }
}

void activate(Run& run)
{
    UpdateEngineHooks& hooks = updateEngineHooks();
    TAVU_LOG("Starting Activation");
    *run.monitor.updatePhase = 3;
    run.primary->updatePercent = 0;
    run.primary->runStage = 3;
    markWaitingForActivation(run.monitor, nullptr);
    const bool enetFailed =
        run.primary->primaryModuleIndex >= 0 && hooks.activateEnetModules(run.monitor) == 1;
    // The Fibre Channel activation may take long: the domain gets its
    // manager back before it.
    takePairRolesBack(run, monitorStopped());
    if (enetFailed) {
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
    markWaitingForActivation(monitor, "Firmware not activated");
}

// Copies every module's result into its bay and lets go of the records. A
// thread of the run that still runs (an activation that outlasted its order)
// is stopped first, within the bound. True when a module that took part in
// the run ends with a result other than 0.
bool collectResults(const UpdateMonitorContext& monitor)
{
    bool anyFailed = false;
    for (const RunBay& each : runBays(monitor)) {
        const std::shared_ptr<ModuleUpdateContext> record = each.bay->updateContext;
        if (record->threadHandle.joinable() && record->threadHandle.finished()) {
            (void)record->threadHandle.join();
        } else if (record->threadHandle.joinable()) {
            markModuleLost(*each.enclosure, *each.bay, *record);
            (void)endStoppedThread(*each.enclosure, each.bay->bayNumber, *record,
                                   threadStopDeadline());
        }
        const int result = record->result.load();
        anyFailed = anyFailed || (record->running == 1 && result != 0);
        const auto hold = writeBays(*each.enclosure);
        each.bay->updateThreadStatus = result;
        each.bay->updateContext.reset();
    }
    return anyFailed;
}

// Every end of the run, early ones included: the results go into the bays,
// the summary is written (releasing the run's locks) and the front end learns
// that the run is over. `result` 0 turns into 140 when a module that took part
// did not end well.
int finish(Run& run, int result)
{
    const bool anyFailed = collectResults(run.monitor);
    takePairRolesBack(run, monitorStopped());
    if (result == 0 && (run.failure || anyFailed)) {
        result = activationFailed;
    }
    if (run.monitor.run != nullptr && run.monitor.run->pairRoles != nullptr) {
        const PairRoles& roles = *run.monitor.run->pairRoles;
        run.monitor.runErrors = roles.runErrors();
        run.monitor.runErrorResult = roles.runErrorResult();
        run.monitor.runWarnings = roles.runWarnings();
    }
    if (result == 0 && !run.monitor.runErrors.empty()) {
        result = run.monitor.runErrorResult;
    }
    (void)reportUpdateSummary(result, run.monitor.lockFile, run.monitor.lockFilePath);
    // The run is over: its copies of the passwords go now.
    run.monitor.backupPassword.clear();
    run.monitor.domainPassword.clear();
    if (run.monitor.run != nullptr) {
        run.monitor.run->options.backupPassword.clear();
    }
    *run.monitor.runFinished = true;
    return result;
}

// The monitor was asked to stop (the library ends while the run goes on):
// what still runs is stopped, and an image that waits for activation stays
// un-activated.
int finishStopped(Run& run)
{
    TAVU_LOG("The update run was ended before it completed");
    stopRunningThreads(run);
    giveBackTakenLocks(run);
    markNotActivated(run.monitor);
    return finish(run, activationFailed);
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
        if (!waitForModuleThreads(run)) {
            return finishStopped(run);
        }
        markNotActivated(*monitor);
        return finish(run, TAVU_NO_PRIMARY_ENCLOSURE);
    }
    run.primary->runStage = 2;
    armRollbackRoad(run);
    if (!waitForModuleThreads(run)) {
        return finishStopped(run);
    }
    UpdateEngineHooks& hooks = updateEngineHooks();
    if (const int r = hooks.deleteFcImagesFromEnetModules(*monitor); r != 0 && r != noEnetModules) {
        TAVU_LOG("Failed to remove the staged FC images from the ZV Enet modules");
    }
    if (const int r = hooks.disableEnetFtpServices(*monitor); r != 0 && r != noEnetModules) {
        TAVU_LOG("Failed to disable the ftp service on the ZV Enet Module");
        rollbackReached(run, "the switch-off of the FTP services");
        markNotActivated(*monitor);
        return finish(run, r);
    }
    if (monitorStopped()) {
        return finishStopped(run);
    }
    rollbackReached(run, "the preparation of the activations");
    activate(run);
    if (monitorStopped()) {
        return finishStopped(run);
    }
    return finish(run, run.failure ? activationFailed : 0);
}
