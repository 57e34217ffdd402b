// Activating a Fibre Channel module: reset it through its command channel,
// give it the time it needs to come back, and accept it only when it reports
// exactly the version and build of the package image of its type.
#include "FcActivation.h"

#include "BwWrap.h"
#include "Enclosure/BayPosition.h"
#include "Enclosure/BayRefresh.h"
#include "Enclosure/EnclosureInventory.h"
#include "Enclosure/ModuleIdentity.h"
#include "EngineLog.h"
#include "FcChannel.h"
#include "FcChannelIo.h"
#include "ModuleModels.h"
#include "Package/PackageImages.h"
#include "Platform/Clock.h"
#include "Platform/WorkerThread.h"
#include "TavuErrors.h"
#include "TavuLog.h"
#include "Update/ThreadStop.h"
#include "Update/UpdateContext.h"

#include <algorithm>

namespace {

constexpr int fcaNotPending = 117;
constexpr int fcaCommandFailed = 130;
constexpr int fcaNeverMatched = 131;
constexpr int fcaResetFailed = 132;
constexpr int fcaBadResetMode = 144;

constexpr std::uint32_t fcaSoftSettleMs = 5000;
constexpr std::uint32_t fcaHardSettleMs = 15000;

constexpr int fcaVersionBlock = 16;
constexpr int fcaVersionBytes = 16;
constexpr int fca2VersionBlock = 15;
constexpr int fca2VersionBytes = 45;

using PreviousId = int (*)(bw_info_t*, int, int*);

// A pause between two readings of the module; false when the thread was
// asked to stop (its module is lost: no further reading is of use).
bool fcaPause(std::uint32_t delayMs)
{
    tavu::platform::sleepMs(delayMs);
    return !tavu::platform::currentThreadStopRequested();
}

// The module's previous command id, read up to five times, 2 s after each
// failed read. 0 with `id`, or the last read's code.
int fcaPreviousId(bw_info_t* session, int bayNumber, PreviousId read, int& id)
{
    int result = 0;
    for (int attempt = 0; attempt < fcaIdReads; ++attempt) {
        result = read(session, bayNumber, &id);
        if (result == 0) {
            return 0;
        }
        TAVU_LOG("Failed to get the previous comamnd id");
        if (!fcaPause(fcaIdRetryMs)) {
            break;
        }
    }
    return result;
}

// The version as the module reports it now (second generation: after a
// fresh module status, whose id passes over `reservedId`). False when it
// could not be read.
bool fcaReadVersion(bw_info_t* session, int bayNumber, bool secondGeneration, std::string& text,
                    int reservedId = 0)
{
    if (secondGeneration) {
        if (fc2_runCommand(session, bayNumber, FC2_GET_MODULE_STATUS, reservedId) != 0) {
            TAVU_LOG("Failed to get the module status");
            return false;
        }
        return fw_checkversion(session, bayNumber, fca2VersionBlock, fca2VersionBytes, text) == 0;
    }
    return fw_checkversion(session, bayNumber, fcaVersionBlock, fcaVersionBytes, text) == 0;
}

bool fcaMatches(const std::string& reported, const std::string& expected)
{
    return !expected.empty() && reported == expected;
}

// Up to 60 readings 5 s apart until the module reports `expected`. True on
// a match; `last` holds the last text read successfully.
bool fcaPollVersion(bw_info_t* session, int bayNumber, bool secondGeneration,
                    const std::string& expected, std::string& last)
{
    for (int poll = 0; poll < fcaVersionPolls; ++poll) {
        std::string text;
        if (fcaReadVersion(session, bayNumber, secondGeneration, text)) {
            last = text;
            if (fcaMatches(text, expected)) {
                return true;
            }
        }
        if (!fcaPause(fcaVersionPollMs)) {
            break;
        }
    }
    return false;
}

void fcaMarkActivated(BayInfo_t& bay)
{
    bay.percent = 100;
    bay.imageApplied = false;
    bay.rebooted = true;
}

int fcaResetSettle(int resetMode, int& code, std::uint32_t& settleMs)
{
    if (resetMode == fcResetModeSoft) {
        code = FC_RESET_SOFT;
        settleMs = fcaSoftSettleMs;
        return 0;
    }
    if (resetMode == fcResetModeHard) {
        code = FC_RESET_HARD;
        settleMs = fcaHardSettleMs;
        return 0;
    }
    TAVU_LOG("Unknown FC Reset Mode");
    return fcaBadResetMode;
}

} // namespace

