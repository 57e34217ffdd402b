// The four roads of a Fibre Channel module's new image. The FTP roads write
// where and with which account the module fetches, then send the command
// upon which it fetches and applies the image; the copy roads put the image
// onto the module over SSH and start the update there, then follow the
// module's progress. Each road only moves the image: the thread that called
// it owns the module's outcome.
#include "FcDelivery.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/BayRefresh.h"
#include "FcChannelIo.h"
#include "ModuleAccess/TavuScp.h"
#include "ModuleAccess/TavuSftp.h"
#include "Platform/Clock.h"
#include "TavuErrors.h"
#include "TavuLog.h"

namespace {

constexpr int deliveryCommandFailed = 130;
constexpr int deliveryFetchProgress = 10;
constexpr std::uint32_t fc2FetchSettleMs = 60000;
constexpr std::uint32_t sftpStartSettleMs = 10000;
constexpr std::uint32_t scpStartSettleMs = 30000;

// A copy road's step failed: its line, then the code and its text.
int copyRoadFailed(int code, const std::string& line)
{
    TAVU_LOG("%s", line.c_str());
    fcLogCode(code);
    return code;
}

// The module's update progress into the bay as each reading comes.
FcProgressSink bayProgress(const EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    // The sink captures both by reference and must not outlive them; the copy roads only pass it
    // straight into their progress calls.
    return [&enclosure, &bay](int percent) {
        (void)updateBay(enclosure, [&bay, percent] { bay.percent = percent; });
    };
}

// Goes through updateBay like every other bay change here. What updateBay returns is dropped, so
// it does not stop a delivery.
void setUpdateState(const EnclosureInfo_t& enclosure, BayInfo_t& bay, int state)
{
    (void)updateBay(enclosure, [&bay, state] { bay.updateState = state; });
}

// The module fetched its image and writes it: progress 10, and the image
// waits for activation when `applied`.
void markFetched(const EnclosureInfo_t& enclosure, BayInfo_t& bay, bool applied)
{
    (void)updateBay(enclosure, [&bay, applied] {
        bay.updateState = UPDATE_STATE_UPDATING;
        bay.percent = deliveryFetchProgress;
        // With `applied` false the flag is left as it was, not cleared. The second generation's
        // FTP road relies on this.
        if (applied) {
            bay.imageApplied = true;
        }
    });
}

} // namespace

// Sends the first generation's activate command and follows it until it ends. The location and
// credentials must already be on the module, which is why fcUpdateOverFtp calls this last. The bay
// number is not checked here; fc_get_previous_cmdID does that, and its code 4 comes back.
int fc_sendFirmware(bw_info_t* session, int bayNumber, bool generatedFtpPort)
{
    TAVU_ASSERT(session != nullptr);
    int previous = 0;
    if (const int result = fc_get_previous_cmdID(session, bayNumber, &previous); result != 0) {
        TAVU_LOG("fc_get_previous_cmdID failed");
        return result;
    }
    const int id = fcNextCommandId(previous);
    // The flag must match the one given to set_firmwareLocation; fcUpdateOverFtp passes the same
    // value to both.
    const int code = generatedFtpPort ? FC_ACTIVATE_FIRMWARE_PORT : FC_ACTIVATE_FIRMWARE;
    if (const int result = fc_execCommand(session, bayNumber, id, code); result != 0) {
        TAVU_LOG("fc_execCommand failed on bay %d", bayNumber);
        return result;
    }
    int status = 0;
    if (const int result = fc_poll_command_complete_tmo(session, bayNumber, id, &status);
        result != 0) {
        TAVU_LOG("fc_poll_command_complete_tmo failed");
        return result;
    }
    // The poll returns 0 for any status seen under this id, so success needs this second test;
    // anything but fcStatusDone becomes 130.
    if (status != fcStatusDone) {
        // Also a module still fetching when the reads ran out.
        TAVU_LOG("exec command failed for ACTIVATE_FIRMWARE on bay %d", bayNumber);
        TAVU_LOG("Status returned = %d", status);
        return deliveryCommandFailed;
    }
    return 0;
}

