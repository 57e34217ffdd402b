// The simulated SOAP services, each started on one address for one peer.
// Built only together with the bindings.
#pragma once

#include "Simulator.h"

namespace tavu::sim::soap_glue {

// The Bayward service at address:port, path "/qvbw", SOAP 1.2. Returns null
// with `error` set when it cannot listen.
[[nodiscard]] std::unique_ptr<RunningService> startBaywardService(const std::string& address,
                                                                  BaywardPeer& peer,
                                                                  const ServiceContext& context,
                                                                  std::string& error);

// The domain manager at address:port, path "/zv", SOAP 1.2.
[[nodiscard]] std::unique_ptr<RunningService> startDomainService(const std::string& address,
                                                                 DomainPeer& peer,
                                                                 const ServiceContext& context,
                                                                 std::string& error);

} // namespace tavu::sim::soap_glue
