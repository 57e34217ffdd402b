/*
 * Runs the service steps that the update needs on Ethernet modules: switching off FTP on the
 * domain-manager pair, restarting a module and deleting staged FC images. The commands go over an
 * SSH session opened for each call, the image clean-up over SFTP. Two tables drive the loops: one
 * row per pair member whose FTP flag may be set in the monitor, one row per kind of staged image.
 * Both loops work on the primary enclosure and do nothing when it is not found. The FTP and
 * restart steps return error codes, while the image clean-up only logs its failures.
 */
#include "EnetServices.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/BayRefresh.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/ModuleRoles.h"
#include "Enclosure/PreviousUpdate.h"
#include "ModuleAccess/CliCommands.h"
#include "ModuleAccess/ModuleCommands.h"
#include "ModuleAccess/ModuleSftpSession.h"
#include "ModuleAccess/TavuSsh.h"
#include "ModuleModels.h"
#include "StringUtil.h"
#include "TavuInterface.h"
#include "TavuLog.h"
#include "EngineLog.h"
#include "UpdateDeciders.h"

#include <array>
#include "TavuErrors.h"

namespace {


// From this firmware on the module restarts by its own command; older
// firmware restarts through the model-generation change.
constexpr double restartCommandFirmware = 3.3;
// Between switching the service off and asking whether it is off.
constexpr int ftpDisableSettleSeconds = 2;

// The first path is handled as a single file, the second as a directory tree; the `tree` flag in
// the table below must match.
const char* const stagedFcImage = "/images/archives/zvfc.img";
const char* const stagedFc2Tree = "/images/archives/zvfc2";

// One member of the domain-manager pair whose FTP service the run switched on.
struct FtpServiceHolder {
    // Pointers to members let one routine serve both modules: the flag is looked up in the
    // monitor, the zero-based bay index in the primary enclosure.
    bool UpdateMonitorContext::*calledFor;
    int EnclosureInfo_t::*position;
    const char* disableFailed;
    const char* checkFailed;
};

// Order matters on failure: the primary's row comes first, and an error there ends the loop before
// the backup is tried.
const std::array<FtpServiceHolder, 2> ftpServiceHolders{{
    {&UpdateMonitorContext::fcStagingOnPrimary, &EnclosureInfo_t::primaryModuleIndex,
     "Failed to disable ftp service on the primary ZV Enet module",
     "Failed to check the ftp status on the primary ZV Enet module"},
    {&UpdateMonitorContext::fcStagingOnBackup, &EnclosureInfo_t::backupModuleIndex,
     "Failed to disable the ftp service on the backup ZV Enet module",
     "Failed to check the ftp status on the backup ZV Enet module"},
}};

// Switches the service off, waits, then asks for its status. A status other than 0 is only logged
// and the result stays 0, so the caller still goes on to the next module.
int disableFtpService(EnclosureInfo_t& primary, const FtpServiceHolder& holder)
{
    const int index = primary.*holder.position;
    BayInfo_t* bay = bayAt(primary, BayPosition::fromIndex(index));
    if (bay == nullptr) {
        // The flag was set from this pair: without its bay the run's records
        // disagree, which is reported rather than guessed around.
        TAVU_LOG("Invalid bay number: %d", index + 1);
        // Logs count bays from 1, the records from 0: index 2 is reported as bay 3.
        logBay(primary, index + 1, holder.disableFailed);
        return TAVU_INVALID_PARAMETER;
    }
    std::int32_t status = -1;
    if (const int result = controlEnetFtpService(*bay, ftpDisable, status); result != 0) {
        logBay(primary, bay->bayNumber, holder.disableFailed);
        return result;
    }
    pauseSeconds(ftpDisableSettleSeconds);
    // Reset so that the status left by the disable call cannot pass for the answer to the query;
    // -1 counts as not switched off.
    status = -1;
    if (const int result = controlEnetFtpService(*bay, ftpStatus, status); result != 0) {
        logBay(primary, bay->bayNumber, holder.checkFailed);
        return result;
    }
    if (status != 0) {
        logBay(primary, bay->bayNumber, holder.disableFailed);
    }
    return 0;
}

// One generation's staged image on its staging module.
struct StagedFcImage {
    // Selects the staging module to look up; `tree` below selects the directory calls instead of
    // the file calls for both the check and the removal.
    int kind;
    const char* path;
    bool tree;
    const char* removeFailed;
    const char* removed;
};

const std::array<StagedFcImage, 2> stagedFcImages{{
    {MODULE_TYPE_ZV_FC, stagedFcImage, false, "ZVFC image deletion failed",
     "ZVFC image deleted successfully"},
    {MODULE_TYPE_ZV_FC2, stagedFc2Tree, true, "ZVFC2 image deletion from this bay failed",
     "ZVFC2 image deleted successfully"},
}};

// False when no SFTP session came up, which ends the clean-up.
bool removeStagedImage(EnclosureInfo_t& primary, const StagedFcImage& image, bool fcSelected)
{
    int index = -1;
    // No staging module for this kind means nothing to delete, so true lets the loop go on to the
    // next image.
    if (findFcStagingModule(index, primary, image.kind, fcSelected) != 0) {
        return true;
    }
    BayInfo_t* bay = bayAt(primary, BayPosition::fromIndex(index));
    if (bay == nullptr) {
        return true;
    }
    ModuleSftpSession session;
    if (session.open(bay->moduleAddress, bay->modulePassword) != 0) {
        TAVU_LOG("SFTP create failed");
        return false;
    }
    const bool present =
        image.tree ? session->dirExists(image.path) : session->fileExists(image.path);
    if (present) {
        const int result =
            image.tree ? session->removeTree(image.path) : session->removeFile(image.path);
        // A failed removal is logged but does not end the clean-up; an image that is not there is
        // passed over without a log line.
        logBay(primary, index + 1, result != 0 ? image.removeFailed : image.removed);
    }
    return true;
}

} // namespace

