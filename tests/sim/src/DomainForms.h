// The domain manager's form routes beside its SOAP path (see DomainForms.cpp).
#pragma once

#include "HttpsServer.h"

#include <vector>

namespace tavu::sim {

[[nodiscard]] std::vector<FormRoute> domainFormRoutes(SimState& state);

} // namespace tavu::sim