std::string fcExpectedVersion(const std::vector<PackageComponent>* images, int moduleType)
{
    if (images == nullptr) {
        return {};
    }
    const ImageInfo* image = getImageInfo(*images, moduleType);
    return image == nullptr ? std::string() : image->version + " " + image->build;
}

int fc_hotResetModule(bw_info_t* session, int bayNumber, int commandCode, int* status)
{
    TAVU_ASSERT(session != nullptr && status != nullptr);
    tavu::platform::sleepMs(fcaBeforeResetMs);
    int previous = 0;
    if (const int result = fcaPreviousId(session, bayNumber, fc_get_previous_cmdID, previous);
        result != 0) {
        TAVU_LOG("fc_get_previous_cmdID failed");
        return result;
    }
    const int id = fcNextCommandId(previous);
    TAVU_LOG("cmd id = %d, bay = %d", id, bayNumber);
    for (int attempt = 1; attempt <= fcaResetAttempts; ++attempt) {
        if (const int result = fc_execCommand(session, bayNumber, id, commandCode); result != 0) {
            TAVU_LOG("fc_execCommand failed,bay %d", bayNumber);
            TAVU_LOG("ERROR: Reset failed");
            return result;
        }
        // No pause: the first generation answers its reset before it goes.
        if (fc_poll_command_complete_tmo(session, bayNumber, id, status) == 0) {
            break;
        }
        TAVU_LOG("fc_poll_command_complete_tmo failed");
        TAVU_LOG("reset=%d,count=%d", commandCode, fcaResetAttempts - attempt);
        int shown = 0;
        if (const int result = fc_get_previous_cmdID(session, bayNumber, &shown); result != 0) {
            TAVU_LOG("fc_get_previous_cmdID failed");
            TAVU_LOG("ERROR: Reset failed");
            return result;
        }
        TAVU_LOG("tmp_cmd_id=%d,cmd_id=%d", shown, id);
        if (fcSameCommandId(shown, id)) {
            break; // taken: the version poll tells whether it worked
        }
    }
    if (*status == fcStatusDone) {
        TAVU_LOG("Reset completed");
    } else {
        TAVU_LOG("reset command failed");
        TAVU_LOG("status = 0x%x", static_cast<unsigned>(*status));
    }
    return 0;
}

int activateFcModule(bw_info_t* session, BayInfo_t& bay, const std::string& expectedVersion,
                     int bayNumber, int resetMode)
{
    TAVU_ASSERT(session != nullptr);
    int code = 0;
    std::uint32_t settleMs = 0;
    if (const int result = fcaResetSettle(resetMode, code, settleMs); result != 0) {
        return result;
    }
    if (bay.moduleType != MODULE_TYPE_ZV_FC) {
        TAVU_LOG("Unknown or unsupported FC module type in bay %d", bayNumber);
        bay.resultText.set("Unknown or unsupported FC module");
        return TAVU_MODULES_NOT_SUPPORTED;
    }
    int status = 0;
    if (const int result = fc_hotResetModule(session, bayNumber, code, &status); result != 0) {
        TAVU_LOG("fc_hotResetModule on bay %d failed", bayNumber);
        fcLogCode(result);
        return result;
    }
    tavu::platform::sleepMs(settleMs);
    TAVU_LOG("Waiting for firmware to activate");
    std::string last;
    if (!fcaPollVersion(session, bayNumber, false, expectedVersion, last)) {
        TAVU_LOG("Firmware update failed on module");
        TAVU_LOG("New Version: %s, Current Version: %s", expectedVersion.c_str(), last.c_str());
        return fcaNeverMatched;
    }
    fcaMarkActivated(bay);
    std::string version;
    if (fw_checkversion(session, bayNumber, fcaVersionBlock, fcaVersionBytes, version) != 0) {
        bay.resultText.set("Unable to get module version information");
        TAVU_LOG("fw_checkversion failed");
        return fcaResetFailed;
    }
    bay.firmwareVersion = version;
    TAVU_LOG("SUCCESS: Firmware updated on FC module. Version: %s", last.c_str());
    return 0;
}

