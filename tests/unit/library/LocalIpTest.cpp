/*
 * Checks getLocalIpAddress against real loopback sockets: its result code, and in several tests
 * what it writes to the log. A listener supplies a port that is known to accept connections, and
 * closing it turns the same port into one that refuses them. The fixture gives each test a new
 * logger writing into its own directory, so the log text read back belongs to that test alone.
 */
#include "LocalIp.h"

#include "TavuLog.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using tavu::test::readFile;
using tavu::test::TempDir;

// An IPv4 loopback listener on an ephemeral port.
class Listener {
public:
    // Binding with port 0 lets the kernel pick a free port, which getsockname then reads back. If
    // a step fails, port_ stays 0, so tests assert a non-zero port before using it.
    explicit Listener(const char* address)
    {
        sockaddr_in in{};
        in.sin_family = AF_INET;
        inet_pton(AF_INET, address, &in.sin_addr);
        socklen_t length = sizeof in;
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&in), length) == 0 &&
            ::listen(fd_, 8) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&in), &length) == 0) {
            port_ = ntohs(in.sin_port);
        }
    }
    ~Listener() { close(); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    // Resetting fd_ makes a second call harmless, which matters because the destructor closes
    // again after a test has closed early.
    void close()
    {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    [[nodiscard]] int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class LocalIpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        destroyLogger();
        getLogger()->setPath(logPath_);
    }
    void TearDown() override { destroyLogger(); }

    // dir_ must stay declared before logPath_, whose initialiser calls it.
    TempDir dir_;
    std::string logPath_ = dir_.file("tavu.log");
};

TEST_F(LocalIpTest, ReachesAListeningAddress)
{
    Listener listener("127.0.0.2");
    ASSERT_NE(listener.port(), 0);
    EXPECT_EQ(getLocalIpAddress(listener.port(), "127.0.0.2"), 0);
    EXPECT_EQ(readFile(logPath_), "");
}

// The address check reads 010 as ten; the connection must go to that address,
// not to the octal reading (eight).
TEST_F(LocalIpTest, LeadingZerosAreDecimalAsTheCheckReadsThem)
{
    Listener ten("127.0.0.10");
    ASSERT_NE(ten.port(), 0);
    EXPECT_EQ(getLocalIpAddress(ten.port(), "127.000.000.010"), 0);
}

TEST_F(LocalIpTest, NotAnIpAddressIsRefusedWithoutLookingItUp)
{
    for (const char* address : {"localhost", "bayward.invalid", "", "127.0.0.1", "0.0.0.0"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(getLocalIpAddress(443, address), 61);
    }
    EXPECT_NE(readFile(logPath_).find("] : Invalid ip addresses\n"), std::string::npos);
}

TEST_F(LocalIpTest, FailuresAreLoggedWithTheirCause)
{
    Listener listener("127.0.0.2");
    const int port = listener.port();
    ASSERT_NE(port, 0);
    // With the listener gone the port refuses connections, which yields ECONNREFUSED below. 65536
    // and -1 lie just outside the port range 0 to 65535 and fail with the same result 1.
    listener.close();
    EXPECT_EQ(getLocalIpAddress(port, "127.0.0.2"), 1);
    EXPECT_EQ(getLocalIpAddress(65536, "127.0.0.2"), 1);
    EXPECT_EQ(getLocalIpAddress(-1, "127.0.0.2"), 1);

    const std::string log = readFile(logPath_);
    EXPECT_NE(log.find("] : Failed to connect, errno = " + std::to_string(ECONNREFUSED) + "\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("] : Failed to get address info\n"), std::string::npos) << log;
}

} // namespace
