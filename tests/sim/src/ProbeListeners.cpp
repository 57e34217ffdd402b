/*
 * Opens one TCP listener per address and serves them from a single thread that accepts, counts and
 * drops connections. start() fills parallel lists of addresses, sockets and ports before it
 * launches the thread; setAway() later closes, reopens or appends entries under the mutex. A pipe
 * interrupts the endless poll: the byte 'a' makes the thread rebuild its poll set, another byte
 * ends it. Entries must keep their positions while the thread runs, because a poll result is
 * matched to its socket by index.
 */
#include "ProbeListeners.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace tavu::sim {

UniqueFd listenTcp(const std::string& address, std::uint16_t port, int& error)
{
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    // inet_pton returns 0 for malformed text without setting errno, so a fixed EINVAL is reported
    // instead of a stale value.
    if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
        error = EINVAL;
        return UniqueFd();
    }
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int on = 1;
    if (!fd.valid() || ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0 ||
        ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&where), sizeof(where)) != 0 ||
        ::listen(fd.get(), 64) != 0) {
        // Taken before the return, because closing the descriptor on the way out may change errno.
        error = errno;
        return UniqueFd();
    }
    error = 0;
    return fd;
}

void reportRefusedListen(const std::string& address, std::uint16_t port, int error)
{
    if (error != 0) {
        std::fprintf(stderr, "tavu-sim: cannot listen on %s:%u again: %s\n", address.c_str(),
                     static_cast<unsigned>(port), std::strerror(error));
    }
}

int ProbeListeners::start(const std::vector<std::string>& addresses, std::uint16_t port,
                          std::string& failedAddress)
{
    // Sockets gather in locals, so if the third address fails, the return releases the first two
    // and the members stay untouched.
    std::vector<UniqueFd> sockets;
    std::vector<std::uint16_t> ports;
    for (const std::string& address : addresses) {
        int error = 0;
        UniqueFd fd = listenTcp(address, port, error);
        if (!fd.valid()) {
            failedAddress = address;
            return error;
        }
        // With port 0 the kernel picks the number, so the real one is read back; setAway() needs
        // it to reopen on the same port.
        sockaddr_in bound{};
        socklen_t length = sizeof(bound);
        ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&bound), &length);
        ports.push_back(ntohs(bound.sin_port));
        sockets.push_back(std::move(fd));
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return errno;
    }
    wakeRead_.reset(pipeFds[0]);
    wakeWrite_.reset(pipeFds[1]);
    sockets_ = std::move(sockets);
    ports_ = std::move(ports);
    addresses_ = addresses;
    port_ = port;
    // Started last, since the thread reads the lists and the pipe set above.
    thread_ = std::thread([this] { run(); });
    return 0;
}

void ProbeListeners::stop()
{
    // Covers a start() that failed or never ran and a repeated stop(), so the destructor can
    // follow an explicit call.
    if (!thread_.joinable()) {
        return;
    }
    const char wake = 'x';
    (void)!::write(wakeWrite_.get(), &wake, 1);
    // The thread indexes the sockets, so it must have ended before they are cleared.
    thread_.join();
    sockets_.clear();
}

void ProbeListeners::setAway(const std::string& address, bool away)
{
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        bool known = false;
        for (std::size_t i = 0; i < addresses_.size(); ++i) {
            if (addresses_[i] != address) {
                continue;
            }
            known = true;
            if (away) {
                // The thread may be inside poll() on it, which holds the
                // socket listening after close() until poll returns: a
                // service that takes the address next (the domain manager
                // moving there) could not bind it. A shut-down socket
                // listens no more at once.
                if (sockets_[i].valid()) {
                    ::shutdown(sockets_[i].get(), SHUT_RDWR);
                }
                sockets_[i].reset();
            } else if (!sockets_[i].valid()) {
                int error = 0;
                sockets_[i] = listenTcp(address, ports_[i], error);
                reportRefusedListen(address, ports_[i], error);
            }
        }
        if (!known && !away) {
            int error = 0;
            UniqueFd fd = listenTcp(address, port_, error);
            reportRefusedListen(address, port_, error);
            sockaddr_in bound{};
            socklen_t length = sizeof(bound);
            ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&bound), &length);
            addresses_.push_back(address);
            // A failed listen is recorded too, with an invalid socket, so the address counts as
            // known and a later opening tries again.
            ports_.push_back(fd.valid() ? ntohs(bound.sin_port) : port_);
            sockets_.push_back(std::move(fd));
        }
    }
    // The thread polls a copy of the list and would not watch a reopened socket until something
    // else woke it.
    const char wake = 'a';
    (void)!::write(wakeWrite_.get(), &wake, 1);
}

void ProbeListeners::run()
{
    for (;;) {
        std::vector<pollfd> fds;
        {
            // Held for the copy only; keeping it through the poll would block setAway() until a
            // connection came.
            const std::lock_guard<std::mutex> hold(mutex_);
            for (const UniqueFd& socket : sockets_) {
                fds.push_back(pollfd{socket.get(), POLLIN, 0}); // -1 while away: poll skips it
            }
        }
        fds.push_back(pollfd{wakeRead_.get(), POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds.back().revents != 0) {
            char wake = 0;
            if (::read(wakeRead_.get(), &wake, 1) == 1 && wake == 'a') {
                continue; // a listener closed or opened again
            }
            return;
        }
        for (std::size_t i = 0; i + 1 < fds.size(); ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            // Accepting and closing at once is all a reachability test needs.
            const std::lock_guard<std::mutex> hold(mutex_);
            // setAway() may have closed this entry after poll returned, so the copied descriptor
            // is not trusted here.
            if (!sockets_[i].valid()) {
                continue;
            }
            UniqueFd connection(::accept4(sockets_[i].get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (connection.valid()) {
                ++accepted_;
            }
        }
    }
}

} // namespace tavu::sim
