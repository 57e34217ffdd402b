// What a test in the simulator's lab needs of the module farm: the lab's
// environment, control requests and each module's file tree.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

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

} // namespace tavu::test
