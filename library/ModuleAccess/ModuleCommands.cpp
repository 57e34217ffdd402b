#include "ModuleAccess/ModuleCommands.h"

#include "ModuleAccess/CliCommands.h"
#include "TavuLog.h"

#include <algorithm>
#include <array>
#include <chrono>

bool isPlainRemoteName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7f ||
               std::string_view("/\\;&|`$<>()'\"*?[]{}~!#").find(c) != std::string_view::npos;
    });
}

int fw_exec_applyUpdate(TavuSsh& ssh, const std::string& imageName)
{
    // The name comes from the package and ends up in the module's command
    // line: anything but a plain file name fails here, before sending.
    if (!isPlainRemoteName(imageName)) {
        TAVU_LOG("Image name (%s) is not a plain file name", imageName.c_str());
        return 1;
    }
    std::string reply;
    if (send_commandCLI(ssh, "apply.update " + imageName, reply) != 0) {
        TAVU_LOG("Command failed");
        return 50;
    }
    return 0;
}

int fw_exec_restartSystem(TavuSsh& ssh)
{
    std::string reply;
    const int result = send_commandCLI(ssh, "restart_system", reply);
    if (result == TavuSsh::kOutputUnreadable) {
        // The module took the command and went down before its answer could
        // be read: that is the restart under way, not a failed one (whether
        // the module comes back on its new firmware is the activation's
        // verification to tell). Counting it as failed would report a
        // restarted module as not updated and stop the activation of the
        // rest of the domain.
        TAVU_LOG("The connection closed before the restart's answer: the module is restarting");
        return 0;
    }
    if (result != 0) {
        TAVU_LOG("Command failed");
        return 50;
    }
    if (!reply.empty()) {
        TAVU_LOG("Text returned from send_commandCLI:%s", reply.c_str());
    }
    return 0;
}

int ftp_service_control(TavuSsh& ssh, std::int32_t operation, std::int32_t& exitStatus)
{
    static constexpr std::array<const char*, 3> commands{"ftpctl -e -t 120", "ftpctl -d",
                                                         "ftpctl -s"};
    if (operation < 0 || operation >= static_cast<std::int32_t>(commands.size())) {
        TAVU_LOG("Invalid Ftp Operation");
        return 1;
    }
    std::string reply;
    if (send_commandCLI(ssh, commands[static_cast<std::size_t>(operation)], reply) != 0) {
        TAVU_LOG("Command failed");
        return 50;
    }
    exitStatus = ssh.exitStatus();
    if (exitStatus != 0 && operation != ftpStatus) {
        TAVU_LOG("Unable to Control the FTP Service with exitStatus = %d", exitStatus);
        return 1;
    }
    return 0;
}

namespace {

// Every port disabled, then the restart, as one line so that the module
// restarts without a port coming back up in between.
std::string disablePortsAndRestart()
{
    std::string line = "cli 'set /ports/port1 config_op_mode=disabled' ; ";
    for (int port = 2; port <= 24; ++port) {
        line += "/usr/local/zveth/bin/cli 'set /ports/port" + std::to_string(port) +
                " config_op_mode=disabled' ; ";
    }
    return line + "\n/usr/local/bin/restart_system";
}

// Long enough for the module to disable its 24 ports and start the restart.
constexpr tavu::platform::Clock::Duration restartCommandLimit = std::chrono::seconds(60);

} // namespace

int set_model_generation(TavuSsh& ssh)
{
    // The set's output is read to its end although nothing in it is used:
    // that waits for the command to finish, so the read-back below cannot
    // overtake the set and see the old generation.
    OutputBuffer ignored;
    if (ssh.execCommand("cli \"set /vwc model_generation='-2'\"", &ignored) != 0) {
        TAVU_LOG("Command execution failed");
        return 50;
    }
    std::string generation;
    if (fw_get_cli_property(ssh, 10, generation) != 0) {
        TAVU_LOG("Get Gen number failed");
        return 50;
    }
    if (generation != "-2") {
        TAVU_LOG("Setting Gen number failed");
        return 1;
    }
    // The module restarts while the channel closes: the result says nothing.
    // Closing the channel at once could end the line before the module has
    // taken it (the ports would stay up and no restart come, while this
    // reports success), so its output is awaited, within a bound, as the
    // module may go silent when it restarts.
    OutputBuffer restartReply;
    (void)ssh.execCommandWithin(disablePortsAndRestart(), &restartReply, restartCommandLimit);
    return 0;
}
