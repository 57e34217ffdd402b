/*
 * Sends property commands over a session the caller has opened and reduces the outcome to a value
 * or a code. A read is one show command whose reply goes to readCliReply. A verified set joins
 * both directions: send, pause, read back and compare, blocking the calling thread for the whole
 * pause.
 */
#include "ModuleAccess/Command.h"

#include "ModuleAccess/CliReply.h"
#include "Platform/Clock.h"
#include "TavuLog.h"

std::optional<std::string> get_property_value(TavuSsh& ssh, std::string_view command,
                                              std::string_view propertyName)
{
    std::string reply;
    // The send's own code is not passed on: the caller gets the same empty result for this, an
    // overlong value and a missing property.
    if (send_commandCLI(ssh, std::string(command), reply) != 0) {
        TAVU_LOG("Command failed");
        return std::nullopt;
    }
    std::string value;
    switch (readCliReply(reply, propertyName, value)) {
    case CliReplyRead::found:
        return value;
    case CliReplyRead::tooLong:
        // A module printing more than the field holds is a faulty reply: it
        // fails this module's read, never the whole run.
        TAVU_LOG("Value of property %.*s is longer than %d characters",
                 static_cast<int>(propertyName.size()), propertyName.data(),
                 static_cast<int>(cliFieldSize) - 1);
        return std::nullopt;
    case CliReplyRead::notFound:
        break;
    }
    TAVU_LOG("Requested property is not found in the response:\n%s", reply.c_str());
    return std::nullopt;
}

int exec_commandCLI(const std::string& command, TavuSsh& ssh)
{
    std::string output;
    const int result = send_commandCLI(ssh, command, output);
    if (result != 0) {
        TAVU_LOG("SSH Command Failed");
    }
    return result;
}

int run_cli_command(const CliSetRow& row, TavuSsh& ssh)
{
    const int result = exec_commandCLI(row.setCommand, ssh);
    if (result != 0) {
        TAVU_LOG("exec_commandCLI failed ");
    }
    return result;
}

int exec_set_property(CliSetRow& row, TavuSsh& ssh)
{
    // Copied first because the read-back overwrites row.value; without the copy the comparison
    // below would have nothing to test against.
    const std::string wanted = row.value;
    if (const int result = run_cli_command(row, ssh); result != 0) {
        TAVU_LOG("Set property value failed : %s", row.setCommand.c_str());
        return result;
    }
    tavu::platform::sleepMs(cliSetSettleMs);
    std::optional<std::string> read = get_property_value(ssh, row.showCommand, row.propertyName);
    if (!read) {
        TAVU_LOG("get property cmd (%s) failed", row.showCommand.c_str());
        return 1;
    }
    // After a mismatch the row holds what the module showed, not the value wanted.
    row.value = std::move(*read);
    if (row.value != wanted) {
        TAVU_LOG("set property cmd (%s) failed", row.setCommand.c_str());
        return 1;
    }
    return 0;
}
