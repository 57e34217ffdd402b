// How long the program waits for each kind of peer before it gives up: one
// table, so every client (SOAP, SSH, FTP, HTTP) finds its limits here.
//
// A limit is the peer's time to answer, in real time. The waits of the SSH,
// FTP and download code are measured on the clock seam, whose test build
// runs faster: they turn a limit into a deadline with platform::peerLimit,
// so the scale never shortens it (Platform/Clock.h). gSOAP waits in real
// time and takes the limit as it stands (peerTimeoutSeconds).
#pragma once

#include "Platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

enum class PeerTimeout : int {
    Soap,              // Bayward and domain manager: connect, send and receive
    SshSocketWait,     // one wait on a module session's socket between tries
    SshConnect,        // TCP connect to a module's SSH port
    SshHandshake,      // all SSH start-up attempts together
    SftpStart,         // starting the SFTP subsystem on an open session
    SshCleanup,        // closing a handle, a channel or the session
    SshWriteStall,     // an SFTP or SCP write (or SCP's confirmation) without progress
    ProgressRead,      // the run's progress poll: its reads on an open module session
    FtpControlIdle,    // image FTP server: a control connection without a command
    FtpLogin,          // image FTP server: a control connection not logged in
    FtpDataAccept,     // image FTP server: the module's data connection after PASV
    FtpDataStall,      // image FTP server: a data transfer without progress
    FtpReplySend,      // image FTP server: room in the control socket for a reply
    FtpLocalIpConnect, // the connection that finds this host's address toward a module
    DownloadConnect,   // package download and form post: a TCP connection
    DownloadIdle,      // package download and form post: between two pieces, a send
    DownloadHandshake, // package download and form post: each TLS handshake step
    Count
};

struct PeerTimeoutEntry {
    PeerTimeout kind;
    std::chrono::milliseconds limit;
};

// The limits. SOAP's 120 s and the SSH socket wait of 10 s (tried 60 times
// per call, 360 times for command output) are what the peers are known to
// need; the others bound waits that would otherwise have no end.
inline constexpr PeerTimeoutEntry peerTimeouts[] = {
    {PeerTimeout::Soap, std::chrono::seconds(120)},
    {PeerTimeout::SshSocketWait, std::chrono::seconds(10)},
    {PeerTimeout::SshConnect, std::chrono::seconds(20)},
    {PeerTimeout::SshHandshake, std::chrono::seconds(60)},
    {PeerTimeout::SftpStart, std::chrono::seconds(30)},
    {PeerTimeout::SshCleanup, std::chrono::seconds(30)},
    {PeerTimeout::SshWriteStall, std::chrono::seconds(120)},
    {PeerTimeout::ProgressRead, std::chrono::seconds(30)},
    {PeerTimeout::FtpControlIdle, std::chrono::seconds(300)},
    {PeerTimeout::FtpLogin, std::chrono::seconds(30)},
    {PeerTimeout::FtpDataAccept, std::chrono::seconds(60)},
    {PeerTimeout::FtpDataStall, std::chrono::seconds(60)},
    {PeerTimeout::FtpReplySend, std::chrono::seconds(30)},
    {PeerTimeout::FtpLocalIpConnect, std::chrono::seconds(10)},
    {PeerTimeout::DownloadConnect, std::chrono::seconds(30)},
    {PeerTimeout::DownloadIdle, std::chrono::seconds(60)},
    {PeerTimeout::DownloadHandshake, std::chrono::seconds(30)},
};

// Every kind has exactly one entry, in the order of the enumeration.
static_assert(std::size(peerTimeouts) == static_cast<std::size_t>(PeerTimeout::Count));
static_assert([] {
    for (std::size_t i = 0; i < std::size(peerTimeouts); ++i) {
        if (peerTimeouts[i].kind != static_cast<PeerTimeout>(i)) {
            return false;
        }
    }
    return true;
}());

// A limit set in place of the table's, for one kind (0: none). Only a test
// sets one, through ScopedPeerTimeout; the program keeps the table's.
inline std::atomic<std::int64_t> peerTimeoutOverridesMs[std::size(peerTimeouts)]{};

// The limit in force for `kind`, in real time.
[[nodiscard]] inline std::chrono::milliseconds peerTimeout(PeerTimeout kind)
{
    const auto index = static_cast<std::size_t>(kind);
    const std::int64_t overrideMs = peerTimeoutOverridesMs[index].load(std::memory_order_relaxed);
    return overrideMs > 0 ? std::chrono::milliseconds(overrideMs) : peerTimeouts[index].limit;
}

// The same in whole milliseconds, for the calls that take a count.
[[nodiscard]] inline std::uint32_t peerTimeoutMs(PeerTimeout kind)
{
    return static_cast<std::uint32_t>(
        std::min<std::int64_t>(peerTimeout(kind).count(), UINT32_MAX));
}

// The same in whole seconds, at least one: for gSOAP, which counts seconds
// and waits in real time, and for log lines.
[[nodiscard]] inline int peerTimeoutSeconds(PeerTimeout kind)
{
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(peerTimeout(kind)).count();
    return static_cast<int>(std::clamp<std::int64_t>(seconds, 1, INT32_MAX));
}

// For a test whose peer is made to stop answering: while it lives, `kind`
// has `limit` instead of the table's, so that the give-up comes within the
// test's time while every other peer keeps its real limit. Set it before
// the code under test starts waiting; not for nesting on one kind.
class ScopedPeerTimeout {
public:
    ScopedPeerTimeout(PeerTimeout kind, std::chrono::milliseconds limit)
        : index_(static_cast<std::size_t>(kind))
    {
        const std::int64_t limitMs = std::max<std::int64_t>(limit.count(), 1);
        previous_ = peerTimeoutOverridesMs[index_].exchange(limitMs);
    }
    ~ScopedPeerTimeout() { peerTimeoutOverridesMs[index_].store(previous_); }
    ScopedPeerTimeout(const ScopedPeerTimeout&) = delete;
    ScopedPeerTimeout& operator=(const ScopedPeerTimeout&) = delete;

private:
    std::size_t index_;
    std::int64_t previous_ = 0;
};
