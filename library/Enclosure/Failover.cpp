/*
 * Moves the primary role to the module in the partner bay, waits for modules to answer about their
 * domain again, and judges whether a module's firmware fits the primary's. A forced failover runs
 * in a fixed order: the backup's bay is read afresh, its role is checked, the command goes to the
 * primary, both role changes are awaited, and a HELMSOR session is set up for the new primary. A
 * step that fails ends the sequence with its code. The version and compatibility functions ask no
 * module: they work on the bay records as last filled in.
 */
#include "Enclosure/BayPosition.h"
#include "Enclosure/BayRefresh.h"
#include "Enclosure/Checkpoints.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/ModuleInformation.h"
#include "Enclosure/ModuleRoles.h"
#include "Enclosure/ModuleLog.h"
#include "ModuleAccess/CliCommands.h"
#include "Platform/Clock.h"
#include "TavuInterface.h"
#include "TavuLog.h"
#include "ZvmWrap.h"

#include <algorithm>
#include <chrono>
#include "EnclosureRecords.h"
#include "TavuErrors.h"

namespace {

constexpr int resultFailoverFailed = 125;
constexpr int resultHelmsorRetarget = 126;
constexpr int resultNoBackup = 220;

// Reads the backup's bay until the reading succeeds; the last code after
// failoverBayReadings failures.
int readBackupBay(EnclosureInfo_t& enclosure, BayInfo_t& backup)
{
    int result = 0;
    for (int reading = 0; reading < failoverBayReadings; ++reading) {
        // The callback fills the record that refreshBay hands it, not `backup` directly. The false
        // leaves out the checkpoint state and the archive time, which the failover does not look
        // at.
        result = refreshBay(enclosure, backup, [&enclosure](BayInfo_t& local) {
            return fillEnetTrayInfo(enclosure, local, false);
        });
        if (result == 0) {
            return 0;
        }
        // The pause follows each failed reading, the last one included, so a bay that never
        // answers costs failoverBayReadings pauses on top of the readings.
        pauseSeconds(failoverBayPauseSeconds);
    }
    TAVU_LOG("Failed to get the EnetTray Info");
    return result;
}

// Both indexes count from 0. The new primary is awaited first, then the old one's step down to
// backup; either wait running out gives 125, and only the log tells which half was missed.
int waitForSwap(EnclosureInfo_t& enclosure, int primaryIndex, int backupIndex)
{
    TAVU_LOG("Waiting for backup module to become primary");
    if (waitForModuleState(enclosure, backupIndex, ZVM_MODE_PRIMARY) != 0) {
        TAVU_LOG("Fail over to backup module failed");
        return resultFailoverFailed;
    }
    if (waitForModuleState(enclosure, primaryIndex, ZVM_MODE_BACKUP) != 0) {
        TAVU_LOG("Backup did not take up the primary role");
        return resultFailoverFailed;
    }
    return 0;
}

} // namespace

int forceFailover(int index, EnclosureInfo_t* enclosure)
{
    // `index` counts from 0 and bay numbers from 1, so index 0 is checked as bay 1. The check
    // comes first because the position below is derived from the index.
    if (!checkBayNumber(index + 1)) {
        return TAVU_INVALID_PARAMETER;
    }
    TAVU_ASSERT(enclosure != nullptr);
    const BayPosition position = BayPosition::fromIndex(index);
    BayInfo_t* primary = bayAt(*enclosure, position);
    BayInfo_t* backup = bayAt(*enclosure, position.partner());
    TAVU_ASSERT(primary != nullptr);
    // An absent or unpowered partner ends the call with 0 and no command sent, so a 0 alone does
    // not tell the caller that the roles changed.
    if (backup == nullptr || backup->presence != presencePresent || backup->powerState != powerOn) {
        TAVU_LOG("No valid backup module detected. Cannot force failover.");
        return 0;
    }
    // The role tested next must be the module's present one; a record from an earlier reading
    // could still show a role it has since left.
    if (const int result = readBackupBay(*enclosure, *backup); result != 0) {
        return result;
    }
    if (backup->zvmMode != ZVM_MODE_BACKUP) {
        TAVU_LOG("Backup Module is in %s mode and not in backup mode. Cannot force failover.",
                 zvmModeName(backup->zvmMode));
        return resultNoBackup;
    }
    TAVU_LOG("Forcing failover of Primary");
    // Once this command is accepted, an error from the steps below no longer means that the roles
    // are unchanged.
    if (fw_set_failover_force(primary->moduleAddress, primary->modulePassword) != 0) {
        logBay(*enclosure, index + 1, "Force failover failed. Will not continue");
        return resultFailoverFailed;
    }
    logBay(*enclosure, index + 1, "Force failover started");
    if (const int result = waitForSwap(*enclosure, index, backup->bayNumber - 1); result != 0) {
        return result;
    }
    // The session is tested for null before its endpoint is read. The bay number and address are
    // the former backup's, since that module is the primary by now; 126 therefore comes after a
    // completed swap.
    if (enclosure->bwSession != nullptr &&
        enclosure->bwSession->endpointKind.load() == BW_ENDPOINT_HELMSOR &&
        fw_bw_initForBay(backup->bayNumber, enclosure->bwSession.get(), backup->moduleAddress) !=
            0) {
        TAVU_LOG("Failed to initialize new RM");
        logErrorCode(resultHelmsorRetarget);
        return resultHelmsorRetarget;
    }
    return 0;
}