// Location and account must both be set before the command goes out, since the command makes the
// module fetch with whatever it was given. The first failing step ends the road with its code and
// leaves the bay in UPDATE_STATE_TRANSFERRING for the calling thread to settle.
int fcUpdateOverFtp(const EnclosureInfo_t& enclosure, bw_info_t* session,
                    const TransferCredentials& credentials, int bayNumber, BayInfo_t& bay,
                    bool generatedFtpPort, int port)
{
    TAVU_ASSERT(session != nullptr);
    setUpdateState(enclosure, bay, UPDATE_STATE_TRANSFERRING);
    if (const int result = set_firmwareLocation(session, bayNumber, credentials.serverAddress,
                                                credentials.imagePath, port, generatedFtpPort);
        result != 0) {
        TAVU_LOG("set_firmwareLocation on bay %d failed", bayNumber);
        return result;
    }
    if (const int result = set_ftpCredentials(session, bayNumber, credentials.user,
                                              SecureBuffer(credentials.password.c_str()));
        result != 0) {
        TAVU_LOG("set_ftpCredentials on bay %d failed", bayNumber);
        return result;
    }
    if (const int result = fc_sendFirmware(session, bayNumber, generatedFtpPort); result != 0) {
        TAVU_LOG("fc_sendFirmware on bay %d failed", bayNumber);
        return result;
    }
    markFetched(enclosure, bay, true);
    return 0;
}

// Works in two stages. The activate command is sent and polled until done; then, after a settling
// pause, fc2_execAndWait asks for the update's own status with separate queries. A failure in
// either stage ends the delivery, and 0 comes back only when the second stage reports
// fcStatusDone.
int fc2_sendFirmware(bw_info_t* session, int bayNumber)
{
    TAVU_ASSERT(session != nullptr);
    int previous = 0;
    if (const int result = fc2_get_previous_cmdID(session, bayNumber, &previous); result != 0) {
        TAVU_LOG("ZV-FC2 fc_get_previous_cmdID FAILED in ZV-FC2 fc_sendFirmware on bay %d",
                 bayNumber);
        return result;
    }
    int id = fcNextCommandId(previous);
    TAVU_LOG("Bay = %d", bayNumber);
    if (const int result = fc2_execCommand(session, bayNumber, id, FC2_ACTIVATE_FIRMWARE_UPDATE);
        result != 0) {
        TAVU_LOG("Set exec command for ZV-FC2 ACTIVATE_FIRMWARE_UPDATE FAILED on bay %d ",
                 bayNumber);
        fcLogCode(result);
        return result;
    }
    if (const int result = fc_poll_for_commandComplete(session, bayNumber, id); result != 0) {
        TAVU_LOG("Command complete FAILED for ZV-FC2 ACTIVATE_FIRMWARE_UPDATE FAILED on bay %d ",
                 bayNumber);
        fcLogCode(result);
        return result;
    }
    TAVU_LOG("Command complete SUCCESS for ZV-FC2 ACTIVATE_FIRMWARE_UPDATE command on bay %d. "
             "Command id= %d",
             bayNumber, id);
    // The queries need an id of their own. If the activate command went out as 7 and ended, the
    // response block may still show 7 as done; a query sent as 7 could match that old entry and
    // take it for the update's result.
    id = fcNextCommandId(id);
    TAVU_LOG("cmd id = %d, bay = %d", id, bayNumber);
    // The module fetches and starts writing before it answers for its update.
    tavu::platform::sleepMs(fc2FetchSettleMs);
    int status = 0;
    if (const int result = fc2_execAndWait(session, bayNumber, id, &status); result != 0) {
        TAVU_LOG("ZV-FC2 ACTIVATE_FIRMWARE_UPDATE command FAILED on bay %d. Status is %d",
                 bayNumber, status);
        return result;
    }
    // fc2_execAndWait returns 0 for any status other than running, so a failed update is caught
    // here and becomes 130.
    if (status != fcStatusDone) {
        TAVU_LOG("Status not success for ZV-FC2 ACTIVATE_FIRMWARE_UPDATE command on bay %d. "
                 "Status is %d",
                 bayNumber, status);
        return deliveryCommandFailed;
    }
    return 0;
}

