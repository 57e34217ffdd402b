// Whether a TCP port is free for the FTP server to listen on.
#pragma once

// Binds an IPv4 TCP socket to `port` on all local addresses and closes it
// again. Returns 0 with inUse 0 when the bind succeeded, 0 with inUse 1 when
// the port is taken; 1 (inUse unchanged) when the socket cannot be created or
// the bind fails for another reason. Every refused bind is logged.
[[nodiscard]] int check_ftp_inUse(int port, int& inUse);
