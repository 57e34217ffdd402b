#include "Update/ModuleThreads.h"

#include "Enclosure/BayRefresh.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/PreviousUpdate.h"
#include "ProcessServices.h"
#include "TavuContext.h"
#include "TavuLog.h"
#include "Update/EngineHooks.h"
#include "Update/EngineLog.h"
#include "Update/PairImageGate.h"
#include "Update/PairRoles.h"
#include "Update/UpdateMonitor.h"
#include "Update/UpdateRunStart.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

namespace {

// What the run keeps for as long as any of its threads runs: the model, the
// package images and its own copy of the options (the caller's go when the
// update action returns, which may be long before the run ends).
std::shared_ptr<UpdateRunData> makeRunData(const TavuContext& context, const UpdateOptions& options)
{
    auto run = std::make_shared<UpdateRunData>();
    run->enclosures = context.enclosures;
    run->packageImages = context.package->components;
    run->options.enetOrderOption = options.enetOrderOption;
    run->options.enetWaitMinutes = options.enetWaitMinutes;
    run->options.fcOrderOption = options.fcOrderOption;
    run->options.fcWaitMinutes = options.fcWaitMinutes;
    run->options.ftpPortFirst = options.ftpPortFirst;
    run->options.ftpPortLast = options.ftpPortLast;
    run->options.forceFlags = options.forceFlags;
    run->options.backupPassword.assign(options.backupPassword.c_str());
    run->pairRoles = std::make_shared<PairRoles>();
    run->pairImages = std::make_shared<PairImageGate>();
    return run;
}

// Fresh records for every bay that holds a module; the previous run's
// records go.
void giveBaysRecords(TavuContext& context)
{
    for (const auto& enclosure : context.enclosures) {
        if (enclosure == nullptr) {
            continue;
        }
        const int bayCount = std::min(enclosure->bayCount, maxInterconnectBays);
        for (int bayNumber = 1; bayNumber <= bayCount; ++bayNumber) {
            BayInfo_t* bay = enclosure->bays[static_cast<std::size_t>(bayNumber - 1)].get();
            if (bay != nullptr) {
                const auto hold = writeBays(*enclosure);
                bay->updateContext = std::make_shared<ModuleUpdateContext>();
            }
        }
    }
}

void fillRecord(ModuleUpdateContext& record, const TavuContext& context, EnclosureInfo_t& enclosure,
                int bayNumber, const UpdateRunData& run)
{
    record.bayNumber = bayNumber;
    record.enclosure = &enclosure;
    record.packageImages = &run.packageImages;
    record.enclosures.clear();
    for (const auto& each : run.enclosures) {
        record.enclosures.push_back(each.get());
    }
    record.options = &run.options;
    record.generatedFtpPort = context.useGeneratedFtpPort;
    record.ftpPort = context.ftpServerPort;
    record.ftpServer = context.ftpRunServer;
    record.pairRoles = run.pairRoles;
    record.pairImages = run.pairImages;
    record.zvFcSelected = context.fcStagingSetting;
    record.zvFc2Selected = context.fc2ModuleSelected;
}

// Starts the module's update thread with its lock held for it; the thread
// gives the lock up after its body, on every path. The thread keeps its
// record and the run's data alive while it runs.
void startModuleThread(const std::shared_ptr<ModuleUpdateContext>& record,
                       const std::shared_ptr<UpdateRunData>& run, const EnclosureInfo_t& enclosure,
                       bool fibreChannel)
{
    UpdateEngineHooks& hooks = updateEngineHooks();
    UpdateEngineHooks::ModuleThreadBody body =
        fibreChannel ? hooks.zvfcUpdateFwThread : hooks.zvenetUpdateFwThread;
    if (!record->lock.takeForThread()) {
        // A fresh record's lock is free: reaching here is a programming error.
        TAVU_ASSERT(false);
    }
    record->running = 1;
    int error = 0;
    const int r = record->threadHandle.start(
        [record, run, body](tavu::platform::WorkerThread& self) {
            body(*record, self);
            if (record->running == 1) {
                record->lock.releaseOwn();
            }
        },
        error);
    if (r != 0) {
        logBay(enclosure, record->bayNumber,
               fibreChannel ? "Failed to start FC update thread!"
                            : "Failed to start ENET update thread!");
        TAVU_LOG("Thread start: %s", std::strerror(error));
        record->lock.releaseThread();
        return;
    }
    record->threadId = record->threadHandle.threadId();
}

// A module thread that the run starts once every module's is known.
struct ThreadToStart {
    std::shared_ptr<ModuleUpdateContext> record;
    EnclosureInfo_t* enclosure = nullptr;
    bool fibreChannel = false;
};

// Whether bay `bayNumber` of `enclosure` holds a module of the domain's
// primary and backup pair.
bool isDomainPairBay(const EnclosureInfo_t& enclosure, int bayNumber)
{
    return enclosure.primary && enclosure.zvMode == 1 &&
           (bayNumber - 1 == enclosure.primaryModuleIndex ||
            bayNumber - 1 == enclosure.backupModuleIndex);
}

void collectEnclosureThreads(const std::vector<std::string>& moduleIds, TavuContext& context,
                             EnclosureInfo_t& enclosure, const std::shared_ptr<UpdateRunData>& run,
                             std::vector<ThreadToStart>& starts)
{
    const int forceFlags = run->options.forceFlags;
    const int bayCount = std::min(enclosure.bayCount, maxInterconnectBays);
    for (int bayNumber = 1; bayNumber <= bayCount; ++bayNumber) {
        const std::string id = makeModuleId(enclosure.serialNumber, bayNumber);
        if (!context.multiEnclosure && !isModuleSelected(id, moduleIds)) {
            continue;
        }
        BayInfo_t* bay = enclosure.bays[static_cast<std::size_t>(bayNumber - 1)].get();
        if (bay == nullptr || bay->updateContext == nullptr) {
            continue;
        }
        const bool needed = isUpdateRequired(bay, run->packageImages, forceFlags);
        {
            const auto hold = writeBays(enclosure);
            bay->toBeUpdated = needed;
            bay->update_result = -1;
        }
        const std::shared_ptr<ModuleUpdateContext> record = bay->updateContext;
        fillRecord(*record, context, enclosure, bayNumber, *run);
        const bool fibreChannel = isFcModuleType(bay->moduleType);
        if (!fibreChannel && !isEnetModuleType(bay->moduleType)) {
            logBay(enclosure, bayNumber, formatText("Unknown module type: %d", bay->moduleType));
            continue;
        }
        if (bay->okToUpgrade == 0) {
            continue;
        }
        if (!needed && (forceFlags & forceSameVersion) == 0) {
            continue;
        }
        context.startedModules.push_back(id);
        starts.push_back(ThreadToStart{record, &enclosure, fibreChannel});
    }
}

void fillMonitor(UpdateMonitorContext& monitor, TavuContext& context,
                 const std::vector<std::string>& moduleIds, const UpdateOptions& options)
{
    monitor.targetKind = context.contextKind;
    monitor.multiEnclosure = context.multiEnclosure;
    // The monitor's summary closes the file; the context no longer does.
    monitor.lockFile = context.lockFile;
    context.lockFile = nullptr;
    std::error_code noDirectory;
    const std::filesystem::path directory = std::filesystem::current_path(noDirectory);
    monitor.lockFilePath = noDirectory ? "lockfile.txt" : (directory / "lockfile.txt").string();
    monitor.runFinished = &context.updateFinished;
    monitor.bwAddress = context.bwAddress;
    monitor.domainUser = context.zvmUser;
    monitor.domainPassword.assign(context.zvmPassword.c_str());
    monitor.forceFlags = options.forceFlags;
    monitor.enetWaitMinutes = options.enetWaitMinutes;
    monitor.fcWaitMinutes = options.fcWaitMinutes;
    monitor.enetOrder = activationOrderOf(options.enetOrderOption, monitor.enetOrder);
    monitor.fcOrder = activationOrderOf(options.fcOrderOption, monitor.fcOrder);
    monitor.moduleIds = moduleIds;
    monitor.updatePhase = &context.updatePhase;
    for (const auto& each : monitor.run->enclosures) {
        monitor.enclosures.push_back(each.get());
    }
    monitor.downgradePresent = context.downgradeRequested;
    monitor.rollbackDowngrade = context.rollbackRequested;
    monitor.zvDomain = context.inZvDomain;
    monitor.storeForRollback = context.primaryUpgraded;
    monitor.fcStagingOnPrimary = context.ftpOnPrimaryNeeded;
    monitor.fcStagingOnBackup = context.ftpOnBackupNeeded;
    monitor.fipsMode = context.fipsMode;
    monitor.repairMode430 = context.networkFixMode;
    monitor.backupPassword.assign(options.backupPassword.c_str());
}

// A previous run's monitor, whose place in the context the new run's monitor
// has taken: its run has ended (its summary gave up the Bayward's lock that
// the new run took), so its thread is at most on its way out. It is joined
// here, once the new monitor runs, and its record goes on this thread: let go
// by the context alone, the record could go with the monitor's own thread,
// which holds it to its end, and take the thread's handle with it, neither
// joined nor let go.
void joinPreviousMonitor(const std::shared_ptr<UpdateMonitorContext>& previous)
{
    if (previous != nullptr && previous->threadHandle.joinable()) {
        (void)previous->threadHandle.join();
    }
}

void startMonitor(TavuContext& context, const std::vector<std::string>& moduleIds,
                  const std::shared_ptr<UpdateRunData>& run)
{
    auto monitor = std::make_shared<UpdateMonitorContext>();
    monitor->run = run;
    fillMonitor(*monitor, context, moduleIds, run->options);
    const std::shared_ptr<UpdateMonitorContext> previous =
        std::exchange(context.monitorContext, monitor);
    int error = 0;
    const int r = monitor->threadHandle.start(
        [monitor, ended = updateEngineHooks().monitorEnded](tavu::platform::WorkerThread&) {
            (void)updateMonitorThread(monitor.get());
            if (ended) {
                ended(*monitor);
            }
        },
        error);
    if (r != 0) {
        // Without a monitor the run would never end for the front end: carry
        // it on this thread instead.
        TAVU_LOG("Failed to start the update monitor thread (%s); monitoring on this thread",
                 std::strerror(error));
        joinPreviousMonitor(previous);
        (void)updateMonitorThread(monitor.get());
        return;
    }
    monitor->threadId = monitor->threadHandle.threadId();
    joinPreviousMonitor(previous);
}

} // namespace

