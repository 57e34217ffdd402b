/*
 * Downloads one file over FTP in passive mode. ftpGet connects the control socket and hands it to
 * transfer, which goes through greeting, login, passive mode, data connection, TYPE, RETR and the
 * file itself, in that order. A step returns 0 to go on, or a code that ends the download and
 * becomes the result of ftpGet. The steps share one FtpControl, which keeps just the latest reply,
 * so a reply must be judged before the next one is read. The local file is committed only once the
 * data has ended and the server has confirmed it.
 */
#include "Transfers/Download.h"
#include "PeerTimeouts.h"
#include "Transfers/FtpReply.h"
#include "Transfers/PartialFile.h"
#include "Transfers/StreamSocket.h"

#include "TavuLog.h"

#include <cstring>
#include <netinet/in.h>
#include <openssl/crypto.h>
#include <optional>
#include <string_view>
#include <sys/socket.h>
#include <vector>
#include "TavuErrors.h"

namespace tavu::transfers {
namespace {

constexpr int kSocketNotCreated = 33;
// Covers a command that could not be sent as well as a reply that did not come.
constexpr int kNoData = 106;
// Returned both for a greeting other than 220 and for a transfer that does not end with 226.
constexpr int kNotReady = 107;
constexpr int kUserRejected = 108;
constexpr int kPasswordRejected = 109;
constexpr int kPassiveRejected = 110;
constexpr int kCommandRejected = 111;
constexpr int kReceiveError = 113;
constexpr int kBadAddressFamily = 114;

// The data connection is drained in pieces this large.
constexpr std::size_t kDataPieceSize = 65'535;
// Sent when the URL names no user, or names one without a password that
// the server asks for anyway: the address-like password anonymous servers
// conventionally expect.
constexpr const char* kAnonymousUser = "anonymous";
constexpr const char* kAnonymousPassword = "anonymous@";

// A reply as the log shows it: without its final line end.
std::string shown(const std::string& reply)
{
    std::string text = reply;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// A reply shorter than three characters simply does not match, since substr on the view cuts at
// its end.
bool hasCode(const std::string& reply, std::string_view code)
{
    return std::string_view(reply).substr(0, 3) == code;
}

class FtpControl {
public:
    explicit FtpControl(StreamSocket& socket) : socket_(socket) {}

    // Reads the next reply into reply(); false (after logging) when none
    // came.
    [[nodiscard]] bool readReply()
    {
        // The idle limit is handed over anew for each receive, so it bounds the wait for the next
        // bytes and not the time for a whole reply.
        const ReadPiece readPiece = [this](char* buffer, std::size_t size) {
            return socket_.receive(buffer, size, peerTimeoutMs(PeerTimeout::DownloadIdle));
        };
        if (reader_.read(readPiece, reply_) != FtpReplyRead::Complete) {
            TAVU_LOG("Did not receive any data from FTP Server.");
            return false;
        }
        return true;
    }

    // Sends one command line; false (after logging) when it cannot be sent.
    [[nodiscard]] bool send(const std::string& command, const char* argument)
    {
        // A null argument leaves out the space too, as PASV needs; an empty argument still gets
        // one.
        std::string line = command;
        if (argument != nullptr) {
            line += " ";
            line += argument;
        }
        line += "\r\n";
        const bool sent =
            socket_.sendAll(line.data(), line.size(), peerTimeoutMs(PeerTimeout::DownloadIdle));
        OPENSSL_cleanse(line.data(), line.size()); // it may hold the password
        if (!sent) {
            // Names the command without its argument, which keeps the password of PASS out of this
            // log line.
            TAVU_LOG("Could not send %s to FTP server. Error: %d", command.c_str(),
                     socket_.lastError());
        }
        return sent;
    }

    // The reference shows whatever readReply() stored last; the next call overwrites the text
    // behind it.
    [[nodiscard]] const std::string& reply() const { return reply_; }

private:
    StreamSocket& socket_;
    FtpReplyReader reader_;
    std::string reply_;
};

// USER may be enough: 230 means logged in already, and PASS is then not sent. On 331 the password
// follows, where 202 (command not needed) counts as success like 230.
int logIn(FtpControl& control, const DownloadRequest& request)
{
    const bool anonymous = request.user[0] == '\0';
    if (!control.send("USER", anonymous ? kAnonymousUser : request.user) ||
        !control.readReply()) {
        return kNoData;
    }
    if (hasCode(control.reply(), "230")) {
        return 0;
    }
    if (!hasCode(control.reply(), "331")) {
        TAVU_LOG("FTP Server rejected user name - %s", shown(control.reply()).c_str());
        return kUserRejected;
    }
    // The conventional password stands in only when both user and password are empty. A named user
    // with an empty password sends that empty password.
    const char* password =
        anonymous && request.password[0] == '\0' ? kAnonymousPassword : request.password;
    if (!control.send("PASS", password) || !control.readReply()) {
        return kNoData;
    }
    if (!hasCode(control.reply(), "230") && !hasCode(control.reply(), "202")) {
        TAVU_LOG("FTP Server rejected password - %s", shown(control.reply()).c_str());
        return kPasswordRejected;
    }
    return 0;
}

// Asks for passive mode and answers the data port.
int enterPassiveMode(FtpControl& control, int family, std::uint16_t& port)
{
    // Checked before anything is sent. connectData relies on this, as it treats whatever is not
    // AF_INET as IPv6.
    if (family != AF_INET && family != AF_INET6) {
        TAVU_LOG("Invalid IP Address family");
        return kBadAddressFamily;
    }
    const bool ipv4 = family == AF_INET;
    if (!control.send(ipv4 ? "PASV" : "EPSV", nullptr) || !control.readReply()) {
        return kNoData;
    }
    const std::string& reply = control.reply();
    // Stays empty both when the reply code is wrong and when no port can be read from the right
    // one, so the two cases end in the same rejection. The caller's port is written only on
    // success.
    std::optional<std::uint16_t> found;
    if (hasCode(reply, ipv4 ? "227" : "229")) {
        found = ipv4 ? passivePort(reply) : extendedPassivePort(reply);
    }
    if (!found) {
        TAVU_LOG("FTP Server rejected passive mode - %s", shown(reply).c_str());
        return kPassiveRejected;
    }
    port = *found;
    return 0;
}

// Connects the data socket to the control connection's address at `port`:
// the data always comes from the host the URL named, whatever address the
// server put into its passive reply.
int connectData(StreamSocket& data, const DownloadRequest& request, const addrinfo& control,
                std::uint16_t port)
{
    // sockaddr_storage has room for either family, so the control address can be copied whole and
    // only its port replaced. For IPv6 this also keeps the scope id, which a link-local address
    // needs.
    sockaddr_storage address{};
    std::memcpy(&address, control.ai_addr, control.ai_addrlen);
    if (control.ai_family == AF_INET) {
        reinterpret_cast<sockaddr_in*>(&address)->sin_port = htons(port);
    } else {
        reinterpret_cast<sockaddr_in6*>(&address)->sin6_port = htons(port);
    }
    // A shallow copy with its own ai_addr: the caller's address list keeps the control port. The
    // copy points at the local address above, so it must not outlive this function.
    addrinfo target = control;
    target.ai_addr = reinterpret_cast<sockaddr*>(&address);
    if (!data.open(target)) {
        TAVU_LOG("Could not create socket");
        return kSocketNotCreated;
    }
    if (!data.connect(target, peerTimeoutMs(PeerTimeout::DownloadConnect))) {
        TAVU_LOG("Could not connect to ftp server %s on port %s. Error: %d", request.host,
                 request.port, data.lastError());
        return TAVU_CONNECT_FAILED;
    }
    return 0;
}

// One command whose reply must begin with one of two codes.
int command(FtpControl& control, const char* name, const char* argument, const char* code,
            const char* otherCode, const char* refusal)
{
    if (!control.send(name, argument) || !control.readReply()) {
        return kNoData;
    }
    if (!hasCode(control.reply(), code) && !hasCode(control.reply(), otherCode)) {
        TAVU_LOG("FTP Server rejected %s command - %s", refusal, shown(control.reply()).c_str());
        return kCommandRejected;
    }
    return 0;
}

// Runs after RETR was accepted. Every return before commit() leaves the file uncommitted, whether
// the receive, a write or the final reply failed.
int receiveFile(StreamSocket& data, FtpControl& control, const std::string& localFile)
{
    PartialFile file;
    if (!file.create(localFile)) {
        return TAVU_FILE_NOT_OPENED;
    }
    std::vector<char> piece(kDataPieceSize);
    for (;;) {
        const ssize_t got =
            data.receive(piece.data(), piece.size(), peerTimeoutMs(PeerTimeout::DownloadIdle));
        if (got < 0) {
            TAVU_LOG("Did not get response from ftp server.\n");
            return kReceiveError;
        }
        // In FTP's stream mode the server marks the end of the file by closing the data
        // connection. A transfer broken off on the server's side can look the same, so the end of
        // data alone does not prove the file is whole.
        if (got == 0) {
            break;
        }
        if (!file.write(piece.data(), static_cast<std::size_t>(got))) {
            return TAVU_FILE_NOT_WRITTEN;
        }
    }
    data.close();
    if (!control.readReply()) {
        return kNoData;
    }
    // The 226 on the control connection is what tells a complete file from a cut one, hence the
    // check before commit().
    if (!hasCode(control.reply(), "226")) {
        TAVU_LOG("FTP Server not ready - %s\n", shown(control.reply()).c_str());
        return kNotReady;
    }
    if (!file.commit()) {
        return TAVU_FILE_NOT_WRITTEN;
    }
    TAVU_LOG("FTP Download complete\n");
    return 0;
}

int transfer(FtpControl& control, const DownloadRequest& request, const addrinfo& address,
             const std::string& localFile)
{
    // The server speaks first: its greeting must be read before USER goes out, or each later reply
    // would be matched with the wrong command.
    if (!control.readReply()) {
        return kNoData;
    }
    if (!hasCode(control.reply(), "220")) {
        TAVU_LOG("FTP Server not ready - %s", shown(control.reply()).c_str());
        return kNotReady;
    }
    if (const int rc = logIn(control, request); rc != 0) {
        return rc;
    }
    std::uint16_t port = 0;
    if (const int rc = enterPassiveMode(control, address.ai_family, port); rc != 0) {
        return rc;
    }
    // The data connection is made before RETR because in passive mode the server listens and waits
    // for the client to connect.
    StreamSocket data;
    if (const int rc = connectData(data, request, address, port); rc != 0) {
        return rc;
    }
    if (const int rc = command(control, "TYPE", "I", "200", "200", "TYPE"); rc != 0) {
        return rc;
    }
    // 125 and 150 are preliminary replies that only announce the data. The final reply to RETR is
    // read in receiveFile.
    if (const int rc = command(control, "RETR", request.path, "125", "150", "retr"); rc != 0) {
        return rc;
    }
    return receiveFile(data, control, localFile);
}

} // namespace

int ftpGet(DownloadRequest& request, const std::string& localFile)
{
    // Takes the list out of the request and keeps it alive until the transfer ends, since address
    // refers into it and connectData uses it again. The list must not be empty, and
    // request.addresses is used up afterwards.
    const AddressList addresses = std::move(request.addresses);
    const addrinfo& address = *addresses;
    StreamSocket socket;
    if (!socket.open(address)) {
        TAVU_LOG("Could not open socket");
        return kSocketNotCreated;
    }
    if (!socket.connect(address, peerTimeoutMs(PeerTimeout::DownloadConnect))) {
        TAVU_LOG("Could not connect to ftp server %s on port %s. Error: %d", request.host,
                 request.port, socket.lastError());
        return TAVU_CONNECT_FAILED;
    }
    FtpControl control(socket);
    return transfer(control, request, address, localFile);
}

} // namespace tavu::transfers
