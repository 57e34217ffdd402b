#include "FarmChannel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavu::sim {
namespace {

constexpr std::size_t kMaxConnections = 64;
constexpr std::size_t kMaxRequestBytes = 1 << 16;
constexpr int kRequestTimeoutMs = 10000;

bool sendAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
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

// One line from `fd`, or false after a time-out, an error or an overlong line.
bool readLine(int fd, std::string& line)
{
    char chunk[4096];
    while (line.find('\n') == std::string::npos) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, kRequestTimeoutMs) <= 0) {
            return false;
        }
        const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
        if (n <= 0 || line.size() + static_cast<std::size_t>(n) > kMaxRequestBytes) {
            return false;
        }
        line.append(chunk, static_cast<std::size_t>(n));
    }
    line.erase(line.find('\n'));
    return true;
}

} // namespace

int FarmChannel::start(const std::string& path)
{
    sockaddr_un address{};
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
        ::listen(socketFd.get(), 64) != 0 || ::pipe2(pipeFds, O_CLOEXEC) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        return error;
    }
    wakeRead_.reset(pipeFds[0]);
    wakeWrite_.reset(pipeFds[1]);
    listen_ = std::move(socketFd);
    path_ = path;
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return 0;
}

void FarmChannel::stop()
{
    if (!acceptThread_.joinable()) {
        return;
    }
    const char wake = 'x';
    (void)!::write(wakeWrite_.get(), &wake, 1);
    acceptThread_.join();
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        for (Connection& connection : connections_) {
            if (connection.socket >= 0) {
                ::shutdown(connection.socket, SHUT_RDWR);
            }
        }
    }
    reap(true);
    listen_.reset();
    ::unlink(path_.c_str());
}

void FarmChannel::reap(bool all)
{
    std::list<Connection> finished;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            const auto next = std::next(it);
            if (all || it->done) {
                finished.splice(finished.end(), connections_, it);
            }
            it = next;
        }
    }
    for (Connection& connection : finished) {
        connection.thread.join();
    }
}

void FarmChannel::acceptLoop()
{
    for (;;) {
        pollfd fds[2] = {{listen_.get(), POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        if (fds[1].revents != 0) {
            return;
        }
        reap(false);
        UniqueFd socket(::accept4(listen_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!socket.valid()) {
            continue;
        }
        const std::lock_guard<std::mutex> hold(mutex_);
        if (connections_.size() >= kMaxConnections) {
            continue; // closed unanswered: the shell reports the failure
        }
        Connection& connection = connections_.emplace_back();
        connection.socket = socket.get();
        connection.thread = std::thread(
            [this, &connection, owned = std::move(socket)]() mutable {
                serve(connection, std::move(owned));
                connection.done = true;
            });
    }
}

void FarmChannel::serve(Connection& connection, UniqueFd socket)
{
    std::string line;
    if (readLine(socket.get(), line)) {
        const nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
        const nlohmann::json answer =
            request.is_discarded()
                ? nlohmann::json{{"ok", false}, {"error", "the request is not valid JSON"}}
                : handler_(request);
        (void)sendAll(socket.get(),
                      answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                          "\n");
    }
    const std::lock_guard<std::mutex> hold(mutex_);
    connection.socket = -1;
}

} // namespace tavu::sim
