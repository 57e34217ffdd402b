#include "Update/ModuleThreads.h"
#include "Update/EngineLog.h"

#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/PreviousUpdate.h"
#include "ProcessServices.h"
#include "TavuContext.h"
#include "TavuLog.h"
#include "Update/EngineHooks.h"
#include "Update/UpdateMonitor.h"
#include "Update/UpdateRunStart.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {


// Fresh records for every bay that holds a module; the previous run's
// records go (their threads are waited for).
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
                bay->updateContext = std::make_unique<ModuleUpdateContext>();
            }
        }
    }
}

void fillRecord(ModuleUpdateContext& record, TavuContext& context, EnclosureInfo_t& enclosure,
                int bayNumber, const UpdateOptions& options)
{
    record.bayNumber = bayNumber;
    record.enclosure = &enclosure;
    record.packageImages = &context.package->components;
    record.enclosures.clear();
    for (const auto& each : context.enclosures) {
        record.enclosures.push_back(each.get());
    }
    record.options = &options;
    record.generatedFtpPort = context.useGeneratedFtpPort;
    record.ftpPort = context.ftpServerPort;
    record.ftpServer = context.ftpRunServer;
    record.zvFcSelected = context.fcStagingSetting;
    record.zvFc2Selected = context.fc2ModuleSelected;
}

// Starts the module's update thread with its lock held for it; the thread
// gives the lock up after its body, on every path.
void startModuleThread(ModuleUpdateContext& record, const EnclosureInfo_t& enclosure,
                       bool fibreChannel)
{
    UpdateEngineHooks& hooks = updateEngineHooks();
    UpdateEngineHooks::ModuleThreadBody body =
        fibreChannel ? hooks.zvfcUpdateFwThread : hooks.zvenetUpdateFwThread;
    if (!record.lock.takeForThread()) {
        // A fresh record's lock is free: reaching here is a programming error.
        TAVU_ASSERT(false);
    }
    record.running = 1;
    ModuleUpdateContext* const module = &record;
    int error = 0;
    const int r = record.threadHandle.start(
        [module, body](tavu::platform::WorkerThread& self) {
            body(*module, self);
            if (module->running == 1) {
                module->lock.releaseThread();
            }
        },
        error);
    if (r != 0) {
        logBay(enclosure, record.bayNumber,
               fibreChannel ? "Failed to start FC update thread!"
                            : "Failed to start ENET update thread!");
        TAVU_LOG("Thread start: %s", std::strerror(error));
        record.lock.releaseThread();
        return;
    }
    record.threadId = record.threadHandle.threadId();
}

void startEnclosureThreads(const std::vector<std::string>& moduleIds, TavuContext& context,
                           EnclosureInfo_t& enclosure, const UpdateOptions& options)
{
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
        bay->toBeUpdated = isUpdateRequired(bay, context.package->components, options.forceFlags);
        bay->update_result = -1;
        ModuleUpdateContext& record = *bay->updateContext;
        fillRecord(record, context, enclosure, bayNumber, options);
        const bool fibreChannel = isFcModuleType(bay->moduleType);
        if (!fibreChannel && !isEnetModuleType(bay->moduleType)) {
            TAVU_LOG("[%s:%d] Unknown module type: %d", enclosure.serialNumber.c_str(), bayNumber,
                     bay->moduleType);
            continue;
        }
        if (bay->okToUpgrade == 0) {
            continue;
        }
        if (!bay->toBeUpdated && (options.forceFlags & forceSameVersion) == 0) {
            continue;
        }
        context.startedModules.push_back(id);
        startModuleThread(record, enclosure, fibreChannel);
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
    for (const auto& each : context.enclosures) {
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
    monitor.backupPassword.assign(context.backupPassword.c_str());
}

void startMonitor(TavuContext& context, const std::vector<std::string>& moduleIds,
                  const UpdateOptions& options)
{
    // A previous run's monitor (finished: its run was) goes with its record.
    context.monitorContext = std::make_unique<UpdateMonitorContext>();
    UpdateMonitorContext* const monitor = context.monitorContext.get();
    fillMonitor(*monitor, context, moduleIds, options);
    int error = 0;
    const int r = monitor->threadHandle.start(
        [monitor](tavu::platform::WorkerThread& /*self*/) { (void)updateMonitorThread(monitor); },
        error);
    if (r != 0) {
        // Without a monitor the run would never end for the front end: carry
        // it on this thread instead.
        TAVU_LOG("Failed to start the update monitor thread (%s); monitoring on this thread",
                 std::strerror(error));
        (void)updateMonitorThread(monitor);
        return;
    }
    monitor->threadId = monitor->threadHandle.threadId();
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
    // The image-staging locks are process-wide and always exist; the module
    // lock cannot fail to be created, so no bay ends with 141 here.
    for (const auto& enclosure : context->enclosures) {
        if (enclosure != nullptr) {
            startEnclosureThreads(moduleIds, *context, *enclosure, options);
        }
    }
    context->updatePhase = 2;
    startMonitor(*context, moduleIds, options);
    return 0;
}

int reportUpdateSummary(int result, std::FILE*& lockFile)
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
    (void)std::remove("lockfile.txt");
    releaseUpdateMutex();
    return result;
}
