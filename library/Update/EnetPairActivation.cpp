// The modules that the Ethernet orders activate one at a time on the
// monitor's thread: the domain-manager pair, and on a rollback downgrade the
// lowest Ethernet bay that must bring the domain back as its primary.
#include "ConfigRollback.h"
#include "Enclosure/BayRefresh.h"
#include "Enclosure/Checkpoints.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/ModuleInformation.h"
#include "Enclosure/ModuleRoles.h"
#include "EnclosureRecords.h"
#include "EnetOrderSteps.h"
#include "EnetOrders.h"
#include "EngineLog.h"
#include "PairArchiveDecider.h"
#include "PairRoles.h"
#include "TavuErrors.h"
#include "TavuLog.h"

#include <algorithm>
#include <string>

namespace {

// The pair's module flags, read on this thread while no activation of the run
// writes them.
struct PairState {
    bool primaryPending = false;
    bool backupPending = false;
    bool backupRecord = false;
    bool backupPresent = false;
};

PairState readPair(const EnclosureInfo_t& enclosure, BayPosition primary, BayPosition backup)
{
    const auto hold = readBays(enclosure);
    const BayInfo_t* backupBay = bayAt(enclosure, backup);
    PairState state;
    state.primaryPending = isPendingEnet(bayAt(enclosure, primary));
    state.backupPending = isPendingEnet(backupBay);
    state.backupRecord = backupBay != nullptr;
    state.backupPresent = backupBay != nullptr && backupBay->presence == presencePresent;
    return state;
}

// Both validations of the pair's checkpoint log the same failure line.
int validatePairCheckpoint(EnclosureInfo_t& enclosure, BayPosition position,
                           const UpdateMonitorContext& monitor)
{
    const int result = validateCheckpointWithRetry(position.index(), &enclosure,
                                                   static_cast<unsigned>(monitor.forceFlags),
                                                   monitor.domainUser, monitor.domainPassword);
    if (result != 0) {
        TAVU_LOG("Checkpoint validation failed between primary and backup module");
    }
    return result;
}

// Before the primary restarts, the domain moves to the restarted backup:
// the checkpoint is validated on the primary, the primary role is forced
// over to the backup, and the checkpoint is validated there.
int handDomainToBackup(EnclosureInfo_t& enclosure, BayPosition primary, BayPosition backup,
                       const UpdateMonitorContext& monitor)
{
    if (const int result = validatePairCheckpoint(enclosure, primary, monitor); result != 0) {
        return result;
    }
    TAVU_LOG("Checkpoint Validation Succeeded between primary and backup module");
    if (const int result = forceFailover(primary.index(), &enclosure); result != 0) {
        TAVU_LOG("Failover not successful to activate primary module");
        TAVU_LOG("Aborting further activations as this would destroy the ZV Domain "
                 "configuration.");
        return result;
    }
    TAVU_LOG("Force Failover to Backup Module Succeeded");
    if (const int result = validatePairCheckpoint(enclosure, backup, monitor); result != 0) {
        return result;
    }
    TAVU_LOG("Checkpoint Validation Succeeded between primary and backup module");
    return 0;
}

// 0 when the primary domain manager was found again (or the enclosure has
// no domain), else 150.
int findPrimaryAgain(EnclosureInfo_t& enclosure)
{
    std::string address;
    const int result = getPrimaryZvmAddress(enclosure, address);
    if (result != 0 && result != TAVU_NO_ZVM_DOMAIN) {
        TAVU_LOG("Primary ZVM not found, aborting further activations.");
        return TAVU_NO_PRIMARY_ZVM;
    }
    return 0;
}

// What the lowest bay, back on the firmware it ran, says of its next reset:
// an image other than the firmware it runs still in place means it never
// took the restart it answered.
enum class LowestSays { restartTaken, restartNotTaken, cannotSay };

LowestSays readLowestNextBoot(const EnclosureInfo_t& enclosure, const BayInfo_t& bay)
{
    ModuleLogin login;
    {
        const auto hold = readBays(enclosure);
        login = loginOf(bay);
    }
    NextBootReading reading;
    if (readNextBootVersions(login.address, login.password, reading) != 0) {
        return LowestSays::cannotSay;
    }
    return reading.imageInPlace() ? LowestSays::restartNotTaken : LowestSays::restartTaken;
}

// The rollback stopped at the lowest bay. Once its restart was asked for,
// the module runs the older firmware on the restored archive, which stays;
// unless it came back on the firmware it ran before (its older image did
// not boot): the restored archive belongs to no firmware it runs, and the
// restore is undone at the run's end as for a module that was not
// restarted. A module that answered its restart but never went down still
// has the older image staged: its record says so again, and the stop is
// one before its restart, whose restored archive stays for the reset that
// boots that image. One that cannot say is not counted as restarted: the
// take-back asks it again. All are told to the operator, with what the partner
// runs and has staged and the step that finishes the rollback (PairRoles).
void settleStoppedRollback(EnclosureInfo_t& enclosure, BayPosition lowest, PairRoles& roles)
{
    bool restarted = false;
    bool onPreviousFirmware = false;
    BayInfo_t* bay = nullptr;
    {
        const auto hold = readBays(enclosure);
        bay = bayAt(enclosure, lowest);
        restarted = bay->rebooted.load();
        onPreviousFirmware =
            !bay->firmwareVersion.empty() && bay->firmwareVersion == bay->previousFirmwareVersion;
    }
    if (!restarted) {
        return;
    }
    const LowestSays says =
        onPreviousFirmware ? readLowestNextBoot(enclosure, *bay) : LowestSays::restartTaken;
    if (says == LowestSays::cannotSay) {
        // Not counted as restarted: the take-back asks it again and moves
        // nothing on it while it cannot say.
        logBay(enclosure, lowest.bayNumber(),
               "The module could not say which firmware its next reset boots after its restart");
        return;
    }
    if (says == LowestSays::restartNotTaken) {
        logBay(enclosure, lowest.bayNumber(),
               "The module answered its restart but still has the older image staged: it was "
               "not restarted");
        (void)updateBay(enclosure, [bay] {
            bay->rebooted = false;
            bay->imageApplied = true;
        });
        return;
    }
    if (onPreviousFirmware) {
        roles.undoAfterRestart();
        return;
    }
    roles.keepRestoredArchive();
}

// The first position, ascending, with a present Ethernet module; none when
// the enclosure has none.
BayPosition lowestEnetBay(const EnclosureInfo_t& enclosure)
{
    const auto hold = readBays(enclosure);
    const int bayCount = std::min(enclosure.bayCount, maxInterconnectBays);
    for (int index = 0; index < bayCount; ++index) {
        const BayInfo_t* bay = bayAt(enclosure, BayPosition::fromIndex(index));
        if (bay != nullptr && bay->presence == presencePresent &&
            isEnetModuleType(bay->moduleType)) {
            return BayPosition::fromIndex(index);
        }
    }
    return {};
}

// Whether the lowest bay's partner already runs the domain on what the
// rollback restores: it is the domain's primary, runs the firmware the
// lowest bay's restart boots (nothing else staged), and its active archive
// is its copy kept for that firmware. So it stands after a stopped rollback
// whose lowest bay was reset by the operator: the partner, already on the
// older firmware and configuration, took the primary role, and the run
// after rolls the lowest bay back alone. Its restart then brings the lowest
// bay back as that primary's backup: the module that holds the
// configuration the domain must keep stays primary, and nothing moves the
// role to the lowest bay. Read from both modules right before that
// restart; anything not read is no.
bool partnerRunsTheRestoredDomain(EnclosureInfo_t& enclosure, BayPosition lowest)
{
    const BayPosition partner = lowest.partner();
    BayInfo_t* partnerBay = nullptr;
    ModuleLogin lowestLogin;
    {
        const auto hold = readBays(enclosure);
        const BayInfo_t* lowestBay = bayAt(enclosure, lowest);
        partnerBay = bayAt(enclosure, partner);
        if (lowestBay == nullptr || partnerBay == nullptr ||
            partnerBay->presence != presencePresent || !isEnetModuleType(partnerBay->moduleType)) {
            return false;
        }
        lowestLogin = loginOf(*lowestBay);
    }
    NextBootReading lowestReading;
    if (readNextBootVersions(lowestLogin.address, lowestLogin.password, lowestReading) != 0 ||
        !lowestReading.imageInPlace()) {
        return false;
    }
    // Its firmware first: on the usual rollback the partner still runs the
    // newer one, and its record is left as it is.
    NextBootReading reading;
    if (readNextBootVersions(*partnerBay, reading) != 0 || reading.imageInPlace() ||
        reading.runs != lowestReading.bootsNext) {
        return false;
    }
    if (refreshBay(enclosure, *partnerBay, [&enclosure](BayInfo_t& local) {
            return fillEnetTrayInfo(enclosure, local, false);
        }) != 0) {
        return false;
    }
    int role = 0;
    {
        const auto hold = readBays(enclosure);
        role = partnerBay->zvmMode;
    }
    if (role != ZVM_MODE_PRIMARY) {
        return false;
    }
    if (readNextBootArchives(*partnerBay, enclosure.serialNumber, reading) != 0 ||
        !reading.activeIsKept || reading.keptVersion != reading.runs) {
        return false;
    }
    const std::string& version = reading.runs;
    logBay(enclosure, partner.bayNumber(),
           "The module is the domain's primary on " + version + " with its copy kept for " +
               version + " active: the lowest bay is to come back from its restart as its backup");
    return true;
}

// After the lowest bay's restart beside a partner that runs the restored
// domain: the lowest bay is that primary's backup (or the primary itself,
// should the partner have handed the role on meanwhile), and the partner
// still holds the role when the lowest bay is the backup.
int waitBesideRestoredPrimary(EnclosureInfo_t& enclosure, BayPosition lowest)
{
    int result = waitForModuleState(enclosure, lowest.index(), ZVM_MODE_BACKUP);
    if (result != 0) {
        const auto hold = readBays(enclosure);
        const BayInfo_t* bay = bayAt(enclosure, lowest);
        if (bay != nullptr && bay->zvmMode == ZVM_MODE_PRIMARY) {
            return 0;
        }
    }
    if (result == 0) {
        result = waitForModuleState(enclosure, lowest.partner().index(), ZVM_MODE_PRIMARY);
    }
    if (result != 0) {
        logBay(enclosure, lowest.bayNumber(),
               "The module did not come up as the backup of the domain's primary in bay " +
                   std::to_string(lowest.partner().bayNumber()));
    }
    return result;
}

} // namespace

