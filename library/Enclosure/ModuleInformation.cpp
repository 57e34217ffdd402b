/*
 * Reads what a module tells about itself into its bay record: firmware versions, role, switches,
 * checkpoint state and a running update. Ethernet modules are read over a command session, after
 * their address and credentials are learned; Fibre Channel modules are read through the
 * enclosure's own session. Fields are stored as the reading goes along, so a reading that fails
 * midway leaves the earlier ones filled. Most failures also leave a text for the operator in the
 * bay. The role can be read on its own too, over an open session or one opened for that purpose.
 */
#include "Enclosure/ModuleInformation.h"

#include "BwWrap.h"
#include "Enclosure/BayAddressing.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/PeerFields.h"
#include "FcChannel.h"
#include "ModuleAccess/CliCommands.h"
#include "ModuleAccess/ModuleFiles.h"
#include "Platform/Clock.h"
#include "StringUtil.h"
#include "TavuLog.h"

#include <array>
#include <cstdint>
#include "TavuErrors.h"

namespace {

constexpr int resultUpdateRunning = 13;
constexpr int resultInvalidReply = 51;

// Vendor blocks that carry a Fibre Channel module's firmware version.
constexpr int fcVersionBlock = 16;
constexpr int fcVersionBytes = 16;
constexpr int fc2VersionBlock = 15;
constexpr int fc2VersionBytes = 45;

// Command-line properties read from an Ethernet module.
constexpr int propertyFirmwareVersion = 1;
constexpr int propertyAltFirmwareVersion = 2;
constexpr int propertyZvmMode = 5;
constexpr int propertyModelGeneration = 10;
constexpr int propertyDiscoveryGeneration = 11;

// A mask, not a bit position: 4 selects the third bit from the bottom.
constexpr std::int32_t fipsDipSwitchBit = 4;
// Firmware below this cannot report its update progress.
constexpr double progressFirmware = 1.2;

// Hands `result` back unchanged, so a caller can set the operator's text and return the code in
// one statement.
int failBay(BayInfo_t& bay, const char* operatorText, int result)
{
    bay.resultText.set(operatorText);
    return result;
}

// Module firmware texts are "version build"; the short field is the version.
void cutAtBlank(BayInfo_t& bay, const std::string& full, std::string& shortField)
{
    // "4.50 build7" has its blank at position 4, so the short field becomes "4.50". Without a
    // blank the short field keeps its earlier value, and the caller gets no code for it.
    const std::size_t blank = full.find(' ');
    if (blank == std::string::npos) {
        bay.resultText.set("Unsupported module firmware version format");
        TAVU_LOG("Version (%s) does not seem proper.", full.c_str());
        return;
    }
    shortField = full.substr(0, blank);
}

// Reads a property and hands it to `store`, which answers false when the
// value does not fit its field: that fails the reading.
template <typename Store>
int readProperty(TavuSsh& ssh, const BayInfo_t& bay, int index, Store store)
{
    std::string value;
    if (const int result = fw_get_cli_property(ssh, index, value); result != 0) {
        return result;
    }
    // `value` is moved from here and must not be read afterwards; the log line names the property
    // by its table entry instead.
    if (!store(std::move(value))) {
        TAVU_LOG("Bay %d: the module's %s does not fit its field", bay.bayNumber,
                 cliGetProperties[static_cast<std::size_t>(index)].propertyName.data());
        return resultInvalidReply;
    }
    return 0;
}

int readTextProperty(TavuSsh& ssh, const BayInfo_t& bay, int index, std::string& field)
{
    return readProperty(ssh, bay, index, [&field](std::string value) {
        // The check comes before the move, so a text that does not fit leaves the field as it was.
        if (!fitsTextField(value)) {
            return false;
        }
        field = std::move(value);
        return true;
    });
}

int readIntProperty(TavuSsh& ssh, const BayInfo_t& bay, int index, int& field)
{
    return readProperty(ssh, bay, index, [&field](const std::string& value) {
        return readTruncatedInt(value, field);
    });
}

// Reads four properties in a row, each only when the one before succeeded, and reports a failure
// of any of them with the same operator text. The short revisions are cut only after all four are
// in.
int readVersions(TavuSsh& ssh, BayInfo_t& bay)
{
    int result = readTextProperty(ssh, bay, propertyFirmwareVersion, bay.firmwareVersion);
    if (result == 0) {
        TAVU_LOG("Bay %d Firmware Version: %s", bay.bayNumber, bay.firmwareVersion.c_str());
        result = readTextProperty(ssh, bay, propertyAltFirmwareVersion, bay.altFirmwareVersion);
    }
    if (result == 0) {
        result = readIntProperty(ssh, bay, propertyModelGeneration, bay.modelGeneration);
    }
    if (result == 0) {
        result = readIntProperty(ssh, bay, propertyDiscoveryGeneration, bay.discoveryGeneration);
    }
    if (result != 0) {
        TAVU_LOG("fw_get_cli_property failed");
        return failBay(bay, "Incompatible module interface", result);
    }
    // The revision is needed later in the same session: checkUpdateProgress compares it with
    // progressFirmware.
    cutAtBlank(bay, bay.firmwareVersion, bay.firmwareRevision);
    // A module without an alternate image answers an empty text: nothing to
    // cut, and nothing wrong with the module.
    if (!bay.altFirmwareVersion.empty()) {
        cutAtBlank(bay, bay.altFirmwareVersion, bay.altFirmwareRevision);
    }
    return 0;
}

// Sets `ended` when the reading stops here: with the call's code, or with 0
// when only the value was negative.
int readDipSwitches(TavuSsh& ssh, BayInfo_t& bay, bool& ended)
{
    // Starting from -1 makes a call that reports success without storing a value count as a failed
    // reading.
    std::int32_t switches = -1;
    const int result = fw_get_cli_dip_switches(ssh, switches);
    if (result != 0 || switches < 0) {
        bay.resultText.set("Failed to get the dip switches value");
        TAVU_LOG("Failed to get the dip switches value");
        ended = true;
        return result;
    }
    // With switches at 6 (binary 110) the mask gives 4 and the flag is set; with 3 (binary 011) it
    // gives 0.
    if ((switches & fipsDipSwitchBit) != 0) {
        bay.fipsBit = true;
    }
    return 0;
}

// A primary or backup module's checkpoint state and archive time.
int readCheckpoint(TavuSsh& ssh, BayInfo_t& bay)
{
    std::int32_t valid = -1;
    const int result = fw_get_cli_checkpoint_valid(ssh, valid);
    // -1 is the starting value, so it also stands for a call that returned 0 without giving a
    // state. Other values, 0 included, are stored as the module's answer.
    if (result != 0 || valid == -1) {
        bay.resultText.set("Unable to determine checkpoint status");
        TAVU_LOG("fw_get_cli_checkpoint_valid failed");
        // A module that answers no state has not been read: never success.
        return result != 0 ? result : TAVU_FAILED;
    }
    bay.checkpointValid = valid;
    // The file time is fetched with the module's address and password, not over `ssh`, and its
    // outcome does not change the result of this reading.
    bay.configArchiveTime =
        getRemoteFileTime(zvmConfigArchivePath, bay.moduleAddress, bay.modulePassword);
    return 0;
}

int checkUpdateProgress(TavuSsh& ssh, BayInfo_t& bay)
{
    std::string progress;
    const int result =
        fw_get_cli_update_progress(ssh, bay.moduleAddress, bay.modulePassword, progress);
    if (result != 0) {
        // Old firmware is let through only when the query failed: a module on "1.15" goes on, one
        // on "2.30" fails. An answer that did arrive is judged below for both.
        if (toDouble(bay.firmwareRevision) < progressFirmware) {
            TAVU_LOG("Unable to get current fwupdate progress. Continuing anyway. Current fw "
                     "version: %s",
                     bay.firmwareRevision.c_str());
            return 0;
        }
        TAVU_LOG("fw_get_cli_update_progress failed");
        return failBay(bay, "Unable to determine update progress", result);
    }
    // The comparison is on exact text. "100", "0" and "-1" mean that no update is running; all
    // else, such as "45" or an empty answer, is taken as a running one and gives 13.
    if (progress == "100" || progress == "0" || progress == "-1") {
        return 0;
    }
    TAVU_LOG("Update already in progress: %s", fitsTextField(progress) ? progress.c_str() : "?");
    return failBay(bay, "Update already in progress", resultUpdateRunning);
}

// Everything read over the module's command session, in order.
int readOverSession(TavuSsh& ssh, BayInfo_t& bay, bool readCheckpointState)
{
    // The order matters: the versions supply the revision that the progress check needs, and the
    // role decides whether a checkpoint is read.
    if (const int result = readVersions(ssh, bay); result != 0) {
        return result;
    }
    if (const int result = get_curr_zvm_mode(ssh, bay); result != 0) {
        TAVU_LOG("get_curr_zvm_mode failed");
        return failBay(bay, "Can not determine current ZVM Mode", result);
    }
    bool ended = false;
    if (const int result = readDipSwitches(ssh, bay, ended); ended) {
        return result;
    }
    // The state is read only from a primary or backup module. For other roles, or when the caller
    // does not ask for it, the record says 1 without any query, so that 1 is not proof of a
    // reading.
    if (readCheckpointState &&
        (bay.zvmMode == ZVM_MODE_BACKUP || bay.zvmMode == ZVM_MODE_PRIMARY)) {
        if (const int result = readCheckpoint(ssh, bay); result != 0) {
            return result;
        }
    } else {
        bay.checkpointValid = 1;
    }
    // Only the rack type is asked; for other types createDomain keeps the value it had.
    if (bay.moduleType == MODULE_TYPE_ZV_RACK) {
        if (const int result = fw_get_cli_create_domain(ssh, bay.createDomain); result != 0) {
            TAVU_LOG("Unable to get zvm_create_domain state");
            return result;
        }
    }
    return checkUpdateProgress(ssh, bay);
}

// Tries up to bayAddressAttempts times and gives up with the last attempt's code. On success the
// bay is ready for createSession, which needs both its address and its password.
int learnAddress(EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    int result = 0;
    for (int attempt = 1; attempt <= bayAddressAttempts; ++attempt) {
        result = getBayAddressAndCredentials(enclosure, bay);
        if (result == 0) {
            return 0;
        }
        TAVU_LOG("Failed to get Bay IP address, trying again");
        // A Bayward that refuses every login will not tell it either.
        if (bwLoginsGivenUp(enclosure.bwSession.get())) {
            break;
        }
        // No pause follows the last attempt: three attempts would have two pauses.
        if (attempt < bayAddressAttempts) {
            tavu::platform::sleepMs(bayAddressRetryDelayMs);
        }
    }
    TAVU_LOG("Get Bay IP call failed all retries");
    return failBay(bay, "Unable to setup command session", result);
}

// One get-module-status command and its wait: the module then shows its
// build in block 15. Not repeated: the wait alone may last minutes.
int askModuleStatus(bw_info_t* session, int bayNumber)
{
    // The new command id is derived from the previous one, and the same id is then polled, so that
    // the wait ends on this command and not on an older one.
    int previous = 0;
    if (const int result = fc2_get_previous_cmdID(session, bayNumber, &previous); result != 0) {
        return result;
    }
    const int id = fcNextCommandId(previous);
    if (const int result = fc2_execCommand(session, bayNumber, id, FC2_GET_MODULE_STATUS);
        result != 0) {
        return result;
    }
    return fc_poll_for_commandComplete(session, bayNumber, id);
}

// FC2 and FC3 modules must first run the status command, or block 15 would not show the build; a
// ZV-FC is read from its own block straight away. For other types nothing is read and the result
// stays 0, and fillFcTrayInfo turns them down at its end.
int readFcVersion(bw_info_t* session, BayInfo_t& bay)
{
    int result = 0;
    if (isFc2OrFc3ModuleType(bay.moduleType)) {
        result = askModuleStatus(session, bay.bayNumber);
        if (result != 0) {
            TAVU_LOG("Get status command failed to retrieve the build ID from FERLO block 15");
            return failBay(bay, "Unable to get module build id information", result);
        }
        result = fw_checkversion(session, bay.bayNumber, fc2VersionBlock, fc2VersionBytes,
                                 bay.firmwareVersion);
    } else if (isZvFc(bay.moduleType)) {
        result = fw_checkversion(session, bay.bayNumber, fcVersionBlock, fcVersionBytes,
                                 bay.firmwareVersion);
    }
    // Both texts are checked here, also the revision that fillFcTrayInfo stored before this call.
    if (result == 0 &&
        (!fitsTextField(bay.firmwareRevision) || !fitsTextField(bay.firmwareVersion))) {
        TAVU_LOG("Bay %d: the module's version does not fit its field", bay.bayNumber);
        result = resultInvalidReply;
    }
    if (result != 0) {
        TAVU_LOG("Failed to get firmware version for bay %d", bay.bayNumber);
        return failBay(bay, "Unable to get module version information", result);
    }
    return 0;
}

} // namespace