// Follows the same steps as fcUpdateOverFtp with the second generation's calls. The generated port
// matters only for the location here, because fc2_sendFirmware uses a single activate command for
// both cases.
int fc2UpdateOverFtp(const EnclosureInfo_t& enclosure, const TransferCredentials& credentials,
                     bw_info_t* session, int bayNumber, BayInfo_t& bay, bool generatedFtpPort,
                     int port)
{
    TAVU_ASSERT(session != nullptr);
    setUpdateState(enclosure, bay, UPDATE_STATE_TRANSFERRING);
    if (const int result = fc_set_firmwareLocation(session, bayNumber, credentials.serverAddress,
                                                   credentials.imagePath, port, generatedFtpPort);
        result != 0) {
        TAVU_LOG("ZV-FC2 fc_set_firmwareLocation on bay %d failed", bayNumber);
        return result;
    }
    TAVU_LOG("ZV-FC2 fc_set_firmwareLocation SUCCESS on bay %d.", bayNumber);
    if (const int result = fc_set_ftpCredentials(session, bayNumber, credentials.user,
                                                 SecureBuffer(credentials.password.c_str()));
        result != 0) {
        TAVU_LOG("ZV-FC2 fc_set_ftpCredentials on bay %d failed", bayNumber);
        return result;
    }
    TAVU_LOG("ZV-FC2 fc_set_ftpCredentials SUCCESS on bay %d.", bayNumber);
    if (const int result = fc2_sendFirmware(session, bayNumber); result != 0) {
        TAVU_LOG("ZV-FC2 fc_sendFirmware on bay %d failed", bayNumber);
        return result;
    }
    TAVU_LOG("ZV-FC2 fc_sendFirmware SUCCESS on bay %d.", bayNumber);
    markFetched(enclosure, bay, false);
    return 0;
}

// Copies the image over SFTP, then starts and follows the update through the vendor blocks. Needs
// `bay` to hold the bay number, module address and image name. imageApplied is set only after the
// progress call has returned 0.
int fcUpdateOverSftp(const EnclosureInfo_t& enclosure, bw_info_t* session, BayInfo_t& bay)
{
    TAVU_ASSERT(session != nullptr);
    const int bayNumber = bay.bayNumber;
    if (!checkBayNumber(bayNumber)) {
        return TAVU_INVALID_PARAMETER;
    }
    std::string location;
    if (const int result = fc_get_image_directory(session, bayNumber, &location); result != 0) {
        return copyRoadFailed(result, "Failed to get directory location for ZV-FC");
    }
    // The session closes and the password is wiped when they go, on every
    // path.
    TavuSftp sftp;
    {
        // The inner block ends the password's life before the upload, since only createSession
        // needs it.
        const SecureBuffer password(fcImageUploadAccount);
        if (const int result = sftp.createSession(bay.moduleAddress, fcImageUploadAccount, password);
            result != 0) {
            return copyRoadFailed(result, "SFTP create failed");
        }
    }
    // The module names a directory, and the slash puts it under the root: "images" becomes
    // "/images". The file name is not part of this path.
    const std::string remote = "/" + location;
    setUpdateState(enclosure, bay, UPDATE_STATE_TRANSFERRING);
    if (const int result = sftp.upload(bay.packageImageName, remote); result != 0) {
        return copyRoadFailed(result, formatText("Failed to copy firmware image into ZV-FC module "
                                                 "on bay %d",
                                                 bayNumber));
    }
    (void)sftp.shutdown();
    (void)sftp.closeSession();
    // The upload has succeeded and the session is closed before the start command goes out, so the
    // module is not told to begin on a partial file.
    setUpdateState(enclosure, bay, UPDATE_STATE_UPDATING);
    // A 0 means the module took the command, not that it finished; the result of the update comes
    // from the progress call.
    if (const int result = fc_runCommand(session, bayNumber, FC_START_FIRMWARE_UPDATE);
        result != 0) {
        return copyRoadFailed(result,
                              formatText("ZV-FC failed to start firmware update on bay %d",
                                         bayNumber));
    }
    TAVU_LOG("Firmware update started successfully on bay %d", bayNumber);
    tavu::platform::sleepMs(sftpStartSettleMs);
    int percent = 0;
    // `percent` is not used afterwards: readings reach the bay through the sink while this call
    // runs.
    if (const int result =
            fc_get_update_progress(session, bayNumber, &percent, bayProgress(enclosure, bay));
        result != 0) {
        return copyRoadFailed(result, formatText("ZV-FC failed to update the firmware on bay %d",
                                                 bayNumber));
    }
    TAVU_LOG("Firmware update complete on bay %d", bayNumber);
    (void)updateBay(enclosure, [&bay] { bay.imageApplied = true; });
    return 0;
}