int fc_resetModule(bw_info_t* session, int bayNumber, const std::string& expectedVersion,
                   int resetType, int* status)
{
    TAVU_ASSERT(session != nullptr && status != nullptr);
    tavu::platform::sleepMs(fcaBeforeResetMs);
    int previous = 0;
    if (const int result = fcaPreviousId(session, bayNumber, fc2_get_previous_cmdID, previous);
        result != 0) {
        TAVU_LOG("ZV-FC2 fc_get_previous_cmdID FAILED for ZV-FC2 fc_resetModule on bay %d",
                 bayNumber);
        return result;
    }
    const int id = fcNextCommandId(previous);
    TAVU_LOG("cmd id = %d, bay = %d", id, bayNumber);
    for (int attempt = 1; attempt <= fcaResetAttempts; ++attempt) {
        if (const int result = fc2_execCommand(session, bayNumber, id, resetType); result != 0) {
            TAVU_LOG("ZV-FC2 fc_execCommand FAILED for command code %d (resetType) on bay %d",
                     resetType, bayNumber);
            TAVU_LOG("ERROR: Reset failed");
            return result;
        }
        tavu::platform::sleepMs(fcaFc2ResetSettleMs);
        (void)fc2_poll_command_complete_tmo(session, bayNumber, id, status);
        if (*status == fcStatusDone) {
            TAVU_LOG("Reset completed on bay %d", bayNumber);
            return 0;
        }
        TAVU_LOG("ZV-FC2 fc_poll_command_complete_tmo FAILED for RESET command on bay %d",
                 bayNumber);
        TAVU_LOG("reset=%d,count=%d", resetType, fcaResetAttempts - attempt);
        // Whether the module took our reset is read before the version is,
        // and the status commands of the version reading pass over our id:
        // otherwise the next id they take would be ours when the reset never
        // arrived, and the module's echo of a status command would pass for
        // the reset taken (and, after the second send, completed).
        int shown = 0;
        if (const int result = fc2_get_previous_cmdID(session, bayNumber, &shown); result != 0) {
            TAVU_LOG("ZV-FC2 fc_get_previous_cmdID FAILED for ZV-FC2 fc_resetModule on bay %d",
                     bayNumber);
            TAVU_LOG("ERROR: Reset failed");
            return result;
        }
        std::string text;
        bool read = false;
        for (int poll = 0; poll < fcaVersionPolls; ++poll) {
            read = fcaReadVersion(session, bayNumber, true, text, id) && !text.empty();
            if (read || !fcaPause(fcaVersionPollMs)) {
                break;
            }
        }
        if (read && fcaMatches(text, expectedVersion)) {
            TAVU_LOG("Reset command response failed. But the reset is complete on bay %d",
                     bayNumber);
            TAVU_LOG("Reset command failed on bay %d", bayNumber);
            TAVU_LOG("status = 0x%x", static_cast<unsigned>(*status));
            return 0;
        }
        TAVU_LOG("tmp_cmd_id=%d,cmd_id=%d", shown, id);
        if (fcSameCommandId(shown, id)) {
            break; // taken and not completed: a second send would not help
        }
    }
    TAVU_LOG("ERROR: Reset failed");
    return fcaCommandFailed;
}

