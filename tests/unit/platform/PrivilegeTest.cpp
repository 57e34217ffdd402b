/*
 * Checks the parser for the kernel's port start setting, and checks that isAdminOrPowerUser agrees
 * with a real bind to the FTP control port. The agreement is tested once with the process as it
 * runs and once in a child that has given up the bind capability, so the loss does not reach the
 * other tests.
 */
#include "Platform/Privilege.h"

#include "ScratchDirectory.h"

#include <arpa/inet.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavu::platform {
namespace {

TEST(PrivilegeTest, ParsesTheKernelPortStartSetting)
{
    struct Case {
        const char* text;
        int value;
    };
    // One final newline is optional; other stray characters, signs and empty text give -1. The
    // range is 0 to 65536, where 65536 lies one past the last port and so makes every port
    // privileged.
    const Case cases[] = {
        {"1024\n", 1024}, {"0\n", 0},
        {"21", 21},       {"65536\n", 65536},
        {"", -1},         {"\n", -1},
        {"abc\n", -1},    {"-1\n", -1},
        {"65537\n", -1},  {"99999999999999\n", -1},
        {" 21\n", -1},    {"21 \n", -1},
        {"21\n\n", -1},   {"+21\n", -1},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::string("text '") + entry.text + "'");
        EXPECT_EQ(parseUnprivilegedPortStart(entry.text), entry.value);
    }
}

// The answer must match what the kernel does when we try: that is all a
// caller relies on when it chooses between port 21 and a high port.
// true when they agree.
bool answerAgreesWithBind()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kFtpControlPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // Saved at once, because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (isAdminOrPowerUser()) {
        // A port in use still counts as permission: the kernel checks the privilege first and
        // would have answered EACCES.
        return bound == 0 || error == EADDRINUSE;
    }
    return bound == -1 && error == EACCES;
}

bool dropNetBindCapability()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    // The current sets are read first, so that capset changes one bit and writes the rest back as
    // it was. Pid 0 in the header means the calling thread.
    if (::syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    // The sets are split into 32-bit words. Capability number 10 is in word 0, bit 10.
    data[CAP_NET_BIND_SERVICE / 32].effective &= ~(1U << (CAP_NET_BIND_SERVICE % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

TEST(PrivilegeTest, AnswerAgreesWithBindingPort21OnLoopback)
{
    const PortPrivilege inputs = readPortPrivilege();
    SCOPED_TRACE(::testing::Message()
                 << "root " << inputs.effectiveRoot << ", capability " << inputs.netBindCapability
                 << ", port start " << inputs.unprivilegedPortStart);
    EXPECT_TRUE(answerAgreesWithBind());
}

// Root without the capability (a container that dropped it) may not bind.
TEST(PrivilegeTest, AnswerAgreesOnceTheCapabilityIsDropped)
{
    const int portStart = readPortPrivilege().unprivilegedPortStart;
    const test::ChildResult child = test::runInChild([portStart] {
        if (!dropNetBindCapability()) {
            ::_exit(3);
        }
        if (readPortPrivilege().netBindCapability) {
            ::_exit(4);
        }
        // With a start of 1024, port 21 is privileged and must be refused; with 0 it is open to
        // everyone. The exit codes 3 to 6 name the step that failed.
        const bool expectRefusal = portStart > kFtpControlPort;
        if (expectRefusal && isAdminOrPowerUser()) {
            ::_exit(5);
        }
        ::_exit(answerAgreesWithBind() ? 0 : 6);
    });
    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
}

} // namespace
} // namespace tavu::platform
