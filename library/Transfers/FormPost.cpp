/*
 * Logs in to a manager, posts a form over TLS and saves the body of the reply as a local file.
 * httpsPostDownload runs the steps in order: login, connectTo, sendRequest, receiveFile. Each step
 * returns 0 or a result code, and the first code other than 0 ends the run and goes to the caller.
 * The session key from the login is part of the form, so the login must come first, and
 * SessionGuard logs out however the later steps end.
 */
#include "Transfers/FormPost.h"

#include "PeerTimeouts.h"
#include "Transfers/HttpTransfer.h"
#include "Transfers/PartialFile.h"
#include "Transfers/StreamSocket.h"
#include "Transfers/TlsClient.h"

#include "TavuInit.h"
#include "TavuLog.h"
#include "ZvmWrap.h"

#include <netdb.h>
#include <openssl/crypto.h>
#include "TavuErrors.h"

namespace tavu::transfers {
namespace {

constexpr int kOperationFailed = 1;
constexpr int kCgiFailed = 145;
constexpr const char* kHttpsPort = "443";

struct AddressListFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// The domain manager's session ends on every path once the login worked, so
// a failed post never leaves a session behind to count against the
// manager's session limit.
class SessionGuard {
public:
    // Keeps references, not copies: both strings must outlive the guard.
    SessionGuard(const std::string& address, const std::string& key)
        : address_(address), key_(key)
    {
    }
    ~SessionGuard() { (void)fw_zvm_userLogOut(address_, key_); }
    SessionGuard(const SessionGuard&) = delete;
    SessionGuard& operator=(const SessionGuard&) = delete;

private:
    const std::string& address_;
    const std::string& key_;
};

int connectTo(const std::string& address, StreamSocket& socket)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(address.c_str(), kHttpsPort, &hints, &found);
    // Takes ownership before the result is checked, so every return below frees the list; a null
    // pointer is never passed to freeaddrinfo.
    const std::unique_ptr<addrinfo, AddressListFree> list(found);
    if (rc != 0 || found == nullptr) {
        TAVU_LOG("Failed to get address info for the hostname %s with error %d", address.c_str(),
                 rc);
        return TAVU_RESOLVE_FAILED;
    }
    if (!socket.open(*found)) {
        TAVU_LOG("Failed to create socket");
        return TAVU_CONNECT_FAILED;
    }
    if (!socket.connect(*found, peerTimeoutMs(PeerTimeout::DownloadConnect))) {
        TAVU_LOG("Failed to connect, errno = %d", socket.lastError());
        return TAVU_CONNECT_FAILED;
    }
    return 0;
}

int sendRequest(TlsClient& tls, const std::string& address, int fileKind, int endpointKind,
                const std::string& sessionKey, const SecureBuffer& cryptPassword)
{
    if (tls.start(address) != TlsStart::Ok) {
        TAVU_LOG("Error: %s\n", tls.takeErrorReason().c_str());
        return TAVU_SSL_CONNECT_ERROR;
    }
    // Built only after the handshake succeeded, so the text with the encryption password does not
    // exist when the peer could not be reached over TLS.
    std::string request = buildFormPostRequest(getZvmCgiPath(endpointKind, fileKind), address,
                                               fileKind, sessionKey, cryptPassword);
    const bool sent = tls.writeAll(request.data(), request.size());
    // Wiped before the result is looked at, so a failed send leaves no password in this buffer
    // either.
    OPENSSL_cleanse(request.data(), request.size());
    if (!sent) {
        TAVU_LOG("Error: %s\n", tls.takeErrorReason().c_str());
        return TAVU_SSL_WRITE_ERROR;
    }
    return 0;
}

// Where a relative name lands: the directory the program was started in,
// which the library recorded; the parent of the work directory only outside
// a library run (the work directory may lie under the temporary directory,
// and it is removed at the end).
std::string savedBeside(const std::string& name)
{
    // With initialDirectory "/home/op", "dump.tgz" becomes "/home/op/dump.tgz"; with it empty,
    // "../dump.tgz".
    return initialDirectory.empty() ? "../" + name : initialDirectory + "/" + name;
}

std::string targetPathFor(const std::string& targetPath)
{
    // An empty result is a signal, not a path: saveName then takes the name offered in the reply.
    if (targetPath.empty()) {
        return {};
    }
    if (initialDirectory.empty() || targetPath.front() == '/') {
        return formPostTargetPath(targetPath);
    }
    return savedBeside(targetPath);
}

// The name to save the reply under; 0 or 151.
int saveName(const HttpReplyHead& head, const std::string& target, std::string& name)
{
    // Checked before the target, so a reply that offers no file name is refused even when the
    // caller has chosen one.
    if (!head.offeredFileName || head.offeredFileName->empty()) {
        TAVU_LOG("Did not get file name in response");
        return TAVU_INVALID_HTTP_RESPONSE;
    }
    if (!target.empty()) {
        name = target;
        return 0;
    }
    // Only the peer's name goes through this check; a target from the caller was returned above
    // and may hold directories.
    const auto offered = safeOfferedName(*head.offeredFileName);
    if (!offered) {
        TAVU_LOG("Refused the file name offered in response: not a plain file name");
        return TAVU_INVALID_HTTP_RESPONSE;
    }
    name = savedBeside(makeTimeString(*offered));
    return 0;
}

// Works in an order that delays touching the disk: the head, the status and the name must all be
// accepted before a file is created. Several failures share code 145, and the log text tells them
// apart.
int receiveFile(TlsClient& tls, const std::string& target)
{
    std::string received;
    HttpReplyHead head;
    // The same buffer goes on to copyReplyBody, since a read that completes the head can already
    // bring in the first bytes of the body.
    switch (readReplyHead(tls, received, head)) {
    case HeadRead::Complete:
        break;
    case HeadRead::Empty:
        return TAVU_FILE_NOT_READ;
    case HeadRead::Failed:
        TAVU_LOG("Error in SSL connection, Retry later: %s\n", tls.takeErrorReason().c_str());
        return kCgiFailed;
    case HeadRead::Invalid:
        TAVU_LOG("Invalid HTTP response");
        return TAVU_INVALID_HTTP_RESPONSE;
    }
    // Tested before a name is chosen, so the body of an error page is never saved as the requested
    // file.
    if (httpStatusMessage(head.status) != 0) {
        return kCgiFailed;
    }
    std::string name;
    if (const int rc = saveName(head, target, name); rc != 0) {
        return rc;
    }
    // An existing file of that name is replaced, but only by a whole
    // download: the body goes to a temporary file beside it first.
    TAVU_LOG("Saving the downloaded file as %s", name.c_str());
    PartialFile file;
    if (!file.create(name)) {
        return TAVU_FILE_NOT_OPENED;
    }
    // Every outcome but Complete returns before commit, so a short or failed body never takes the
    // final name.
    switch (copyReplyBody(tls, received, head, file)) {
    case BodyCopy::Complete:
        break;
    case BodyCopy::Failed:
        TAVU_LOG("Error in SSL connection, Retry later: %s\n", tls.takeErrorReason().c_str());
        return kCgiFailed;
    case BodyCopy::Short:
        TAVU_LOG("Connection closed by peer after %zu bytes of the file", file.written());
        return kCgiFailed;
    case BodyCopy::WriteFailed:
        return TAVU_FILE_NOT_WRITTEN;
    }
    if (!file.commit()) {
        TAVU_LOG("Could not save the downloaded file as %s", name.c_str());
        return TAVU_FILE_NOT_WRITTEN;
    }
    return 0;
}

} // namespace

