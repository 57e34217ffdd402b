// The module command line's property tables, the readers and setters built
// on them, and the reader of the old firmware's update-progress file. All run
// as the module account.
#pragma once

#include "ModuleAccess/Command.h"
#include "Platform/Clock.h"
#include "SecureBuffer.h"

#include <array>
#include <cstdint>
#include <string>

// Index 0 holds no row; a row's index is its id.
extern const std::array<CliGetProperty, 16> cliGetProperties;
extern const std::array<CliSetProperty, 6> cliSetProperties;

// The account every module command runs as.
inline const std::string cliModuleUser = "zvmadm_";
// The old firmware's update progress (bytes 0-3) and state (4-7), each most
// significant byte first.
inline const std::string lanUpdateFile = "/tmp/.lan_update_0000";

// Reads row `index` (1 to 15) into `value`. 0, or 47 when the reply held no
// usable value.
[[nodiscard]] int fw_get_cli_property(TavuSsh& ssh, int index, std::string& value);

// Sets row `index` (1 to 5) to `value`; with `verify` reads it back after a
// pause. 0; the send's result; 1 when the command would not fit its field or
// the read-back failed or differs.
[[nodiscard]] int fw_set_cli_property(TavuSsh& ssh, int index, const std::string& value,
                                      bool verify);

// Typed readers: on failure they return the read's code and leave the output
// untouched.
[[nodiscard]] int fw_get_cli_checkpoint_valid(TavuSsh& ssh, std::int32_t& valid);
[[nodiscard]] int fw_get_cli_dip_switches(TavuSsh& ssh, std::int32_t& switches);
[[nodiscard]] int fw_get_cli_create_domain(TavuSsh& ssh, bool& createDomain);

// Firmware below 1.2 keeps its update state and progress in lanUpdateFile;
// later firmware shows them as properties.
[[nodiscard]] int fw_get_cli_update_state(TavuSsh& ssh, const std::string& address,
                                          const SecureBuffer& password, std::string& state);
[[nodiscard]] int fw_get_cli_update_progress(TavuSsh& ssh, const std::string& address,
                                             const SecureBuffer& password, std::string& progress);

// Reads lanUpdateFile over its own SFTP session. 0; the session's failure
// code; 46 when the file is missing (both outputs "0"); 47 when it holds
// fewer than eight bytes.
[[nodiscard]] int fw_read_lan_update_file(const std::string& address, const SecureBuffer& password,
                                          std::string& progress, std::string& state);

// Setters on a session of their own. They return only after a final pause,
// so the caller may read the new role at once. 0; 56 (52 for the failover)
// when no session came up; else the set's result.
[[nodiscard]] int fw_set_slave_mode(const std::string& address, const SecureBuffer& password);
// With a `deadline` (on the clock seam), no connect, wait or retry of the
// set's session runs past it: a module that takes the connection and never
// answers fails the set then (56 before the login, else the set's result).
[[nodiscard]] int fw_set_auto_mode(
    const std::string& address, const SecureBuffer& password,
    tavu::platform::Clock::TimePoint deadline = tavu::platform::Clock::TimePoint::max());
[[nodiscard]] int fw_set_failover_force(const std::string& address, const SecureBuffer& password);
