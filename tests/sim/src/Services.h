// The SOAP services this simulator binary was built with.
#pragma once

#include "Simulator.h"

namespace tavu::sim {

// The Bayward and domain-manager services, as far as their bindings were
// available to the build; a missing one is empty.
[[nodiscard]] SoapServices soapServices();

} // namespace tavu::sim
