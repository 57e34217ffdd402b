#include "ModuleAccess/SshSocket.h"

#include "Platform/Thread.h"
#include "Platform/WorkerThread.h"
#include "TavuLog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavu::moduleaccess {
namespace {

using platform::Clock;

// Longest single poll: the deadline is looked at in between, so a test
// clock that runs faster than real time is noticed promptly.
constexpr std::chrono::milliseconds pollStep{100};

// Real milliseconds to poll for, given what is left in clock-seam time.
int pollMilliseconds(Clock::Duration left)
{
    const double scale = platform::timeScale();
    const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::duration<double>(left) / scale);
    return static_cast<int>(std::clamp(real, std::chrono::milliseconds(1), pollStep).count());
}

// Polls until one of `events` (or an error) shows, or the deadline passes,
// or the calling worker thread is asked to stop.
bool pollUntil(int fd, short events, Clock::TimePoint deadline)
{
    for (;;) {
        const auto left = deadline - platform::clock().now();
        if (left <= Clock::Duration::zero() || platform::currentThreadStopRequested()) {
            return false;
        }
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, pollMilliseconds(left));
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return true; // let the caller's next call report the fault
        }
    }
}

using AddressList = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

// The sockets connectSocket made and nobody closed yet, by descriptor. A
// socket is shut only while it is listed, and forgotten before it is
// closed, both under the one mutex: a cut never reaches a descriptor that
// was closed and handed out again.
struct OpenSockets {
    std::mutex mutex;
    std::map<int, OpenSession> byFd;
    // Sockets already shut by a cut: not cut, nor shown, again.
    std::map<int, bool> cut;
    std::uint64_t lastSerial = 0;
};

OpenSockets& openSockets()
{
    static OpenSockets sockets;
    return sockets;
}

void remember(int fd, const std::string& address)
{
    OpenSockets& sockets = openSockets();
    const std::lock_guard hold(sockets.mutex);
    sockets.byFd[fd] = OpenSession{++sockets.lastSerial, platform::currentThreadId(), address,
                                   platform::clock().now()};
    sockets.cut.erase(fd);
}

} // namespace

void closeSocket(int fd)
{
    if (fd < 0) {
        return;
    }
    OpenSockets& sockets = openSockets();
    const std::lock_guard hold(sockets.mutex);
    sockets.byFd.erase(fd);
    sockets.cut.erase(fd);
    ::close(fd);
}

std::vector<OpenSession> openSessionsOf(std::uint32_t ownerThread)
{
    OpenSockets& sockets = openSockets();
    const std::lock_guard hold(sockets.mutex);
    std::vector<OpenSession> found;
    for (const auto& [fd, session] : sockets.byFd) {
        if (session.ownerThread == ownerThread && sockets.cut.count(fd) == 0) {
            found.push_back(session);
        }
    }
    return found;
}

int cutSessions(std::uint32_t ownerThread, const std::string& address)
{
    OpenSockets& sockets = openSockets();
    const std::lock_guard hold(sockets.mutex);
    int cut = 0;
    for (const auto& [fd, session] : sockets.byFd) {
        if (session.ownerThread == ownerThread && session.address == address &&
            sockets.cut.count(fd) == 0) {
            (void)::shutdown(fd, SHUT_RDWR);
            sockets.cut[fd] = true;
            ++cut;
        }
    }
    return cut;
}

bool waitSocketReady(int fd, bool inbound, bool outbound, Clock::Duration limit)
{
    short events = 0;
    if (inbound) {
        events |= POLLIN;
    }
    if (outbound) {
        events |= POLLOUT;
    }
    if (events == 0) {
        // Nothing to wait for on the socket: a short pause instead of a spin.
        events = POLLIN;
    }
    return pollUntil(fd, events, platform::clock().now() + limit);
}

int connectSocket(const std::string& address, const char* port, Clock::Duration limit)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(address.c_str(), port, &hints, &found);
    AddressList list(found, &freeaddrinfo);
    if (rc != 0 || found == nullptr) {
        TAVU_LOG("Failed to get address info");
        return -1;
    }
    const int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            found->ai_protocol);
    if (fd < 0) {
        TAVU_LOG("Failed to create socket");
        return -1;
    }
    // Every command and every step of the login is a small message that waits
    // for the module's answer: held back until the previous segment is
    // acknowledged, each would wait out the module's delayed acknowledgement.
    const int on = 1;
    if (::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) {
        TAVU_LOG("Failed to set TCP_NODELAY, errno = %d", errno);
    }
    int error = 0;
    if (::connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
        error = errno;
        if (error == EINPROGRESS || error == EINTR) {
            error = ETIMEDOUT;
            if (pollUntil(fd, POLLOUT, platform::clock().now() + limit)) {
                socklen_t length = sizeof error;
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
                    error = errno;
                }
            }
        }
    }
    if (error != 0) {
        TAVU_LOG("Failed to connect, errno = %d", error);
        ::close(fd);
        return -1;
    }
    remember(fd, address);
    return fd;
}

} // namespace tavu::moduleaccess
