// The test side of the control channel: sends one request and reads the
// answer line, with a bounded wait, so a broken simulator fails a test
// instead of hanging it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavu::sim {

// Sends `request` to the control socket at `path` and reads one answer.
// Returns 0, or an errno value (ETIMEDOUT after `timeoutMs` without an
// answer, EPROTO for an answer that is not JSON).
[[nodiscard]] int controlRequest(const std::string& path, const nlohmann::json& request,
                                 nlohmann::json& answer, int timeoutMs = 5000);

// The journal at `path`, ordered by "seq": the order in which the requests
// arrived, which the order of its lines need not be.
[[nodiscard]] std::vector<nlohmann::json> readJournal(const std::string& path);

} // namespace tavu::sim
