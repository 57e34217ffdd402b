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
// The farm's SSH journal lines for `address` whose members match `filter`
// (for example {{"event", "sftp"}, {"operation", "write"}}), in arrival order.
// A login line is written when its connection has ended, so a test that
// counts them waits for the number it expects with farmSshEventsAtLeast.
[[nodiscard]] std::vector<nlohmann::json> farmSshEvents(const std::string& address,
                                                        const nlohmann::json& filter);
// Polls (bounded: about 10 s) until at least `count` such lines are there;
// answers the lines found last.
[[nodiscard]] std::vector<nlohmann::json>
farmSshEventsAtLeast(const std::string& address, const nlohmann::json& filter, std::size_t count);

} // namespace tavu::test
