// Sending commands to the Ferlo and following their completion through the
// response block. Every wait is a fixed number of reads with fixed pauses on
// the clock seam, so a module that never answers costs a known time.
#include "BwWrap.h"
#include "Enclosure/BayPosition.h"
#include "FcChannel.h"
#include "FcChannelIo.h"
#include "Platform/Clock.h"
#include "TavuInterface.h"
#include "TavuLog.h"

namespace {

constexpr int resultNotResponding = 81;
constexpr int resultStatusTimeout = 82;
constexpr int resultCommandFailed = 130; // the first generation's time-out poll
constexpr int resultFc2PollTimeout = 1;
// Bounds fc2_execAndWait. With statusSettleMs at 10000, 180 passes sleep at least 1800 seconds, or
// 30 minutes, before the poll pauses and the transfers themselves are added.
constexpr int statusPasses = 180;
constexpr std::uint32_t statusSettleMs = 10000;
// What the time-out polls report as their time-out, in seconds.
constexpr int pollTimeoutSeconds = 300;

} // namespace

// Returning 0 means the block was written, not that the module ran the command. Completion shows
// up later in the response block under the same id.
int fc_execCommand(bw_info_t* session, int bay, int id, int code)
{
    TAVU_ASSERT(session != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    TAVU_LOG("cmd id = %d", id);
    const FcCommandBytes block = fcCommandBlockBytes(id, code);
    return fcWriteBlock(session, bay, fcCommandBlock, block.data(), fcBlockBytes,
                        "fw_set_vendor_info_block failed block");
}

int fc2_execCommand(bw_info_t* session, int bay, int id, int code)
{
    TAVU_ASSERT(session != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    const Fc2CommandBytes block = fc2CommandBlockBytes(id, code);
    return fcWriteBlock(session, bay, fcCommandBlock, block.data(), fc2BlockBytes,
                        "fw_set_vendor_info_block failed block");
}

namespace {

// Shared by both generations' id getters. *previous is written only after a successful read, so a
// caller's initial value survives a failure.
int previousId(bw_info_t* session, int bay, FcGeneration generation, int* previous)
{
    TAVU_ASSERT(session != nullptr && previous != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    FcResponse response;
    if (const int result = fcReadResponse(session, bay, generation, response); result != 0) {
        TAVU_LOG("fw_get_vendor_info_block failed, block = %d", fcResponseBlock);
        fcLogCode(result);
        TAVU_LOG("bw->LastTransportErrorCode = 0x%x", session->lastSoapError.load());
        return result;
    }
    *previous = response.id;
    TAVU_LOG("Previous command_id = 0x%02x ", response.id);
    return 0;
}

} // namespace

int fc_get_previous_cmdID(bw_info_t* session, int bay, int* previous)
{
    return previousId(session, bay, FcGeneration::First, previous);
}

int fc2_get_previous_cmdID(bw_info_t* session, int bay, int* previous)
{
    return previousId(session, bay, FcGeneration::Second, previous);
}

namespace {

// Reads the response until it shows `id` done (status 0): 0; 81 when the
// passes run out; a read's code at once. A final failure status is no end:
// the module may still take the command again or report it done, so only the
// limit decides.
int waitDone(bw_info_t* session, int bay, FcGeneration generation, int id, FcResponse& last)
{
    for (int pass = 0; pass < fcPollPasses; ++pass) {
        if (const int result = fcReadResponse(session, bay, generation, last); result != 0) {
            return result;
        }
        if (fcSameCommandId(last.id, id) && last.status == fcStatusDone) {
            return 0;
        }
        tavu::platform::sleepMs(fcPollPauseMs);
    }
    return resultNotResponding;
}

} // namespace

// Waits until the module has taken the command, which is weaker than done: 0 may come back while
// the command still runs. fc_runCommand passes that meaning on to its callers.
int fc_waitForModule(bw_info_t* session, int bay, int id)
{
    TAVU_ASSERT(session != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    // The module has taken the command once the id it shows moves away from
    // the first one seen (whatever the status says: a module writing its
    // flash reports "running" for minutes), or when it shows our id done. The
    // first non-zero id is remembered; 0 is the "none" of a fresh module.
    int remembered = 0;
    FcResponse last;
    for (int pass = 0; pass < fcPollPasses; ++pass) {
        if (const int result = fcReadResponse(session, bay, FcGeneration::First, last);
            result != 0) {
            return result;
        }
        if (remembered == 0) {
            remembered = last.id;
        }
        // Waiting for id 6, readings of 5, 5, 6 remember 5 and end on the third pass, even if 6 is
        // still running. If the first reading is already 6 and running, 6 is remembered, and the
        // wait ends only when 6 shows done or the id changes.
        if ((fcSameCommandId(last.id, id) && last.status == fcStatusDone) ||
            last.id != remembered) {
            return 0;
        }
        tavu::platform::sleepMs(fcPollPauseMs);
    }
    TAVU_LOG("ZV-FC module is not responding, exiting firmware update process");
    TAVU_LOG("Status returned = 0x%x", last.status);
    return resultNotResponding;
}

// Reads the second generation's response layout, so it does not fit a first generation module.
// Unlike fc_waitForModule it waits for status done. A read failure goes back without a log line;
// the callers add their own.
int fc_poll_for_commandComplete(bw_info_t* session, int bay, int id)
{
    TAVU_ASSERT(session != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    FcResponse last;
    const int result = waitDone(session, bay, FcGeneration::Second, id, last);
    if (result == resultNotResponding) {
        TAVU_LOG("ZV-FC2 module is not responding, exiting firmware update process for Bay %d",
                 bay);
        TAVU_LOG("ZV-FC2 ACTIVATE_FIRMWARE_UPDATE command status failed for Bay %d", bay);
        TAVU_LOG("Status returned = 0x%x", last.status);
    }
    return result;
}

// Runs one command in a fixed order: read the id last shown, step to the next, write the command,
// wait for it to be taken. The id has to be read before the write, because fc_waitForModule relies
// on seeing it change.
int fc_runCommand(bw_info_t* session, int bay, int code)
{
    TAVU_ASSERT(session != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    int previous = 0;
    if (const int result = fc_get_previous_cmdID(session, bay, &previous); result != 0) {
        TAVU_LOG("ZV-FC failed to get previous command id for bay %d", bay);
        return result;
    }
    const int id = fcNextCommandId(previous);
    if (const int result = fc_execCommand(session, bay, id, code); result != 0) {
        TAVU_LOG("Failed to execute the command on ZV-FC: bay=%d,id=%d,code=%d,config_id=%d", bay,
                 id, code, 1);
        return result;
    }
    if (const int result = fc_waitForModule(session, bay, id); result != 0) {
        TAVU_LOG("ZV-FC failed to complete the command execution on bay %d", bay);
        return result;
    }
    return 0;
}

// Repeats the whole sequence up to fc2CommandAttempts times and returns the last attempt's code
// when none succeeds. Unlike fc_runCommand, 0 here means the module reported this id as done. A
// command that was written but timed out is sent again, so the module may receive `code` more than
// once.
int fc2_runCommand(bw_info_t* session, int bay, int code, int reservedId)
{
    TAVU_ASSERT(session != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    int result = 0;
    for (int attempt = 1; attempt <= fc2CommandAttempts; ++attempt) {
        TAVU_LOG("ZV-FC2 command retry count %d", attempt);
        int previous = 0;
        result = fc2_get_previous_cmdID(session, bay, &previous);
        if (result != 0) {
            TAVU_LOG("ZV-FC2 failed to get previous command id for bay %d", bay);
            continue;
        }
        int id = fcNextCommandId(previous);
        // A reservedId of 0 means no id is kept back. Otherwise, if the derived id matches it, one
        // more step moves past it and the command goes out under the following id.
        if (reservedId != 0 && fcSameCommandId(id, reservedId)) {
            id = fcNextCommandId(id);
        }
        result = fc2_execCommand(session, bay, id, code);
        if (result != 0) {
            TAVU_LOG("Failed to execute the command on ZV-FC2: bay=%d,id=%d,code=%d,config_id = %d",
                     bay, id, code, 1);
            continue;
        }
        result = fc_poll_for_commandComplete(session, bay, id);
        if (result == 0) {
            return 0;
        }
        TAVU_LOG("ZV-FC2 failed to complete the command execution on bay %d", bay);
    }
    return result;
}

namespace {

// Reads until the response shows `id` no longer running, at most fcPollPasses
// times. 0 with `last` the final read, or a read's code.
int pollEnded(bw_info_t* session, int bay, FcGeneration generation, int id, FcResponse& last)
{
    const int running = generation == FcGeneration::First ? fcStatusRunning : fc2StatusRunning;
    for (int pass = 0; pass < fcPollPasses; ++pass) {
        if (const int result = fcReadResponse(session, bay, generation, last); result != 0) {
            return result;
        }
        if (fcSameCommandId(last.id, id) && last.status != running) {
            return 0;
        }
        tavu::platform::sleepMs(fcPollPauseMs);
    }
    // Running out of passes also gives 0, so the result alone does not tell an ended command from
    // a late one. The caller has to look at `last` for that.
    return 0;
}

// The status of `id` when the module showed it, else status 1 and the
// generation's time-out result.
int pollOutcome(int bay, int id, const FcResponse& last, FcGeneration generation, int* status)
{
    // A matching id counts as an answer even if its status is still running: a final reading of
    // {id, running} yields 0 with *status at the running value. Callers must therefore compare
    // *status with fcStatusDone, as fc_sendFirmware does.
    if (fcSameCommandId(last.id, id)) {
        *status = last.status;
        return 0;
    }
    *status = 1;
    TAVU_LOG("Timed out for bay %d", bay);
    TAVU_LOG("ID passed = 0x%x", id);
    TAVU_LOG("response.command_id = 0x%x", last.id);
    if (generation == FcGeneration::First) {
        TAVU_LOG("response.command_status = 0x%x", last.status);
        return resultCommandFailed;
    }
    TAVU_LOG("response.command_status = %d", last.status);
    return resultFc2PollTimeout;
}

} // namespace

// Returns 0 for whatever status was last read under this id, success or failure. On a failed read
// *status stays as the caller set it; if the last reading shows another id, it becomes 1 and the
// result is 130.
int fc_poll_command_complete_tmo(bw_info_t* session, int bay, int id, int* status)
{
    TAVU_ASSERT(session != nullptr && status != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    // The 300 is only printed. The wait itself is bounded by fcPollPasses and fcPollPauseMs, so a
    // change to those calls for a look at this number too.
    TAVU_LOG("cmd id = 0x%x,timeout = %d for bay %d", id, pollTimeoutSeconds, bay);
    FcResponse last;
    if (const int result = pollEnded(session, bay, FcGeneration::First, id, last); result != 0) {
        TAVU_LOG("fw_get_vendor_info_block failed. block = %d", fcResponseBlock);
        fcLogCode(result);
        return result;
    }
    return pollOutcome(bay, id, last, FcGeneration::First, status);
}

// Works like fc_poll_command_complete_tmo on the second generation's layout and running status,
// but its time-out result is 1 instead of 130.
int fc2_poll_command_complete_tmo(bw_info_t* session, int bay, int id, int* status)
{
    TAVU_ASSERT(session != nullptr && status != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    TAVU_LOG("cmd id = 0x%x,timeout = %d", id, pollTimeoutSeconds);
    FcResponse last;
    if (const int result = pollEnded(session, bay, FcGeneration::Second, id, last); result != 0) {
        TAVU_LOG("fw_get_vendor_info_block failed");
        TAVU_LOG("block = %d, rc = 0x%08x", fcResponseBlock, static_cast<unsigned>(result));
        return result;
    }
    return pollOutcome(bay, id, last, FcGeneration::Second, status);
}

// Sends a new FC2_GET_UPDATE_STATUS on each pass and reads back the answer to that very query.
// Returns 0 as soon as an answer is no longer running, so *status can still be a failure. On a
// failed write or read *status is left alone; on time-out it is 1 and the result 82.
int fc2_execAndWait(bw_info_t* session, int bay, int firstId, int* status)
{
    TAVU_ASSERT(session != nullptr && status != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    int id = firstId;
    FcResponse last;
    for (int pass = 0; pass < statusPasses; ++pass) {
        if (const int result = fc2_execCommand(session, bay, id, FC2_GET_UPDATE_STATUS);
            result != 0) {
            TAVU_LOG("ZV-FC2 fc_execCommand failed on bay %d", bay);
            return result;
        }
        tavu::platform::sleepMs(statusSettleMs);
        if (const int result = fcReadResponse(session, bay, FcGeneration::Second, last);
            result != 0) {
            TAVU_LOG("fw_get_vendor_info_block failed. block = %d", fcResponseBlock);
            fcLogCode(result);
            return result;
        }
        if (fcSameCommandId(last.id, id) && last.status != fc2StatusRunning) {
            *status = last.status;
            return 0;
        }
        tavu::platform::sleepMs(fcPollPauseMs);
        // A new id per query keeps a late answer to the last one from being counted for the next.
        // If the answer to firstId arrives during the second pass, its id no longer matches and
        // the polling goes on.
        id = fcNextCommandId(id);
    }
    *status = 1;
    TAVU_LOG("Timed out for Bay %d", bay);
    return resultStatusTimeout;
}