int httpsPostDownload(const std::string& address, const std::string& user, int fileKind,
                      const std::string& targetPath, int endpointKind,
                      const SecureBuffer& password, const SecureBuffer& cryptPassword)
{
    const std::string target = targetPathFor(targetPath);
    std::string sessionKey;
    if (const int rc = fw_zvm_userLogIn(address, user, sessionKey, SecureBuffer(password.c_str()));
        rc != 0) {
        return rc;
    }
    // Created only once the login worked, as a failed one has no session to end. Being declared
    // before socket and tls, it is destroyed after them, so the logout runs when the transfer's
    // own connection objects are gone.
    const SessionGuard session(address, sessionKey);
    // An unknown kind is found only here, after the login: a login error is therefore reported
    // first, and this return still logs out.
    if (getZvmCgiPath(endpointKind, fileKind).empty()) {
        TAVU_LOG("Error: invalid CGI path");
        return kOperationFailed;
    }
    StreamSocket socket;
    if (const int rc = connectTo(address, socket); rc != 0) {
        return rc;
    }
    // Declared after the socket it uses, so it is destroyed before it.
    TlsClient tls(socket);
    if (const int rc = sendRequest(tls, address, fileKind, endpointKind, sessionKey, cryptPassword);
        rc != 0) {
        return rc;
    }
    return receiveFile(tls, target);
}

} // namespace tavu::transfers
