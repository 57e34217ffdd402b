#include "Transfers/FtpSession.h"

#include "Platform/Clock.h"
#include "Platform/Thread.h"
#include "StringTokenizer.h"
#include "TavuLog.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <utility>

namespace tavu::ftp {
namespace {

// The account name the modules are told; its password is drawn per run.
constexpr std::string_view kUserName = "zvfcuser";
// CWD only enters a directory whose name holds this marker.
constexpr std::string_view kImageDirectoryMarker = "zvfc2";

constexpr std::string_view kNotImplemented = "502 Command not implemented\r\n";

} // namespace

FtpSession::FtpSession(FtpSessionSetup setup) : setup_(std::move(setup)) {}

FtpSession::~FtpSession()
{
    if (strangersRefused_ > 1) {
        TAVU_LOG("Refused %d data connections from other addresses than %s", strangersRefused_,
                 printable(setup_.controlPeer).c_str());
    }
}

void FtpSession::run()
{
    char buffer[256];
    loginDeadline_ = peerDeadline(setup_.timeouts.loginMs);
    idleDeadline_ = peerDeadline(setup_.timeouts.controlIdleMs);
    for (;;) {
        while (auto line = reader_.next()) {
            if (answerLine(*line) != 0 || controlBroken_) {
                return;
            }
            // Only a complete command keeps the connection (a byte now and
            // then does not), counted from its end: a long transfer is no
            // idle time.
            idleDeadline_ = peerDeadline(setup_.timeouts.controlIdleMs);
        }
        const Deadline deadline =
            loggedIn_ ? idleDeadline_ : std::min(idleDeadline_, loginDeadline_);
        // The data port is watched too: a stranger's connection is closed
        // as it comes, not left to fill the listener's queue.
        pollfd entries[2] = {{setup_.controlFd, POLLIN, 0}, {dataListener_.get(), POLLIN, 0}};
        int error = 0;
        const WaitResult waited = waitUntil(entries, dataListener_.valid() ? 2 : 1,
                                            setup_.stopFd, deadline, error);
        if (waited != WaitResult::ready) {
            if (onNoCommand(waited, error) != 0) {
                return;
            }
            continue;
        }
        if (dataListener_.valid() && entries[1].revents != 0) {
            takeDataConnections();
        }
        if (entries[0].revents == 0) {
            continue;
        }
        const ssize_t received = ::recv(setup_.controlFd, buffer, sizeof buffer - 1, MSG_DONTWAIT);
        if (received == 0) {
            if (mayLog()) {
                TAVU_LOG("Socket read error - connection closed by %s, ThreadID: %lu  errorno: 0",
                         printable(setup_.controlPeer).c_str(),
                         static_cast<unsigned long>(platform::currentThreadId()));
            }
            return;
        }
        if (received < 0) {
            const int readError = errno;
            if (readError == EAGAIN || readError == EWOULDBLOCK || readError == EINTR) {
                continue;
            }
            if (mayLog()) {
                TAVU_LOG("Socket read error - %s, ThreadID: %lu  errorno: %d",
                         std::strerror(readError),
                         static_cast<unsigned long>(platform::currentThreadId()), readError);
            }
            return;
        }
        reader_.append(std::string_view(buffer, static_cast<std::size_t>(received)));
    }
}

int FtpSession::onNoCommand(WaitResult waited, int error)
{
    const std::string peer = printable(setup_.controlPeer);
    switch (waited) {
    case WaitResult::ready:
        return 0;
    case WaitResult::stopped:
        if (mayLog()) {
            TAVU_LOG("FTP server stopping: closing the connection from %s", peer.c_str());
        }
        return 1;
    case WaitResult::timedOut:
        if (!loggedIn_ && platform::clock().now() >= loginDeadline_) {
            if (mayLog()) {
                TAVU_LOG("No login from %s within %u s, closing the connection", peer.c_str(),
                         setup_.timeouts.loginMs / 1000);
            }
            reply("421 Login timeout, closing control connection\r\n");
            return 1;
        }
        if (platform::clock().now() < idleDeadline_) {
            return 0;
        }
        if (mayLog()) {
            TAVU_LOG("No command from %s for %u s, closing the connection", peer.c_str(),
                     setup_.timeouts.controlIdleMs / 1000);
        }
        reply("421 Timeout, closing control connection\r\n");
        return 1;
    case WaitResult::failed:
        if (mayLog()) {
            TAVU_LOG("Socket read error - %s, ThreadID: %lu  errorno: %d", std::strerror(error),
                     static_cast<unsigned long>(platform::currentThreadId()), error);
        }
        return 1;
    }
    return 1;
}

int FtpSession::answerLine(const FtpCommandReader::Line& line)
{
    switch (line.kind) {
    case FtpCommandReader::Kind::command:
        return ftpd_process_command(line.text);
    case FtpCommandReader::Kind::tooLong:
        if (!refusedLineLogged_) {
            if (mayLog()) {
                TAVU_LOG("Command line from %s longer than %zu characters refused (further refused "
                         "lines of this connection are not logged)",
                         printable(setup_.controlPeer).c_str(), kMaxCommandLength);
            }
            refusedLineLogged_ = true;
        }
        reply("500 Command line too long\r\n");
        return 0;
    case FtpCommandReader::Kind::malformed:
        if (!refusedLineLogged_) {
            if (mayLog()) {
                TAVU_LOG("Command line from %s with a byte that is no printable ASCII refused "
                         "(further refused lines of this connection are not logged)",
                         printable(setup_.controlPeer).c_str());
            }
            refusedLineLogged_ = true;
        }
        reply("500 Syntax error, command unrecognized\r\n");
        return 0;
    }
    return 0;
}

int FtpSession::ftpd_process_command(std::string_view line)
{
    StringTokenizer tokens(" \r\n", std::string(line));
    const std::string command = tokens.tokenAt(0);
    const std::string argument = tokens.tokenAt(1);
    if (command.empty()) {
        return 0;
    }
    // Names compare exactly and case-sensitively, as the modules send them.
    if (command == "USER") {
        return onUser(argument);
    }
    if (command == "PASS") {
        return onPass(argument);
    }
    if (command == "QUIT") {
        reply("221 Server closing control connection\r\n");
        return 1;
    }
    if (!loggedIn_) {
        reply(kNotLoggedIn);
        return 0;
    }
    if (command == "PASV") {
        return onPasv();
    }
    if (command == "SYST") {
        reply("215 UNIX Type: L8\r\n");
        return 0;
    }
    if (command == "CWD") {
        return onCwd(argument);
    }
    if (command == "PWD") {
        return onPwd();
    }
    if (command == "RETR") {
        return onRetr(argument);
    }
    if (command == "LIST") {
        return onList();
    }
    if (command == "TYPE") {
        reply("200 command ok\r\n");
        return 0;
    }
    reply(kNotImplemented);
    return 0;
}

bool FtpSession::reply(std::string_view text)
{
    if (controlBroken_) {
        return false;
    }
    int error = 0;
    if (!sendAll(setup_.controlFd, text, setup_.stopFd, setup_.timeouts.replySendMs, error)) {
        if (mayLog()) {
            TAVU_LOG("Send error - %s", std::strerror(error));
        }
        controlBroken_ = true;
        return false;
    }
    return true;
}

bool FtpSession::mayLog() const
{
    return loggedIn_ || setup_.preLoginLog == nullptr || setup_.preLoginLog->take();
}

void FtpSession::setLoggedIn(bool loggedIn)
{
    loggedIn_ = loggedIn;
    if (setup_.loggedIn != nullptr) {
        setup_.loggedIn->store(loggedIn);
    }
}

int FtpSession::onUser(const std::string& argument)
{
    if (loggedIn_) {
        // A new login starts: it has the login time again.
        loginDeadline_ = peerDeadline(setup_.timeouts.loginMs);
    }
    setLoggedIn(false);
    userAccepted_ = argument == kUserName;
    if (!userAccepted_) {
        if (mayLog()) {
            TAVU_LOG("wrong username: %s", printable(argument).c_str());
        }
        return failLogin();
    }
    reply("331 Anonymous access allowed\r\n");
    return 0;
}

bool FtpSession::passwordMatches(const std::string& argument) const
{
    const SecureBuffer* password = setup_.password;
    // Compared in constant time: the answer's delay tells nothing about how
    // much of a guess was right.
    return password != nullptr && !password->empty() && argument.size() == password->length() &&
           CRYPTO_memcmp(argument.data(), password->data(), argument.size()) == 0;
}

int FtpSession::onPass(const std::string& argument)
{
    // The password only counts after the account name was accepted.
    const bool accepted = userAccepted_ && passwordMatches(argument);
    setLoggedIn(accepted);
    if (!accepted) {
        // What was typed is never logged: it may be another account's secret.
        if (mayLog()) {
            TAVU_LOG(userAccepted_ ? "Wrong password" : "Password before an accepted user name");
        }
        return failLogin();
    }
    failedLogins_ = 0;
    reply("230 Welcome to TAVU ftp server\r\n");
    return 0;
}

int FtpSession::failLogin()
{
    ++failedLogins_;
    // The pause comes before the answer, and nothing else is read meanwhile:
    // a guesser gets about one answer a second per connection.
    int error = 0;
    if (waitUntil(nullptr, 0, setup_.stopFd, pauseDeadline(setup_.timeouts.failedLoginPauseMs),
                  error) == WaitResult::stopped) {
        return 1;
    }
    if (failedLogins_ >= kMaxFailedLogins) {
        if (mayLog()) {
            TAVU_LOG("Closing the connection from %s after %d failed logins",
                     printable(setup_.controlPeer).c_str(), failedLogins_);
        }
        reply(kNotLoggedIn);
        return 1;
    }
    reply(kNotLoggedIn);
    return 0;
}

int FtpSession::onPasv()
{
    // The port is taken at the first PASV of a logged-in connection and kept
    // for the connection's later transfers.
    if (!dataListener_.valid()) {
        dataListener_ = openDataListener();
        if (!dataListener_.valid()) {
            reply("425 Can't open data connection\r\n");
            return 1;
        }
    }
    const std::string local = localAddressOf(setup_.controlFd);
    TAVU_LOG("Preparing for download to %s", local.c_str());
    std::string hostNumbers = local;
    for (char& c : hostNumbers) {
        if (c == '.') {
            c = ',';
        }
    }
    reply(formatText("227 Entering Passive Mode (%s,%d,%d)\r\n", hostNumbers.c_str(), p1_, p2_));
    return 0;
}

int FtpSession::onCwd(const std::string& argument)
{
    if (argument.find(kImageDirectoryMarker) == std::string::npos) {
        reply(kNotImplemented);
        return 0;
    }
    // A first CWD sets the directory; later ones add to it without the
    // argument's leading character (its "/").
    std::string directory = directory_.empty() ? argument : directory_ + argument.substr(1);
    const std::string text = "250 directory changed to " + directory + "\r\n";
    if (text.size() > kMaxReplyLength) {
        TAVU_LOG("Directory name from %s too long, kept %s", printable(setup_.controlPeer).c_str(),
                 printable(directory_).c_str());
        reply("550 Directory name too long\r\n");
        return 0;
    }
    directory_ = std::move(directory);
    reply(text);
    return 0;
}

int FtpSession::onPwd()
{
    // CWD keeps the directory short enough for this reply, whose text is as
    // long as CWD's.
    reply("212 Current directory is " + directory_ + "\r\n");
    return 0;
}

} // namespace tavu::ftp
