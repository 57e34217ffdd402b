// The module command line's readers and setters against the simulator's
// module farm: every property read and set, the verified set and the role
// setters with the module's delayed role change and a refused change, and the
// update state of old and new firmware.
#include "FarmControl.h"
#include "ModuleAccess/CliCommands.h"
#include "Platform/Clock.h"
#include "SshLab.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace tavu::test;

namespace {

// Ethernet modules of the enclosure8-domain scenario and their index in the
// state's module list. 127.0.10.12 is the domain's backup.
struct ListedModule : FarmModule {
    int index; // in the state's module list
};
const ListedModule reader{{"127.0.10.15", "modpass5"}, 4};
const ListedModule backup{{"127.0.10.12", "modpass2"}, 1};
const ListedModule updater{{"127.0.10.16", "modpass6"}, 5};

// The field may be a path of its own: "cli/build" on the reader becomes
// "/enclosures/0/modules/4/cli/build". TearDown sends no command that puts the former value back.
void setModule(const ListedModule& module, const std::string& field, const nlohmann::json& value)
{
    farmControl({{"command", "set"},
                 {"pointer", "/enclosures/0/modules/" + std::to_string(module.index) + "/" + field},
                 {"value", value}});
}

// Plants the answer to one read of a property. An object with a "reply" member replaces the whole
// reply, which allows error text or blank lines; anything else becomes the property's value. The
// count of 1 means a test must plant again for each further read.
void plantValue(const ListedModule& module, const char* property, const nlohmann::json& value)
{
    farmControl({{"command", "moduleFault"}, {"kind", "value"}, {"address", module.address},
                 {"property", property}, {value.contains("reply") ? "reply" : "value",
                                          value.contains("reply") ? value["reply"] : value},
                 {"count", 1}});
}

// The pause of a setter before it reads back what it set, and after.
constexpr std::chrono::milliseconds settlePause{cliSetSettleMs};

class CliLab : public ::testing::Test {
protected:
    // A planted fault that no command used up would otherwise meet a command of the next test.
    void TearDown() override { farmControl({{"command", "clearModuleFaults"}}); }

