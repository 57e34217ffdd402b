/*
 * Runs a TLS session with OpenSSL over a non-blocking socket that is already connected. The
 * handshake, reads and writes share one pattern: make the OpenSSL call, and if it did not finish,
 * let one helper find out which direction it needs, wait on the socket and go round again. start()
 * has to succeed before reading or writing. After a failure the caller fetches the reason, which
 * comes from OpenSSL's error queue or from the flag set by a timed-out wait.
 */
#include "Transfers/TlsClient.h"

#include <arpa/inet.h>
#include <climits>
#include <openssl/err.h>

namespace tavu::transfers {
namespace {

bool isAddressLiteral(const std::string& host)
{
    // Sized for an IPv6 address, so the shorter IPv4 form fits as well.
    unsigned char address[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), address) == 1 ||
           inet_pton(AF_INET6, host.c_str(), address) == 1;
}

} // namespace

TlsStart TlsClient::start(const std::string& host)
{
    // SSL_get_error also looks at the thread's error queue, so an entry left by earlier work could
    // be mistaken for a failure of this session.
    ERR_clear_error();
    ctx_.reset(SSL_CTX_new(TLS_client_method()));
    if (!ctx_) {
        return TlsStart::SetupFailed;
    }
    SSL_CTX_set_verify(ctx_.get(), SSL_VERIFY_NONE, nullptr);
    SSL_CTX_set_options(ctx_.get(), SSL_OP_IGNORE_UNEXPECTED_EOF);
    ssl_.reset(SSL_new(ctx_.get()));
    if (!ssl_) {
        return TlsStart::SetupFailed;
    }
    // Partial writes let SSL_write return after part of the data has gone out, which is why
    // writeAll advances by the result and loops.
    SSL_set_mode(ssl_.get(), SSL_MODE_AUTO_RETRY | SSL_MODE_ENABLE_PARTIAL_WRITE);
    if (!isAddressLiteral(host) && SSL_set_tlsext_host_name(ssl_.get(), host.c_str()) != 1) {
        return TlsStart::SetupFailed;
    }
    // OpenSSL does not take over the descriptor here; closing it stays with the StreamSocket.
    if (SSL_set_fd(ssl_.get(), socket_.fd()) != 1) {
        return TlsStart::HandshakeFailed;
    }
    for (;;) {
        const int result = SSL_connect(ssl_.get());
        if (result == 1) {
            return TlsStart::Ok;
        }
        if (!waitAfter(result, peerTimeoutMs(PeerTimeout::DownloadHandshake))) {
            return TlsStart::HandshakeFailed;
        }
    }
}

bool TlsClient::waitAfter(int result, std::uint32_t timeoutMs)
{
    // This has to follow the failed call directly, on the same thread, before any other OpenSSL
    // call changes the state it reads.
    const int error = SSL_get_error(ssl_.get(), result);
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
        return false;
    }
    // The direction comes from OpenSSL and not from the caller, since a read may need to send and
    // a write may need to receive. The time-out covers this one wait.
    const Wait wait = socket_.waitFor(error == SSL_ERROR_WANT_WRITE, timeoutMs);
    timedOut_ = wait == Wait::TimedOut;
    return wait == Wait::Ready;
}

ssize_t TlsClient::readSome(void* data, std::size_t size)
{
    const int wanted = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    for (;;) {
        const int result = SSL_read(ssl_.get(), data, wanted);
        if (result > 0) {
            return result;
        }
        if (SSL_get_error(ssl_.get(), result) == SSL_ERROR_ZERO_RETURN) {
            return 0;
        }
        if (!waitAfter(result, peerTimeoutMs(PeerTimeout::DownloadIdle))) {
            return -1;
        }
    }
}

bool TlsClient::writeAll(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const int wanted = size > INT_MAX ? INT_MAX : static_cast<int>(size);
        // After a wait the call is repeated with the same pointer and length, as OpenSSL requires
        // for an unfinished write; both change only once bytes were accepted.
        const int result = SSL_write(ssl_.get(), bytes, wanted);
        if (result > 0) {
            bytes += result;
            size -= static_cast<std::size_t>(result);
            continue;
        }
        if (!waitAfter(result, peerTimeoutMs(PeerTimeout::DownloadIdle))) {
            return false;
        }
    }
    return true;
}

std::string TlsClient::takeErrorReason()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    // A time-out puts nothing in OpenSSL's queue, so the flag is checked first, and it is cleared
    // so that a later failure gets its own reason.
    if (timedOut_) {
        timedOut_ = false;
        return "timed out";
    }
    const char* reason = code != 0 ? ERR_reason_error_string(code) : nullptr;
    return reason != nullptr ? reason : "connection failed";
}

} // namespace tavu::transfers
