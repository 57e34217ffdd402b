/*
 * Checks that a module's configuration checkpoint can be relied on, and repeats the check in
 * bounded loops until it passes. validateCheckpoint is the shared step: it applies the rule about
 * the backup module, asks the domain manager, and then asks the module itself over SSH.
 * validateCheckpointWithRetry repeats that step alone, while waitForCheckpoint adds the
 * configuration sync and the enclosure import to each round. The arguments of such a wait travel
 * by reference in one CheckpointRound, and the code of the last failing step is what callers get
 * back.
 */
#include "Enclosure/Checkpoints.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleInformation.h"
#include "Enclosure/ModuleLog.h"
#include "Enclosure/ModuleRoles.h"
#include "ModuleAccess/CliCommands.h"
#include "Package/PackagePolicy.h"
#include "Platform/Clock.h"
#include "TavuInterface.h"
#include "TavuLog.h"
#include "ZvmWrap.h"

#include <algorithm>
#include <chrono>
#include "TavuErrors.h"

namespace {

// In checkRound this code passes as a good checkpoint when oddSide is set, and is a failure
// otherwise.
constexpr int resultPendingRedundancy = 94;
constexpr int resultOddNotNormal = 206;

int readModuleCheckpoint(BayInfo_t& bay)
{
    TavuSsh ssh;
    if (ssh.createSession(bay.moduleAddress, cliModuleUser, bay.modulePassword) != 0) {
        bay.resultText.set("Unable to setup command session");
        TAVU_LOG("Create SSH session failed");
        return TAVU_NO_SSH_SESSION;
    }
    std::int32_t valid = 0;
    // The session is closed before the result is looked at, so both the failing and the passing
    // path leave it closed. A failed query keeps its own code, apart from TAVU_FAILED for a module
    // that answers "not valid".
    const int result = fw_get_cli_checkpoint_valid(ssh, valid);
    (void)ssh.closeSession();
    if (result != 0) {
        return result;
    }
    if (valid == 0) {
        TAVU_LOG("Check Point is NOT VALID");
        return TAVU_FAILED;
    }
    TAVU_LOG("Check Point is VALID");
    return 0;
}

} // namespace

int validateCheckpoint(EnclosureInfo_t* enclosure, int index, unsigned updateFlags,
                       const std::string& zvmUser, bool oddSide, const SecureBuffer& zvmPassword)
{
    const BayPosition position = BayPosition::fromIndex(index);
    // Both the bay and its partner must have valid numbers, since both are looked up below.
    if (!checkBayNumber(index + 1) || !checkBayNumber(position.partner().bayNumber())) {
        return TAVU_INVALID_PARAMETER;
    }
    TAVU_ASSERT(enclosure != nullptr);
    BayInfo_t* bay = bayAt(*enclosure, position);
    TAVU_ASSERT(bay != nullptr);
    const BayInfo_t* backup = bayAt(*enclosure, position.partner());
    // Without a partner record there is no backup whose checkpoint counts.
    bool needed = backup != nullptr;
    const int rule =
        backup == nullptr ? 0 : isCheckpointCheckNeeded(*backup, updateFlags, needed, oddSide);
    // Only a rule that succeeded and said "not needed" skips the check. If the rule itself fails,
    // the checkpoint is validated all the same, because its answer in needed cannot be used.
    if (rule == 0 && !needed) {
        TAVU_LOG("Checkpoint Validation not required");
        return 0;
    }
    // The domain manager has to report success first; the slower look into the module over SSH
    // follows only then.
    const int state =
        fw_zvm_get_CheckpointStatus(bay->moduleAddress, zvmUser, SecureBuffer(zvmPassword.c_str()));
    if (state != 0) {
        TAVU_LOG("checkCheckPoint FAILED");
        logErrorCode(state);
        return state;
    }
    TAVU_LOG("checkCheckPoint SUCCESS");
    return readModuleCheckpoint(*bay);
}

int validateCheckpointWithRetry(int index, EnclosureInfo_t* enclosure, unsigned updateFlags,
                                const std::string& zvmUser, const SecureBuffer& zvmPassword)
{
    if (!checkBayNumber(index + 1)) {
        return TAVU_INVALID_PARAMETER;
    }
    TAVU_ASSERT(enclosure != nullptr);
    int result = TAVU_FAILED;
    // With 180 attempts and 30 seconds after each failure, the pauses alone can add up to 5400
    // seconds, or 90 minutes.
    for (int attempt = 0; attempt < checkpointRetryAttempts; ++attempt) {
        result = validateCheckpoint(enclosure, index, updateFlags, zvmUser, false, zvmPassword);
        if (result == 0) {
            TAVU_LOG("Checkpoint Validation Succeeded");
            return 0;
        }
        TAVU_LOG("Checkpoint Validation Failed");
        pauseSeconds(checkpointRetryPauseSeconds);
        TAVU_LOG("Retrying again");
    }
    return result;
}

