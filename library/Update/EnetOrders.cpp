// The four Ethernet activation orders.
#include "EnetOrders.h"

#include "ActivationGroups.h"
#include "Enclosure/ModuleIdentity.h"
#include "EnetOrderSteps.h"
#include "EngineLog.h"
#include "TavuErrors.h"
#include "TavuLog.h"

#include <algorithm>
#include <array>

namespace {

// The module types whose earlier results the manual order clears.
constexpr std::array<int, 5> enetModuleTypes = {MODULE_TYPE_ZV_ENET, MODULE_TYPE_ZV_ENETFCOE,
                                                MODULE_TYPE_ZV_RACK, MODULE_TYPE_ZV_G2ENET,
                                                MODULE_TYPE_ZV_G2ENETFCOE};

// Null is logged here; the orders that call this turn it into TAVU_NO_PRIMARY_ENCLOSURE before
// they touch any module.
EnclosureInfo_t* findPrimaryEnclosure(const UpdateMonitorContext& monitor)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(monitor.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
    }
    return primary;
}

// The pair first; false (its lines logged) when the order must stop.
bool activatePair(EnclosureInfo_t& primary, UpdateMonitorContext& monitor)
{
    if (activatePrimaryAndBackup(primary, monitor) == 0) {
        return true;
    }
    TAVU_LOG("Failed to activate Primary and Backup modules");
    TAVU_LOG("Aborting further activations as this would destroy the ZV Domain configuration.");
    return false;
}

// The domain-manager pair's positions, which the groups leave out in the
// enclosure with the primary flag: they were activated on their own.
std::vector<BayPosition> pairPositions(const EnclosureInfo_t& primary)
{
    return {primaryModulePosition(primary), backupModulePosition(primary)};
}

// Serial: one module after the other, each waited for and followed by the
// delay. The last waited module's result, `result` when none was.
int activateOneByOne(UpdateMonitorContext& monitor, const std::vector<BayPosition>& leftOut,
                     int result)
{
    // Pending state is tested bay by bay as the loop gets there, not collected up front, so a
    // module's record is judged after the modules before it have finished.
    for (EnclosureInfo_t* enclosure : monitor.enclosures) {
        if (enclosure == nullptr) {
            continue;
        }
        const int bayCount = std::min(enclosure->bayCount, maxInterconnectBays);
        for (int index = 0; index < bayCount; ++index) {
            const BayPosition position = BayPosition::fromIndex(index);
            if (enclosure->primary &&
                std::find(leftOut.begin(), leftOut.end(), position) != leftOut.end()) {
                continue;
            }
            {
                // The inner block ends the hold before the start and the wait below. The
                // activation stores its readings into the bay records and can take minutes, so the
                // hold must not span it.
                const auto hold = readBays(*enclosure);
                if (!isPendingEnet(bayAt(*enclosure, position))) {
                    continue;
                }
            }
            const int bayNumber = position.bayNumber();
            const std::vector<std::string> group{makeModuleId(enclosure->serialNumber, bayNumber)};
            // A module that does not start is neither waited for nor followed by the delay, and
            // result keeps its earlier value.
            if (startModuleActivation(monitor, group, activationKindEnet) != 0) {
                logBay(*enclosure, bayNumber, "Failed to start activation");
                continue;
            }
            // Each wait overwrites result: 1 from bay 3 followed by 0 from bay 5 returns 0, and
            // the failure of bay 3 shows in the log.
            result = waitModuleActivation(monitor, group, activationKindEnet);
            if (result != 0) {
                logBay(*enclosure, bayNumber, "Failed to activate");
            }
            // The delay follows a failed module as well as a good one, and also the last one.
            sleepEnetDelay(monitor);
        }
    }
    return result;
}

} // namespace

