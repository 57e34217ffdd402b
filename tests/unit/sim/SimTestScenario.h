// A small scenario for the simulator's unit tests: one 4-bay enclosure with
// two Ethernet modules, one Fibre Channel module, an empty bay, and a domain.
#pragma once

#include <nlohmann/json.hpp>

namespace tavu::sim::test {

[[nodiscard]] nlohmann::json smallScenario();

} // namespace tavu::sim::test
