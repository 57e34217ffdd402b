#include "ActivationDrivers.h"

#include "ConfigRollback.h"
#include "Enclosure/BayPosition.h"
#include "Enclosure/Checkpoints.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/ModuleRoles.h"
#include "Enclosure/ZvmConfigRepair.h"
#include "EnetOrderSteps.h"
#include "EnetOrders.h"
#include "KeptArchive.h"
#include "ModuleAccess/ModuleFiles.h"
#include "Package/PackageImages.h"
#include "PairRoles.h"
#include "TavuErrors.h"
#include "TavuLog.h"
#include "Transfers/FormPost.h"
#include "Update/EngineHooks.h"

#include <algorithm>
#include <string>

namespace {

// The drivers' answer that stops the run's activation.
constexpr int stopActivation = 1;

using OrderRoutine = int (*)(UpdateMonitorContext&);

struct EnetOrderRow {
    int order;
    const char* firstLine;
    OrderRoutine routine;
    // A failed domain-manager pair (100) stops every further activation.
    bool pairFirst;
};

const EnetOrderRow enetOrders[] = {
    {ACTIVATION_PARALLEL, "Enet Activation order is Parallel", activateEnetParallel, false},
    {ACTIVATION_SERIAL, "Enet Activation order is Serial", activateEnetSerial, true},
    {ACTIVATION_ODD_EVEN, "Enet Activation order is Odd-Even", activateEnetOddEven, true},
};

// The run's owner of the pair's automatic roles; null for a monitor that no
// run filled.
PairRoles* pairRolesOf(const UpdateMonitorContext& monitor)
{
    return monitor.run != nullptr ? monitor.run->pairRoles.get() : nullptr;
}

// What a preparing step leaves the Ethernet activation to do.
enum class Road { goOn, stopAll, noEnetActivation };

// The firmware the rollback brings the lower module of the pair to: the
// package's image for its type; empty when the run knows none.
std::string olderFirmwareOf(const UpdateMonitorContext& monitor, const EnclosureInfo_t& primary,
                            int firstIndex, int secondIndex)
{
    if (monitor.run == nullptr) {
        return {};
    }
    int moduleType = -1;
    {
        const auto hold = readBays(primary);
        const BayInfo_t* lower =
            bayAt(primary, BayPosition::fromIndex(std::min(firstIndex, secondIndex)));
        if (lower == nullptr) {
            return {};
        }
        moduleType = lower->moduleType;
    }
    const ImageInfo* image = getImageInfo(monitor.run->packageImages, moduleType);
    return image != nullptr ? image->version : std::string();
}

// The configuration archive before any module restarts: the kept archive
// restored on a rollback downgrade, the current one kept for a later
// rollback, or, outside a domain, the old kept ones removed.
Road prepareArchives(UpdateMonitorContext& monitor, EnclosureInfo_t& primary,
                     const BayInfo_t& primaryBay, const BayInfo_t* backupBay)
{
    const int primaryIndex = primary.primaryModuleIndex;
    const int backupIndex = primary.backupModuleIndex;
    if (monitor.rollbackDowngrade) {
        TAVU_LOG("Restoring the config info for Rollback Activation");
        // A road that ends before a restore is kept still leaves each
        // module with an image staged the archive for it.
        if (PairRoles* roles = pairRolesOf(monitor); roles != nullptr) {
            roles->rollbackRoad(primary, primaryIndex, backupIndex,
                                olderFirmwareOf(monitor, primary, primaryIndex, backupIndex));
            roles->rollbackReached("the restore of the kept configuration");
        }
        // The kept configuration is for a lowest bay that the run restarts
        // into it: without that restart it would be left active under a
        // module that runs the newer firmware, and the pre-run one lost.
        RestoredArchive restored;
        if (!lowestBayAwaitsRollback(primary, primaryIndex, backupIndex) ||
            restoreRollbackConfig(primary, primaryIndex, backupIndex, restored) != 0) {
            TAVU_LOG("Error in Restroing the config information for Rollback Activation");
            return Road::noEnetActivation;
        }
        // Undone on every way out until the lowest bay's restart is asked.
        if (PairRoles* roles = pairRolesOf(monitor); roles != nullptr) {
            roles->keepRollbackUndo(restored);
            roles->rollbackReached("the preparation of the activations");
        } else {
            std::string higherKept;
            (void)finishRollbackRestore(restored, higherKept);
        }
        return Road::goOn;
    }
    if (monitor.zvDomain) {
        if (monitor.storeForRollback) {
            TAVU_LOG("Storing Current zvmConfig for Rollback");
            if (storeRollbackConfig(monitor, primary, primaryIndex, backupIndex) != 0) {
                TAVU_LOG("Error in Storing zvmConfig for Rollback");
                return Road::noEnetActivation;
            }
            monitor.rollbackCopyKept = true;
        }
        return Road::goOn;
    }
    int result = deleteOldConfigBackups(zvmArchivesDirectory, keptArchivePrefix,
                                        primaryBay.moduleAddress, primaryBay.modulePassword);
    if (result == 0 && backupBay != nullptr && backupBay->presence == presencePresent &&
        backupBay->powerState == powerOn) {
        result = deleteOldConfigBackups(zvmArchivesDirectory, keptArchivePrefix,
                                        backupBay->moduleAddress, backupBay->modulePassword);
    }
    if (result != 0) {
        TAVU_LOG("Error in deleting old backedup zvmConfig file");
        return Road::noEnetActivation;
    }
    return Road::goOn;
}

bool pairTakesImage(const BayInfo_t& primaryBay, const BayInfo_t* backupBay)
{
    return primaryBay.toBeUpdated || (backupBay != nullptr && backupBay->toBeUpdated);
}

// The domain-manager pair back in the auto role (when either takes the new
// firmware) and a valid checkpoint, before any module restarts.
bool prepareDomain(const UpdateMonitorContext& monitor, EnclosureInfo_t& primary,
                   const BayInfo_t& primaryBay, const BayInfo_t* backupBay)
{
    if (pairTakesImage(primaryBay, backupBay)) {
        TAVU_LOG("Setting Primary and Backup module to auto state");
        if (setBayAutoAndWaitForRole(primary, primary.primaryModuleIndex) != 0) {
            // The run's end tries the pair again, each module on its own.
            logEnetAbortPair();
            return false;
        }
        if (PairRoles* roles = pairRolesOf(monitor); roles != nullptr) {
            roles->release();
        }
    }
    reportEnetProgress(primary, 10);
    if (primary.zvMode == 1) {
        TAVU_LOG("Waiting for checkpoint to become valid");
        if (waitForEnetCheckpoint(monitor, primary, false) != 0) {
            logEnetAbortPair();
            return false;
        }
    }
    return true;
}

// After the 4.30 repair the domain's configuration backup is taken again, so
// the operator holds one of the repaired configuration. A failure only
// warns.
void saveRepairedBackup(const UpdateMonitorContext& monitor, const std::string& address)
{
    const int result =
        address.empty() ? TAVU_NO_ZVM_DOMAIN
                        : tavu::transfers::httpsPostDownload(
                              address, monitor.domainUser, tavu::transfers::ZvmConfigBackup, "",
                              monitor.targetKind, monitor.domainPassword, monitor.backupPassword);
    if (result != 0) {
        TAVU_LOG("Warning: Failed to save the new Zevrin configuration backup");
    }
}

// The order routine; false when the run's activation must stop.
bool runEnetOrder(UpdateMonitorContext& monitor, bool& failed)
{
    if (monitor.enetOrder == ACTIVATION_MANUAL) {
        TAVU_LOG("Enet Activation order is Manual");
        if (activateEnetManual(monitor) != 0) {
            TAVU_LOG("Failed to activate Enet modules");
            failed = true;
        }
        TAVU_LOG("ZV-Enet Module Firmware Updates have been completed. Please refer to the "
                 "users guide for activation steps.");
        return true;
    }
    for (const EnetOrderRow& row : enetOrders) {
        if (row.order != monitor.enetOrder) {
            continue;
        }
        TAVU_LOG("%s", row.firstLine);
        const int result = row.routine(monitor);
        if (result == TAVU_PAIR_NOT_ACTIVATED && row.pairFirst) {
            return false;
        }
        if (result != 0) {
            TAVU_LOG("Failed to activate some Enet modules");
        }
        return true;
    }
    TAVU_LOG("Unknown ZV-Enet firmware activation order. Please consult documentation.");
    failed = true;
    return true;
}

struct FcOrderRow {
    int order;
    const char* firstLine;
    UpdateEngineHooks::FcOrder UpdateEngineHooks::FcOrders::*routine;
    const char* failedLine;
};

const FcOrderRow fcOrders[] = {
    {ACTIVATION_PARALLEL, "FC Activation order is Parallel",
     &UpdateEngineHooks::FcOrders::activateFcParallel, "Failed to activate some of the FC modules"},
    {ACTIVATION_SERIAL, "FC Activation order is Serial",
     &UpdateEngineHooks::FcOrders::activateFcSerial, "Failed to activate some of the FC Modules"},
    {ACTIVATION_ODD_EVEN, "FC Activation order is Odd-Even",
     &UpdateEngineHooks::FcOrders::activateFcOddEven, "Failed to activate some of the FC Modules"},
    {ACTIVATION_MANUAL, "FC Activation order is Manual",
     &UpdateEngineHooks::FcOrders::activateFcManual, "Failed to activate some of the FC modules"},
};

} // namespace