int activationOrderOf(int orderIndex, int fallback)
{
    static constexpr int orders[] = {ACTIVATION_ODD_EVEN, ACTIVATION_PARALLEL, ACTIVATION_SERIAL,
                                     ACTIVATION_MANUAL};
    return orderIndex >= 0 && orderIndex < 4 ? orders[orderIndex] : fallback;
}

int startModuleUpdates(const std::vector<std::string>& moduleIds, TavuContext* context,
                       const UpdateOptions& options)
{
    TAVU_ASSERT(context != nullptr);
    TAVU_ASSERT(context->package != nullptr);
    giveBaysRecords(*context);
    if (!context->multiEnclosure) {
        for (const std::string& id : moduleIds) {
            TAVU_LOG("[%s] Firmware update started", id.c_str());
        }
    } else {
        TAVU_LOG("update fw for multi-enclosure domain");
    }
    const std::shared_ptr<UpdateRunData> run = makeRunData(*context, options);
    // The image-staging locks are process-wide and always exist; the module
    // lock cannot fail to be created, so no bay ends with 141 here.
    std::vector<ThreadToStart> starts;
    for (const auto& enclosure : context->enclosures) {
        if (enclosure != nullptr) {
            collectEnclosureThreads(moduleIds, *context, *enclosure, run, starts);
        }
    }
    // Each module of the pair that takes an image waits for the other's
    // before applying its own: both are known before either thread starts.
    for (const ThreadToStart& start : starts) {
        if (!start.fibreChannel && isDomainPairBay(*start.enclosure, start.record->bayNumber)) {
            run->pairImages->expect(
                makeModuleId(start.enclosure->serialNumber, start.record->bayNumber));
        }
    }
    for (const ThreadToStart& start : starts) {
        startModuleThread(start.record, run, *start.enclosure, start.fibreChannel);
    }
    context->updatePhase = 2;
    startMonitor(*context, moduleIds, run);
    return 0;
}

int reportUpdateSummary(int result, std::FILE*& lockFile, const std::string& lockFilePath)
{
    if (result != 0) {
        TAVU_LOG("Firmware update failed on one or more modules");
    } else {
        TAVU_LOG("SUCCESS: All firmware update operations completed successfully");
    }
    if (lockFile != nullptr) {
        (void)std::fclose(lockFile);
        lockFile = nullptr;
    }
    (void)std::remove(lockFilePath.c_str());
    releaseUpdateMutex();
    return result;
}
