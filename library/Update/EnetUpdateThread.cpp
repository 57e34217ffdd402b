#include "EnetUpdateThread.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/BayRefresh.h"
#include "Enclosure/EnclosureInventory.h"
#include "Enclosure/ModuleRoles.h"
#include "Enclosure/UpdateMarkers.h"
#include "EngineLog.h"
#include "ModuleAccess/CliCommands.h"
#include "ModuleAccess/ImageStaging.h"
#include "ModuleAccess/ModuleCommands.h"
#include "ModuleAccess/ModuleFiles.h"
#include "ModuleAccess/TavuSsh.h"
#include "Package/PackageImages.h"
#include "PairImageGate.h"
#include "PairRoles.h"
#include "Platform/Clock.h"
#include "Platform/WorkerThread.h"
#include "TavuErrors.h"
#include "TavuInterface.h"
#include "TavuLog.h"
#include "ThreadStop.h"
#include "UpdateRunStart.h"

#include <string>
#include <vector>

namespace {

constexpr int resultUpdateNotRequired = 116;
constexpr int resultCannotConfigure = 127;
constexpr int resultApplyFailed = 128;
constexpr int resultNotUpgradable = 129;

const char* const checkpointArchive = "/images/archives/zvmConfig.tgz";
const char* const progressComplete = "100";
const char* const stateUpdating = "updating";
// After the answer of "apply.update" was lost, how often and how far apart
// the module is asked whether it applied the image all the same: its own
// apply may still be running (five minutes in all).
constexpr int lostApplyReads = 60;
constexpr std::uint32_t lostApplyPauseMs = 5000;

// Marker writes and removals only record how far the update got; their
// failure must not stop it.
void mark(const BayInfo_t& bay, const char* word)
{
    (void)writeUpdateMarker(bay, word);
}
void unmark(const BayInfo_t& bay, const char* word)
{
    (void)removeUpdateMarker(bay, word);
}

// The checkpoint archive may have changed since the bay was read (the
// domain manager saves it on every change): the later activation compares
// against the time stamp of the configuration that goes into the update.
void refreshCheckpointTime(const EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    const std::int64_t now =
        getRemoteFileTime(checkpointArchive, bay.moduleAddress, bay.modulePassword);
    if (now != bay.configArchiveTime) {
        TAVU_LOG("Warning: Checkpoint has been updated since initialization. So updating the "
                 "saved timestamp of the checkpoint file.");
        updateBay(enclosure, [&bay, now] { bay.configArchiveTime = now; });
    }
}

bool isPrimaryDomainManager(const BayInfo_t& bay, const EnclosureInfo_t& enclosure,
                            const EnclosureInfo_t& primary)
{
    return bay.zvmMode == ZVM_MODE_PRIMARY && enclosure.serialNumber == primary.serialNumber &&
           bay.bayNumber == primary.primaryModuleIndex + 1;
}

// Everything the thread does before the copy; 0 when the update may start.
int prepareModule(ModuleUpdateContext& context, const std::vector<ImageInfo>& images,
                  unsigned forceFlags, BayInfo_t*& bayOut)
{
    EnclosureInfo_t* enclosure = context.enclosure;
    if (enclosure == nullptr) {
        TAVU_LOG("Invalid enclosure pointer");
        return TAVU_INVALID_PARAMETER;
    }
    const int bayNumber = context.bayNumber;
    if (!isBayOfEnclosure(*enclosure, bayNumber)) {
        logBay(*enclosure, bayNumber, "Invalid bay number");
        return TAVU_INVALID_PARAMETER;
    }
    BayInfo_t* bay = bayByNumber(*enclosure, bayNumber);
    if (!checkModuleAccessible(bay, forceFlags)) {
        logBay(*enclosure, bayNumber, "Module not present");
        return TAVU_MODULE_NOT_PRESENT;
    }
    if (bay->okToUpgrade == 0) {
        logBay(*enclosure, bayNumber, "Module cannot be upgraded");
        return resultNotUpgradable;
    }
    if (!isUpdateRequired(bay, images, static_cast<int>(forceFlags))) {
        logBay(*enclosure, bayNumber, "Update is not Required");
        return resultUpdateNotRequired;
    }
    const EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    const bool keepRoles = (forceFlags & FORCE_OVERRIDE_CHECKPOINT) != 0;
    if (!keepRoles && isPrimaryDomainManager(*bay, *enclosure, *primary)) {
        // From here the domain may have no manager until the pair is set
        // back to auto: the run's owner of that step takes it on every way
        // out.
        if (context.pairRoles != nullptr) {
            context.pairRoles->arm(*enclosure, bayNumber);
        }
        bool partnerWasAuto = false;
        if (setModuleSlaveMode(*enclosure, bayNumber, partnerWasAuto, forceFlags) != 0) {
            logBay(*enclosure, bayNumber, "Unable to configure");
            return resultCannotConfigure;
        }
        refreshCheckpointTime(*enclosure, *bay);
        mark(*bay, "checkpoint");
    }
    mark(*bay, "slave");
    if (!keepRoles && bay->zvmMode == ZVM_MODE_BACKUP) {
        refreshCheckpointTime(*enclosure, *bay);
        mark(*bay, "checkpoint");
    }
    if ((forceFlags & FORCE_UNSIGNED_PACKAGE) != 0 && touchOverrideSignaturesFile(*bay) != 0) {
        TAVU_LOG("Failed to touch special file - not fatal but update may fail");
    }
    bayOut = bay;
    return 0;
}

void reportFailure(BayInfo_t& bay, const EnclosureInfo_t& enclosure,
                   const std::vector<ImageInfo>& images, int result)
{
    logErrorCode(result);
    if (!isEnetModuleType(bay.moduleType)) {
        TAVU_LOG("Error: updating wrong module type, this should never happen!");
    }
    if (const ImageInfo* image = getImageInfo(images, bay.moduleType); image != nullptr) {
        const std::string line =
            formatText("Firmware update failed, FW Version: %s", image->build.c_str());
        logBay(enclosure, bay.bayNumber, line.c_str());
    }
    updateBay(enclosure, [&bay] {
        bay.resultText.set("Firmware update failed");
        bay.update_result = 1;
    });
}

int runEnetUpdate(ModuleUpdateContext& context)
{
    static const std::vector<ImageInfo> noImages;
    const std::vector<ImageInfo>& images =
        context.packageImages != nullptr ? *context.packageImages : noImages;
    const unsigned forceFlags =
        context.options != nullptr ? static_cast<unsigned>(context.options->forceFlags) : 0U;
    BayInfo_t* bay = nullptr;
    if (const int result = prepareModule(context, images, forceFlags, bay); result != 0) {
        return result;
    }
    const EnclosureInfo_t& enclosure = *context.enclosure;
    logBay(enclosure, bay->bayNumber, "Started firmware update");
    const int result =
        updateEnetModule(*context.enclosure, *bay, context.enclosures, context.pairImages.get());
    logBay(enclosure, bay->bayNumber, "Firmware update completed");
    if (result != 0) {
        reportFailure(*bay, enclosure, images, result);
    } else {
        updateBay(enclosure, [bay] { bay->update_result = 0; });
    }
    return result;
}

// The session that ran "apply.update" failed before its answer came: the
// module may have run the command all the same, and an image it applied is
// booted at its next reset whatever this run believes. It is asked on
// sessions of its own until its own apply is over: applied when it reports
// the whole image applied, the same proof an answered apply gives.
enum class LostApply { applied, notApplied, unknown };

LostApply appliedDespiteLostAnswer(const EnclosureInfo_t& enclosure, const BayInfo_t& bay)
{
    for (int read = 0; read < lostApplyReads && !tavu::platform::currentThreadStopRequested();
         ++read) {
        if (read > 0) {
            tavu::platform::sleepMs(lostApplyPauseMs);
        }
        TavuSsh ssh;
        std::string state;
        std::string progress;
        if (ssh.createSession(bay.moduleAddress, cliModuleUser, bay.modulePassword) != 0 ||
            fw_get_cli_update_state(ssh, bay.moduleAddress, bay.modulePassword, state) != 0 ||
            fw_get_cli_update_progress(ssh, bay.moduleAddress, bay.modulePassword, progress) !=
                0) {
            continue; // not reachable yet: asked again
        }
        if (state == stateUpdating) {
            continue;
        }
        if (progress == progressComplete) {
            logBay(enclosure, bay.bayNumber,
                   "The answer of apply.update was lost, but the module reports the image "
                   "applied");
            return LostApply::applied;
        }
        logBay(enclosure, bay.bayNumber,
               "The answer of apply.update was lost, and the module reports no image applied");
        return LostApply::notApplied;
    }
    logBay(enclosure, bay.bayNumber,
           "The answer of apply.update was lost, and whether the module applied the image could "
           "not be confirmed");
    return LostApply::unknown;
}

// Runs "apply.update" and checks what the module reports after it; 0 when
// the image waits for activation. A failure of the apply or of its check
// clears imageApplied.
int applyImage(const EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    TavuSsh ssh;
    if (ssh.createSession(bay.moduleAddress, cliModuleUser, bay.modulePassword) != 0) {
        TAVU_LOG("command session could not be established");
        return TAVU_NO_SSH_SESSION;
    }
    // A module whose last apply is complete (and never restarted into)
    // reports so still: after a lost answer that proves nothing of this one.
    std::string progressBefore;
    const bool completeBefore = fw_get_cli_update_progress(ssh, bay.moduleAddress,
                                                           bay.modulePassword, progressBefore) != 0 ||
                                progressBefore == progressComplete;
    updateBay(enclosure, [&bay] {
        bay.updateState = UPDATE_STATE_UPDATING;
        bay.applyUnconfirmed = false;
    });
    mark(bay, "updating");
    const auto notApplied = [&enclosure, &bay](int result) {
        updateBay(enclosure, [&bay] { bay.imageApplied = false; });
        return result;
    };
    const auto unconfirmed = [&enclosure, &bay](int result) {
        updateBay(enclosure, [&bay] {
            bay.imageApplied = false;
            bay.applyUnconfirmed = true;
        });
        return result;
    };
    // The session's reads wait for the module's own end of the apply.
    if (const int result = fw_exec_applyUpdate(ssh, bay.packageImageName); result != 0) {
        TAVU_LOG("fw_exec_applyUpdate failed");
        if (completeBefore) {
            logBay(enclosure, bay.bayNumber,
                   "The answer of apply.update was lost, and what the module reported before it "
                   "cannot tell this apply from an earlier one: whether the module applied the "
                   "image could not be confirmed");
            return unconfirmed(result);
        }
        switch (appliedDespiteLostAnswer(enclosure, bay)) {
        case LostApply::applied:
            return 0;
        case LostApply::notApplied:
            return notApplied(result);
        case LostApply::unknown:
            break;
        }
        return unconfirmed(result);
    }
    if (const int status = ssh.exitStatus(); status != 0) {
        TAVU_LOG("apply.update failed with return code %d", status);
        return notApplied(resultApplyFailed);
    }
    std::string progress;
    if (const int result =
            fw_get_cli_update_progress(ssh, bay.moduleAddress, bay.modulePassword, progress);
        result != 0) {
        TAVU_LOG("fw_get_cli_property failed");
        return notApplied(result);
    }
    // A clean exit is not enough: only a module that reports the whole
    // image applied is restarted into it later, and one that does not is a
    // failed module, never an updated one.
    if (progress != progressComplete) {
        TAVU_LOG("UPDATE_PROGRESS(%s). It should be 100%%", progress.c_str());
        return notApplied(TAVU_FAILED);
    }
    return 0;
}

} // namespace

