// The two transports of the web clients: a plain TCP connection and TLS over
// one. The reply reading above them is the same for both.
#pragma once

#include "PeerTimeouts.h"
#include "Transfers/StreamSocket.h"

#include <cstddef>
#include <sys/types.h>

namespace tavu::transfers {

class ByteStream {
public:
    virtual ~ByteStream() = default;
    // One read: the count, 0 at the end of the stream, -1 on error or when
    // nothing came within the idle time-out.
    [[nodiscard]] virtual ssize_t readSome(void* data, std::size_t size) = 0;
    [[nodiscard]] virtual bool writeAll(const void* data, std::size_t size) = 0;
};

class PlainStream final : public ByteStream {
public:
    explicit PlainStream(StreamSocket& socket) : socket_(socket) {}
    [[nodiscard]] ssize_t readSome(void* data, std::size_t size) override
    {
        return socket_.receive(data, size, peerTimeoutMs(PeerTimeout::DownloadIdle));
    }
    [[nodiscard]] bool writeAll(const void* data, std::size_t size) override
    {
        return socket_.sendAll(data, size, peerTimeoutMs(PeerTimeout::DownloadIdle));
    }

private:
    StreamSocket& socket_;
};

} // namespace tavu::transfers