// Matches the whole text, case included: "backup" gives ZVM_MODE_BACKUP, while "Backup" or an
// empty text falls through to ZVM_MODE_AUTO. An unknown word therefore cannot be told from a real
// "auto".
int zvmModeFromText(std::string_view text)
{
    struct Row {
        std::string_view text;
        int mode;
    };
    constexpr std::array<Row, 5> rows = {{
        {"auto", ZVM_MODE_AUTO},
        {"slave", ZVM_MODE_SLAVE},
        {"primary", ZVM_MODE_PRIMARY},
        {"backup", ZVM_MODE_BACKUP},
        {"unintegrated", ZVM_MODE_UNINTEGRATED},
    }};
    for (const Row& row : rows) {
        if (row.text == text) {
            return row.mode;
        }
    }
    return ZVM_MODE_AUTO;
}

// `mode` is written only after a successful reading; on failure the caller's value stands.
int readZvmMode(TavuSsh& ssh, int& mode)
{
    std::string text;
    if (const int result = fw_get_cli_property(ssh, propertyZvmMode, text); result != 0) {
        TAVU_LOG("fw_get_cli_property failed");
        return result;
    }
    mode = zvmModeFromText(text);
    return 0;
}

// Opens the session on the caller's `ssh` object and closes it again even when the reading failed,
// so the object has no open session afterwards. Every failure to connect becomes
// TAVU_NO_SSH_SESSION, which separates it from a failed query, whose own code is passed on.
int readRoleOnSessionOfItsOwn(TavuSsh& ssh, const std::string& address,
                              const SecureBuffer& password, int& mode)
{
    if (ssh.createSession(address, cliModuleUser, password) != 0) {
        TAVU_LOG("setup_command_session failed");
        return TAVU_NO_SSH_SESSION;
    }
    const int result = readZvmMode(ssh, mode);
    (void)ssh.closeSession();
    return result;
}

