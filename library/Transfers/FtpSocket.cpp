#include "Transfers/FtpSocket.h"

#include "Platform/Clock.h"
#include "Platform/Result.h"
#include "Platform/SocketFilter.h"
#include "Transfers/FtpLimits.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavu::ftp {

Fd& Fd::operator=(Fd&& other) noexcept
{
    if (this != &other) {
        reset(other.release());
    }
    return *this;
}

int Fd::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void Fd::reset(int fd)
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

void Fd::abort()
{
    if (fd_ >= 0) {
        const linger off{1, 0};
        // Fails harmlessly on a descriptor that is no socket.
        (void)::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &off, sizeof off);
    }
    reset();
}

Deadline peerDeadline(std::uint32_t limitMs)
{
    return platform::clock().now() + platform::peerLimit(std::chrono::milliseconds(limitMs));
}

Deadline pauseDeadline(std::uint32_t pauseMs)
{
    return platform::clock().now() + std::chrono::milliseconds(pauseMs);
}

WaitResult waitUntil(pollfd* entries, std::size_t count, int stopFd, Deadline deadline,
                     int& errorOut)
{
    using platform::clock;
    // The caller's entries, then the stop signal.
    constexpr std::size_t kMaxEntries = 4;
    if (count >= kMaxEntries) {
        errorOut = EINVAL;
        return WaitResult::failed;
    }
    pollfd polled[kMaxEntries] = {};
    for (;;) {
        // A pause whose time is up has nothing left to wait for.
        if (count == 0 && clock().now() >= deadline) {
            return WaitResult::timedOut;
        }
        for (std::size_t i = 0; i < count; ++i) {
            polled[i] = {entries[i].fd, entries[i].events, 0};
        }
        polled[count] = {stopFd, POLLIN, 0};
        const nfds_t total = static_cast<nfds_t>(count) + (stopFd >= 0 ? 1 : 0);
        // Short steps: the clock seam may run faster or slower than the
        // kernel's, so the deadline is read from it between steps.
        const int ready = ::poll(polled, total, kPollStepMs);
        if (ready < 0 && errno != EINTR) {
            errorOut = errno;
            return WaitResult::failed;
        }
        if (ready > 0 && stopFd >= 0 && polled[count].revents != 0) {
            return WaitResult::stopped;
        }
        bool any = false;
        for (std::size_t i = 0; i < count; ++i) {
            entries[i].revents = ready > 0 ? polled[i].revents : 0;
            // Errors and hang-ups count as ready: the next call reports them.
            any = any || entries[i].revents != 0;
        }
        if (any) {
            return WaitResult::ready;
        }
        if (clock().now() >= deadline) {
            return WaitResult::timedOut;
        }
    }
}

WaitResult waitReady(int fd, short events, int stopFd, std::uint32_t timeoutMs, int& errorOut)
{
    pollfd entry{fd, events, 0};
    return waitUntil(&entry, 1, stopFd, peerDeadline(timeoutMs), errorOut);
}

namespace {

// Bytes in the socket's send queue that the peer has not taken yet (sent and
// unacknowledged, or not sent); -1 when the kernel does not say.
int queuedBytes(int fd)
{
    int queued = 0;
    return ::ioctl(fd, SIOCOUTQ, &queued) == 0 ? queued : -1;
}

} // namespace

bool sendAll(int fd, std::string_view bytes, int stopFd, std::uint32_t timeoutMs, int& errorOut)
{
    // Progress is what the peer takes. Waiting for room alone would not do:
    // the kernel reports room only once a third of the send buffer has
    // drained, which a slow but steady peer behind a small window may take
    // longer than the limit to do.
    // The stall limit is the peer's time to take bytes; the looks at the
    // send queue are steps within it, so neither shrinks with a test scale.
    Deadline stallDeadline = peerDeadline(timeoutMs);
    const std::uint32_t checkMs = std::max<std::uint32_t>(timeoutMs / 8, 1);
    int lastQueued = queuedBytes(fd);
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            stallDeadline = peerDeadline(timeoutMs);
            lastQueued = queuedBytes(fd);
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            errorOut = errno;
            return false;
        }
        pollfd entry{fd, POLLOUT, 0};
        switch (waitUntil(&entry, 1, stopFd, std::min(stallDeadline, peerDeadline(checkMs)),
                          errorOut)) {
        case WaitResult::ready:
            break;
        case WaitResult::timedOut: {
            const int queued = queuedBytes(fd);
            if (queued >= 0 && lastQueued >= 0 && queued < lastQueued) {
                stallDeadline = peerDeadline(timeoutMs);
            }
            lastQueued = queued;
            if (platform::clock().now() >= stallDeadline) {
                errorOut = ETIMEDOUT;
                return false;
            }
            break;
        }
        case WaitResult::stopped:
            errorOut = ECANCELED;
            return false;
        case WaitResult::failed:
            return false;
        }
    }
    return true;
}

Fd openListener(std::uint16_t port, int backlog, ListenStage& failedStage, int& errorOut,
                std::optional<std::uint32_t> onlyFrom, int* filterErrorOut)
{
    if (filterErrorOut != nullptr) {
        *filterErrorOut = 0;
    }
    Fd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const auto fail = [&failedStage, &errorOut](ListenStage stage) {
        failedStage = stage;
        errorOut = errno;
        return Fd();
    };
    if (!socket.valid()) {
        return fail(ListenStage::socket);
    }
    const int on = 1;
    if (::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        return fail(ListenStage::reuseAddress);
    }
    // Accepted connections inherit it: a closing connection first delivers
    // what it still has to send, for at most 30 seconds.
    const linger lingerOn{1, 30};
    if (::setsockopt(socket.get(), SOL_SOCKET, SO_LINGER, &lingerOn, sizeof lingerOn) != 0) {
        return fail(ListenStage::linger);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return fail(ListenStage::bind);
    }
    if (onlyFrom) {
        int filterError = 0;
        if (platform::acceptOnlyFrom(socket.get(), *onlyFrom, filterError) != platform::kOk &&
            filterErrorOut != nullptr) {
            *filterErrorOut = filterError;
        }
    }
    if (::listen(socket.get(), backlog) != 0) {
        return fail(ListenStage::listen);
    }
    failedStage = ListenStage::none;
    return socket;
}

bool outOfDescriptors(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

std::string dottedAddress(const sockaddr_in& address)
{
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &address.sin_addr, text, sizeof text) == nullptr) {
        return {};
    }
    return text;
}

namespace {

using AddressQuery = int (*)(int, sockaddr*, socklen_t*);

std::string addressOf(int fd, AddressQuery query)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (query(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.sin_family != AF_INET) {
        return {};
    }
    return dottedAddress(address);
}

} // namespace

std::string localAddressOf(int fd)
{
    return addressOf(fd, ::getsockname);
}

std::string peerAddressOf(int fd)
{
    return addressOf(fd, ::getpeername);
}

std::string printable(std::string_view text, std::size_t maxLength)
{
    std::string result(text.substr(0, maxLength));
    std::replace_if(
        result.begin(), result.end(), [](char c) { return c < 0x20 || c > 0x7e; }, '?');
    if (text.size() > maxLength) {
        result += "...";
    }
    return result;
}

} // namespace tavu::ftp
