/*
 * Tests whether a TCP peer can be reached or a local address bound, finds the local address used
 * towards a peer, and brings address text into one standard form. Only numeric addresses are
 * accepted, so no name lookup can block. Both connecting functions share connectWithin, which
 * resolves, opens a non-blocking socket and leaves the waiting to awaitConnect. Sockets last only
 * for the call that opened them. The error value is a getaddrinfo code when resolving failed and
 * an errno value for the other failures.
 */
#include "Platform/Net.h"

#include "Platform/Clock.h"
#include "Platform/WorkerThread.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace tavu::platform {
namespace {

// How often a pending connect is looked at; short against any time-out.
constexpr std::uint32_t connectPollStepMs = 10;

using AddressList = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

// Owns one descriptor and closes it on every way out of a function. A negative value, from a
// failed socket call, is allowed and not closed; copying is forbidden because two owners would
// close the same number twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    [[nodiscard]] int fd() const { return fd_; }

private:
    int fd_;
};

int resolve(const std::string& address, std::uint16_t port, int flags, AddressList& out,
            int& errorOut)
{
    // The resolver's numeric parsing also takes the old IPv4 shorthands
    // ("1.2.3", octal and hexadecimal parts), each naming some other host;
    // only the plain dotted quad counts.
    const bool ipv6 = address.find(':') != std::string::npos;
    in_addr ipv4{};
    if (!ipv6 && inet_pton(AF_INET, address.c_str(), &ipv4) != 1) {
        errorOut = EAI_NONAME;
        return kNetResolveFailed;
    }
    addrinfo hints{};
    hints.ai_family = ipv6 ? AF_INET6 : AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | flags;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int rc = getaddrinfo(address.c_str(), service.c_str(), &hints, &found);
    if (rc != 0 || found == nullptr) {
        // A success code with an empty list still counts as a failure, so the caller is not handed
        // error 0 with it.
        errorOut = rc != 0 ? rc : EAI_NONAME;
        return kNetResolveFailed;
    }
    out.reset(found);
    return kNetOk;
}

// Waits for a non-blocking connect to finish, on the clock seam; not at all on
// a worker thread asked to stop. The time-out and the steps between looks are
// the peer's time to answer, which a test scale leaves whole (a scaled step
// would only make the loop spin).
int awaitConnect(int fd, std::uint32_t timeoutMs, int& errorOut)
{
    const auto deadline = clock().now() + peerLimit(std::chrono::milliseconds(timeoutMs));
    // With a test scale of 100 the step becomes one second on the seam, which the real clock
    // sleeps in 10 ms.
    const auto step = peerLimit(std::chrono::milliseconds(connectPollStepMs));
    for (;;) {
        pollfd entry{fd, POLLOUT, 0};
        // A time-out of zero only looks; the waiting is left to the clock below, where a fake
        // clock or a stop request can act. The look comes before the deadline check, so even a
        // time-out of 0 gives the connect one chance.
        const int ready = ::poll(&entry, 1, 0);
        if (ready < 0 && errno != EINTR) {
            errorOut = errno;
            return kNetConnectFailed;
        }
        if (ready > 0) {
            // Ready for writing means only that the connect is over, also when it was refused;
            // SO_ERROR tells which.
            int soError = 0;
            socklen_t length = sizeof soError;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0) {
                soError = errno;
            }
            errorOut = soError;
            return soError == 0 ? kNetOk : kNetConnectFailed;
        }
        const auto left = deadline - clock().now();
        // A stop request is reported as a time-out too, so callers cannot tell the two apart by
        // the result.
        if (left <= Clock::Duration::zero() || currentThreadStopRequested()) {
            errorOut = ETIMEDOUT;
            return kNetTimedOut;
        }
        // The last sleep is cut to what is left: a time-out of 25 ms is slept as about 10, 10 and
        // 5.
        clock().sleepFor(std::min(left, step));
    }
}

// An IPv4 address in network order as its dotted quad.
std::string dottedQuad(const void* ipv4)
{
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, ipv4, text, sizeof text) != nullptr ? std::string(text)
                                                                  : std::string();
}

