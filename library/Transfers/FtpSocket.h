// Sockets of the image FTP server: an owning descriptor, bounded waits that a
// stop request cuts short, and the listeners of the control and data ports.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>

namespace tavu::ftp {

// Owns one file descriptor; closing it on destruction. Move-only.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept;

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    int release();
    void reset(int fd = -1);
    // Closes a socket at once, dropping unsent data (no linger wait): for a
    // peer that is gone, stalled or being cut off by a stop.
    void abort();

private:
    int fd_ = -1;
};

enum class WaitResult { ready, timedOut, stopped, failed };

// A point in time on the clock seam (Platform/Clock.h).
using Deadline = std::chrono::steady_clock::time_point;

// The end of a limit on the peer (its time to connect, log in, send a command
// or take bytes): `limitMs` of real time from now, which a test build's time
// scale never shortens (platform::peerLimit).
[[nodiscard]] Deadline peerDeadline(std::uint32_t limitMs);

// The end of a pause the server decides on itself (after a failed login,
// between looks at finished connections): `pauseMs` on the clock seam, which
// a test build's time scale shortens.
[[nodiscard]] Deadline pauseDeadline(std::uint32_t pauseMs);

// Waits until one of `entries` (fd and events set) is ready, filling their
// revents, until a readable `stopFd` (-1 for none) ends the wait with
// `stopped`, or until `deadline` passes. `count` may be 0: a pause that a stop
// cuts short. `failed` sets errorOut to errno.
[[nodiscard]] WaitResult waitUntil(pollfd* entries, std::size_t count, int stopFd,
                                   Deadline deadline, int& errorOut);

// Waits until `fd` is ready for `events` (POLLIN, POLLOUT), for at most
// `timeoutMs` of real time (peerLimit) as the clock seam measures it. A
// readable `stopFd` (-1 for none) ends the wait with `stopped`. `failed`
// sets errorOut to errno.
[[nodiscard]] WaitResult waitReady(int fd, short events, int stopFd, std::uint32_t timeoutMs,
                                   int& errorOut);

// Sends all of `bytes`, giving up when the peer takes nothing for
// `timeoutMs` of real time (peerDeadline).
// True when everything went out; otherwise errorOut holds errno (ETIMEDOUT
// for a peer that stopped reading, ECANCELED for a stop).
[[nodiscard]] bool sendAll(int fd, std::string_view bytes, int stopFd, std::uint32_t timeoutMs,
                           int& errorOut);

// The step of opening a listener that failed.
enum class ListenStage { none, socket, reuseAddress, linger, bind, listen };

// An IPv4 TCP listener on every local address: SO_REUSEADDR, SO_LINGER of
// 30 seconds, the given backlog, non-blocking. Returns an invalid Fd and sets
// failedStage and errorOut (errno) on failure.
// With `onlyFrom` (an IPv4 address in network byte order) a kernel filter,
// set before the socket listens, lets that address alone connect; where the
// kernel refuses the filter the listener takes anyone and filterErrorOut
// holds errno (else 0).
[[nodiscard]] Fd openListener(std::uint16_t port, int backlog, ListenStage& failedStage,
                              int& errorOut, std::optional<std::uint32_t> onlyFrom = std::nullopt,
                              int* filterErrorOut = nullptr);

// Whether errno `error` says that the process or the system has no
// descriptor (or socket memory) left: a shortage to report as such, never as
// a missing file or a peer's fault.
[[nodiscard]] bool outOfDescriptors(int error);

// Dotted text of an IPv4 address; empty on failure.
[[nodiscard]] std::string dottedAddress(const sockaddr_in& address);

// Dotted IPv4 text of the socket's local or peer address; empty on failure.
[[nodiscard]] std::string localAddressOf(int fd);
[[nodiscard]] std::string peerAddressOf(int fd);

// Peer text made safe for one log line or reply: every byte that is not
// printable ASCII (control characters, DEL, eight-bit bytes, which a terminal
// may read as controls) becomes '?', and the text is cut at `maxLength`
// characters ("..." marks the cut).
[[nodiscard]] std::string printable(std::string_view text, std::size_t maxLength = 64);

} // namespace tavu::ftp
