/*
 * Switches the two Ethernet modules of a bay pair to the slave role over their command interface,
 * and later back to auto, polling until the roles return. Going down, the partner's configured
 * role is read before it is overwritten, so the caller can learn whether it was auto. Coming back,
 * an order is chosen first, one module is set to auto and awaited as primary, and only then does
 * the other follow as backup. The waits re-read the bay into the shared enclosure record, and role
 * decisions are taken from that record. They apply only when zvMode is 1; otherwise the modules
 * are set to auto without waiting for a primary.
 */
#include "Enclosure/ModuleRoles.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/BayRefresh.h"
#include "Enclosure/EnclosureInventory.h"
#include "Enclosure/ModuleInformation.h"
#include "Enclosure/ModuleLog.h"
#include "EnclosureRecords.h"
#include "ModuleAccess/CliCommands.h"
#include "Package/PackagePolicy.h"
#include "Platform/Clock.h"
#include "TavuErrors.h"
#include "TavuLog.h"

#include <chrono>
#include <utility>

namespace {

constexpr int resultRoleNotRestored = 139;
// Row handed to fw_get_cli_property; the value it yields is compared with "auto" in get_zvm_mode.
constexpr int configZvmModeRow = 6;

// Accepts null, so callers can pass the result of bayAt for a partner without checking it first.
bool presentAndPowered(const BayInfo_t* bay)
{
    return bay != nullptr && bay->presence == presencePresent && bay->powerState == powerOn;
}

int setAuto(const EnclosureInfo_t& enclosure, const BayInfo_t& bay)
{
    logBay(enclosure, bay.bayNumber, "Setting bay to auto");
    const int result = fw_set_auto_mode(bay.moduleAddress, bay.modulePassword);
    if (result != 0) {
        logBay(enclosure, bay.bayNumber, "Not able to set the module from slave to auto");
    }
    return result;
}

} // namespace

void pauseSeconds(int seconds)
{
    tavu::platform::clock().sleepFor(std::chrono::seconds(seconds));
}

// Returns string literals, so the pointer stays valid and can go straight into a log call.
const char* zvmModeName(int mode)
{
    switch (mode) {
    case ZVM_MODE_SLAVE:
        return "slave";
    case ZVM_MODE_AUTO:
        return "auto";
    case ZVM_MODE_PRIMARY:
        return "primary";
    case ZVM_MODE_BACKUP:
        return "backup";
    case ZVM_MODE_UNINTEGRATED:
        return "unintegrated";
    default:
        return "unknown";
    }
}

// A session that cannot be opened is reported as TAVU_NO_SSH_SESSION whatever code createSession
// gave. On any failure isAuto keeps the caller's value.
int get_zvm_mode(BayInfo_t* bay, bool* isAuto)
{
    TAVU_ASSERT(bay != nullptr && isAuto != nullptr);
    TavuSsh ssh;
    if (ssh.createSession(bay->moduleAddress, cliModuleUser, bay->modulePassword) != 0) {
        TAVU_LOG("setup_command_session failed");
        return TAVU_NO_SSH_SESSION;
    }
    std::string value;
    const int result = fw_get_cli_property(ssh, configZvmModeRow, value);
    (void)ssh.closeSession();
    if (result != 0) {
        TAVU_LOG("fw_get_cli_property failed");
        return result;
    }
    *isAuto = value == "auto";
    return 0;
}

int setModuleSlaveMode(EnclosureInfo_t& enclosure, int bayNumber, bool& partnerWasAuto,
                       unsigned updateFlags)
{
    // Cleared up front, so each return before the partner's role is known reports false.
    partnerWasAuto = false;
    const BayPosition position = BayPosition::fromBayNumber(bayNumber);
    BayInfo_t* bay = bayAt(enclosure, position);
    TAVU_ASSERT(bay != nullptr);
    if (fw_set_slave_mode(bay->moduleAddress, bay->modulePassword) != 0) {
        logBay(enclosure, bayNumber, "WARNING: Failed to set to slave mode");
    }
    BayInfo_t* partner = bayAt(enclosure, position.partner());
    // A partner that cannot be reached is left as it is and counts as success, even when setting
    // the bay itself failed above.
    if (!checkModuleAccessible(partner, updateFlags)) {
        return 0;
    }
    bool isAuto = false;
    // Must come before the partner is forced to slave: afterwards the configured role would read
    // slave and the earlier auto would be lost.
    if (const int result = get_zvm_mode(partner, &isAuto); result != 0) {
        TAVU_LOG("get_zvm_mode failed");
        return result;
    }
    partnerWasAuto = isAuto;
    if (const int result = fw_set_slave_mode(partner->moduleAddress, partner->modulePassword);
        result != 0) {
        logBay(enclosure, partner->bayNumber, "WARNING: Failed to set to slave mode");
        return result;
    }
    return 0;
}

// Ten readings with a 30 second pause after each miss give 300 seconds of waiting, plus the time
// the readings take. The last miss is also followed by a pause. A reading that fails ends the wait
// at once and is not retried.
int waitForModuleState(EnclosureInfo_t& enclosure, int index, int expected)
{
    if (!checkBayNumber(index + 1)) {
        return TAVU_INVALID_PARAMETER;
    }
    BayInfo_t* bay = bayAt(enclosure, BayPosition::fromIndex(index));
    TAVU_ASSERT(bay != nullptr);
    for (int reading = 0; reading < roleWaitReadings; ++reading) {
        const int result = refreshBay(enclosure, *bay, [&enclosure](BayInfo_t& local) {
            // False leaves out the checkpoint state and archive time, which the role check does
            // not use.
            return fillEnetTrayInfo(enclosure, local, false);
        });
        if (result != 0) {
            return result;
        }
        if (bay->zvmMode == expected) {
            TAVU_LOG("checkModuleState is true");
            return 0;
        }
        TAVU_LOG("Module state for Bay %d is %s. Expected state is %s", index + 1,
                 zvmModeName(bay->zvmMode), zvmModeName(expected));
        pauseSeconds(roleWaitPauseSeconds);
    }
    return resultRoleNotRestored;
}

