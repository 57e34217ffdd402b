/*
 * Gathers what decides whether the process may bind the FTP control port: the effective capability
 * set and a port limit read from /proc. readPortPrivilege() collects both with the effective user
 * id, and isAdminOrPowerUser() decides without looking at that id.
 */
#include "Platform/Privilege.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tavu::platform {
namespace {

constexpr char kUnprivilegedPortStartFile[] = "/proc/sys/net/ipv4/ip_unprivileged_port_start";
constexpr int kHighestPortStart = 65536; // the kernel accepts 0..65536

bool hasNetBindCapability()
{
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    constexpr unsigned bit = CAP_NET_BIND_SERVICE;
    // Version 3 splits the set over 32-bit words: capability 10 is bit 10 of word 0.
    return (data[bit / 32].effective & (1U << (bit % 32))) != 0;
}

int readUnprivilegedPortStart()
{
    const int fd = ::open(kUnprivilegedPortStartFile, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    char buffer[16];
    ssize_t count = 0;
    do {
        count = ::read(fd, buffer, sizeof(buffer));
    } while (count < 0 && errno == EINTR);
    ::close(fd);
    // A full buffer may hold cut-off text, so it counts as unreadable; the longest plain value,
    // 65536 with its newline, takes 6 of the 16 bytes.
    if (count <= 0 || static_cast<std::size_t>(count) == sizeof(buffer)) {
        return -1;
    }
    return parseUnprivilegedPortStart(std::string(buffer, static_cast<std::size_t>(count)));
}

} // namespace

int parseUnprivilegedPortStart(const std::string& text) noexcept
{
    std::size_t length = text.size();
    if (length > 0 && text[length - 1] == '\n') {
        --length;
    }
    const char* first = text.data();
    const char* last = first + length;
    // from_chars accepts a minus sign, and a negative number would pass the upper limit check
    // below, so the first character must be a digit.
    if (first == last || *first < '0' || *first > '9') {
        return -1;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || value > kHighestPortStart) {
        return -1;
    }
    return value;
}

PortPrivilege readPortPrivilege() noexcept
{
    PortPrivilege privilege;
    privilege.effectiveRoot = ::geteuid() == 0;
    privilege.netBindCapability = hasNetBindCapability();
    privilege.unprivilegedPortStart = readUnprivilegedPortStart();
    return privilege;
}

bool isAdminOrPowerUser() noexcept
{
    const PortPrivilege privilege = readPortPrivilege();
    // The lower bound keeps out the -1 of a failed read, which would otherwise compare as below 21
    // and grant the port.
    return privilege.netBindCapability || (privilege.unprivilegedPortStart >= 0 &&
                                           privilege.unprivilegedPortStart <= kFtpControlPort);
}

} // namespace tavu::platform