int activateEnetModules(UpdateMonitorContext& monitor)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(monitor.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return stopActivation;
    }
    const BayInfo_t* primaryBay = primaryModuleBay(*primary);
    if (primaryBay == nullptr) {
        // The monitor activates only with a known primary module; without
        // its record no module is restarted.
        TAVU_LOG("Primary ZVM not found, aborting further activations.");
        return 0;
    }
    // No backup module (an empty bay) is a state of the domain, not an
    // error: each step below that needs one checks for it.
    const BayInfo_t* backupBay = backupModuleBay(*primary);
    if (primary->zvMode == 1 && primaryBay->imageApplied && restoreStaleConfig(*primaryBay) != 0) {
        TAVU_LOG("Failed to restore the ZVM config");
        return stopActivation;
    }
    if (monitor.repairMode430 != 0) {
        TAVU_LOG("Fixing ZV 4.30 upgrade issue with the network configuration");
        (void)repairZvmConfigArchive(*primary, monitor.repairMode430);
    }
    if (prepareArchives(monitor, *primary, *primaryBay, backupBay) == Road::noEnetActivation) {
        return 0;
    }
    reportEnetProgress(*primary, 5);
    if (!monitor.rollbackDowngrade && !prepareDomain(monitor, *primary, *primaryBay, backupBay)) {
        return stopActivation;
    }
    std::string address;
    if (const int result = getPrimaryZvmAddress(*primary, address);
        result != 0 && result != TAVU_NO_ZVM_DOMAIN) {
        TAVU_LOG("Primary ZVM not found, aborting further activations.");
        return 0;
    }
    if (monitor.repairMode430 != 0) {
        saveRepairedBackup(monitor, address);
    }
    reportEnetProgress(*primary, 20);
    bool failed = false;
    if (!runEnetOrder(monitor, failed)) {
        return stopActivation;
    }
    reportEnetProgress(*primary, 50);
    if (primary->zvMode == 1 && waitForDomainRecovery(monitor.enclosures) != 0) {
        TAVU_LOG("Domain recovery timed out waiting for one or more modules");
    }
    return failed ? stopActivation : 0;
}

int activateFcModules(UpdateMonitorContext& monitor)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(monitor.enclosures);
    TAVU_LOG("Activating ZV-FC modules...");
    bool failed = true;
    const UpdateEngineHooks::FcOrders& orders = updateEngineHooks().fcOrders;
    for (const FcOrderRow& row : fcOrders) {
        if (row.order == monitor.fcOrder) {
            TAVU_LOG("%s", row.firstLine);
            if ((orders.*row.routine)(monitor) != 0) {
                TAVU_LOG("%s", row.failedLine);
            }
            failed = false;
            break;
        }
    }
    if (failed) {
        TAVU_LOG("Unknown ZV-FC firmware activation order. Please consult documentation.");
    }
    TAVU_LOG("Activating ZV-FC modules completed");
    TAVU_LOG("Activate Progress: 100%% completed");
    if (primary != nullptr) {
        primary->updatePercent = 100;
    }
    return failed ? 1 : 0;
}

std::string rollbackOlderFirmware(const UpdateMonitorContext& monitor,
                                  const EnclosureInfo_t& primary)
{
    return olderFirmwareOf(monitor, primary, primary.primaryModuleIndex, primary.backupModuleIndex);
}