namespace {

int waitForBackup(EnclosureInfo_t& enclosure, const BayInfo_t& first, const BayInfo_t& second)
{
    bool needed = true;
    const int rule = isBackupCheckpointCheckNeeded(&second, needed);
    // The wait is skipped only when the rule was evaluated and says so. If the rule itself failed,
    // its code is returned when zvMode is not 1; otherwise the wait goes ahead and its outcome
    // decides.
    if (rule == 0 && !needed) {
        return 0;
    }
    if (enclosure.zvMode != 1) {
        return rule;
    }
    TAVU_LOG("Waiting for module to become backup");
    const int result = waitForModuleState(enclosure, second.bayNumber - 1, ZVM_MODE_BACKUP);
    // Tested before the wait's result, so with differing firmware a timeout or failed reading
    // still returns 0 and activation goes on.
    if (first.firmwareRevision != second.firmwareRevision) {
        logBay(enclosure, second.bayNumber,
               "Backup module has a different firmware version than primary. Proceeding with "
               "the activation.");
        return 0;
    }
    if (result != 0) {
        logBay(enclosure, second.bayNumber,
               "Module did not come back as backup in 5 Min after setting it to auto");
        return result;
    }
    logBay(enclosure, second.bayNumber, "Enet module came back as backup");
    return 0;
}

// The odd bay goes first so that it takes the primary role when the pair
// leaves the slave role. A pair this run never set to slave (a re-run that
// updates the backup alone) elects nothing when set to auto: the even bay
// keeps the role, and waiting for the odd one to take it would only fail. A
// bay that cannot be read now is left to the order as it stands. Only its
// role is read, on a session of its own, and stored as any reading is.
bool stillPrimary(EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    const int result = refreshBay(enclosure, bay, [](BayInfo_t& local) {
        TavuSsh ssh;
        return readRoleOnSessionOfItsOwn(ssh, local.moduleAddress, local.modulePassword,
                                         local.zvmMode);
    });
    // A failed reading counts as not primary, so the caller keeps the order it had.
    return result == 0 && bay.zvmMode == ZVM_MODE_PRIMARY;
}

} // namespace

void autoRoleOrder(const EnclosureInfo_t& enclosure, int index, BayPosition& first,
                   BayPosition& second)
{
    const BayPosition position = BayPosition::fromIndex(index);
    const BayInfo_t* bay = bayAt(enclosure, position);
    const BayInfo_t* partner = bayAt(enclosure, position.partner());
    // An even bay hands the primary role to its odd partner when both run
    // the same firmware and the partner can take it.
    const bool oddFirst = (index + 1) % 2 == 0 && bay != nullptr && presentAndPowered(partner) &&
                          partner->firmwareRevision == bay->firmwareRevision;
    first = oddFirst ? position.partner() : position;
    second = oddFirst ? position : position.partner();
}

int setBayAutoAndWaitForRole(EnclosureInfo_t& enclosure, int index)
{
    const BayPosition position = BayPosition::fromIndex(index);
    if (!checkBayNumber(index + 1) || !checkBayNumber(position.partner().bayNumber())) {
        return TAVU_INVALID_PARAMETER;
    }
    BayInfo_t* bay = bayAt(enclosure, position);
    TAVU_ASSERT(bay != nullptr);
    BayPosition firstPosition;
    BayPosition secondPosition;
    autoRoleOrder(enclosure, index, firstPosition, secondPosition);
    // The role is read only when the order put the partner first, so no session is opened when the
    // bay already leads.
    if (!(firstPosition == position) && stillPrimary(enclosure, *bay)) {
        std::swap(firstPosition, secondPosition);
    }
    // Taken after the possible swap, so it describes the final order.
    const bool oddFirst = !(firstPosition == position);
    // Never null: it is either the bay asserted above or a partner that autoRoleOrder found
    // present and powered. The second one may be null and is checked before use.
    BayInfo_t* first = bayAt(enclosure, firstPosition);
    BayInfo_t* second = bayAt(enclosure, secondPosition);
    if (const int result = setAuto(enclosure, *first); result != 0) {
        return result;
    }
    // The second module is not set to auto until this wait succeeds, so the first can take the
    // primary role. On a failure the function returns with the second untouched.
    if (enclosure.zvMode == 1) {
        TAVU_LOG("Waiting for the module to become primary");
        if (const int result =
                waitForModuleState(enclosure, first->bayNumber - 1, ZVM_MODE_PRIMARY);
            result != 0) {
            logBay(enclosure, first->bayNumber,
                   "Module did not come back as primary in 5 Min after setting it from slave to "
                   "auto");
            return result;
        }
        logBay(enclosure, first->bayNumber, "Enet module came back as primary");
        setPrimaryModulePosition(enclosure, BayPosition::fromIndex(first->bayNumber - 1));
    }
    if (!presentAndPowered(second)) {
        // The number comes from the position because second may be null here.
        const int secondNumber = oddFirst ? position.bayNumber() : position.partner().bayNumber();
        logBay(enclosure, secondNumber,
               "No backup module present. Skipping setting backup bay to auto action");
        return 0;
    }
    if (const int result = setAuto(enclosure, *second); result != 0) {
        return result;
    }
    return waitForBackup(enclosure, *first, *second);
}
