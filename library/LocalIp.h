// Reachability test used before talking to an address: the authentication
// of a target and the module health checks.
#pragma once

#include <cstdint>
#include <string>

// Longest wait for a TCP connection before the address counts as unreachable.
inline constexpr std::uint32_t reachabilityTimeoutMs = 5000;

// 0 when a TCP connection to `address` (an IPv4 or IPv6 literal) on `port`
// opens within reachabilityTimeoutMs; 61 when `address` is not an IP address
// (a host name is never resolved); 1 for any other failure. Sends nothing.
[[nodiscard]] int getLocalIpAddress(int port, const std::string& address);