// The second generation's copy road. It differs from the SFTP one in that user, password and
// directory come from the module for each delivery, the start command is retried by
// fc2_runCommand, and imageApplied is not touched at the end.
int fc2UpdateOverScp(const EnclosureInfo_t& enclosure, BayInfo_t& bay, bw_info_t* session)
{
    TAVU_ASSERT(session != nullptr);
    const int bayNumber = bay.bayNumber;
    if (!checkBayNumber(bayNumber)) {
        return TAVU_INVALID_PARAMETER;
    }
    std::string user;
    std::string directory;
    TavuScp scp;
    {
        // Kept in the inner block so that it is gone once the SCP session is open; `directory` is
        // declared outside because the remote path still needs it.
        SecureBuffer password;
        if (const int result =
                fc2_get_scp_credentials(session, bayNumber, &user, &password, &directory);
            result != 0) {
            return copyRoadFailed(result, "Failed to get SCP credentials for ZV-FC2");
        }
        if (const int result = scp.createSession(bay.moduleAddress, user, password); result != 0) {
            return copyRoadFailed(result, "SCP create failed");
        }
    }
    // Unlike the SFTP road, the remote path names the file itself: directory "/tmp" and image
    // "a.bin" give "/tmp/a.bin".
    const std::string remote = directory + "/" + bay.packageImageName;
    setUpdateState(enclosure, bay, UPDATE_STATE_TRANSFERRING);
    if (const int result = scp.sendFile(bay.packageImageName, remote); result != 0) {
        return copyRoadFailed(result, formatText("Failed to copy firmware image into ZV-FC2 "
                                                 "module on bay %d",
                                                 bayNumber));
    }
    (void)scp.closeSession();
    setUpdateState(enclosure, bay, UPDATE_STATE_UPDATING);
    // Here 0 means the module reported the command done, after up to fc2CommandAttempts tries.
    // Leaving out reservedId uses its declared default.
    if (const int result = fc2_runCommand(session, bayNumber, FC_START_FIRMWARE_UPDATE);
        result != 0) {
        return copyRoadFailed(result,
                              formatText("ZV-FC2 failed to start firmware update on bay %d",
                                         bayNumber));
    }
    TAVU_LOG("Firmware update started successfully on bay %d", bayNumber);
    tavu::platform::sleepMs(scpStartSettleMs);
    int percent = 0;
    // As on the SFTP road, the sink carries the readings to the bay, and this call's code decides
    // how the road ends.
    if (const int result =
            fc2_get_update_progress(session, bayNumber, &percent, bayProgress(enclosure, bay));
        result != 0) {
        return copyRoadFailed(result, formatText("ZV-FC2 failed to update the firmware on bay %d",
                                                 bayNumber));
    }
    TAVU_LOG("Firmware update complete on bay %d", bayNumber);
    return 0;
}
