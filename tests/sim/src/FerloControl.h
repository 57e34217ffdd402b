// The control channel's "ferlo" command (see FerloModule.h).
#pragma once

#include "SimState.h"

#include <nlohmann/json.hpp>

namespace tavu::sim {

// {"command": "ferlo", "enclosure", "bay", settings..., "fault"?, "count"?,
// "block"?} -> {"ok": true, "module": {...}} or a failure answer.
[[nodiscard]] nlohmann::json ferloControl(SimState& state, const nlohmann::json& request);

} // namespace tavu::sim
