// How long the program waits for each kind of peer before it gives up: one
// table, so every client (SOAP, SSH, FTP, HTTP) finds its limits here and
// the test build scales them with every other wait (Platform/Clock.h).
#pragma once

#include "Platform/Clock.h"

#include <algorithm>
#include <cmath>

enum class PeerTimeout : int {
    Soap,        // Bayward and domain manager: connect, send and receive
    SshConnect,  // TCP connect to a module's SSH port
    SshWait,     // one wait on the session's socket between non-blocking tries
    FtpControl,  // an idle FTP control connection of a module
    FtpData,     // a module's data connection after PASV
    HttpConnect, // package download and form post: TCP and TLS set-up
    HttpIo,      // package download and form post: one send or receive
};

struct PeerTimeoutEntry {
    PeerTimeout kind;
    int seconds;
};

// The unscaled limits. SOAP's 120 s and the SSH socket wait of 10 s (tried
// 60 times per call, 360 times for command output) are what the peers are
// known to need; the others bound waits that would otherwise have no end.
inline constexpr PeerTimeoutEntry peerTimeouts[] = {
    {PeerTimeout::Soap, 120},       {PeerTimeout::SshConnect, 30}, {PeerTimeout::SshWait, 10},
    {PeerTimeout::FtpControl, 300}, {PeerTimeout::FtpData, 60},    {PeerTimeout::HttpConnect, 30},
    {PeerTimeout::HttpIo, 120},
};

// The limit for `kind` in whole seconds as this build waits it: divided by
// the test build's time scale, never below one second.
[[nodiscard]] inline int peerTimeoutSeconds(PeerTimeout kind)
{
    int seconds = 0;
    for (const PeerTimeoutEntry& entry : peerTimeouts) {
        if (entry.kind == kind) {
            seconds = entry.seconds;
        }
    }
    const double scaled = std::round(seconds / tavu::platform::timeScale());
    return std::max(1, static_cast<int>(scaled));
}
