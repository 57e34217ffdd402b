#include "FtpPortCheck.h"
#include "TavuErrors.h"
#include "TavuInit.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listening socket on 127.0.0.1: the port counts as taken.
class Listener {
public:
    explicit Listener(int port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<unsigned short>(port));
        if (fd_ >= 0 &&
            (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
             ::listen(fd_, 1) != 0)) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Listener()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    [[nodiscard]] bool ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Takes `count` consecutive ports and returns the first; the listeners keep
// them taken.
int takeConsecutivePorts(int count, std::vector<std::unique_ptr<Listener>>& held)
{
    std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> base(20000, 60000);
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int first = base(generator);
        held.clear();
        for (int port = first; port < first + count; ++port) {
            auto listener = std::make_unique<Listener>(port);
            if (!listener->ok()) {
                break;
            }
            held.push_back(std::move(listener));
        }
        if (static_cast<int>(held.size()) == count) {
            return first;
        }
    }
    held.clear();
    return -1;
}

TEST(DataPort, RangeWithOnePortAlwaysGivesIt)
{
    std::vector<std::unique_ptr<Listener>> held;
    const int port = takeConsecutivePorts(1, held);
    ASSERT_GT(port, 0);
    held.clear();
    for (int i = 0; i < 5; ++i) {
        int low = -1;
        int high = -1;
        int chosen = -1;
        ASSERT_EQ(getDataPort(low, high, port - 1, port + 1, chosen), 0);
        EXPECT_EQ(chosen, port);
        EXPECT_EQ(high * 256 + low, port);
        EXPECT_EQ(high, port / 256);
        EXPECT_EQ(low, port % 256);
    }
}

TEST(DataPort, RangeWithoutInnerPortIsRefused)
{
    struct Case {
        int first;
        int last;
    };
    for (const Case c : {Case{2000, 2000}, Case{2000, 2001}, Case{2005, 2000}, Case{-5, 10},
                         Case{65530, 65600}}) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        int low = -1;
        int high = -1;
        int port = -1;
        EXPECT_EQ(getDataPort(low, high, c.first, c.last, port), TAVU_INVALID_PARAMETER);
        EXPECT_EQ(port, -1);
    }
}

TEST(DataPort, FullRangeEndsWithAnError)
{
    std::vector<std::unique_ptr<Listener>> held;
    const int first = takeConsecutivePorts(3, held);
    ASSERT_GT(first, 0);
    int low = -1;
    int high = -1;
    int port = -1;
    EXPECT_EQ(getDataPort(low, high, first - 1, first + 3, port), TAVU_FAILED);
    EXPECT_EQ(port, -1);
}

TEST(DataPort, BusyRangeGivesTheFreePort)
{
    std::vector<std::unique_ptr<Listener>> held;
    const int first = takeConsecutivePorts(5, held);
    ASSERT_GT(first, 0);
    const int freePort = first + 2;
    held.erase(held.begin() + 2);
    for (int i = 0; i < 10; ++i) {
        int low = -1;
        int high = -1;
        int port = -1;
        ASSERT_EQ(getDataPort(low, high, first - 1, first + 5, port), 0);
        EXPECT_EQ(port, freePort);
    }
}

TEST(DataPort, DrawsReachTheWholeRange)
{
    std::set<int> ports;
    bool aboveOldLimit = false;
    for (int i = 0; i < 64; ++i) {
        int low = -1;
        int high = -1;
        int port = -1;
        ASSERT_EQ(getDataPort(low, high, 1024, 65535, port), 0);
        EXPECT_GT(port, 1024);
        EXPECT_LT(port, 65535);
        // A draw limited to 15 random bits never passes first + 32767.
        aboveOldLimit = aboveOldLimit || port > 1024 + 32767;
        ports.insert(port);
    }
    EXPECT_TRUE(aboveOldLimit);
    EXPECT_GT(ports.size(), 32U);
}

TEST(FtpPortCheck, TellsFreeFromTaken)
{
    std::vector<std::unique_ptr<Listener>> held;
    const int port = takeConsecutivePorts(1, held);
    ASSERT_GT(port, 0);
    int inUse = -1;
    EXPECT_EQ(check_ftp_inUse(port, inUse), 0);
    EXPECT_EQ(inUse, 1);
    held.clear();
    inUse = -1;
    EXPECT_EQ(check_ftp_inUse(port, inUse), 0);
    EXPECT_EQ(inUse, 0);
}

} // namespace
