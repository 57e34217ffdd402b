// A TLS client connection over a connected StreamSocket. The managers and
// package servers it talks to use self-signed certificates, so the server's
// certificate is not verified; the host name goes out as SNI when it is a
// name (an address is never sent as a server name).
#pragma once

#include "Transfers/ByteStream.h"

#include <memory>
#include <openssl/ssl.h>
#include <string>

namespace tavu::transfers {

struct SslCtxFree {
    void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};
struct SslFree {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

enum class TlsStart : std::uint8_t { Ok, SetupFailed, HandshakeFailed };

class TlsClient final : public ByteStream {
public:
    // The socket must outlive the client.
    explicit TlsClient(StreamSocket& socket) : socket_(socket) {}

    // Builds the context and runs the handshake within the handshake
    // time-out.
    [[nodiscard]] TlsStart start(const std::string& host);

    // A peer that closes without the TLS closing message reads as the end of
    // the stream: truncation is caught by the reply's length instead.
    [[nodiscard]] ssize_t readSome(void* data, std::size_t size) override;
    [[nodiscard]] bool writeAll(const void* data, std::size_t size) override;

    // The reason text of the TLS library's first queued error, or a text
    // saying what else went wrong ("timed out"); the queue is emptied.
    [[nodiscard]] std::string takeErrorReason();

private:
    // Waits for what the last call asked for; false on time-out or error.
    [[nodiscard]] bool waitAfter(int result, std::uint32_t timeoutMs);

    StreamSocket& socket_;
    std::unique_ptr<SSL_CTX, SslCtxFree> ctx_;
    std::unique_ptr<SSL, SslFree> ssl_;
    bool timedOut_ = false;
};

} // namespace tavu::transfers
