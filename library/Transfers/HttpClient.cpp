/*
 * Fetches one file with a single GET, over plain TCP or over TLS, and returns 0 or an error code.
 * Both ways connect a StreamSocket and build the request text alike, then hand their stream to one
 * shared routine that reads the head, checks the status and copies the body into a temporary file.
 * The target's name changes hands only in the last step, after the body has been copied. What
 * differs between the two ways once the request is out, error codes and log texts, travels in a
 * small struct.
 */
#include "Transfers/Download.h"
#include "Transfers/HttpTransfer.h"
#include "Transfers/TlsClient.h"

#include "TavuLog.h"

#include <cstring>
#include <string_view>
#include "TavuErrors.h"

namespace tavu::transfers {
namespace {

constexpr int kWebServerSilent = 92;
constexpr int kSslInitError = 102;
constexpr int kSslReadError = 104;
constexpr int kHttpGetFailed = 153;

// What differs between the plain and the TLS exchange once connected.
struct GetCodes {
    int readFailed;  // a read fails, times out or the body comes short
    TlsClient* tls;  // null over plain TCP; over TLS a status other than 200 is 153
};

// Name-based virtual hosts need the host the URL named, with its port when
// it is not the scheme's own.
std::string requestText(const DownloadRequest& request, const char* defaultPort)
{
    std::string host = request.host;
    // A colon in the host is taken as the mark of an IPv6 literal, which a Host header carries in
    // brackets: "::1" on port 8080 gives "Host: [::1]:8080".
    if (host.find(':') != std::string::npos) {
        host = "[" + host + "]";
    }
    // The ports are compared as text, so only the exact spelling of the default is left out.
    if (std::strcmp(request.port, defaultPort) != 0) {
        host += ":";
        host += request.port;
    }
    // HTTP/1.0 lets the server mark the end of the body by closing the connection; copyReplyBody
    // counts on that when the head has no Content-Length.
    return std::string("GET ") + request.path + " HTTP/1.0\r\nHost: " + host + "\r\n\r\n";
}

void logReadFailure(const GetCodes& codes)
{
    // Asking for the TLS reason also empties the error queue, so it is asked for once per failure.
    if (codes.tls != nullptr) {
        TAVU_LOG("Error in SSL connection, Retry later: %s\n",
                 codes.tls->takeErrorReason().c_str());
    } else {
        TAVU_LOG("Did not get response from web server.\n");
    }
}

// Reads the reply of a sent GET and saves its body in `localFile`.
int receiveReply(ByteStream& in, const DownloadRequest& request, const std::string& localFile,
                 const GetCodes& codes)
{
    std::string received;
    HttpReplyHead head;
    switch (readReplyHead(in, received, head)) {
    case HeadRead::Complete:
        break;
    case HeadRead::Empty:
        TAVU_LOG("No reply from web server %s", request.host);
        return TAVU_FILE_NOT_READ;
    case HeadRead::Failed:
        logReadFailure(codes);
        return codes.readFailed;
    case HeadRead::Invalid:
        TAVU_LOG("Invalid HTTP response from web server %s", request.host);
        return TAVU_INVALID_HTTP_RESPONSE;
    }
    // The status is judged before any local file is made, so the page sent along with a 404 is
    // never saved. That 404 returns 153 over TLS and the table's 154 over plain TCP.
    if (const int rc = httpStatusMessage(head.status); rc != 0) {
        return codes.tls != nullptr ? kHttpGetFailed : rc;
    }
    // Each return before commit() leaves the clean-up to this object's destructor, which removes
    // the temporary file.
    PartialFile file;
    if (!file.create(localFile)) {
        return TAVU_FILE_NOT_OPENED;
    }
    switch (copyReplyBody(in, received, head, file)) {
    case BodyCopy::Complete:
        break;
    case BodyCopy::Failed:
        logReadFailure(codes);
        return codes.readFailed;
    case BodyCopy::Short:
        // Short is returned only when the head gave a Content-Length, so the optional holds a
        // value here.
        TAVU_LOG("Connection closed by web server %s after %zu of %llu bytes", request.host,
                 file.written(), static_cast<unsigned long long>(*head.contentLength));
        return codes.readFailed;
    case BodyCopy::WriteFailed:
        return TAVU_FILE_NOT_WRITTEN;
    }
    return file.commit() ? 0 : TAVU_FILE_NOT_WRITTEN;
}

} // namespace

int httpGet(DownloadRequest& request, const std::string& localFile)
{
    // The address list is moved out of the request, so the caller must not count on finding it
    // there afterwards. Only the one entry that *addresses yields is tried; its successors are not
    // followed.
    const AddressList addresses = std::move(request.addresses);
    StreamSocket socket;
    if (!socket.open(*addresses)) {
        TAVU_LOG("Could not create socket");
        return TAVU_CONNECT_FAILED;
    }
    if (!socket.connect(*addresses, peerTimeoutMs(PeerTimeout::DownloadConnect))) {
        TAVU_LOG("Could not connect to web server %s on port %s. Error: %d\n", request.host,
                 request.port, socket.lastError());
        return TAVU_CONNECT_FAILED;
    }
    const std::string text = requestText(request, "80");
    // Closing the sending side tells the server that no more requests follow, while the reply can
    // still be read. A failure of either step returns the same code as a reply that cannot be
    // read.
    if (!socket.sendAll(text.data(), text.size(), peerTimeoutMs(PeerTimeout::DownloadIdle)) ||
        !socket.shutdownSend()) {
        TAVU_LOG("Could not send the request to web server %s. Error: %d", request.host,
                 socket.lastError());
        return kWebServerSilent;
    }
    PlainStream stream(socket);
    return receiveReply(stream, request, localFile, GetCodes{kWebServerSilent, nullptr});
}

int httpsGet(DownloadRequest& request, const std::string& localFile)
{
    const AddressList addresses = std::move(request.addresses);
    StreamSocket socket;
    if (!socket.open(*addresses)) {
        TAVU_LOG("Failed to create socket");
        return TAVU_CONNECT_FAILED;
    }
    if (!socket.connect(*addresses, peerTimeoutMs(PeerTimeout::DownloadConnect))) {
        TAVU_LOG("Failed to connect, errno = %d", socket.lastError());
        return TAVU_CONNECT_FAILED;
    }
    // Declared after the socket, so it is destroyed first: it holds a reference to the socket and
    // uses its descriptor.
    TlsClient tls(socket);
    switch (tls.start(request.host)) {
    case TlsStart::Ok:
        break;
    case TlsStart::SetupFailed:
        TAVU_LOG("Error: %s\n", tls.takeErrorReason().c_str());
        return kSslInitError;
    case TlsStart::HandshakeFailed:
        TAVU_LOG("Error: %s\n", tls.takeErrorReason().c_str());
        return TAVU_SSL_CONNECT_ERROR;
    }
    const std::string text = requestText(request, "443");
    if (!tls.writeAll(text.data(), text.size())) {
        TAVU_LOG("Error: %s\n", tls.takeErrorReason().c_str());
        return TAVU_SSL_WRITE_ERROR;
    }
    // The pointer to the client does two jobs in receiveReply: it selects the TLS codes and
    // supplies the reason text when a read fails.
    return receiveReply(tls, request, localFile, GetCodes{kSslReadError, &tls});
}

} // namespace tavu::transfers
