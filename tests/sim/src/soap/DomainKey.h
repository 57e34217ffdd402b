// The session key of a domain-manager request.
#pragma once

#include <optional>
#include <string>

struct soap;

namespace tavu::sim::soap_glue {

// The key of the request's security header; nullopt without one.
[[nodiscard]] std::optional<std::string> domainSessionKey(soap* context);

} // namespace tavu::sim::soap_glue
