/*
 * Reads and sets module properties by table row over SSH and turns some replies into typed values.
 * The getters go through fw_get_cli_property, except that the update state and progress of
 * firmware below 1.2 come from a file fetched over a separate SFTP session. The mode and failover
 * setters share one path: open a session, send the set, read it back if asked, then wait for the
 * module to settle.
 */
#include "ModuleAccess/CliCommands.h"

#include "ModuleAccess/CliReply.h"
#include "ModuleAccess/TavuSftp.h"
#include "Platform/Clock.h"
#include "TavuLog.h"

#include <charconv>

// Rows are picked by position, and the getters below pass fixed numbers (1, 7, 8, 9, 14, 15). A
// new row therefore goes at the end, with its id and the array size raised to match.
const std::array<CliGetProperty, 16> cliGetProperties{{
    {0, "", ""},
    {1, "cli \"show composite_fw_version\"", "composite_fw_version"},
    {2, "cli \"show composite_alt_fw_version\"", "composite_alt_fw_version"},
    {3, "cli \"show intended_version\"", "intended_version"},
    {4, "cli \"show /version_info update_state\"", "update_state"},
    {5, "cli \"show /vwc zvm_mode\"", "zvm_mode"},
    {6, "cli \"show /vwc config_zvm_mode\"", "config_zvm_mode"},
    {7, "cli \"show version_info update_state\"", "update_state"},
    {8, "cli \"show version_info update_progress\"", "update_progress"},
    {9, "cli \"show /vwc zvm_checkpoint_valid\"", "zvm_checkpoint_valid"},
    {10, "cli \"show /vwc model_generation\"", "model_generation"},
    {11, "cli \"show /vwc discovery_generation\"", "discovery_generation"},
    {12, "cli \"show /vwc zvm_failover_force\"", "zvm_failover_force"},
    {13, "cli \"show / maintenance_mode\"", "maintenance_mode"},
    {14, "cli \"show /vwc zvm_create_domain\"", "zvm_create_domain"},
    {15, "cli \"show / dip_switches\"", "dip_switches"},
}};

// The set command is stored open: fw_set_cli_property appends the value, the closing quote and the
// line feed. The default in the value column is neither sent nor compared there; the caller's
// value takes its place in the working copy.
const std::array<CliSetProperty, 6> cliSetProperties{{
    {0, "", "", "", ""},
    {1, "cli \"show /vwc config_zvm_mode\"\n", "config_zvm_mode", "slave",
     "cli \"set /vwc config_zvm_mode="},
    {2, "cli \"show version_info update_state\"\n", "update_state", "idle",
     "cli \"set version_info update_state="},
    {3, "cli \"show version_info update_progress\"\n", "update_progress", "0",
     "cli \"set version_info update_progress="},
    {4, "cli \"show /vwc config_zvm_mode\"\n", "config_zvm_mode", "auto",
     "cli \"set /vwc config_zvm_mode=auto"},
    {5, "cli \"show /vwc zvm_failover_force\"\n", "zvm_failover_force", "yes",
     "cli \"set /vwc zvm_failover_force="},
}};

int fw_get_cli_property(TavuSsh& ssh, int index, std::string& value)
{
    // Row 0 must stay out of reach: its empty property name is contained in any name, so the first
    // reply line with a name would be taken as the answer.
    TAVU_ASSERT(index >= 1 && index < static_cast<int>(cliGetProperties.size()));
    const CliGetProperty& row = cliGetProperties[static_cast<std::size_t>(index)];
    std::optional<std::string> read = get_property_value(ssh, row.command, row.propertyName);
    if (!read) {
        TAVU_LOG("Could not get property: %d", index);
        return 47;
    }
    value = std::move(*read);
    return 0;
}

