// Bounded TCP probes: can an address be reached on a port, and is a local
// port free to listen on. Addresses are numeric: a plain dotted quad or an
// IPv6 literal; no probe ever waits on a name lookup.
#pragma once

#include "Platform/Result.h"

#include <cstdint>
#include <string>

namespace tavu::platform {

// The one text of a numeric address, so that two spellings of one address
// compare equal: a dotted quad as written by inet_ntop, an IPv4-mapped IPv6
// address ("::ffff:127.0.10.2", which a connection reaches over IPv4) as its
// dotted quad, any other IPv6 address in its compressed lower-case form
// (RFC 5952) with a zone ("%lo") kept as given. False, `out` untouched, for
// anything else: a host name, or an IPv4 shorthand that only the resolver
// reads ("127.1", octal parts). No name is ever looked up.
[[nodiscard]] bool canonicalAddressText(const std::string& text, std::string& out);

// Result codes of the probes, apart from the layer's common ones because the
// caller reports each stage in its own words. `errorOut` carries the detail:
// the resolver's EAI_* code for kNetResolveFailed, ETIMEDOUT for
// kNetTimedOut, otherwise errno.
inline constexpr int kNetOk = kOk;
inline constexpr int kNetResolveFailed = 10; // not a numeric address
inline constexpr int kNetSocketFailed = 11;
inline constexpr int kNetConnectFailed = 12; // refused, unreachable, ...
inline constexpr int kNetTimedOut = 13;
inline constexpr int kNetBindFailed = 14; // EADDRINUSE when the port is taken

// Opens a TCP connection to `address`:`port` and closes it again without
// sending anything. Gives up after `timeoutMs` of real time (peerLimit) as
// measured by the clock seam; it looks in short steps so that a test clock
// decides when time is up.
[[nodiscard]] int tcpConnectTest(const std::string& address, std::uint16_t port,
                                 std::uint32_t timeoutMs, int& errorOut);

// Opens a TCP connection to `address`:`port` like tcpConnectTest and hands
// back the local IPv4 or IPv6 address it left from (numeric text), which is
// the address through which this host reaches the target.
[[nodiscard]] int tcpLocalAddress(const std::string& address, std::uint16_t port,
                                  std::uint32_t timeoutMs, std::string& localOut, int& errorOut);

// Binds a TCP socket to `address`:`port` the way a listener would
// (SO_REUSEADDR) and releases it again. kNetOk when the port is free.
[[nodiscard]] int tcpBindTest(const std::string& address, std::uint16_t port, int& errorOut);

} // namespace tavu::platform
