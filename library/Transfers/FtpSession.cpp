/*
 * Serves one FTP control connection on the calling thread, from its first unanswered line until
 * the client, a deadline, a stop or an error ends it. run() alternates between answering the
 * complete lines its reader holds and waiting for more bytes, and each line goes to the login
 * state first and then to the command handlers. A handler returns nonzero to end the session,
 * while a failed send is remembered in controlBroken_, which run() checks after each line. The
 * session does not close the control descriptor, which stays with the caller.
 */
#include "Transfers/FtpSession.h"

#include "Platform/Clock.h"
#include "Platform/Thread.h"
#include "StringTokenizer.h"
#include "TavuLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <utility>

namespace tavu::ftp {
namespace {

// CWD only enters a directory whose name holds this marker.
constexpr std::string_view kImageDirectoryMarker = "zvfc2";

// Answers unknown commands and also a CWD whose argument lacks the marker.
constexpr std::string_view kNotImplemented = "502 Command not implemented\r\n";

} // namespace

// login_ is built from the member setup_, because the parameter has been moved from by then.
// Members are initialized in the order of their declaration, so setup_ must be declared before
// login_.
FtpSession::FtpSession(FtpSessionSetup setup)
    : setup_(std::move(setup)),
      login_(setup_.password, setup_.controlPeer, setup_.timeouts.loginMs, setup_.preLoginLog)
{
}

// Continues a connection whose login was begun elsewhere. The reader comes along because it may
// already hold lines received behind the login, and run() answers those before its first wait.
FtpSession::FtpSession(FtpSessionSetup setup, FtpLogin login, FtpCommandReader reader)
    : setup_(std::move(setup)), login_(std::move(login)), reader_(std::move(reader))
{
}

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
    idleDeadline_ = peerDeadline(setup_.timeouts.controlIdleMs);
    for (;;) {
        // All complete lines are answered before the next wait: poll() reports only bytes still in
        // the socket, so a command already in the reader would otherwise sit there until the
        // client sent more.
        while (auto line = reader_.next()) {
            if (answerLine(*line) != 0 || controlBroken_) {
                return;
            }
            // Only a complete command keeps the connection (a byte now and
            // then does not), counted from its end: a long transfer is no
            // idle time.
            idleDeadline_ = peerDeadline(setup_.timeouts.controlIdleMs);
        }
        // Before login the earlier of the two deadlines counts, so a client that keeps sending
        // commands moves the idle limit but not the login limit.
        const Deadline deadline =
            login_.loggedIn() ? idleDeadline_ : std::min(idleDeadline_, login_.deadline());
        // The data port is watched too: a stranger's connection is closed
        // as it comes, not left to fill the listener's queue.
        pollfd entries[2] = {{setup_.controlFd, POLLIN, 0}, {dataListener_.get(), POLLIN, 0}};
        int error = 0;
        // While shortage_ is not zero the data port is left out of the wait; a connection pending
        // there would otherwise end every wait at once. entries[1].revents then keeps its initial
        // 0.
        const bool watchData = dataListener_.valid() && shortage_ == 0;
        const WaitResult waited =
            waitUntil(entries, watchData ? 2 : 1, setup_.stopFd, deadline, error);
        if (waited != WaitResult::ready) {
            if (onNoCommand(waited, error) != 0) {
                return;
            }
            continue;
        }
        if (watchData && entries[1].revents != 0) {
            takeDataConnections();
        }
        // Only the data port woke the loop. Any event on the control socket goes on to recv(), a
        // hang-up or error included, since its result tells which it was.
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
            // Readiness is no promise that bytes are there, so these errors mean waiting again,
            // not a lost connection.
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

// Decides what a wait that brought no event means for the session: 0 goes on waiting, 1 ends it.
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
    case WaitResult::timedOut: {
        const std::string_view expired = expiryReply(login_, idleDeadline_, setup_.timeouts);
        // Neither limit has really run out, so run() works out its deadline again and waits on.
        if (expired.empty()) {
            return 0;
        }
        reply(expired);
        return 1;
    }
    case WaitResult::failed:
        if (mayLog()) {
            TAVU_LOG("Socket read error - %s, ThreadID: %lu  errorno: %d", std::strerror(error),
                     static_cast<unsigned long>(platform::currentThreadId()), error);
        }
        return 1;
    }
    return 1;
}

// A line that is too long or malformed costs the client only a refusal; the session goes on with
// the next line.
int FtpSession::answerLine(const FtpCommandReader::Line& line)
{
    switch (line.kind) {
    case FtpCommandReader::Kind::command:
        return ftpd_process_command(line.text);
    case FtpCommandReader::Kind::tooLong:
    case FtpCommandReader::Kind::malformed:
        reply(refuseLine(line.kind, login_, refusedLineLogged_));
        return 0;
    }
    return 0;
}

// Splits the line at spaces and line ends and uses the first two words only, so "RETR a b" asks
// for "a". Returns nonzero when the connection is to end.
int FtpSession::ftpd_process_command(std::string_view line)
{
    StringTokenizer tokens(" \r\n", std::string(line));
    const std::string command = tokens.tokenAt(0);
    const std::string argument = tokens.tokenAt(1);
    if (command.empty()) {
        return 0;
    }
    // Names compare exactly and case-sensitively, as the modules send them.
    const LoginStep step = login_.command(command, argument);
    // What the login state handles never reaches the commands below.
    if (step.handled) {
        return answerLogin(step);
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
    // Any type is accepted and none is stored, so TYPE does not change later transfers.
    if (command == "TYPE") {
        reply("200 command ok\r\n");
        return 0;
    }
    reply(kNotImplemented);
    return 0;
}

// Once a send has failed, nothing more is sent, since part of a reply may already be out. Handlers
// may ignore the result because run() ends the session on controlBroken_.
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

int FtpSession::answerLogin(const LoginStep& step)
{
    if (step.pause) {
        // Nothing else is read meanwhile.
        int error = 0;
        // No descriptor is passed, so only the stop signal can cut the pause short; after any
        // other result the reply is still sent.
        if (waitUntil(nullptr, 0, setup_.stopFd, pauseDeadline(setup_.timeouts.failedLoginPauseMs),
                      error) == WaitResult::stopped) {
            return 1;
        }
    }
    // The reply goes out before the close, so that the client learns why it is dropped.
    reply(step.reply);
    return step.close ? 1 : 0;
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
    // The client is sent to the local address of its own control connection, one it has already
    // reached.
    const std::string local = localAddressOf(setup_.controlFd);
    TAVU_LOG("Preparing for download to %s", local.c_str());
    std::string hostNumbers = local;
    // The 227 reply separates all its numbers by commas, so the dots of the address must go.
    for (char& c : hostNumbers) {
        if (c == '.') {
            c = ',';
        }
    }
    reply(formatText("227 Entering Passive Mode (%s,%d,%d)\r\n", hostNumbers.c_str(), p1_, p2_));
    return 0;
}

// Only text is handled here: no directory is opened or looked up. After "/zvfc2/", a CWD to
// "/zvfc2a" gives "/zvfc2/zvfc2a". The marker is required in each argument, which also means that
// substr(1) never meets an empty string.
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
    // The limit applies to the whole reply, whose fixed text takes 27 characters, so the directory
    // may have at most kMaxReplyLength - 27. directory_ is set only after this check, and a
    // refused CWD leaves the old one in force.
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
