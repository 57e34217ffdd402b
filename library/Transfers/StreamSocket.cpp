/*
 * Wraps one non-blocking socket so that connecting, sending and receiving look blocking but have a
 * time limit. Each operation tries the system call first and goes to the shared wait routine only
 * when the call cannot finish at once. That routine polls in short steps, looking at the deadline
 * and at a stop request between them. Failures leave their errno value in lastError_, which
 * callers read after a false or negative result. The object owns the descriptor, and open() has to
 * succeed before the other operations.
 */
#include "Transfers/StreamSocket.h"

#include "Platform/Clock.h"
#include "Platform/WorkerThread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavu::transfers {
namespace {

// The longest single poll: the deadline is looked at again after it, so a
// test clock that runs faster than real time still ends the wait promptly.
constexpr int kPollStepMs = 100;

} // namespace

StreamSocket::~StreamSocket() { close(); }

StreamSocket::StreamSocket(StreamSocket&& other) noexcept
    : fd_(other.fd_), lastError_(other.lastError_)
{
    // The source gives up the descriptor, otherwise both destructors would close the same number.
    other.fd_ = -1;
}

StreamSocket& StreamSocket::operator=(StreamSocket&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        lastError_ = other.lastError_;
        other.fd_ = -1;
    }
    return *this;
}

void StreamSocket::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool StreamSocket::open(const addrinfo& address)
{
    // An object can be opened again; the earlier descriptor is closed first so that it does not
    // leak.
    close();
    fd_ = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                   address.ai_protocol);
    lastError_ = fd_ < 0 ? errno : 0;
    if (fd_ >= 0 && address.ai_socktype == SOCK_STREAM &&
        (address.ai_family == AF_INET || address.ai_family == AF_INET6)) {
        // Requests and commands are small writes that wait for the peer's
        // answer: none may sit out the peer's delayed acknowledgement. A
        // socket that keeps Nagle's algorithm still works, only slower.
        const int on = 1;
        (void)::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return fd_ >= 0;
}

Wait StreamSocket::waitFor(bool forWrite, std::uint32_t timeoutMs)
{
    auto& clock = platform::clock();
    // The time-out is the peer's to answer in: a test scale leaves it whole.
    const auto deadline = clock.now() + platform::peerLimit(std::chrono::milliseconds(timeoutMs));
    for (;;) {
        // Rounding up keeps a rest of 0.4 ms as 1 ms, so the wait neither ends early nor spins on
        // polls of zero length.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock.now());
        if (left.count() <= 0) {
            lastError_ = ETIMEDOUT;
            return Wait::TimedOut;
        }
        // A worker thread asked to stop waits for no peer.
        if (platform::currentThreadStopRequested()) {
            lastError_ = ECANCELED;
            return Wait::Failed;
        }
        pollfd entry{fd_, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
        // With 250 ms left the polls last about 100, 100 and 50 ms, so a stop request is noticed
        // within roughly one step.
        const int step = static_cast<int>(std::min<std::int64_t>(left.count(), kPollStepMs));
        const int ready = ::poll(&entry, 1, step);
        // An error or hang-up on the socket also counts as ready; the caller's next socket call
        // then reports what happened.
        if (ready > 0) {
            return Wait::Ready;
        }
        // An interrupted poll goes round again and counts against the same deadline.
        if (ready < 0 && errno != EINTR) {
            lastError_ = errno;
            return Wait::Failed;
        }
    }
}

bool StreamSocket::connect(const addrinfo& address, std::uint32_t timeoutMs)
{
    if (::connect(fd_, address.ai_addr, address.ai_addrlen) == 0) {
        lastError_ = 0;
        return true;
    }
    // On a non-blocking socket EINPROGRESS is the normal answer. After EINTR the connection
    // attempt also goes on in the background, so both are waited for and connect is not called a
    // second time.
    if (errno != EINPROGRESS && errno != EINTR) {
        lastError_ = errno;
        return false;
    }
    if (waitFor(true, timeoutMs) != Wait::Ready) {
        return false;
    }
    // Becoming writable only says that the attempt has ended; SO_ERROR tells whether it succeeded,
    // 0 meaning connected.
    int soError = 0;
    socklen_t length = sizeof soError;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &soError, &length) != 0) {
        soError = errno;
    }
    lastError_ = soError;
    return soError == 0;
}

bool StreamSocket::sendAll(const void* data, std::size_t size, std::uint32_t timeoutMs)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which by default ends the process; this way it comes back as EPIPE.
        const ssize_t sent = ::send(fd_, bytes, size, MSG_NOSIGNAL);
        if (sent > 0) {
            bytes += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Each wait gets the full time-out again, so the limit applies to one stall and not to
            // the whole transfer.
            if (waitFor(true, timeoutMs) != Wait::Ready) {
                return false;
            }
            continue;
        }
        lastError_ = sent < 0 ? errno : EPIPE;
        return false;
    }
    return true;
}

// Only the sending direction ends; the descriptor stays open and receive() can still be used.
bool StreamSocket::shutdownSend()
{
    if (::shutdown(fd_, SHUT_WR) != 0) {
        lastError_ = errno;
        return false;
    }
    return true;
}

ssize_t StreamSocket::receive(void* data, std::size_t size, std::uint32_t timeoutMs)
{
    for (;;) {
        // Data already in the buffer is returned without any wait. A result of 0 is the peer's end
        // of stream and is passed on as it is.
        const ssize_t got = ::recv(fd_, data, size, 0);
        if (got >= 0) {
            return got;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            lastError_ = errno;
            return -1;
        }
        // waitFor has already set lastError_, to ETIMEDOUT, ECANCELED or the error from poll.
        if (waitFor(false, timeoutMs) != Wait::Ready) {
            return -1;
        }
    }
}

} // namespace tavu::transfers