int activateFc2Module(bw_info_t* session, const std::string& expectedVersion, int bayNumber,
                      BayInfo_t& bay, int resetMode)
{
    TAVU_ASSERT(session != nullptr);
    if (resetMode != fcResetModeHard && resetMode != fc2ResetModeSoft) {
        TAVU_LOG("Unknown FC Reset Mode");
        return fcaBadResetMode;
    }
    const int resetType = resetMode == fcResetModeHard ? FC_RESET_HARD : FC2_RESET_SOFT;
    int status = 0;
    if (const int result = fc_resetModule(session, bayNumber, expectedVersion, resetType, &status);
        result != 0) {
        TAVU_LOG("ZV-FC2 fc_resetModule on bay %d FAILED", bayNumber);
        fcLogCode(result);
        return fcaResetFailed;
    }
    tavu::platform::sleepMs(fcaFc2SettleMs);
    TAVU_LOG("Waiting for firmware to activate");
    std::string last;
    if (!fcaPollVersion(session, bayNumber, true, expectedVersion, last)) {
        TAVU_LOG("Firmware update failed on bay %d", bayNumber);
        TAVU_LOG("New Version: %s, Current Version: %s", expectedVersion.c_str(), last.c_str());
        return fcaNeverMatched;
    }
    fcaMarkActivated(bay);
    // A fresh module status for the final read.
    int previous = 0;
    if (const int result = fc2_get_previous_cmdID(session, bayNumber, &previous); result != 0) {
        bay.resultText.set("Unable to get module build id information");
        TAVU_LOG("ZV-FC2 fc_get_previous_cmdID FAILED on bay %d", bayNumber);
        return result;
    }
    const int id = fcNextCommandId(previous);
    if (const int result = fc2_execCommand(session, bayNumber, id, FC2_GET_MODULE_STATUS);
        result != 0) {
        bay.resultText.set("Unable to get module build id information");
        TAVU_LOG("ZV-FC2 fc_execCommand FAILED for command ZV-FC2 GET_MODULE_STATUS on bay %d",
                 bayNumber);
        return result;
    }
    if (const int result = fc_poll_for_commandComplete(session, bayNumber, id); result != 0) {
        TAVU_LOG("ZV-FC2 fc_poll_for_commandComplete FAILED for ZV-FC2 GET_MODULE_STATUS on bay "
                 "%d",
                 bayNumber);
        return result;
    }
    std::string version;
    if (fw_checkversion(session, bayNumber, fca2VersionBlock, fca2VersionBytes, version) != 0) {
        bay.resultText.set("Unable to get module version information");
        TAVU_LOG("fw_checkversion failed on bay %d", bayNumber);
        return fcaResetFailed;
    }
    bay.firmwareVersion = version;
    TAVU_LOG("SUCCESS: Firmware updated on FC2 module bay %d. Version: %s", bayNumber,
             last.c_str());
    return 0;
}

