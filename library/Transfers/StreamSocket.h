// A TCP client connection whose every wait is bounded: connect, send and
// receive each give up after their time-out, real time measured through the
// clock seam (peerLimit): a test scale never shortens a peer's time to answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <netdb.h>
#include <sys/types.h>

namespace tavu::transfers {

// Outcome of a wait, for the callers that word their own messages.
enum class Wait : std::uint8_t { Ready, TimedOut, Failed };

class StreamSocket {
public:
    StreamSocket() = default;
    ~StreamSocket();
    StreamSocket(const StreamSocket&) = delete;
    StreamSocket& operator=(const StreamSocket&) = delete;
    StreamSocket(StreamSocket&& other) noexcept;
    StreamSocket& operator=(StreamSocket&& other) noexcept;

    // Creates a non-blocking socket of the address's family, type and
    // protocol; a TCP socket sends without delay (TCP_NODELAY). False when
    // the system refuses one (errno kept in lastError).
    [[nodiscard]] bool open(const addrinfo& address);
    // Connects the opened socket to `address` within `timeoutMs`. False on
    // refusal or time-out; lastError holds errno or ETIMEDOUT.
    [[nodiscard]] bool connect(const addrinfo& address, std::uint32_t timeoutMs);

    // Sends all `size` bytes, waiting at most `timeoutMs` whenever the peer
    // takes nothing. False on error or time-out.
    [[nodiscard]] bool sendAll(const void* data, std::size_t size, std::uint32_t timeoutMs);
    // Ends the sending direction (the peer reads end of file).
    [[nodiscard]] bool shutdownSend();
    // One read of at most `size` bytes: the count, 0 at the peer's end of
    // the stream, -1 on error or when nothing came within `timeoutMs`
    // (lastError is then ETIMEDOUT).
    [[nodiscard]] ssize_t receive(void* data, std::size_t size, std::uint32_t timeoutMs);

    // Waits until the socket can be read (or written, with `forWrite`).
    [[nodiscard]] Wait waitFor(bool forWrite, std::uint32_t timeoutMs);

    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] int lastError() const { return lastError_; }
    void close();

private:
    int fd_ = -1;
    int lastError_ = 0;
};

} // namespace tavu::transfers
