// Whether a TCP port is free for the FTP server to listen on.
#pragma once

// What one look at a port found.
enum class PortProbe {
    free,       // the bind succeeded
    inUse,      // the bind failed with EADDRINUSE
    noSocket,   // no socket could be made
    bindFailed, // the bind failed for another reason (errorOut says which)
};

// Binds an IPv4 TCP socket to `port` on all local addresses and closes it
// again, without a log line: for a caller that looks at many ports and logs
// what it found once. errorOut is errno for noSocket and bindFailed.
[[nodiscard]] PortProbe probeFtpPort(int port, int& errorOut);

// The same, logged. Returns 0 with inUse 0 when the bind succeeded, 0 with
// inUse 1 when the port is taken; 1 (inUse unchanged) when the socket cannot
// be created or the bind fails for another reason. Every refused bind is
// logged.
[[nodiscard]] int check_ftp_inUse(int port, int& inUse);