namespace {

// What the activation reads of the bay and may change, taken from the shared
// record with the bays held: the module state, the result text, the progress
// and the activation flags. The activation works on this local record.
struct FcaReading {
    BayInfo_t local;
    std::string textBefore;
    bool imageApplied = false;
    int okToUpgrade = 0;
    int hardResetRequired = 0;
};

void fcaTakeReading(const EnclosureInfo_t& enclosure, const BayInfo_t& bay, FcaReading& reading)
{
    reading.textBefore = copyBayForReading(enclosure, bay, reading.local);
    const auto hold = readBays(enclosure);
    reading.imageApplied = bay.imageApplied;
    reading.okToUpgrade = bay.okToUpgrade;
    reading.hardResetRequired = bay.hardResetRequired;
    reading.local.imageApplied = bay.imageApplied;
    reading.local.okToUpgrade = bay.okToUpgrade;
    reading.local.rebooted = bay.rebooted.load();
    reading.local.percent = bay.percent.load();
}

// The outcome into the shared record in one step: what the activation read
// and changed, and the module's update result (on a failure progress -1).
// Nothing reaches the bay of a thread asked to stop.
void fcaStoreOutcome(const EnclosureInfo_t& enclosure, BayInfo_t& bay, const FcaReading& reading,
                     int result)
{
    std::string text = reading.local.resultText.get();
    (void)updateBay(enclosure, [&bay, &reading, &text, result] {
        static_cast<BayModuleState&>(bay) = static_cast<const BayModuleState&>(reading.local);
        if (text != reading.textBefore) {
            bay.resultText.set(std::move(text));
        }
        bay.imageApplied = reading.local.imageApplied;
        bay.rebooted = reading.local.rebooted.load();
        bay.percent = result != 0 ? -1 : reading.local.percent.load();
        bay.update_result = result != 0 ? 1 : 0;
    });
}

// The thread's checks and the activation on the local record, up to the
// result code.
int fcaRun(ModuleUpdateContext& context, const EnclosureInfo_t& enclosure, FcaReading& reading)
{
    BayInfo_t& bay = reading.local;
    const int number = context.bayNumber;
    bw_info_t* session = enclosure.bwSession.get();
    if (session == nullptr) {
        TAVU_LOG("BW pointer is NULL!");
        bay.resultText.set("BW pointer is NULL");
        return TAVU_INVALID_PARAMETER;
    }
    if (!reading.imageApplied) {
        TAVU_LOG("Module does not need activating.");
        bay.resultText.set("Activation not needed");
        return fcaNotPending;
    }
    const int forceFlags = context.options != nullptr ? context.options->forceFlags : 0;
    if (!checkModuleAccessible(&bay, static_cast<unsigned>(forceFlags))) {
        logBay(enclosure, number, "Module not present");
        bay.resultText.set("Module not present");
        return TAVU_MODULE_NOT_PRESENT;
    }
    if (!isFcModuleType(bay.moduleType)) {
        logBay(enclosure, number, "Unknown or unsupported FC module type");
        bay.resultText.set("Unknown or unsupported FC module");
        return TAVU_MODULES_NOT_SUPPORTED;
    }
    const std::string expected = fcExpectedVersion(context.packageImages, bay.moduleType);
    const bool hard = reading.hardResetRequired != 0;
    const int result = bay.moduleType == MODULE_TYPE_ZV_FC
                           ? activateFcModule(session, bay, expected, number,
                                              hard ? fcResetModeHard : fcResetModeSoft)
                           : activateFc2Module(session, expected, number, bay,
                                               hard ? fcResetModeHard : fc2ResetModeSoft);
    if (result != 0) {
        const ImageInfo* image = context.packageImages != nullptr
                                     ? getImageInfo(*context.packageImages, bay.moduleType)
                                     : nullptr;
        logBay(enclosure, number,
               formatText("Firmware activate failed. Firmware Version: %s",
                          image != nullptr ? image->build.c_str() : ""));
        bay.resultText.set("Firmware update failed");
    }
    return result;
}

int fcaActivate(ModuleUpdateContext& context)
{
    EnclosureInfo_t* enclosure = context.enclosure;
    const int number = context.bayNumber;
    if (const int refused = checkFcModuleBay(enclosure, number); refused != 0) {
        return refused;
    }
    BayInfo_t* bay = bayByNumber(*enclosure, number);
    TAVU_ASSERT(bay != nullptr);
    FcaReading reading;
    fcaTakeReading(*enclosure, *bay, reading);
    const int result = fcaRun(context, *enclosure, reading);
    fcaStoreOutcome(*enclosure, *bay, reading, result);
    return result;
}

} // namespace

void zvfcActivationBody(ModuleUpdateContext& context)
{
    storeThreadResult(context, fcaActivate(context));
}

int zvfcActivateFwThread(ModuleUpdateContext* context)
{
    if (context == nullptr) {
        TAVU_LOG("pContext Parameter is NULL!");
        tavuFatalAssert(sourceBaseName(__FILE__), __LINE__);
    }
    // Only one thread works on a module: one that still holds its lock is
    // waited for, but no longer than a stopped thread is given to end.
    const auto deadline = threadStopDeadline();
    while (!context->lock.takeForThread()) {
        if (tavu::platform::currentThreadStopRequested() ||
            tavu::platform::clock().now() >= deadline) {
            if (context->enclosure != nullptr) {
                logBay(*context->enclosure, context->bayNumber,
                       "Another thread still works on the module; it is not activated");
            }
            storeThreadResult(*context, TAVU_FAILED);
            return TAVU_FAILED;
        }
        tavu::platform::sleepMs(fcaIdRetryMs);
    }
    context->running = 1;
    // Stored before the lock goes: a waiter that gets the lock must find the
    // result final.
    storeThreadResult(*context, fcaActivate(*context));
    const int result = context->result.load();
    context->lock.releaseOwn();
    return result;
}