int zvenetUpdateFwThread(ModuleUpdateContext* context)
{
    // The crash handler of this thread is installed by WorkerThread.
    if (context == nullptr) {
        TAVU_LOG("zvenetUpdateFwThread: NULL parameter!");
        tavuFatalAssert(sourceBaseName(__FILE__), __LINE__);
    }
    const int result = runEnetUpdate(*context);
    if (context->pairImages != nullptr && context->enclosure != nullptr) {
        context->pairImages->ended(
            makeModuleId(context->enclosure->serialNumber, context->bayNumber));
    }
    storeThreadResult(*context, result);
    // Last: a waiter that gets the lock must find the result and the bay
    // fields final.
    if (context->running != 0) {
        context->lock.releaseOwn();
    }
    return result;
}

int updateEnetModule(const EnclosureInfo_t& enclosure, BayInfo_t& bay,
                     const EnclosureList& enclosures, PairImageGate* pairImages)
{
    const EnclosureInfo_t* primary = getPrimaryEnclosure(enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    mark(bay, "staging");
    updateBay(enclosure, [&bay] { bay.updateState = UPDATE_STATE_TRANSFERRING; });
    if (!primary->progressReported) {
        TAVU_LOG("Transferring images...");
    }
    if (const int result =
            transfer_imagefiles(bay.moduleAddress, bay.packageImageName, bay.modulePassword);
        result != 0) {
        TAVU_LOG("transfer_imagefiles failed");
        return result;
    }
    unmark(bay, "staging");
    mark(bay, "staged");
    if (pairImages != nullptr &&
        !pairImages->arrived(makeModuleId(enclosure.serialNumber, bay.bayNumber))) {
        logBay(enclosure, bay.bayNumber,
               "The image is not applied: the other module of the domain pair did not get its "
               "image, and one module of the pair must not boot the new firmware alone");
        return TAVU_FAILED;
    }
    if (const int result = applyImage(enclosure, bay); result != 0) {
        return result;
    }
    unmark(bay, "updating");
    updateBay(enclosure, [&bay] { bay.updateState = UPDATE_STATE_ACTIVATING; });
    mark(bay, "updated");
    updateBay(enclosure, [&bay] { bay.imageApplied = true; });
    return 0;
}
