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
// arrived, which the order of its lines need not be. A line still being
// written is left for the next read.
[[nodiscard]] std::vector<nlohmann::json> readJournal(const std::string& path);

// What a lab test reads after its calls: the lab's journal
// (TAVU_SIM_JOURNAL) once the lab's simulator (TAVU_SIM_CONTROL) has
// journalled every event of the calls made before (its "barrier" command),
// ordered as readJournal orders it. A client may have its answer before the
// simulator has written the request's line. `failure` is empty, or says why
// the barrier did not hold; the journal is then read as it stands.
[[nodiscard]] std::vector<nlohmann::json> settledJournal(std::string& failure);

} // namespace tavu::sim
