/*
 * Answers one JSON line per connection on a Unix socket. The listener's thread passes each socket
 * to accept(), which starts a thread for serve(): read a line, parse it, call the handler, send
 * the answer. The record holds only the socket's number, so that stop() can shut it down while the
 * serving thread owns and closes it.
 */
#include "FarmChannel.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace tavu::sim {
namespace {

constexpr std::size_t kMaxConnections = 64;
constexpr std::size_t kMaxRequestBytes = 1 << 16;
constexpr int kRequestTimeoutMs = 10000;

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
    return listener_.start(path, 64, [this](UniqueFd socket) { accept(std::move(socket)); });
}

void FarmChannel::stop()
{
    // First, so that no connection is added after the pass below, whose shutdown ends the reads
    // that threads are blocked in.
    listener_.stop();
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        connections_.forEach([](Connection& connection) {
            if (connection.socket >= 0) {
                ::shutdown(connection.socket, SHUT_RDWR);
            }
        });
    }
    connections_.reap(true);
}

void FarmChannel::accept(UniqueFd socket)
{
    // Before the lock, since reap() takes the same mutex; finished threads then no longer count
    // towards the limit.
    connections_.reap(false);
    const std::lock_guard<std::mutex> hold(mutex_);
    if (connections_.size() >= kMaxConnections) {
        return; // closed unanswered: the shell reports the failure
    }
    const int fd = socket.get();
    connections_.start(Connection{fd},
                       [this, owned = std::move(socket)](Connection& connection) mutable {
                           serve(connection, std::move(owned));
                       });
}

void FarmChannel::serve(Connection& connection, UniqueFd socket)
{
    std::string line;
    if (readLine(socket.get(), line)) {
        // Without exceptions, bad input gives a discarded value that can still be answered.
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
    // Done before `socket` closes on return: stop() could otherwise shut down a number already
    // reused.
    connection.socket = -1;
}

} // namespace tavu::sim