namespace {

// Holds references, apart from the index, flags and side, so it must not outlive the arguments of
// the waitForCheckpoint call that fills it.
struct CheckpointRound {
    EnclosureInfo_t& primary;
    int index;
    const EnclosureList& enclosures;
    unsigned updateFlags;
    const std::string& zvmUser;
    bool oddSide;
    const SecureBuffer& zvmPassword;
    const ConfigSyncCheck& configSync;
};

// One round of the three checks; 0 when all pass, else the failing code
// (its message logged).
int checkRound(const CheckpointRound& round)
{
    const int checkpoint = validateCheckpoint(&round.primary, round.index, round.updateFlags,
                                              round.zvmUser, round.oddSide, round.zvmPassword);
    // With oddSide set, 94 goes on to the sync check; with it clear, the same 94 ends the round.
    // Other non-zero codes end it on either side.
    if (checkpoint != 0 && !(round.oddSide && checkpoint == resultPendingRedundancy)) {
        TAVU_LOG("Checkpoint Validation Failed");
        return checkpoint;
    }
    TAVU_LOG("Checkpoint Validation Succeeded");
    // The checks run in a fixed order and stop at the first failure, so the returned code names
    // the earliest step that is not ready.
    if (const int sync = round.configSync(round.enclosures, round.oddSide); sync != 0) {
        TAVU_LOG("ZVM configuration is not in sync");
        return sync;
    }
    TAVU_LOG("ZVM configuration in sync");
    const BayInfo_t* bay = bayAt(round.primary, BayPosition::fromIndex(round.index));
    TAVU_ASSERT(bay != nullptr);
    if (const int import = fw_zvm_get_EnclosureImportStatus(
            bay->moduleAddress, round.zvmUser, SecureBuffer(round.zvmPassword.c_str()));
        import != 0) {
        TAVU_LOG("Enclosure Import status Failed");
        return import;
    }
    return 0;
}

// After a passing round with the odd-side gate: the odd-bay modules must be
// managed normally before the even ones restart.
int checkOddSideManaged(const CheckpointRound& round)
{
    std::string address;
    // The question goes to the domain manager's address, found through the primary enclosure, and
    // not to the module at the round's index.
    if (const int result = getPrimaryZvmAddress(round.primary, address); result != 0) {
        TAVU_LOG("Error in getting ZVM ip address");
        return result;
    }
    bool allNormal = true;
    if (const int result = fw_zvm_get_ModuleManagedStatus(allNormal, address, round.zvmUser, true,
                                                          SecureBuffer(round.zvmPassword.c_str()));
        result != 0) {
        TAVU_LOG("Error in getting Module Managed Status");
        return result;
    }
    if (!allNormal) {
        TAVU_LOG("Odd Module Managed Status is not NORMAL. Aborting Even module activation.");
        return resultOddNotNormal;
    }
    return 0;
}

// Whether an enclosure's Bayward refuses every login (logged): its modules
// cannot be read, so the domain can never be seen in sync.
bool enclosureOutOfReach(const EnclosureList& enclosures)
{
    for (const EnclosureInfo_t* enclosure : enclosures) {
        // One such enclosure is enough to give up, as the sync check covers the whole list. Empty
        // slots in the list are skipped.
        if (enclosure != nullptr && bwLoginsGivenUp(enclosure->bwSession.get())) {
            logEnclosure(*enclosure, "The BW refuses every login: the configuration of its "
                                     "modules cannot be checked");
            return true;
        }
    }
    return false;
}

int runCheckpointWait(const CheckpointRound& round, int pause)
{
    int result = TAVU_FAILED;
    for (int attempt = 0; attempt < checkpointWaitAttempts; ++attempt) {
        result = checkRound(round);
        if (result == 0) {
            if (round.oddSide) {
                // This check is made once, after the round has passed. Its failure ends the wait
                // at once and is not retried like a failing round.
                if (const int managed = checkOddSideManaged(round); managed != 0) {
                    return managed;
                }
            }
            TAVU_LOG("Enclosure Processing Completed");
            return 0;
        }
        // Asked only after a failed round, so a round that passes is never overruled by a refused
        // login. The round's own code is returned, without using up the remaining attempts.
        if (enclosureOutOfReach(round.enclosures)) {
            return result;
        }
        pauseSeconds(pause);
        TAVU_LOG("Retrying again");
    }
    return result;
}

} // namespace

int waitForCheckpoint(int budgetSeconds, int index, const EnclosureList& enclosures,
                      unsigned updateFlags, const std::string& zvmUser, bool oddSide,
                      const SecureBuffer& zvmPassword, const ConfigSyncCheck& configSync)
{
    TAVU_ASSERT(configSync != nullptr);
    // Whole seconds: a budget of 1800 gives 20 seconds per round, and 1000 gives 11. A budget
    // below 90, or a negative one, gives 0, so the rounds follow each other without a pause. The
    // time the checks take comes on top of the budget.
    const int pause = std::max(budgetSeconds, 0) / checkpointWaitAttempts;
    int result = 0;
    EnclosureInfo_t* primary = nullptr;
    if (!checkBayNumber(index + 1)) {
        result = TAVU_INVALID_PARAMETER;
    } else if ((primary = getPrimaryEnclosure(enclosures)) == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        result = TAVU_NO_PRIMARY_ENCLOSURE;
    } else {
        const CheckpointRound round{*primary, index,   enclosures,  updateFlags,
                                    zvmUser,  oddSide, zvmPassword, configSync};
        result = runCheckpointWait(round, pause);
    }
    if (result == 0) {
        TAVU_LOG("Checkpointing is Successful");
    } else {
        TAVU_LOG("Checkpointing has failed even after waiting for %d minutes", budgetSeconds / 60);
    }
    return result;
}