int activatePrimaryAndBackup(EnclosureInfo_t& enclosure, UpdateMonitorContext& monitor)
{
    const BayPosition primary = primaryModulePosition(enclosure);
    const BayPosition backup = backupModulePosition(enclosure);
    if (bayAt(enclosure, primary) == nullptr) {
        // The run only activates with a known primary; without its record
        // nothing of the pair can be done safely.
        TAVU_LOG("Primary ZVM not found, aborting further activations.");
        return TAVU_NO_PRIMARY_ZVM;
    }
    const bool inDomain = enclosure.zvMode == 1;
    PairState pair = readPair(enclosure, primary, backup);
    if (inDomain && pair.primaryPending && !pair.backupRecord) {
        // A bay the enclosure was read without: what stands there is not
        // known, so the primary is not restarted on a guess.
        logBay(enclosure, backup.valid() ? backup.bayNumber() : primary.partner().bayNumber(),
               "No record of the backup domain-manager module's bay: the primary module is not "
               "restarted alone");
        return TAVU_NO_VALID_BACKUP;
    }
    if (pair.backupPending) {
        if (activateEnetDirectly(enclosure, backup) != 0) {
            TAVU_LOG("Failed to activate the backup module.");
            return 1;
        }
        sleepEnetDelay(monitor);
        pair = readPair(enclosure, primary, backup);
    }
    // Only a backup that is there can take the domain over; without one (an
    // empty bay, the domain's only Ethernet module) the primary restarts
    // alone, and the domain with it. A powered-off backup never gets here:
    // the update refuses it before it starts.
    bool failedOver = false;
    if (inDomain && pair.backupPresent && pair.primaryPending) {
        if (const int result = handDomainToBackup(enclosure, primary, backup, monitor);
            result != 0) {
            return result;
        }
        failedOver = true;
    }
    if (pair.primaryPending) {
        if (activateEnetDirectly(enclosure, primary) != 0) {
            TAVU_LOG("Failed to activate the primary module");
            return 1;
        }
        sleepEnetDelay(monitor);
    }
    if (inDomain) {
        const int expected = failedOver ? ZVM_MODE_BACKUP : ZVM_MODE_PRIMARY;
        if (waitForModuleState(enclosure, primary.index(), expected) != 0) {
            TAVU_LOG("Module did not come up with proper role");
            return TAVU_WRONG_ROLE_AFTER_FAILOVER;
        }
        // Without a backup module there is no checkpoint between the two to
        // validate.
        if (pair.backupRecord) {
            if (const int result = validatePairCheckpoint(enclosure, backup, monitor);
                result != 0) {
                return result;
            }
        }
    }
    return findPrimaryAgain(enclosure);
}