// Any failure to open the session is returned as TAVU_NO_SSH_SESSION, with the underlying code
// only in the log; a failed command returns its own code. `exitStatus` is meaningful only when the
// result is 0.
int controlEnetFtpService(BayInfo_t& bay, std::int32_t operation, std::int32_t& exitStatus)
{
    TavuSsh ssh;
    if (const int result = ssh.createSession(bay.moduleAddress, cliModuleUser, bay.modulePassword);
        result != 0) {
        TAVU_LOG("Unable to create session");
        logErrorCode(result);
        return TAVU_NO_SSH_SESSION;
    }
    if (const int result = ftp_service_control(ssh, operation, exitStatus); result != 0) {
        TAVU_LOG("Failed to check the FTP Status");
        logErrorCode(result);
        return result;
    }
    return 0;
}

int disableEnetFtpServices(UpdateMonitorContext& monitor)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(monitor.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    for (const FtpServiceHolder& holder : ftpServiceHolders) {
        // Modules whose flag is not set are left alone, and the flags are not cleared here.
        if (!(monitor.*holder.calledFor)) {
            continue;
        }
        if (const int result = disableFtpService(*primary, holder); result != 0) {
            return result;
        }
    }
    return 0;
}

int rebootEnetModule(const EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    TavuSsh ssh;
    if (ssh.createSession(bay.moduleAddress, cliModuleUser, bay.modulePassword) != 0) {
        TAVU_LOG("command session could not be established");
        return TAVU_NO_SSH_SESSION;
    }
    // The revision is compared as a number, with the limit included: 3.3 uses the restart command,
    // 3.2 the model-generation change.
    const int result = toDouble(bay.firmwareRevision) >= restartCommandFirmware
                           ? fw_exec_restartSystem(ssh)
                           : set_model_generation(ssh);
    if (result != 0) {
        TAVU_LOG("Failed to reboot the module in bay %d", bay.bayNumber);
        return result;
    }
    // Set only once the module accepted the command, so `rebooted` means that a restart was asked
    // for, not that the module came back. The rollback's settling step relies on this and puts
    // both flags back when the module turns out not to have restarted.
    updateBay(enclosure, [&bay] {
        bay.imageApplied = false;
        bay.rebooted = true;
    });
    return 0;
}

void deleteFcImagesFromEnetModules(UpdateMonitorContext& monitor)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(monitor.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return;
    }
    // Worked out once, before the loop, and handed to the staging-module lookup of both images.
    const bool fcSelected = isFcModuleSelected(monitor.enclosures, monitor.moduleIds,
                                               MODULE_TYPE_ZV_FC, monitor.multiEnclosure);
    TAVU_LOG("Deleting FC firmware images from the Enet modules");
    for (const StagedFcImage& image : stagedFcImages) {
        // A session that cannot be opened for the first image also leaves the second one in place.
        if (!removeStagedImage(*primary, image, fcSelected)) {
            return;
        }
    }
}