// Connects a non-blocking socket within the time-out; the socket stays open
// for the caller to look at.
int connectWithin(const std::string& address, std::uint16_t port, std::uint32_t timeoutMs,
                  std::unique_ptr<Socket>& out, int& errorOut)
{
    errorOut = 0;
    AddressList list(nullptr, &freeaddrinfo);
    if (resolve(address, port, 0, list, errorOut) != kNetOk) {
        return kNetResolveFailed;
    }
    // A numeric address names one host, so the first entry is enough.
    const addrinfo& first = *list;
    out = std::make_unique<Socket>(
        ::socket(first.ai_family, first.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                 first.ai_protocol));
    if (out->fd() < 0) {
        errorOut = errno;
        return kNetSocketFailed;
    }
    if (::connect(out->fd(), first.ai_addr, first.ai_addrlen) == 0) {
        return kNetOk;
    }
    // A connect interrupted by a signal goes on in the background, so it is awaited like one in
    // progress; calling connect again would be wrong here.
    if (errno != EINPROGRESS && errno != EINTR) {
        errorOut = errno;
        return kNetConnectFailed;
    }
    return awaitConnect(out->fd(), timeoutMs, errorOut);
}

} // namespace

// No data is sent: a completed connect is the whole test, and the connection closes on return.
int tcpConnectTest(const std::string& address, std::uint16_t port, std::uint32_t timeoutMs,
                   int& errorOut)
{
    std::unique_ptr<Socket> socket;
    return connectWithin(address, port, timeoutMs, socket, errorOut);
}

int tcpLocalAddress(const std::string& address, std::uint16_t port, std::uint32_t timeoutMs,
                    std::string& localOut, int& errorOut)
{
    std::unique_ptr<Socket> socket;
    const int rc = connectWithin(address, port, timeoutMs, socket, errorOut);
    if (rc != kNetOk) {
        return rc;
    }
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    // The socket was never bound, so the system chose its source address when connecting, by the
    // route to this peer. That is why a connection is needed before asking.
    if (::getsockname(socket->fd(), reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        errorOut = errno;
        return kNetConnectFailed;
    }
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw = local.ss_family == AF_INET
                          ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(&local)->sin_addr)
                          : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(&local)->sin6_addr);
    if (inet_ntop(local.ss_family, raw, text, sizeof text) == nullptr) {
        errorOut = errno;
        return kNetConnectFailed;
    }
    localOut = text;
    return kNetOk;
}

int tcpBindTest(const std::string& address, std::uint16_t port, int& errorOut)
{
    errorOut = 0;
    AddressList list(nullptr, &freeaddrinfo);
    if (resolve(address, port, AI_PASSIVE, list, errorOut) != kNetOk) {
        return kNetResolveFailed;
    }
    const addrinfo& first = *list;
    const Socket socket(
        ::socket(first.ai_family, first.ai_socktype | SOCK_CLOEXEC, first.ai_protocol));
    if (socket.fd() < 0) {
        errorOut = errno;
        return kNetSocketFailed;
    }
    // Without this option, old connections on the port still in TIME_WAIT could make the bind fail
    // although no program is using it.
    const int on = 1;
    if (::setsockopt(socket.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        errorOut = errno;
        return kNetSocketFailed;
    }
    // The socket never listens and is closed on return, so the test does not keep the port.
    if (::bind(socket.fd(), first.ai_addr, first.ai_addrlen) != 0) {
        errorOut = errno;
        return kNetBindFailed;
    }
    return kNetOk;
}

// Gives different spellings of one address the same text, so results can be compared as strings:
// "2001:DB8:0:0:0:0:0:1" becomes "2001:db8::1". False means the text is not a numeric address or
// could not be written back.
bool canonicalAddressText(const std::string& text, std::string& out)
{
    if (text.find(':') == std::string::npos) {
        in_addr ipv4{};
        if (inet_pton(AF_INET, text.c_str(), &ipv4) != 1) {
            return false;
        }
        out = dottedQuad(&ipv4);
        return !out.empty();
    }
    // inet_pton does not take a zone, so it is cut off here and appended unchanged at the end:
    // "FE80::1%eth0" becomes "fe80::1%eth0". Without a zone, substr takes the whole text.
    const std::size_t zone = text.find('%');
    const std::string bare = text.substr(0, zone);
    in6_addr ipv6{};
    if (inet_pton(AF_INET6, bare.c_str(), &ipv6) != 1) {
        return false;
    }
    if (IN6_IS_ADDR_V4MAPPED(&ipv6) && zone == std::string::npos) {
        const std::string mapped = dottedQuad(&ipv6.s6_addr[12]);
        if (mapped.empty()) {
            return false;
        }
        out = mapped;
        return true;
    }
    char written[INET6_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET6, &ipv6, written, sizeof written) == nullptr) {
        return false;
    }
    out = written;
    if (zone != std::string::npos) {
        out += text.substr(zone);
    }
    return true;
}

} // namespace tavu::platform