int activateLowestEnetBay(EnclosureInfo_t& enclosure)
{
    const BayPosition lowest = lowestEnetBay(enclosure);
    if (!lowest.valid()) {
        TAVU_LOG("Wrong lowest bay Index");
        return 1;
    }
    bool pending = false;
    {
        const auto hold = readBays(enclosure);
        pending = isPendingEnet(bayAt(enclosure, lowest));
    }
    // A partner that runs the domain on what the rollback restores keeps
    // the primary role: the lowest bay need not take it over.
    const bool besideRestoredPrimary =
        enclosure.zvMode == 1 && pending && partnerRunsTheRestoredDomain(enclosure, lowest);
    if (pending && activateEnetDirectly(enclosure, lowest) != 0) {
        logBay(enclosure, lowest.bayNumber(), "Failed to activate the module");
        return 1;
    }
    if (besideRestoredPrimary) {
        return waitBesideRestoredPrimary(enclosure, lowest);
    }
    if (enclosure.zvMode == 1) {
        if (const int result = waitForModuleState(enclosure, lowest.index(), ZVM_MODE_PRIMARY);
            result != 0) {
            TAVU_LOG("Lowest Enet bay did not come up as PRIMARY");
            return result;
        }
    }
    return 0;
}

std::vector<BayPosition> rollbackLowestBay(const EnclosureInfo_t& primary)
{
    std::vector<BayPosition> leftOut;
    if (const BayPosition lowest = lowestEnetBay(primary); lowest.valid()) {
        leftOut.push_back(lowest);
    }
    return leftOut;
}

