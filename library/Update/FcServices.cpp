// The services block of first-generation modules, and following the
// progress of an update that a module runs from an image copied onto it.
#include "BwWrap.h"
#include "Enclosure/BayPosition.h"
#include "FcChannel.h"
#include "FcChannelIo.h"
#include "Platform/Clock.h"
#include "TavuLog.h"

namespace {

// The result when all passes are used up without the module reporting 100 percent.
constexpr int resultUpdateFailed = 230;
constexpr int modifyServicesId = 1;
constexpr std::uint32_t servicesSettleMs = 10000;
constexpr std::uint32_t servicesRetryPauseMs = 5000;
constexpr int servicesWaits = 5;
// 180 passes with a pause of 5000 ms each give 900 seconds, so a module has 15 minutes plus the
// time its commands take.
constexpr int progressPasses = 180;
constexpr std::uint32_t progressPauseMs = 5000;
constexpr int progressByte = 44;
constexpr int fullProgress = 100;

using RunCommand = int (*)(bw_info_t*, int, int);

// Each pass runs the progress command, then reads the block in which the module leaves its answer.
// The generations differ only in the command routine, the answer block and the name in the log. A
// failing command or read ends the loop at once, without a retry.
int followProgress(bw_info_t* session, int bay, int* percent, RunCommand run, int answerBlock,
                   const char* generationName, const FcProgressSink& sink)
{
    TAVU_ASSERT(session != nullptr && percent != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    FcLongBytes block{};
    for (int pass = 0; pass < progressPasses; ++pass) {
        if (const int result = run(session, bay, FC_GET_UPDATE_PROGRESS); result != 0) {
            TAVU_LOG("%s failed to get progress on bay %d", generationName, bay);
            fcLogCode(result);
            return result;
        }
        // The percent is byte 44 counted from 0, so 44 + 1 = 45 bytes are needed to cover it.
        if (const int result =
                fcReadBlock(session, bay, answerBlock, fcLongBlockBytes, progressByte + 1,
                            block.data());
            result != 0) {
            TAVU_LOG("Failed to get Vendor info block %d for bay %d", answerBlock, bay);
            fcLogCode(result);
            return result;
        }
        *percent = block[progressByte];
        // The sink gets each value, the final 100 included, before the loop can end; an empty sink
        // is allowed and skipped.
        if (sink) {
            sink(*percent);
        }
        TAVU_LOG("Update progress = %d on bay %d", *percent, bay);
        // Only exactly 100 ends the loop with success; 99 leads to another pass.
        if (*percent == fullProgress) {
            return 0;
        }
        tavu::platform::sleepMs(progressPauseMs);
    }
    return resultUpdateFailed;
}

} // namespace

// Reads the services block, changes it, writes it back and only then sends the command, whose
// completion it waits for. A failed write or command ends the routine with its code.
int fc_modifyServices(bw_info_t* session, int bay, int enable)
{
    TAVU_ASSERT(session != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    FcServicesBytes read{};
    // The whole block is written back: every byte of it must be the module's.
    const int readResult = fcReadBlock(session, bay, fcServicesBlock, fcServicesBytes,
                                       fcServicesBytes, read.data());
    // A failed read does not end the routine: fcServicesAfter is told that the bytes are not the
    // module's and supplies a block without them.
    if (readResult != 0) {
        TAVU_LOG("Failed to read the Ferlo block");
        fcLogCode(readResult);
    }
    // Only 1 counts as enable; 0, 2 or another value passes false.
    const FcServicesBytes written = fcServicesAfter(read, readResult == 0, enable == 1);
    if (const int result = fw_set_vendor_info_block(session, bay, fcServicesBlock, fcServicesBytes,
                                                    written.data());
        result != 0) {
        TAVU_LOG("Failed to write to Ferlo block");
        fcLogCode(result);
        return result;
    }
    // The command and the wait must use the same id, since the wait finds the completion by it.
    const int id = modifyServicesId;
    if (const int result = fc_execCommand(session, bay, id, FC_MODIFY_SERVICES); result != 0) {
        TAVU_LOG("Failed to execute the command for bay %d", bay);
        return result;
    }
    tavu::platform::sleepMs(servicesSettleMs);
    // A module whose block could not be read gets more time: it may still be
    // settling after the block was rebuilt.
    const int waits = readResult == 0 ? 1 : servicesWaits;
    // This 0 cannot be returned as a success, because at least one wait runs. After a good read
    // there is one wait; after a failed read up to five, with four pauses of 5 seconds between
    // them.
    int result = 0;
    for (int wait = 0; wait < waits; ++wait) {
        // The first wait needs no pause of its own, as the 10 second settling time has just
        // passed.
        if (wait > 0) {
            TAVU_LOG("Waiting for the command execution to complete on bay %d", bay);
            tavu::platform::sleepMs(servicesRetryPauseMs);
        }
        result = fc_waitForModule(session, bay, id);
        if (result == 0) {
            TAVU_LOG("Successfully modified the services on Bay %d", bay);
            return 0;
        }
    }
    TAVU_LOG("Failed to modify services on bay %d", bay);
    fcLogCode(result);
    return result;
}

// On a failure the percent keeps the last value read, or the caller's own if no pass got that far.
int fc_get_update_progress(bw_info_t* session, int bay, int* percent, const FcProgressSink& sink)
{
    return followProgress(session, bay, percent, fc_runCommand, fcAnswerBlock, "ZV-FC", sink);
}

int fc2_get_update_progress(bw_info_t* session, int bay, int* percent,
                            const FcProgressSink& sink)
{
    // A lambda without captures converts to the plain function pointer that followProgress takes.
    // Answers of this generation are read from fcFtpInfoBlock, not from fcAnswerBlock.
    const auto run = [](bw_info_t* each, int number, int code) {
        return fc2_runCommand(each, number, code);
    };
    return followProgress(session, bay, percent, run, fcFtpInfoBlock, "ZV-FC2", sink);
}