int fw_set_cli_property(TavuSsh& ssh, int index, const std::string& value, bool verify)
{
    TAVU_ASSERT(index >= 1 && index < static_cast<int>(cliSetProperties.size()));
    const CliSetProperty& source = cliSetProperties[static_cast<std::size_t>(index)];
    CliSetRow row{source.id, std::string(source.showCommand), std::string(source.propertyName),
                  value, std::string(source.setCommand)};
    // Row 1 with "slave" gives 30 + 5 + 2 = 37 characters, within the 63 allowed; the longest
    // value that fits this row has 31.
    row.setCommand += value;
    row.setCommand += "\"\n";
    // The command and the value must fit one 64-byte field; a longer value
    // is refused before anything is sent rather than ending the run.
    if (row.setCommand.size() >= cliFieldSize) {
        TAVU_LOG("Set command for %s does not fit %d characters", row.propertyName.c_str(),
                 static_cast<int>(cliFieldSize) - 1);
        return 1;
    }
    // exec_set_property overwrites row.value with what the module shows, so it needs this local
    // copy and not the shared table row. Without verify, 0 says that the command was sent, not
    // that the value took effect.
    return verify ? exec_set_property(row, ssh) : run_cli_command(row, ssh);
}

namespace {

// The read of row `index` compared with "yes".
int readYes(TavuSsh& ssh, int index, bool& yes)
{
    std::string value;
    const int result = fw_get_cli_property(ssh, index, value);
    if (result != 0) {
        TAVU_LOG("fw_get_cli_property failed");
        return result;
    }
    // The match is exact: "Yes", "yes " and an empty value read as no, not as a failure.
    yes = value == "yes";
    return 0;
}

// Digits, optionally after one leading '-', that fit 32 bits; else -1.
std::int32_t decimalOrMinusOne(const std::string& text)
{
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    // Turns away an empty text, a lone "-" and any character after the sign that is not a digit,
    // blanks included: "-5" passes, "12 " gives -1.
    if (text.size() == digits ||
        text.find_first_not_of("0123456789", digits) != std::string::npos) {
        return -1;
    }
    std::int32_t number = -1;
    // 2147483648 is made of digits but overflows 32 bits; from_chars reports that as an error and
    // the result is -1. A real -1 cannot be told from unreadable text.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : -1;
}

} // namespace

int fw_get_cli_checkpoint_valid(TavuSsh& ssh, std::int32_t& valid)
{
    bool yes = false;
    const int result = readYes(ssh, 9, yes);
    if (result == 0) {
        valid = yes ? 1 : 0;
    }
    return result;
}

int fw_get_cli_create_domain(TavuSsh& ssh, bool& createDomain)
{
    return readYes(ssh, 14, createDomain);
}

int fw_get_cli_dip_switches(TavuSsh& ssh, std::int32_t& switches)
{
    std::string value;
    const int result = fw_get_cli_property(ssh, 15, value);
    if (result != 0) {
        TAVU_LOG("fw_get_cli_property failed");
        return result;
    }
    switches = decimalOrMinusOne(value);
    return 0;
}

namespace {

// The firmware version number: the text before the value's first blank,
// read as a decimal number (its longest leading part that reads as one).
double versionNumber(const std::string& composite)
{
    // For "1.25 build" the blank is at 4 and "1.25" is converted. A value with no blank, with a
    // blank in first place or without a leading number gives 0, which readUpdateWord treats as
    // firmware below 1.2.
    const std::size_t blank = composite.find(' ');
    if (blank == std::string::npos) {
        TAVU_LOG("Version (%s) does not seem proper.", composite.c_str());
        return 0;
    }
    double number = 0;
    if (std::from_chars(composite.data(), composite.data() + blank, number,
                        std::chars_format::fixed)
            .ec != std::errc()) {
        return 0;
    }
    return number;
}

// The state and progress readers' shared road: the property on firmware
// 1.2 and later, the update file before.
int readUpdateWord(TavuSsh& ssh, const std::string& address, const SecureBuffer& password,
                   bool wantState, std::string& output)
{
    std::string version;
    if (const int result = fw_get_cli_property(ssh, 1, version); result != 0) {
        TAVU_LOG("Failed to get firmware version");
        return result;
    }
    int result = 0;
    // "1.20 x" reads as the same double as 1.2 and takes the property path; "1.19 x" takes the
    // file path. The latter needs the address and password because it logs in again over SFTP.
    if (versionNumber(version) < 1.2) {
        std::string progress;
        std::string state;
        result = fw_read_lan_update_file(address, password, progress, state);
        // On failure the caller's output is left alone, although fw_read_lan_update_file may have
        // set both of its own outputs to "0".
        if (result == 0) {
            output = wantState ? state : progress;
        }
    } else {
        result = fw_get_cli_property(ssh, wantState ? 7 : 8, output);
    }
    if (result != 0) {
        TAVU_LOG(wantState ? "Get update state failed on IP: %s"
                           : "Get update progress failed on IP: %s",
                 address.c_str());
    }
    return result;
}

std::uint32_t bigEndianWord(const char* bytes)
{
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        // Without the cast, where char is signed, a byte of 0x80 or more would extend to ones in
        // the upper bits and spoil the word. Bytes 00 00 01 2C give 300.
        word = word << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return word;
}

} // namespace