// Restarts the pending modules of all enclosures as one group. Outside a rollback downgrade
// leftOut stays empty, so the domain-manager pair restarts together with the rest.
int activateEnetParallel(UpdateMonitorContext& monitor)
{
    EnclosureInfo_t* primary = findPrimaryEnclosure(monitor);
    if (primary == nullptr) {
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    // On a rollback downgrade the lowest bay brings the domain up on the
    // restored configuration before any other module restarts.
    std::vector<BayPosition> leftOut;
    if (monitor.rollbackDowngrade) {
        if (const int result = activateLowestForRollback(*primary, monitor); result != 0) {
            return result;
        }
        // The lowest bay has just been activated by itself, so the group must not restart it a
        // second time.
        leftOut = rollbackLowestBay(*primary);
    }
    const std::vector<std::string> group = pendingEnetModules(monitor, EnetSide::all, leftOut);
    // Start and wait are called separately instead of through runEnetGroup so that 35% can be
    // reported between them. A failed start does not end the order; the wait still covers the
    // group.
    if (startModuleActivation(monitor, group, activationKindEnet) != 0) {
        TAVU_LOG("Failed to start activation of some of the Enet modules");
    }
    reportEnetProgress(*primary, 35);
    const int result = waitModuleActivation(monitor, group, activationKindEnet);
    if (result != 0) {
        TAVU_LOG("Failed to activate some of the Enet modules");
    }
    reportEnetProgress(*primary, 50);
    return result;
}

// Brings up the lowest bay or the pair first, then takes the remaining modules singly. A failure
// in that first step returns before any other module is restarted.
int activateEnetSerial(UpdateMonitorContext& monitor)
{
    EnclosureInfo_t* primary = findPrimaryEnclosure(monitor);
    if (primary == nullptr) {
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    // On a rollback downgrade the lowest bay brings the domain up on the
    // restored configuration first; the pair is no different from the other
    // modules then.
    std::vector<BayPosition> leftOut;
    if (monitor.rollbackDowngrade) {
        if (const int result = activateLowestForRollback(*primary, monitor); result != 0) {
            return result;
        }
        leftOut = rollbackLowestBay(*primary);
    } else {
        if (!activatePair(*primary, monitor)) {
            return TAVU_PAIR_NOT_ACTIVATED;
        }
        // Read after the pair's activation; activateOneByOne then skips these two bays in the
        // enclosure with the primary flag.
        leftOut = pairPositions(*primary);
    }
    reportEnetProgress(*primary, 30);
    // The 0 is what the order returns when no module is left to wait for.
    return activateOneByOne(monitor, leftOut, 0);
}

// Takes the pair, then the odd bays, then the even bays, so that the two sides are not restarted
// at the same time. In a ZV domain a valid checkpoint is required after each side. Progress runs
// 30, 35, 40, 45, 50.
int activateEnetOddEven(UpdateMonitorContext& monitor)
{
    EnclosureInfo_t* primary = findPrimaryEnclosure(monitor);
    if (primary == nullptr) {
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    if (monitor.rollbackDowngrade) {
        // The rollback has its own sequence and returns here without the steps below. Its non-zero
        // codes are folded into TAVU_ROLLBACK_ACTIVATION_FAILED, whereas the parallel and serial
        // orders pass on the code of their rollback step.
        if (activateEnetForRollback(*primary, monitor) == 0) {
            TAVU_LOG("Odd-Even activation successfully completed for Rollback Downgrade");
            return 0;
        }
        TAVU_LOG("Failed to activate the modules for Rollback");
        return TAVU_ROLLBACK_ACTIVATION_FAILED;
    }
    if (!activatePair(*primary, monitor)) {
        return TAVU_PAIR_NOT_ACTIVATED;
    }
    reportEnetProgress(*primary, 30);
    // Taken once and used for both sides, so the pair stays out of the odd group and the even
    // group alike. The odd group's result is not kept; its failures are logged.
    const std::vector<BayPosition> leftOut = pairPositions(*primary);
    (void)runEnetGroup(monitor, pendingEnetModules(monitor, EnetSide::odd, leftOut),
                       "Failed to start activation of some of the Enet modules in the Odd Side",
                       "Failed to activate some of the Enet modules in the Odd Side");
    reportEnetProgress(*primary, 35);
    sleepEnetDelay(monitor);
    // Read once, so both checkpoint waits below are decided alike.
    const bool inDomain = primary->zvMode == 1;
    if (inDomain) {
        // Gates the even side: without a valid checkpoint after the odd restarts, the even modules
        // are left running and the wait's code is returned.
        if (const int result = waitForEnetCheckpoint(monitor, *primary, false); result != 0) {
            logEnetAbortPair();
            return result;
        }
    }
    reportEnetProgress(*primary, 40);
    int result =
        runEnetGroup(monitor, pendingEnetModules(monitor, EnetSide::even, leftOut),
                     "Failed to start activation of some of the Enet modules in the Even Side",
                     "Failed to activate some of the Enet modules in the Even Side");
    reportEnetProgress(*primary, 45);
    if (inDomain) {
        // In a domain this result replaces the even group's: 1 from the group and 0 from the wait
        // returns 0. Outside a domain the group's result stands.
        result = waitForEnetCheckpoint(monitor, *primary, false);
        if (result != 0) {
            logEnetAbortPair();
            return result;
        }
    }
    reportEnetProgress(*primary, 50);
    return result;
}

// Restarts nothing and needs no primary enclosure: it clears the results for the Ethernet types,
// logs where the operator finds the steps, and returns 0.
int activateEnetManual(UpdateMonitorContext& monitor)
{
    for (const int type : enetModuleTypes) {
        clearModuleResults(monitor.enclosures, type);
    }
    TAVU_LOG("ZV-Enet Module Firmware Updates have been completed. Please refer to the users "
             "guide for activation steps.");
    return 0;
}