namespace {

// True when the domain manager on the module answered within the budget.
bool waitForAnswer(const BayInfo_t& bay)
{
    for (int question = 0; question < recoveryQuestions; ++question) {
        int mode = 0;
        const int result = fw_zvm_get_DomainMode(bay.moduleAddress, mode);
        pauseSeconds(recoveryPauseSeconds);
        if (result == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

int waitForDomainRecovery(const EnclosureList& enclosures)
{
    int result = 0;
    for (const EnclosureInfo_t* enclosure : enclosures) {
        TAVU_ASSERT(enclosure != nullptr);
        // The cap keeps the index inside the range of interconnect bays, whatever count the
        // enclosure record carries.
        const int bayCount = std::min(enclosure->bayCount, maxInterconnectBays);
        for (int index = 0; index < bayCount; ++index) {
            // An empty slot has no record and nothing to wait for.
            const BayInfo_t* bay = enclosure->bays[static_cast<std::size_t>(index)].get();
            // A module without information is still asked when its rebooted flag is set; without
            // that flag it is passed over and cannot make the result 1.
            if (bay == nullptr || !isEnetModuleType(bay->moduleType) ||
                (bay->moduleInfoAvailable == 0 && !bay->rebooted)) {
                continue;
            }
            if (!waitForAnswer(*bay)) {
                logBay(*enclosure, bay->bayNumber, "Timed out waiting for domain recovery");
                // One silent module does not end the wait: the others are still asked, and the 1
                // stays until the end.
                result = 1;
            }
        }
    }
    return result;
}

int getPrimaryZvmFwVersion(const EnclosureInfo_t* enclosure, std::string& version)
{
    TAVU_ASSERT(enclosure != nullptr);
    const BayInfo_t* primary =
        bayAt(*enclosure, BayPosition::fromIndex(enclosure->primaryModuleIndex));
    // The answer is 0 here too, with `version` untouched, so a caller recognizes a missing primary
    // only by what it put into the string beforehand.
    if (primary == nullptr) {
        TAVU_LOG("Unable to find primary ZVM");
        return 0;
    }
    version = primary->firmwareRevision;
    return 0;
}

int checkFwCompatibility(const BayInfo_t& bay, const EnclosureInfo_t* primaryEnclosure,
                         bool& compatible, const EnclosureInfo_t* enclosure,
                         const std::string& primaryVersion)
{
    compatible = false;
    TAVU_ASSERT(enclosure != nullptr && primaryEnclosure != nullptr);
    if (bay.zvmMode == ZVM_MODE_UNINTEGRATED) {
        return 0;
    }
    // A second primary in the primary enclosure is a stale one.
    if (bay.zvmMode == ZVM_MODE_PRIMARY &&
        enclosure->serialNumber == primaryEnclosure->serialNumber &&
        bay.bayNumber - 1 != primaryEnclosure->primaryModuleIndex) {
        return 0;
    }
    // With a primary on "4.50", a module running "4.45" with "4.50" as its alternate image is
    // compatible, one with "4.40" as its alternate is not, and one without an alternate image
    // always is.
    compatible = bay.firmwareRevision == primaryVersion ||
                 bay.altFirmwareRevision == primaryVersion || bay.altFirmwareRevision.empty();
    return 0;
}