int fw_get_cli_update_state(TavuSsh& ssh, const std::string& address,
                            const SecureBuffer& password, std::string& state)
{
    return readUpdateWord(ssh, address, password, true, state);
}

int fw_get_cli_update_progress(TavuSsh& ssh, const std::string& address,
                               const SecureBuffer& password, std::string& progress)
{
    return readUpdateWord(ssh, address, password, false, progress);
}

int fw_read_lan_update_file(const std::string& address, const SecureBuffer& password,
                            std::string& progress, std::string& state)
{
    TavuSftp sftp;
    if (const int result = sftp.createSession(address, cliModuleUser, password); result != 0) {
        TAVU_LOG("SFTP OPEN failed");
        return result;
    }
    OutputBuffer file;
    if (const int result = sftp.readFile(&file, lanUpdateFile); result != 0) {
        TAVU_LOG("Did not find update file, assuming update not in progress");
        progress = "0";
        state = "0";
        sftp.shutdown();
        return result;
    }
    sftp.shutdown();
    // readFile adds one zero byte after the file's contents.
    if (file.size() < 9) {
        TAVU_LOG("Update file %s holds %d bytes, fewer than 8", lanUpdateFile.c_str(),
                 file.size() > 0 ? file.size() - 1 : 0);
        return 47;
    }
    // Eight bytes plus the added zero make the 9 tested above, which keeps the second read,
    // offsets 4 to 7, inside the buffer.
    const std::uint32_t progressWord = bigEndianWord(file.data());
    const std::uint32_t stateWord = bigEndianWord(file.data() + 4);
    TAVU_LOG("progress = %x, state = %x", progressWord, stateWord);
    progress = std::to_string(progressWord);
    state = std::to_string(stateWord);
    return 0;
}

namespace {

// What differs between the setters: the row and value, whether to read back, and how each failure
// is reported. sessionFailure replaces createSession's own code, which is dropped.
struct SessionSetter {
    int setIndex;
    const char* value;
    bool verify;
    int sessionFailure;
    const char* sessionMessage;
    const char* setMessage;
};

int setOnOwnSession(const std::string& address, const SecureBuffer& password,
                    const SessionSetter& setter,
                    tavu::platform::Clock::TimePoint deadline = tavu::platform::Clock::TimePoint::max())
{
    TavuSsh ssh;
    // Must precede createSession, or the connect and login would run without the limit.
    ssh.limitTo(deadline);
    if (ssh.createSession(address, cliModuleUser, password) != 0) {
        TAVU_LOG("%s", setter.sessionMessage);
        return setter.sessionFailure;
    }
    // A verified set also pauses for cliSetSettleMs before its read-back, so together with the
    // pause below a successful one holds the caller for at least 10 seconds.
    const int result = fw_set_cli_property(ssh, setter.setIndex, setter.value, setter.verify);
    if (result != 0) {
        TAVU_LOG("%s", setter.setMessage);
        return result;
    }
    // The module takes its new role some time after the set shows; callers
    // read the role right after this returns.
    tavu::platform::sleepMs(cliSetSettleMs);
    return 0;
}

} // namespace

int fw_set_slave_mode(const std::string& address, const SecureBuffer& password)
{
    return setOnOwnSession(address, password,
                           {1, "slave", true, 56, "SSH session could not be established",
                            "fw_set_cli_property failed "});
}

int fw_set_auto_mode(const std::string& address, const SecureBuffer& password,
                     tavu::platform::Clock::TimePoint deadline)
{
    return setOnOwnSession(address, password,
                           {1, "auto", true, 56, "SSH session could not be established",
                            "fw_set_cli_property failed "},
                           deadline);
}

int fw_set_failover_force(const std::string& address, const SecureBuffer& password)
{
    return setOnOwnSession(address, password,
                           {5, "yes", false, 52, "command session could not be established",
                            "fw_set_cli_property failed"});
}
