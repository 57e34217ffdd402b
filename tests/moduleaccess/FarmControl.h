// What a test in the simulator's lab needs of the module farm: the lab's
// environment, control requests and each module's file tree.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavu::test {

// The environment variable the lab sets; a failure of the test (and a path
// that does not exist) when it is missing.
[[nodiscard]] std::string labEnvironment(const char* name);
// Sends one control request; a failure of the test unless it is answered ok.
void farmControl(const nlohmann::json& request);
// The scenario as it stands in the simulator (null after a failure).
[[nodiscard]] nlohmann::json farmState();
// The local path of `remotePath` in the tree of the module at `address`.
[[nodiscard]] std::string farmTreeFile(const std::string& address, const std::string& remotePath);

// A module of the farm: its address and its account's password.
struct FarmModule {
    std::string address;
    const char* password;
};
[[nodiscard]] inline std::string farmTreeFile(const FarmModule& module,
                                              const std::string& remotePath)
{
    return farmTreeFile(module.address, remotePath);
}
// The module refuses the next SSH login, whatever the password.
void refuseNextLogin(const FarmModule& module);
// The next command on the endpoint at `address` that contains `command`
// answers `output` and ends with `exitStatus`.
void plantReply(const std::string& address, const std::string& command, const std::string& output,
                int exitStatus = 0);

// A reply as a collect file stores it: each line feed as CR LF.
[[nodiscard]] std::string crlf(const std::string& reply);
// The echo line a collect file holds before a domain-manager command's reply.
[[nodiscard]] std::string echo(const std::string& command);
// The whole file's bytes as text; empty when it cannot be read.
[[nodiscard]] std::string fileText(const std::string& path);

// The farm's SSH journal lines for `address` whose members match `filter`
// (for example {{"event", "sftp"}, {"operation", "write"}}), in arrival order,
// read once the simulator journalled every event of the calls made before
// (a login line is written when its connection has ended, so a session still
// open has none yet).
[[nodiscard]] std::vector<nlohmann::json> farmSshEvents(const std::string& address,
                                                        const nlohmann::json& filter);
// Polls (bounded: about 10 s) until at least `count` such lines are there,
// for events that come after the call (a held handshake that ends later);
// answers the lines found last.
[[nodiscard]] std::vector<nlohmann::json>
farmSshEventsAtLeast(const std::string& address, const nlohmann::json& filter, std::size_t count);
// The uploads of `path` on the module at `address`: the farm journals a
// write with the bytes written when the file is closed (a file opened only
// to look at it shows as a write of 0 bytes).
[[nodiscard]] std::size_t farmUploadsOf(const std::string& address, const std::string& path);

} // namespace tavu::test
