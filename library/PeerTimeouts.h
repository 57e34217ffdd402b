// How long the program waits for each kind of peer before it gives up: one
// table, so every client (SOAP, SSH, FTP, HTTP) finds its limits here.
//
// The waits of the SSH, FTP and download code are measured on the clock seam
// (Platform/Clock.h), whose test build runs faster, so they take the limits
// as they stand (peerTimeout). gSOAP waits in real time and is handed its
// limits already divided by the test build's time scale (peerTimeoutSeconds).
#pragma once

#include "Platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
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

// The limit for `kind`, for a wait measured on the clock seam.
[[nodiscard]] constexpr std::chrono::milliseconds peerTimeout(PeerTimeout kind)
{
    return peerTimeouts[static_cast<std::size_t>(kind)].limit;
}

// The same in whole milliseconds, for the calls that take a count.
[[nodiscard]] constexpr std::uint32_t peerTimeoutMs(PeerTimeout kind)
{
    return static_cast<std::uint32_t>(peerTimeout(kind).count());
}

// The limit as it stands, in whole seconds (for log lines).
[[nodiscard]] constexpr int peerTimeoutTableSeconds(PeerTimeout kind)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(peerTimeout(kind)).count());
}

// The limit for `kind` in whole seconds for a library that waits in real
// time: divided by the test build's time scale, but never below ten seconds
// (or the limit itself, if shorter): a peer on a loaded machine, under the
// sanitizers, can take seconds to answer, and a scaled-down limit below that
// would turn a slow answer into a failure.
[[nodiscard]] inline int peerTimeoutSeconds(PeerTimeout kind)
{
    const double seconds = std::chrono::duration<double>(peerTimeout(kind)).count();
    const double scaled = std::round(seconds / tavu::platform::timeScale());
    const double floor = std::min(seconds, 10.0);
    return static_cast<int>(std::max(floor, scaled));
}
