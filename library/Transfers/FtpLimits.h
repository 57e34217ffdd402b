// The size limits of the image FTP server, and its time-outs as one record.
#pragma once

#include "PeerTimeouts.h"

#include <cstddef>
#include <cstdint>

namespace tavu::ftp {

// The server's limits on its peers (PeerTimeouts.h) and its one pause. A
// limit is real time, which a test build's time scale leaves whole; a test
// of a limit's expiry sets a short one here. The pause is the server's own
// and scales.
struct FtpTimeouts {
    // A control connection that sends no complete command for this long is
    // closed: a module that died or lost its link must not hold its thread,
    // and a byte now and then does not keep a connection.
    std::uint32_t controlIdleMs = peerTimeoutMs(PeerTimeout::FtpControlIdle);
    // A control connection that has not logged in this long after it was
    // accepted is closed, whatever it sends: a module logs in at once.
    std::uint32_t loginMs = peerTimeoutMs(PeerTimeout::FtpLogin);
    // The pause before a failed login is answered: a guesser gets about one
    // answer a second per connection. The server's own wait, not a limit.
    std::uint32_t failedLoginPauseMs = 1000;
    // How long RETR and LIST wait for the module to open the data connection.
    std::uint32_t dataAcceptMs = peerTimeoutMs(PeerTimeout::FtpDataAccept);
    // A data transfer that makes no progress for this long is given up.
    std::uint32_t dataStallMs = peerTimeoutMs(PeerTimeout::FtpDataStall);
    // How long a reply may wait for room in the control socket.
    std::uint32_t replySendMs = peerTimeoutMs(PeerTimeout::FtpReplySend);
};

// The longest command line, without its line end. A longer line is answered
// with an error and skipped up to its line end.
inline constexpr std::size_t kMaxCommandLength = 255;

// A reply longer than this (line end included) is replaced by an error reply.
inline constexpr std::size_t kMaxReplyLength = 255;

// Bytes handed to the kernel per send while a file goes out. Large sends keep
// a fetch of a whole image at the speed of the link; the module sees only the
// byte stream.
inline constexpr std::size_t kTransferChunkBytes = 256 * 1024;

// Tries at drawing a data port and listening on it before the connection is
// given up: another connection may take the drawn port between the check and
// the bind.
inline constexpr int kDataPortAttempts = 8;

// The connections the server keeps at once: from one address, and in all.
// A run updates at most eight Fibre Channel modules per enclosure, each with
// one control connection at a time from its own address; the limits leave
// room for several enclosures and for modules behind one address. When all
// are taken, a new connection may displace one that has not logged in
// (admitConnection says which).
inline constexpr int kMaxConnectionsPerPeer = 16;
inline constexpr int kMaxConnections = 64;

// Connections the kernel queues for the listener (at most its somaxconn,
// 4096 by default). The control port's queue takes a flood of connections
// (which the listener takes as fast as they come) without dropping a
// module's connection attempt, which would cost it a second or more, also
// while the listener waits a while for a busy CPU: a flood of 20,000
// connections a second fills 1024 places in 50 ms. The data port lets in
// the control connection's address alone (a kernel filter); where that
// filter cannot be had, strangers are closed as they come, and the deep
// queue keeps the module's connect from waiting behind them.
inline constexpr int kControlBacklog = 4096;
inline constexpr int kDataBacklog = 64;

// Connections the listener accepts at one wake-up, before it serves the
// connections that wait for their login and looks at the stop signal again:
// enough that a connect flood costs few rounds, few enough that a waiting
// module's command is not held up for long.
inline constexpr int kAcceptBurst = 128;

// Command lines the listener answers per waiting connection and round; the
// rest of what a connection sent waits for the next round, and nothing more
// is read from it meanwhile. So a round stays short however many lines the
// waiting connections send, and a flood of lines cannot keep the listener
// from accepting. A module sends one line and waits for its answer.
inline constexpr int kPreLoginLinesPerRound = 4;

// A refused connection is logged in one short line, at most one line in this
// time; the lines left out are counted in the next one.
inline constexpr std::uint32_t kRefusalLogIntervalMs = 10'000;

// Lines about connections that have not logged in (their start, failed
// logins, their end), which anyone who can connect makes the server write:
// at most this many per window, the rest counted in one line. A run's
// modules, a few dozen at most, write about two each before they log in.
inline constexpr int kPreLoginLogLines = 64;
inline constexpr std::uint32_t kPreLoginLogWindowMs = 60'000;

// A logged-in connection whose PASV finds no free data port (the range is
// full) costs one line, at most one such line per window.
inline constexpr std::uint32_t kDataPortFailureLogIntervalMs = 10'000;

// Failed logins (a wrong account name or password) after which a control
// connection is closed.
inline constexpr int kMaxFailedLogins = 3;

// Poll step of every wait: a stop request or a deadline is noticed this fast.
inline constexpr int kPollStepMs = 50;

} // namespace tavu::ftp
