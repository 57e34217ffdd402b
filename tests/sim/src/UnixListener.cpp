/*
 * Runs a Unix stream listener on one thread: start() binds the socket, and the thread then loops
 * over accept(), finishing the callback for one connection before it takes the next. stop() writes
 * to a pipe that accept() polls beside the socket, so a blocked wait ends and the thread can be
 * joined before the socket closes. sendAll() is independent of the listener and writes a whole
 * string to a connected socket.
 */
#include "UnixListener.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavu::sim {

int UnixListener::start(const std::string& path, int backlog, OnConnection onConnection)
{
    sockaddr_un address{};
    // The terminating NUL must fit too: a 108-byte sun_path takes at most 107 characters.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        return ENAMETOOLONG;
    }
    UniqueFd socketFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socketFd.valid()) {
        return errno;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    int pipeFds[2];
    if (::bind(socketFd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(socketFd.get(), backlog) != 0 || ::pipe2(pipeFds, O_CLOEXEC) != 0) {
        // Saved first, since unlink() may overwrite errno.
        const int error = errno;
        ::unlink(path.c_str());
        return error;
    }
    wakeRead_.reset(pipeFds[0]);
    wakeWrite_.reset(pipeFds[1]);
    listen_ = std::move(socketFd);
    path_ = path;
    thread_ = std::thread([this, onConnection = std::move(onConnection)] {
        for (UniqueFd connection = accept(); connection.valid(); connection = accept()) {
            onConnection(std::move(connection));
        }
    });
    return 0;
}

UniqueFd UnixListener::accept()
{
    for (;;) {
        pollfd fds[2] = {{listen_.get(), POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return UniqueFd();
        }
        // Looked at before the socket, so a stop wins over connections still queued.
        if (fds[1].revents != 0) {
            return UniqueFd();
        }
        UniqueFd connection(::accept4(listen_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (connection.valid()) {
            return connection;
        }
    }
}

void UnixListener::stop()
{
    if (!thread_.joinable()) {
        return;
    }
    // Never read: the pipe stays readable, so every later wait ends too.
    const char byte = 'x';
    (void)!::write(wakeWrite_.get(), &byte, 1);
    thread_.join();
    listen_.reset();
    ::unlink(path_.c_str());
}

bool sendAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // A peer that has closed gives an error here instead of a SIGPIPE, which would by default
        // end the process. A short send goes round again from `done`.
        const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace tavu::sim
