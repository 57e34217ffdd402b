// How long the download clients and the form post wait on their peers. A
// package server or domain manager that stops answering fails the transfer
// after these times instead of holding the operator's console for ever.
// All of them are measured through the clock seam, so a test build can
// shrink them.
#pragma once

#include <cstdint>

namespace tavu::transfers {

// Establishing a TCP connection (control, data or web).
inline constexpr std::uint32_t kConnectTimeoutMs = 30'000;
// Between two pieces of a reply or of a file, and for a send to drain.
inline constexpr std::uint32_t kIdleTimeoutMs = 60'000;
// Each step of a TLS handshake (one round trip of the peer).
inline constexpr std::uint32_t kHandshakeTimeoutMs = 30'000;

} // namespace tavu::transfers
