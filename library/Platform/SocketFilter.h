// A kernel filter on a listening socket that lets one peer address in: the
// packets of everyone else are dropped before they reach the socket, so a
// stranger's SYN never takes a place in the listener's queues and never
// becomes a connection that has to be accepted and closed.
#pragma once

#include <cstdint>

namespace tavu::platform {

// Keeps only the IPv4 packets whose source is `peerAddress` (network byte
// order, as in sockaddr_in) on the IPv4 socket `fd`; connections accepted
// from it keep the filter. kOk; kSystemError (errnoOut) when the kernel
// refuses the filter, and the socket is then left as it was.
[[nodiscard]] int acceptOnlyFrom(int fd, std::uint32_t peerAddress, int& errnoOut);

} // namespace tavu::platform
