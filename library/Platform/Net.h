// Bounded TCP probes: can an address be reached on a port, and is a local
// port free to listen on. Addresses are numeric: a plain dotted quad or an
// IPv6 literal; no probe ever waits on a name lookup.
#pragma once

#include <cstdint>
#include <string>

namespace tavu::platform {

// Result codes of the probes. `errorOut` carries the detail: the resolver's
// EAI_* code for netResolveFailed, ETIMEDOUT for netTimedOut, otherwise errno.
inline constexpr int netOk = 0;
inline constexpr int netResolveFailed = 1; // not a numeric address, or no such family
inline constexpr int netSocketFailed = 2;
inline constexpr int netConnectFailed = 3; // refused, unreachable, ...
inline constexpr int netTimedOut = 4;
inline constexpr int netBindFailed = 5; // EADDRINUSE when the port is taken

// Opens a TCP connection to `address`:`port` and closes it again without
// sending anything. Gives up after `timeoutMs` as measured by the clock seam;
// it polls in short steps so that a test clock decides when time is up.
[[nodiscard]] int tcpConnectTest(const std::string& address, std::uint16_t port,
                                 std::uint32_t timeoutMs, int& errorOut);

// Binds a TCP socket to `address`:`port` the way a listener would
// (SO_REUSEADDR) and releases it again. netOk when the port is free.
[[nodiscard]] int tcpBindTest(const std::string& address, std::uint16_t port, int& errorOut);

} // namespace tavu::platform
