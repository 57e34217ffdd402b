/*
 * Serves the connections that have not logged in, each a small state machine moved on once per
 * round. A round is addPollEntries, the caller's poll, then serve with the same vector, because
 * each connection remembers its index there. In serve a connection first ends its pause or does
 * one read, then has its buffered lines answered, then its time limits checked; the outcome keeps
 * it, closes it or hands it on. Nothing here is locked, so the calls must all come from one
 * thread.
 */
#include "Transfers/FtpLoginGate.h"

#include "Platform/Clock.h"
#include "Platform/Thread.h"
#include "StringTokenizer.h"
#include "TavuLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <utility>

namespace tavu::ftp {

// What one connection carries from round to round. The list holds pointers to these, so a
// reference stays valid while neighbours are erased.
struct FtpLoginGate::Waiting {
    Waiting(Fd socket, FtpLogin start, Deadline idle)
        : control(std::move(socket)), login(std::move(start)), idleDeadline(idle)
    {
    }

    Fd control;
    FtpLogin login;
    FtpCommandReader reader;
    Deadline idleDeadline;
    // A failed login's reply, held back until the pause ends.
    std::optional<Deadline> pauseEnd;
    // Means something only while pauseEnd is set. Its reply is a view, so the text must outlive
    // the pause, as the constant 530 line does.
    LoginStep held;
    bool refusedLineLogged = false;
    // Lines may be left in the reader that the last round did not answer.
    bool linesLeft = false;
    // Its entry in the last poll, -1 for none.
    int pollIndex = -1;
};

FtpLoginGate::FtpLoginGate(const SecureBuffer* password, FtpTimeouts timeouts,
                           LineBudget* preLoginLog)
    : password_(password), timeouts_(timeouts), preLoginLog_(preLoginLog)
{
}

// Defined here because destroying the list needs the complete Waiting, which the header only
// declares.
FtpLoginGate::~FtpLoginGate() = default;

void FtpLoginGate::add(Fd control, std::string peer)
{
    // The login time starts running in this constructor, the idle time just below.
    FtpLogin login(password_, std::move(peer), timeouts_.loginMs, preLoginLog_);
    waiting_.push_back(std::make_unique<Waiting>(std::move(control), std::move(login),
                                                 peerDeadline(timeouts_.controlIdleMs)));
}

void FtpLoginGate::appendOpen(std::vector<OpenConnection>& open) const
{
    // These go behind whatever the vector already holds, so an index for evict counts from the
    // first one added here: with 2 entries before, position 3 is index 1.
    for (const auto& waiting : waiting_) {
        open.push_back({waiting->login.peer(), false});
    }
}

void FtpLoginGate::evict(std::size_t index)
{
    if (index < waiting_.size()) {
        // Nothing more is said to it: its place goes to the new connection.
        waiting_[index]->control.abort();
        // Later connections move down by one, so indexes from an earlier appendOpen no longer fit.
        // Poll indexes are kept in the connections and are not disturbed.
        waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void FtpLoginGate::addPollEntries(std::vector<pollfd>& entries)
{
    for (const auto& waiting : waiting_) {
        // Cleared first, so that a connection left out this time does not use its index from an
        // earlier round.
        waiting->pollIndex = -1;
        if (!waiting->pauseEnd && !waiting->linesLeft) {
            // Taken before the push, and counting the caller's own entries: with 2 already there,
            // the first connection gets 2.
            waiting->pollIndex = static_cast<int>(entries.size());
            entries.push_back({waiting->control.get(), POLLIN, 0});
        }
    }
}

bool FtpLoginGate::linesLeft() const
{
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [](const auto& waiting) { return waiting->linesLeft; });
}

void FtpLoginGate::serve(std::span<const pollfd> entries, const Handoff& loggedIn)
{
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        Waiting& waiting = **it;
        switch (serveOne(waiting, entries)) {
        case Outcome::keep:
            ++it;
            // Goes on with the loop, past the erase that the two other outcomes reach.
            continue;
        case Outcome::close:
            waiting.control.reset();
            break;
        case Outcome::loggedIn:
            // The reader goes along because it may already hold commands sent right behind PASS.
            // The callback must not add to or remove from this gate, since that can invalidate the
            // iterator used below.
            loggedIn(std::move(waiting.control), std::move(waiting.login),
                     std::move(waiting.reader));
            break;
        }
        it = waiting_.erase(it);
    }
}

void FtpLoginGate::closeAll()
{
    for (const auto& waiting : waiting_) {
        if (waiting->login.mayLog()) {
            TAVU_LOG("FTP server stopping: closing the connection from %s",
                     printable(waiting->login.peer()).c_str());
        }
        waiting->control.abort();
    }
    waiting_.clear();
}

namespace {

// Whether the last poll found input (or an end) on the connection.
bool readable(const auto& waiting, std::span<const pollfd> entries)
{
    if (waiting.pollIndex < 0 || static_cast<std::size_t>(waiting.pollIndex) >= entries.size()) {
        return false;
    }
    const pollfd& entry = entries[static_cast<std::size_t>(waiting.pollIndex)];
    // Any event counts, not only POLLIN: after a hang-up or an error it is the recv that finds out
    // and closes.
    return entry.fd == waiting.control.get() && entry.revents != 0;
}

} // namespace

FtpLoginGate::Outcome FtpLoginGate::serveOne(Waiting& waiting, std::span<const pollfd> entries)
{
    if (waiting.pauseEnd) {
        // Until the pause ends, neither input nor the login and idle limits are looked at.
        if (platform::clock().now() < *waiting.pauseEnd) {
            return Outcome::keep;
        }
        waiting.pauseEnd.reset();
        // The held reply goes out before the lines buffered behind the failed command are
        // answered, which keeps replies in the order of the commands.
        if (!reply(waiting, waiting.held.reply) || waiting.held.close) {
            return Outcome::close;
        }
    } else if (readable(waiting, entries)) {
        if (readInput(waiting) == Outcome::close) {
            return Outcome::close;
        }
    }
    const Outcome answered = answerLines(waiting);
    // A pause that has just begun skips the expiry check, or a 421 could go out ahead of the held
    // reply.
    if (answered != Outcome::keep || waiting.pauseEnd) {
        return answered;
    }
    const std::string_view expired = expiryReply(waiting.login, waiting.idleDeadline, timeouts_);
    if (!expired.empty()) {
        (void)reply(waiting, expired);
        return Outcome::close;
    }
    return Outcome::keep;
}

FtpLoginGate::Outcome FtpLoginGate::readInput(Waiting& waiting)
{
    // One read per connection and round: every connection gets its turn,
    // however much one of them sends.
    char buffer[256];
    // Must not block, since one thread serves all of these connections.
    const ssize_t received = ::recv(waiting.control.get(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (received > 0) {
        waiting.reader.append(std::string_view(buffer, static_cast<std::size_t>(received)));
        return Outcome::keep;
    }
    // Saved before the log calls can change errno. An orderly end by the peer gives 0 bytes and
    // sets no errno, so 0 stands for it.
    const int error = received == 0 ? 0 : errno;
    if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR) {
        return Outcome::keep;
    }
    if (waiting.login.mayLog()) {
        TAVU_LOG("Socket read error - %s, ThreadID: %lu  errorno: %d",
                 error == 0 ? "connection closed by peer" : std::strerror(error),
                 static_cast<unsigned long>(platform::currentThreadId()), error);
    }
    return Outcome::close;
}

FtpLoginGate::Outcome FtpLoginGate::answerLines(Waiting& waiting)
{
    // Set again only when the loop runs to its limit. That also happens when exactly that many
    // lines had come; the next round then finds none and leaves it false.
    waiting.linesLeft = false;
    for (int answered = 0; answered < kPreLoginLinesPerRound; ++answered) {
        auto line = waiting.reader.next();
        if (!line) {
            return Outcome::keep;
        }
        // Only a complete command keeps the connection.
        waiting.idleDeadline = peerDeadline(timeouts_.controlIdleMs);
        if (line->kind != FtpCommandReader::Kind::command) {
            if (!reply(waiting, refuseLine(line->kind, waiting.login, waiting.refusedLineLogged))) {
                return Outcome::close;
            }
            continue;
        }
        StringTokenizer tokens(" \r\n", line->text);
        const std::string command = tokens.tokenAt(0);
        if (command.empty()) {
            // A blank line gets no reply but uses up one of the round's lines, as a refused one
            // does.
            continue;
        }
        const LoginStep step = waiting.login.command(command, tokens.tokenAt(1));
        if (step.pause) {
            // Nothing else is read or answered until the pause ends.
            waiting.held = step;
            waiting.pauseEnd = pauseDeadline(timeouts_.failedLoginPauseMs);
            // linesLeft stays false, so the caller is not told to run rounds without waiting
            // during the pause. The lines still in the reader are answered once it ends.
            return Outcome::keep;
        }
        if (!reply(waiting, step.reply) || step.close) {
            return Outcome::close;
        }
        // Asked after the reply was sent, so the 230 is out before another owner can write to the
        // socket.
        if (waiting.login.loggedIn()) {
            return Outcome::loggedIn;
        }
    }
    // This connection's slice of the round is used up: the rest waits for
    // the next round, and nothing more is read before it is answered.
    waiting.linesLeft = true;
    return Outcome::keep;
}

bool FtpLoginGate::reply(Waiting& waiting, std::string_view text)
{
    // MSG_DONTWAIT keeps a full send buffer from stalling the other connections, and MSG_NOSIGNAL
    // makes a send to a closed peer an error instead of a SIGPIPE.
    const ssize_t sent =
        ::send(waiting.control.get(), text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    // A partial send is a failure too: the rest is not queued anywhere, and the callers close the
    // connection.
    if (sent == static_cast<ssize_t>(text.size())) {
        return true;
    }
    if (waiting.login.mayLog()) {
        TAVU_LOG("Send error - %s (connection from %s, not logged in)",
                 sent < 0 ? std::strerror(errno) : "replies not taken",
                 printable(waiting.login.peer()).c_str());
    }
    return false;
}

} // namespace tavu::ftp
