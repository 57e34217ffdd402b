// Tries, waits and time-outs of the module SSH sessions, in one place so that
// they can join the library's table of peer time-outs unchanged.
#pragma once

#include <chrono>
#include <cstdint>

namespace tavu::moduleaccess {

// Port of the modules' SSH service.
inline constexpr const char* sshPort = "22";

// Calls of one non-blocking library function while it answers "would block".
inline constexpr int sshCallTries = 60;
// Reads of command output (commands such as a firmware apply print slowly).
inline constexpr int sshReadTries = 360;
// Longest wait for the session's socket between two tries.
inline constexpr std::chrono::seconds socketWaitLimit{10};

// Handshake attempts and the pause after each failed one.
inline constexpr int startupAttempts = 5;
inline constexpr std::chrono::milliseconds startupPause{1000};

// A module that takes the TCP connection but never completes the SSH start-up
// costs at most these (all attempts together for the handshake).
inline constexpr std::chrono::seconds connectTimeLimit{20};
inline constexpr std::chrono::seconds handshakeTimeLimit{60};
// The same for starting the SFTP subsystem on an established session.
inline constexpr std::chrono::seconds sftpStartTimeLimit{30};

// Closing a handle, a channel or the session: after a transfer has failed
// the module may no longer answer, and giving up must not take every try's
// full wait.
inline constexpr std::chrono::seconds cleanupTimeLimit{30};

// An SFTP or SCP write that makes no progress for this long, or for this many
// tries in a row, is given up.
inline constexpr std::chrono::seconds writeStallLimit{120};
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
