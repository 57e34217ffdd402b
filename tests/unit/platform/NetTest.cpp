/*
 * Exercises tcpConnectTest and tcpBindTest against real loopback sockets and checks both the
 * returned code and the errno value written through the last argument. Listener supplies a port
 * the kernel picked, and unansweringPort turns such a listener into one that no longer answers.
 * Most timing checks run on the real clock. One test fills the queue first and then swaps in
 * FakeClock, so that an hour's time-out can be measured without waiting.
 */
#include "Platform/Net.h"

#include "FakeClock.h"
#include "Platform/Clock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netdb.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace tavu::platform {
namespace {

// A listening socket on an ephemeral loopback port.
class Listener {
public:
    Listener(const char* address, int backlog)
    {
        sockaddr_storage storage{};
        // bind needs the exact size of the address family in use. getsockname then takes the same
        // variable as the room available and overwrites it.
        socklen_t length = 0;
        // A colon occurs in IPv6 text only, so it picks the family. The port stays zero in either
        // branch, which makes the kernel choose a free one.
        const bool v6 = std::string(address).find(':') != std::string::npos;
        if (v6) {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
            in6->sin6_family = AF_INET6;
            inet_pton(AF_INET6, address, &in6->sin6_addr);
            length = sizeof *in6;
        } else {
            auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
            in4->sin_family = AF_INET;
            inet_pton(AF_INET, address, &in4->sin_addr);
            length = sizeof *in4;
        }
        fd_ = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
            ::listen(fd_, backlog) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
            // port_ is still 0 here, so tests compare port() with 0 to learn whether the set-up
            // worked.
            return;
        }
        port_ = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                         : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    }
    ~Listener() { close(); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    void close()
    {
        // Tests may close early and the destructor closes again; the reset to -1 keeps a second
        // call from closing a descriptor number that has since been reused.
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    [[nodiscard]] std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// Fills the accept queue of a listener that never accepts: the kernel then
// drops further handshakes, and a connect waits until its time-out.
std::uint16_t unansweringPort(Listener& listener)
{
    int error = 0;
    // A connection that succeeds stays in the queue because nobody accepts it, so each round takes
    // up room until one times out after 500 ms. Eight rounds without a time-out give 0, which
    // callers treat as a failed set-up.
    for (int i = 0; i < 8; ++i) {
        if (tcpConnectTest("127.0.0.1", listener.port(), 500, error) == kNetTimedOut) {
            return listener.port();
        }
    }
    return 0;
}

TEST(NetTest, ConnectsToLoopbackListeners)
{
    for (const char* address : {"127.0.0.1", "127.0.0.2", "::1"}) {
        SCOPED_TRACE(address);
        const Listener listener(address, 16);
        ASSERT_NE(listener.port(), 0);
        // Starting at -1 shows that success really writes 0 to error.
        int error = -1;
        EXPECT_EQ(tcpConnectTest(address, listener.port(), 2000, error), kNetOk);
        EXPECT_EQ(error, 0);
    }
}

TEST(NetTest, ClosedPortIsRefusedAtOnce)
{
    for (const char* address : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(address);
        Listener listener(address, 1);
        const std::uint16_t port = listener.port();
        ASSERT_NE(port, 0);
        // The port was free a moment ago and nothing listens on it now, so the kernel answers a
        // connect with a reset.
        listener.close();
        int error = 0;
        const auto start = clock().now();
        EXPECT_EQ(tcpConnectTest(address, port, 5000, error), kNetConnectFailed);
        EXPECT_EQ(error, ECONNREFUSED);
        // Two seconds lies well below the 5000 ms time-out, which tells a refusal from a wait that
        // ran out.
        EXPECT_LT(clock().now() - start, std::chrono::seconds(2));
    }
}

TEST(NetTest, NamesAndShorthandsAreNotResolved)
{
    struct Case {
        const char* address;
    };
    // Shorthand IPv4 forms are refused before anything is sent; they would
    // name hosts outside the loopback range otherwise.
    for (const Case& c : {Case{"localhost"}, Case{"bayward.invalid"}, Case{""}, Case{"127.1"},
                          Case{"0177.0.0.1"}, Case{"0x7f.0.0.1"}, Case{"127.000.000.001"}}) {
        SCOPED_TRACE(c.address);
        int error = 0;
        EXPECT_EQ(tcpConnectTest(c.address, 443, 100, error), kNetResolveFailed);
        EXPECT_NE(error, 0);
        EXPECT_EQ(tcpBindTest(c.address, 0, error), kNetResolveFailed);
    }
}

TEST(NetTest, UnansweredConnectEndsAtItsTimeOut)
{
    // A backlog of 0 asks for the shortest queue, so that few connects fill it.
    Listener listener("127.0.0.1", 0);
    ASSERT_NE(listener.port(), 0);
    const std::uint16_t port = unansweringPort(listener);
    ASSERT_NE(port, 0) << "the kernel kept accepting handshakes";

    int error = 0;
    const auto start = clock().now();
    EXPECT_EQ(tcpConnectTest("127.0.0.1", port, 300, error), kNetTimedOut);
    const auto waited = clock().now() - start;
    EXPECT_EQ(error, ETIMEDOUT);
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    // The wait may not be shorter than the 300 ms asked for; the upper bound leaves 2000 ms for a
    // busy machine.
    EXPECT_LT(waited, std::chrono::milliseconds(2300));
}

TEST(NetTest, TimeOutIsMeasuredByTheClockSeam)
{
    Listener listener("127.0.0.1", 0);
    ASSERT_NE(listener.port(), 0);
    // This must come before the fake clock is installed, so that a time-out here means 500 ms of
    // real silence.
    const std::uint16_t port = unansweringPort(listener);
    ASSERT_NE(port, 0);

    FakeClock fake;
    // Declared after fake, so it is destroyed first and the clock it refers to outlives it.
    const ScopedClock scope(fake);
    const auto realStart = std::chrono::steady_clock::now();
    int error = 0;
    // An hour on the test clock passes in no real time.
    EXPECT_EQ(tcpConnectTest("127.0.0.1", port, 3600 * 1000, error), kNetTimedOut);
    // FakeClock starts at TimePoint{}, so the difference is all the time slept: 3600 * 1000 ms
    // must come to one hour exactly, with no overshoot.
    EXPECT_EQ(fake.now() - Clock::TimePoint{}, std::chrono::hours(1));
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(10));
}

TEST(NetTest, BindTestSeesAPortInUse)
{
    for (const char* address : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(address);
        Listener listener(address, 4);
        const std::uint16_t port = listener.port();
        ASSERT_NE(port, 0);
        int error = 0;
        EXPECT_EQ(tcpBindTest(address, port, error), kNetBindFailed);
        EXPECT_EQ(error, EADDRINUSE);
        // No connection was ever made on this port, so nothing lingers after the close and the
        // same port can be bound at once.
        listener.close();
        EXPECT_EQ(tcpBindTest(address, port, error), kNetOk);
        EXPECT_EQ(error, 0);
    }
}

} // namespace
} // namespace tavu::platform
