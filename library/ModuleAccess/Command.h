// Reading and setting one property of a module's command line over an SSH
// session, and running a command whose output is not needed.
#pragma once

#include "ModuleAccess/TavuSsh.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One row of the read table: the "show" command and the name looked for in
// its reply.
struct CliGetProperty {
    int id;
    std::string_view command;
    std::string_view propertyName;
};

// One row of the set table. The constant table holds the default value and
// the beginning of the set command; a set works on a private copy of its row
// (CliSetRow), so threads setting at once share no value.
struct CliSetProperty {
    int id;
    std::string_view showCommand;
    std::string_view propertyName;
    std::string_view value;
    std::string_view setCommand;
};

struct CliSetRow {
    int id = 0;
    std::string showCommand;
    std::string propertyName;
    std::string value;
    std::string setCommand; // the whole command once the value is appended
};

// Runs `command` and returns the value of the first reply line naming
// `propertyName` (ignoring case), exactly as the module printed it. None when
// the command could not be sent, the reply lacks the property or the value
// is too long for its field (each logged).
[[nodiscard]] std::optional<std::string> get_property_value(TavuSsh& ssh, std::string_view command,
                                                            std::string_view propertyName);

// Runs `command`; the output is dropped and the module's exit status is not
// examined. Returns send_commandCLI's result.
[[nodiscard]] int exec_commandCLI(const std::string& command, TavuSsh& ssh);

// exec_commandCLI with the row's setCommand.
[[nodiscard]] int run_cli_command(const CliSetRow& row, TavuSsh& ssh);

// Sends the row's set command, pauses, reads the property back with the
// row's showCommand (into row.value) and compares it, exactly, with the
// value wanted. 0; the send's result; 1 when the read-back failed or
// differs.
[[nodiscard]] int exec_set_property(CliSetRow& row, TavuSsh& ssh);

// The pause between a set and its read-back.
inline constexpr std::uint32_t cliSetSettleMs = 5000;
