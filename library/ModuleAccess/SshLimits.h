// Tries, pauses and sizes of the module SSH sessions. Their time-outs are in
// the library's table of peer time-outs (PeerTimeouts.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace tavu::moduleaccess {

// Port of the modules' SSH service.
inline constexpr const char* sshPort = "22";

// Calls of one non-blocking library function while it answers "would block".
inline constexpr int sshCallTries = 60;
// Reads of command output (commands such as a firmware apply print slowly).
inline constexpr int sshReadTries = 360;

// Handshake attempts and the pause after each failed one.
inline constexpr int startupAttempts = 5;
inline constexpr std::chrono::milliseconds startupPause{1000};

// An SFTP or SCP write that makes no progress for this many tries in a row
// (or for its time-out, PeerTimeout::SshWriteStall) is given up.
inline constexpr int writeStallTries = 0xFFFE;
// Pause after a write that moved nothing while the socket was not ready, so
// a peer that never drains cannot make the loop spin.
inline constexpr std::chrono::milliseconds writeRetryPause{25};

// Exec channel: receive window and packet size offered to the module.
inline constexpr unsigned channelWindowBytes = 262144;
inline constexpr unsigned channelPacketBytes = 32768;
// Chunks of output and file reads, and of file writes.
inline constexpr std::size_t readChunkBytes = 4096;
inline constexpr std::size_t writeChunkBytes = 1040000;

} // namespace tavu::moduleaccess