int get_curr_zvm_mode(TavuSsh& ssh, BayInfo_t& bay)
{
    // Reading into a local first keeps the bay's earlier role when the query fails.
    int mode = ZVM_MODE_AUTO;
    if (const int result = readZvmMode(ssh, mode); result != 0) {
        return result;
    }
    bay.zvmMode = mode;
    return 0;
}

// Fills a Fibre Channel bay with revision, version and address, in that order, stopping at the
// first failure. No checkpoint is asked for, so the record says 1.
int fillFcTrayInfo(EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    TAVU_ASSERT(enclosure.bwSession != nullptr);
    bw_info_t* session = enclosure.bwSession.get();
    bay.checkpointValid = 1;
    if (const int result = fw_get_revision_info(session, bay.bayNumber, bay.firmwareRevision);
        result != 0) {
        TAVU_LOG("Failed to get the revision info for bay %d", bay.bayNumber);
        return failBay(bay, "Unable to get module revision information", result);
    }
    if (const int result = readFcVersion(session, bay); result != 0) {
        return result;
    }
    if (const int result = getBayAddress(enclosure, bay); result != 0) {
        TAVU_LOG("Failed to get IP address for bay %d", bay.bayNumber);
        return failBay(bay, "Unable to get module IP Address", result);
    }
    TAVU_LOG("Bay %d Firmware Version: %s", bay.bayNumber, bay.firmwareVersion.c_str());
    // The type is judged last, so a module of another type may have its fields filled in and still
    // end with TAVU_MODULES_NOT_SUPPORTED.
    return isFcModuleType(bay.moduleType) ? 0 : TAVU_MODULES_NOT_SUPPORTED;
}

// Learns the address, opens one command session and runs the whole reading over it. Needs the
// enclosure's session, since the address and credentials come from there.
int fillEnetTrayInfo(EnclosureInfo_t& enclosure, BayInfo_t& bay, bool readCheckpoint)
{
    TAVU_ASSERT(enclosure.bwSession != nullptr);
    bay.ftpPortUsable = 1;
    // This must come before createSession, which uses the address and password that this step
    // stores in the bay.
    if (const int result = learnAddress(enclosure, bay); result != 0) {
        return result;
    }
    TavuSsh ssh;
    if (const int result = ssh.createSession(bay.moduleAddress, cliModuleUser, bay.modulePassword);
        result != 0) {
        TAVU_LOG("setup_command_session failed");
        return failBay(bay, "Unable to setup command session", result);
    }
    // The code is kept until the session is closed, so each way out of the reading passes through
    // the same close.
    const int result = readOverSession(ssh, bay, readCheckpoint);
    (void)ssh.closeSession();
    return result;
}