    // The session comes in by reference because ASSERT_EQ needs a function returning void. A
    // failed assertion leaves only this helper, not the test that called it.
    static void connect(TavuSsh& ssh, const FarmModule& module)
    {
        ASSERT_EQ(ssh.createSession(module.address, cliModuleUser, SecureBuffer(module.password)),
                  0);
    }
    // Starts from "unread" so that a reader that stores nothing is not taken for one that read an
    // empty value.
    static std::string read(TavuSsh& ssh, int index)
    {
        std::string value = "unread";
        EXPECT_EQ(fw_get_cli_property(ssh, index, value), 0) << "row " << index;
        return value;
    }
};

TEST_F(CliLab, EveryPropertyAsTheModuleShowsIt)
{
    // The module's own version feeds two rows: row 3 shows it alone, row 1 joins it to the build
    // date with a blank, giving "4.50 2026-02-03".
    setModule(reader, "firmwareVersion", "4.50");
    setModule(reader, "cli/build", "2026-02-03");
    setModule(reader, "cli/altFirmwareVersion", "4.40");
    setModule(reader, "cli/altBuild", "2025-11-12");
    setModule(reader, "cli/updateState", "staging");
    setModule(reader, "cli/updateProgress", 42);
    setModule(reader, "cli/zvmMode", "unintegrated");
    setModule(reader, "cli/configZvmMode", "slave");
    setModule(reader, "cli/checkpointValid", false);
    setModule(reader, "cli/modelGeneration", 7);
    setModule(reader, "cli/discoveryGeneration", 9);
    setModule(reader, "cli/maintenanceMode", "on");
    setModule(reader, "cli/createDomain", true);
    setModule(reader, "cli/dipSwitches", -12);
    // The position in the list is the row number, so the empty first element only fills row 0,
    // which is not read. Rows 4 and 7 both show the update state, and booleans appear as "yes" and
    // "no". Row 12 is not set above: its "no" comes from the state the farm already has.
    const std::vector<std::string> expected{
        "",           "4.50 2026-02-03", "4.40 2025-11-12", "4.50", "staging", "unintegrated",
        "slave",      "staging",         "42",              "no",   "7",       "9",
        "no",         "on",              "yes",             "-12"};
    TavuSsh ssh;
    connect(ssh, reader);
    for (int index = 1; index <= 15; ++index) {
        EXPECT_EQ(read(ssh, index), expected[static_cast<std::size_t>(index)]) << "row " << index;
    }
}

TEST_F(CliLab, TypedReadersAndFaultyReplies)
{
    TavuSsh ssh;
    connect(ssh, reader);
    struct Case {
        const char* property;
        nlohmann::json planted; // a value, or {"reply": whole reply}
        int result;
        int number; // checkpoint valid, dip switches, create domain (0/1); -99 untouched
    };
    // Length is refused before the number matters: these 64 digits give 47 and no value, while the
    // 11 digits of 99999999999, too large for 32 bits, still give result 0 with -1.
    const std::string tooLong(64, '7');
    // Only the exact text "yes" counts as true; a trailing blank or capitals give 0 without an
    // error. Dip switches that are not a decimal number give -1, also with result 0, so callers
    // see a failure only when the reply itself is unusable.
    for (const Case& c : {
             Case{"zvm_checkpoint_valid", "yes", 0, 1},
             Case{"zvm_checkpoint_valid", "yes ", 0, 0},
             Case{"zvm_checkpoint_valid", "YES", 0, 0},
             Case{"zvm_create_domain", "yes", 0, 1},
             Case{"zvm_create_domain", "no", 0, 0},
             Case{"dip_switches", "-12", 0, -12},
             Case{"dip_switches", "17", 0, 17},
             Case{"dip_switches", "0x4", 0, -1},
             Case{"dip_switches", "", 0, -1},
             Case{"dip_switches", "99999999999", 0, -1},
             Case{"dip_switches", tooLong, 47, -99},
             Case{"dip_switches", {{"reply", "Error: busy\n"}}, 47, -99},
             Case{"zvm_checkpoint_valid", {{"reply", "\n\n"}}, 47, -99},
             Case{"zvm_create_domain", {{"reply", "zvm_create_domain=" + tooLong + "\n"}}, 47, -99},
         }) {
        SCOPED_TRACE(std::string(c.property) + " " + c.planted.dump());
        plantValue(reader, c.property, c.planted);
        // A value none of the good cases yields, so that it shows whether a failed reader left its
        // output alone.
        std::int32_t number = -99;
        int result = 0;
        if (std::string(c.property) == "dip_switches") {
            result = fw_get_cli_dip_switches(ssh, number);
        } else if (std::string(c.property) == "zvm_checkpoint_valid") {
            result = fw_get_cli_checkpoint_valid(ssh, number);
        } else {
            bool yes = false;
            result = fw_get_cli_create_domain(ssh, yes);
            // The bool has no spare value to mark it as untouched, so it is carried over only on
            // success and a failure keeps the -99.
            if (result == 0) {
                number = yes ? 1 : 0;
            }
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(number, c.number);
    }
}

TEST_F(CliLab, PropertySetsWithAndWithoutVerification)
{
    // The starting values differ from those set below, so each read-back proves a change.
    setModule(updater, "cli/updateState", "staging");
    setModule(updater, "cli/updateProgress", 42);
    setModule(updater, "cli/configZvmMode", "slave");
    TavuSsh ssh;
    connect(ssh, updater);
    // The setter numbers its rows differently from the reader: set row 2 is read row 7, set row 3
    // is read row 8, and set row 4 changes read row 6.
    EXPECT_EQ(fw_set_cli_property(ssh, 2, "idle", true), 0);
    EXPECT_EQ(read(ssh, 7), "idle");
    EXPECT_EQ(fw_set_cli_property(ssh, 3, "0", true), 0);
    EXPECT_EQ(read(ssh, 8), "0");
    // The row whose command carries its value already.
    EXPECT_EQ(fw_set_cli_property(ssh, 4, "", false), 0);
    EXPECT_EQ(read(ssh, 6), "auto");

    // A verified set the module refuses, and one whose read-back fails.
    farmControl({{"command", "moduleFault"}, {"kind", "exitStatus"}, {"address", updater.address},
                 {"match", "update_state=idle"}, {"exitStatus", 1}, {"count", 1}});
    // The verified set above left "idle"; without going back to "staging", the read below could
    // not tell a refused set from a successful one.
    setModule(updater, "cli/updateState", "staging");
    EXPECT_EQ(fw_set_cli_property(ssh, 2, "idle", true), 1);
    EXPECT_EQ(read(ssh, 7), "staging");
    // The fault sits on reading the property, not on the command that sets it, so the set fails
    // only because its read-back cannot be understood.
    plantValue(updater, "update_state", {{"reply", "Error: busy\n"}});
    EXPECT_EQ(fw_set_cli_property(ssh, 2, "idle", true), 1);
    // Unverified, the refusal goes unnoticed.
    farmControl({{"command", "moduleFault"}, {"kind", "exitStatus"}, {"address", updater.address},
                 {"match", "update_progress=5"}, {"exitStatus", 1}, {"count", 1}});
    EXPECT_EQ(fw_set_cli_property(ssh, 3, "5", false), 0);
    // Still the "0" of the verified set above, although the unverified set of "5" returned 0.
    EXPECT_EQ(read(ssh, 8), "0");

    // A command that would not fit its field is not sent.
    EXPECT_EQ(fw_set_cli_property(ssh, 1, std::string(32, 's'), true), 1);
    EXPECT_EQ(read(ssh, 6), "auto");
}

TEST_F(CliLab, RoleSettersWaitForTheModulesDelayedChange)
{
    // The role follows the configured one later than one pause.
    farmControl({{"command", "set"}, {"pointer", "/moduleTimes/roleChangeMs"}, {"value", 8000}});
    const SecureBuffer password(backup.password);
    {
        SCOPED_TRACE("refused by the module");
        farmControl({{"command", "moduleFault"}, {"kind", "exitStatus"},
                     {"address", backup.address}, {"match", "config_zvm_mode=slave"},
                     {"exitStatus", 1}, {"count", 1}});
        const PauseCounter pauses(settlePause);
        EXPECT_EQ(fw_set_slave_mode(backup.address, password), 1);
        EXPECT_EQ(pauses.count(), 1) << "no final pause after a failed set";
        TavuSsh ssh;
        connect(ssh, backup);
        EXPECT_EQ(read(ssh, 6), "auto");
        EXPECT_EQ(read(ssh, 5), "backup");
    }
    // Each setter opens its own session and has its own code for a refused login, 56 here and 52
    // for the failover.
    EXPECT_EQ(fw_set_slave_mode(backup.address, SecureBuffer("not-the-password")), 56);
    EXPECT_EQ(fw_set_failover_force(backup.address, SecureBuffer("not-the-password")), 52);

    const PauseCounter pauses(settlePause);
    ASSERT_EQ(fw_set_slave_mode(backup.address, password), 0);
    EXPECT_EQ(pauses.count(), 2) << "the pause before the read-back and the final one";
    {
        TavuSsh ssh;
        connect(ssh, backup);
        EXPECT_EQ(read(ssh, 6), "slave");
        // Row 6 is the configured mode and row 5 the role in effect, which follows 8000 ms later.
        // Reading "slave" at once shows that the setter returns only after the change; a longer
        // delay or a shorter pause would break this line.
        EXPECT_EQ(read(ssh, 5), "slave");
    }
    // Also puts the configured mode back to the "auto" that the refused case found.
    ASSERT_EQ(fw_set_auto_mode(backup.address, password), 0);
    TavuSsh ssh;
    connect(ssh, backup);
    EXPECT_EQ(read(ssh, 6), "auto");

    // Forcing a failover on a module that runs no manager fails there, but
    // the unverified set does not look.
    const PauseCounter forced(settlePause);
    EXPECT_EQ(fw_set_failover_force(reader.address, SecureBuffer(reader.password)), 0);
    // Without a read-back there is no pause before it, so only the final one remains.
    EXPECT_EQ(forced.count(), 1);
}

TEST_F(CliLab, UpdateStateOfNewAndOldFirmware)
{
    const SecureBuffer password(updater.password);
    // The properties say "applying" and 64 while the file says 258 and 42, so the result shows
    // which source was used.
    setModule(updater, "cli/updateState", "applying");
    setModule(updater, "cli/updateProgress", 64);
    const std::string file = farmTreeFile(updater.address, lanUpdateFile);
    writeBytes(file, {0, 0, 0, 42, 0, 0, 1, 2});
    struct Case {
        const char* name;
        const char* version;   // firmwareVersion of the module
        const char* composite; // planted composite_fw_version, or null
        std::vector<char> file;
        int result;
        const char* state;
        const char* progress;
    };
    // Two 32-bit words, high byte first: progress 0x0000002A is 42, state 0x00000102 is 258.
    const std::vector<char> words{0, 0, 0, 42, 0, 0, 1, 2};
    // Firmware from 1.2 on is asked for its properties, older firmware for the file. "1.10" counts
    // as older than "1.2", so the part after the point is not compared as 10 against 2. A
    // composite version without a blank also leads to the file, even when it reads 4.30. A missing
    // file gives 46, one shorter than both words 47, and neither touches the outputs.
    for (const Case& c : {
             Case{"new firmware", "4.30", nullptr, words, 0, "applying", "64"},
             Case{"exactly 1.2", "1.2", nullptr, words, 0, "applying", "64"},
             Case{"old firmware", "1.10", nullptr, words, 0, "258", "42"},
             Case{"version without a blank", "4.30", "4.30", words, 0, "258", "42"},
             Case{"old firmware, no file", "1.10", nullptr, {}, 46, "kept", "kept"},
             Case{"old firmware, short file", "1.10", nullptr, {0, 0, 0, 42, 0}, 47, "kept",
                  "kept"},
         }) {
        SCOPED_TRACE(c.name);
        setModule(updater, "firmwareVersion", c.version);
        // An empty list stands for no file at all; the file of the case before must go.
        if (c.file.empty()) {
            std::remove(file.c_str());
        } else {
            writeBytes(file, c.file);
        }
        TavuSsh ssh;
        connect(ssh, updater);
        std::string state = "kept";
        std::string progress = "kept";
        if (c.composite != nullptr) {
            plantValue(updater, "composite_fw_version", c.composite);
        }
        EXPECT_EQ(fw_get_cli_update_state(ssh, updater.address, password, state), c.result);
        // The state reader has used up the first planted version, and the progress reader asks for
        // the version again.
        if (c.composite != nullptr) {
            plantValue(updater, "composite_fw_version", c.composite);
        }
        EXPECT_EQ(fw_get_cli_update_progress(ssh, updater.address, password, progress), c.result);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(progress, c.progress);
    }
    std::string progress;
    std::string state;
    // Called directly, the file reader reports a refused login as 55; its outputs come in the
    // file's order, progress before state.
    EXPECT_EQ(fw_read_lan_update_file(updater.address, SecureBuffer("not-the-password"), progress,
                                      state),
              55);
}

} // namespace
