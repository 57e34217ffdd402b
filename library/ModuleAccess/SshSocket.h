// The TCP side of a module session: connecting with a time-out, and waiting
// for the socket. Both measure their `limit` on the clock seam: a caller
// bounding the module's answer passes it through platform::peerLimit.
#pragma once

#include "Platform/Clock.h"

#include <string>

namespace tavu::moduleaccess {

// Resolves `address` (first answer only) and connects to `port` within
// `limit`. Returns the connected socket (non-blocking, close-on-exec, sending
// without delay: TCP_NODELAY), or -1 after logging "Failed to get address
// info", "Failed to create socket" or "Failed to connect, errno = %d".
[[nodiscard]] int connectSocket(const std::string& address, const char* port,
                                platform::Clock::Duration limit);

// Waits until the socket is readable (`inbound`), writable (`outbound`) or
// shows an error, for at most `limit`, and not at all on a worker thread
// asked to stop. True when it is ready.
bool waitSocketReady(int fd, bool inbound, bool outbound, platform::Clock::Duration limit);

} // namespace tavu::moduleaccess
