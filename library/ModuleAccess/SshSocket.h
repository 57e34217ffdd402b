// The TCP side of a module session: connecting with a time-out, and waiting
// for the socket. Both measure their `limit` on the clock seam: a caller
// bounding the module's answer passes it through platform::peerLimit.
#pragma once

#include "Platform/Clock.h"

#include <cstdint>
#include <string>
#include <vector>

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

// Closes a socket that connectSocket made (and forgets it as open).
void closeSocket(int fd);

// A module session open now: the socket connectSocket made, the address it
// was asked for and the thread that asked (platform::currentThreadId). A
// thread waiting on a module that went silent mid-session waits on its own
// bounds (for command output, an hour); these let the one that watches the
// run see such a wait and end it.
struct OpenSession {
    std::uint64_t serial = 0; // unique for the life of the process
    std::uint32_t ownerThread = 0;
    std::string address;
    platform::Clock::TimePoint openedAt{};
};

// The sessions that `ownerThread` holds open now.
[[nodiscard]] std::vector<OpenSession> openSessionsOf(std::uint32_t ownerThread);

// Shuts down, both ways, every socket that `ownerThread` holds open to
// `address`: the owner's wait on it ends at once and each further call on
// it fails, so its session fails as one whose module went away; the owner
// still closes it. Returns how many were cut.
int cutSessions(std::uint32_t ownerThread, const std::string& address);

} // namespace tavu::moduleaccess
