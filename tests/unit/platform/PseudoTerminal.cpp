/*
 * Opens a pseudo-terminal pair and lets a test write keys to the controller side and read back
 * what appears there, while the code under test uses the terminal side.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace tavu::platform::test {

PseudoTerminal::PseudoTerminal()
{
    // O_NOCTTY keeps the pair from becoming the controlling terminal of the test process. The
    // terminal side can be opened only after grantpt and unlockpt.
    controller_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (controller_ < 0 || ::grantpt(controller_) != 0 || ::unlockpt(controller_) != 0) {
        ADD_FAILURE() << "no pseudo-terminal, errno " << errno;
        return;
    }
    terminal_ = ::open(::ptsname(controller_), O_RDWR | O_NOCTTY);
    if (terminal_ < 0) {
        ADD_FAILURE() << "cannot open the terminal side, errno " << errno;
    }
}

PseudoTerminal::~PseudoTerminal()
{
    ::close(terminal_);
    ::close(controller_);
}

void PseudoTerminal::type(const std::string& keys)
{
    ASSERT_EQ(::write(controller_, keys.data(), keys.size()), ssize_t(keys.size()));
}

std::string PseudoTerminal::screen()
{
    std::string shown;
    pollfd entry{controller_, POLLIN, 0};
    // Each chunk starts a new 100 ms wait, so reading ends after 100 ms of silence.
    while (::poll(&entry, 1, 100) > 0 && (entry.revents & POLLIN) != 0) {
        char buffer[256];
        const ssize_t count = ::read(controller_, buffer, sizeof(buffer));
        if (count <= 0) {
            break;
        }
        shown.append(buffer, std::size_t(count));
    }
    return shown;
}

tcflag_t PseudoTerminal::localFlags() const
{
    termios settings{};
    ::tcgetattr(terminal_, &settings);
    return settings.c_lflag;
}

} // namespace tavu::platform::test
