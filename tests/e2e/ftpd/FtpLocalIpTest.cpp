// getlocalip inside a private network namespace (see run-in-netns.sh), where
// a listener on port 443 can be had on any loopback address.
#include "TavuLog.h"
#include "Transfers/FtpLocalIp.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Holds a listening socket on port 443 of one loopback address for as long as the object lives.
// Nothing calls accept: the kernel completes connections from the backlog, which is enough for a
// client that only connects. A constructor cannot return a failure, so a failed socket, bind or
// listen leaves listening() false, and a test has to check that first. Copying is barred because
// two owners would close the same descriptor.
class Https443 {
public:
    explicit Https443(const char* address)
    {
        sockaddr_in in{};
        in.sin_family = AF_INET;
        in.sin_port = htons(443);
        inet_pton(AF_INET, address, &in.sin_addr);
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&in), sizeof in) == 0 &&
                     ::listen(fd_, 4) == 0;
    }
    ~Https443() { ::close(fd_); }
    Https443(const Https443&) = delete;
    Https443& operator=(const Https443&) = delete;
    [[nodiscard]] bool listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};

class FtpLocalIp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops a logger left by an earlier test, so that this one starts with its own path.
        destroyLogger();
        getLogger()->setPath(log_.string());
    }
    void TearDown() override
    {
        destroyLogger();
        std::filesystem::remove(log_);
    }
    std::string logText() const
    {
        std::ifstream in(log_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The process id keeps test processes running side by side from sharing a log.
    std::filesystem::path log_ =
        std::filesystem::temp_directory_path() / ("ftpd-localip-" + std::to_string(getpid()));
};

TEST_F(FtpLocalIp, TheSourceAddressNotTheTarget)
{
    // 127.0.30.1 is reached from 127.0.0.1, the loopback's own address.
    const Https443 peer("127.0.30.1");
    ASSERT_TRUE(peer.listening());
    testing::internal::CaptureStderr();
    EXPECT_EQ(getlocalip("127.0.30.1"), "127.0.0.1");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(FtpLocalIp, FailuresGiveAnEmptyAddress)
{
    // The first target is well formed but has no listener here. The others are not four-part
    // dotted addresses; 127.1 is a shorthand that inet_aton accepts and inet_pton refuses. All
    // must end in the same message and an empty result.
    for (const char* target : {"127.0.30.9", "not-an-address", "127.1", ""}) {
        SCOPED_TRACE(target);
        testing::internal::CaptureStderr();
        EXPECT_EQ(getlocalip(target), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ERROR: Connect Error. Program aborted\n");
    }
    // Read once after the loop, so it shows that the message reached the log, not how many targets
    // wrote it.
    EXPECT_NE(logText().find("Connect Error. Program aborted"), std::string::npos);
}

} // namespace