bool lowestBayAwaitsRollback(const EnclosureInfo_t& primary, int firstPosition, int secondPosition)
{
    const BayPosition lowest = lowestEnetBay(primary);
    if (!lowest.valid() || lowest.index() != std::min(firstPosition, secondPosition)) {
        TAVU_LOG("The lowest Ethernet bay is not the lower module of the domain-manager pair: the "
                 "kept configuration is not restored");
        return false;
    }
    bool pending = false;
    {
        const auto hold = readBays(primary);
        pending = isPendingEnet(bayAt(primary, lowest));
    }
    if (!pending) {
        logBay(primary, lowest.bayNumber(),
               "The module does not wait for activation, so the run does not restart it: the "
               "kept configuration is not restored");
    }
    return pending;
}

int activateLowestForRollback(EnclosureInfo_t& primary, UpdateMonitorContext& monitor)
{
    PairRoles* roles = monitor.run != nullptr ? monitor.run->pairRoles.get() : nullptr;
    // Every order that restarts the lowest bay comes here: a rollback that
    // stops from now on stopped at this step.
    if (roles != nullptr) {
        roles->rollbackReached("the lowest bay's activation");
    }
    const BayPosition lowest = lowestEnetBay(primary);
    bool pending = false;
    if (lowest.valid()) {
        const auto hold = readBays(primary);
        pending = isPendingEnet(bayAt(primary, lowest));
    }
    // The restored configuration is for a lowest bay that this run restarts
    // into it: one that is not restarted here must not count as the primary
    // on it, and no other module may restart onto the older image.
    if (!pending) {
        if (lowest.valid()) {
            logBay(primary, lowest.bayNumber(), "The module does not wait for activation");
        } else {
            TAVU_LOG("Wrong lowest bay Index");
        }
        TAVU_LOG("Failed to activate Lowest bay module");
        return TAVU_ROLLBACK_LOWEST_BAY_FAILED;
    }
    if (activateLowestEnetBay(primary) != 0) {
        TAVU_LOG("Failed to activate Lowest bay module");
        if (roles != nullptr) {
            settleStoppedRollback(primary, lowest, *roles);
        }
        return TAVU_ROLLBACK_LOWEST_BAY_FAILED;
    }
    // The domain runs on the restored configuration now: what would have
    // undone the restore goes.
    if (roles != nullptr) {
        (void)roles->commitRollback();
    }
    return 0;
}

int activateEnetForRollback(EnclosureInfo_t& primary, UpdateMonitorContext& monitor)
{
    PairRoles* roles = monitor.run != nullptr ? monitor.run->pairRoles.get() : nullptr;
    if (roles != nullptr) {
        roles->rollbackReached("the activation of the odd-side modules");
    }
    const std::vector<BayPosition> leftOut = rollbackLowestBay(primary);
    if (runEnetGroup(monitor, pendingEnetModules(monitor, EnetSide::odd, leftOut),
                     "Failed to start activation of some of the Enet modules in the Odd Side",
                     "Failed to activate some of the Enet modules in the Odd Side") != 0) {
        return TAVU_ROLLBACK_ODD_SIDE_FAILED;
    }
    reportEnetProgress(primary, 30);
    if (const int result = activateLowestForRollback(primary, monitor); result != 0) {
        return result;
    }
    reportEnetProgress(primary, 35);
    sleepEnetDelay(monitor);
    if (const int result = findPrimaryAgain(primary); result != 0) {
        return result;
    }
    const bool inDomain = primary.zvMode == 1;
    if (inDomain) {
        if (const int result = waitForEnetCheckpoint(monitor, primary, true); result != 0) {
            logEnetAbortPair();
            return result;
        }
    }
    reportEnetProgress(primary, 40);
    int result =
        runEnetGroup(monitor, pendingEnetModules(monitor, EnetSide::even),
                     "Failed to start activation of some of the Enet modules in the Even Side",
                     "Failed to activate some of the Enet modules in the Even Side");
    reportEnetProgress(primary, 45);
    if (inDomain) {
        result = waitForEnetCheckpoint(monitor, primary, false);
        if (result != 0) {
            logEnetAbortPair();
            return result;
        }
    }
    reportEnetProgress(primary, 50);
    return result;
}
