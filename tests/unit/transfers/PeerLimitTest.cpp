// The socket waits that bound a peer's answer last their limit in real time.
// This program also runs under a test build's time scale (see the CMake
// file): there the clock seam runs many times faster, which must shorten
// only what the program decides to wait, never the time a peer is given.
// Last, the sockets of requests that wait for an answer send at once.
#include "ModuleAccess/SshSocket.h"
#include "Platform/Clock.h"
#include "Platform/Net.h"
#include "Transfers/FtpSocket.h"
#include "Transfers/StreamSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t limitMs = 400;

// A loopback listener whose connections the kernel completes but nobody
// ever writes to: a peer that stays silent.
class SilentPeer {
public:
    SilentPeer()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        address_.sin_family = AF_INET;
        address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address_;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address_), length) != 0 ||
            ::listen(fd_, 0) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &length) != 0) {
            address_.sin_port = 0;
        }
        info_.ai_family = AF_INET;
        info_.ai_socktype = SOCK_STREAM;
        info_.ai_addr = reinterpret_cast<sockaddr*>(&address_);
        info_.ai_addrlen = sizeof address_;
    }
    ~SilentPeer()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    [[nodiscard]] bool listening() const { return address_.sin_port != 0; }
    [[nodiscard]] const addrinfo& info() const { return info_; }

private:
    int fd_ = -1;
    sockaddr_in address_{};
    addrinfo info_{};
};

// Connects a client to the silent peer; an invalid socket when that failed.
tavu::transfers::StreamSocket connected(const SilentPeer& peer)
{
    tavu::transfers::StreamSocket socket;
    if (!socket.open(peer.info()) || !socket.connect(peer.info(), 5000)) {
        socket.close();
    }
    return socket;
}

// The silent peer's port.
std::uint16_t portOf(const SilentPeer& peer)
{
    return ntohs(reinterpret_cast<const sockaddr_in*>(peer.info().ai_addr)->sin_port);
}

// Fills the silent peer's accept queue (nobody accepts, and connections
// that were closed stay queued), after which the kernel drops further
// handshakes and a connect waits for its time-out. False when the kernel
// kept completing them.
bool fillAcceptQueue(const SilentPeer& peer)
{
    for (int i = 0; i < 16; ++i) {
        int error = 0;
        if (tavu::platform::tcpConnectTest("127.0.0.1", portOf(peer), 500, error) ==
            tavu::platform::kNetTimedOut) {
            return true;
        }
    }
    return false;
}

struct PeerWait {
    const char* name;
    // Waits `limitMs` for the silent peer; true when the wait timed out.
    std::function<bool(const SilentPeer&)> timesOut;
};

TEST(PeerLimit, WaitsOnASilentPeerLastTheirLimitInRealTime)
{
    const PeerWait waits[] = {
        {"download read",
         [](const SilentPeer& peer) {
             tavu::transfers::StreamSocket socket = connected(peer);
             char byte = 0;
             return socket.fd() >= 0 && socket.receive(&byte, 1, limitMs) < 0 &&
                    socket.lastError() == ETIMEDOUT;
         }},
        {"FTP server wait",
         [](const SilentPeer& peer) {
             const tavu::transfers::StreamSocket socket = connected(peer);
             int error = 0;
             return socket.fd() >= 0 &&
                    tavu::ftp::waitReady(socket.fd(), POLLIN, -1, limitMs, error) ==
                        tavu::ftp::WaitResult::timedOut;
         }},
        {"reachability probe",
         [](const SilentPeer& peer) {
             if (!fillAcceptQueue(peer)) {
                 ADD_FAILURE() << "the kernel kept accepting handshakes";
                 return false;
             }
             int error = 0;
             return tavu::platform::tcpConnectTest("127.0.0.1", portOf(peer), limitMs, error) ==
                    tavu::platform::kNetTimedOut;
         }},
    };
    for (const PeerWait& wait : waits) {
        SCOPED_TRACE(wait.name);
        const SilentPeer peer;
        ASSERT_TRUE(peer.listening());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(wait.timesOut(peer));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_GE(elapsed, std::chrono::milliseconds(limitMs))
            << "the time scale (" << tavu::platform::timeScale() << ") shortened a peer's limit";
        EXPECT_LT(elapsed, std::chrono::milliseconds(limitMs) + 20s);
    }
}

TEST(PeerLimit, ADeadlineOnTheClockSeamLastsTheRealLimit)
{
    auto& clock = tavu::platform::clock();
    const auto realStart = std::chrono::steady_clock::now();
    const auto deadline = clock.now() + tavu::platform::peerLimit(200ms);
    while (clock.now() < deadline) {
        clock.sleepFor(10ms);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - realStart, 200ms);
}

// The other side of the seam: a pause the program decides is what the
// scale shortens.
TEST(PeerLimit, APauseOnTheClockSeamIsScaled)
{
    const double scale = tavu::platform::timeScale();
    const auto realStart = std::chrono::steady_clock::now();
    tavu::platform::clock().sleepFor(2s);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - realStart;
    EXPECT_GE(elapsed.count(), 2.0 / scale);
    EXPECT_LT(elapsed.count(), 2.0 / scale + 1.0);
}

TEST(PeerLimit, ALimitPastTheClockRangeSaturates)
{
    using tavu::platform::Clock;
    EXPECT_EQ(tavu::platform::peerLimit(Clock::Duration::max()), Clock::Duration::max());
    EXPECT_EQ(tavu::platform::peerLimit(Clock::Duration::zero()), Clock::Duration::zero());
}

} // namespace

// Every request/response socket sends without delay: with Nagle's algorithm
// a small request written after another waits for the peer's delayed
// acknowledgement (some 40 ms on Linux) before it leaves.
TEST(RequestSocket, SendsWithoutDelay)
{
    // One peer per client: a silent peer's accept queue holds a single
    // connection.
    const SilentPeer peer;
    const SilentPeer modulePeer;
    ASSERT_TRUE(peer.listening() && modulePeer.listening());
    const auto noDelay = [](int fd) {
        int value = 0;
        socklen_t length = sizeof value;
        return ::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, &length) == 0 && value != 0;
    };
    const tavu::transfers::StreamSocket download = connected(peer);
    ASSERT_GE(download.fd(), 0);
    EXPECT_TRUE(noDelay(download.fd())) << "download, FTP control and form-post socket";

    const int module =
        tavu::moduleaccess::connectSocket("127.0.0.1", std::to_string(portOf(modulePeer)).c_str(),
                                          tavu::platform::peerLimit(std::chrono::seconds(5)));
    ASSERT_GE(module, 0);
    EXPECT_TRUE(noDelay(module)) << "module SSH socket";
    tavu::moduleaccess::closeSocket(module);
}
