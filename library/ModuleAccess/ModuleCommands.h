// The shell commands the update engine runs on an Ethernet module over a
// session the caller has opened: apply a staged image, restart, switch the
// module's FTP service, and the old firmware's model-generation change.
#pragma once

#include "ModuleAccess/TavuSsh.h"

#include <cstdint>
#include <string>
#include <string_view>

// A name that may go into a module's command line or path: not empty, not
// "." or "..", no '/', and none of the blanks, control or shell characters
// that would let a package or peer change the command.
[[nodiscard]] bool isPlainRemoteName(std::string_view name);

// Runs "apply.update " + imageName. 0 when it ran (the module's verdict is
// ssh.exitStatus()); 50 when it could not be sent; 1 when imageName is not a
// plain name (nothing is sent).
[[nodiscard]] int fw_exec_applyUpdate(TavuSsh& ssh, const std::string& imageName);

// Runs "restart_system"; its exit status is not examined. 0 when the module
// took the command, also when the connection closed before its answer could
// be read (the module went down); 50 when it could not be sent.
[[nodiscard]] int fw_exec_restartSystem(TavuSsh& ssh);

enum FtpOperation : std::int32_t { ftpEnable = 0, ftpDisable = 1, ftpStatus = 2 };

// Enables (for 120 s), disables or queries the module's FTP service and
// hands back the command's exit status. 0; 50 not sent; 1 an unknown
// operation (nothing sent, exitStatus untouched) or an enable or disable the
// module refused.
[[nodiscard]] int ftp_service_control(TavuSsh& ssh, std::int32_t operation,
                                      std::int32_t& exitStatus);

// Sets model generation -2, checks it, then disables the 24 ports and
// restarts the module in one line. 0; 50 the set or its read-back could not
// run; 1 the module did not take -2 (no port is touched).
[[nodiscard]] int set_model_generation(TavuSsh& ssh);
