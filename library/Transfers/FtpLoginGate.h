// The control connections of the image FTP server that have not logged in,
// all served by the listener's one thread: a connection gets a thread of its
// own only once it has logged in. So whatever anyone who can connect does
// (hold connections, trickle bytes, flood commands, guess the password,
// connect and close as fast as it can), it costs no thread, and every
// connection it holds counts against the server's limits until it is closed,
// which frees its descriptor at once. A failed login's pause is a time at
// which the connection's reply goes out, not a thread that sleeps.
#pragma once

#include "SecureBuffer.h"
#include "Transfers/FtpCommandReader.h"
#include "Transfers/FtpConnectionLimits.h"
#include "Transfers/FtpLimits.h"
#include "Transfers/FtpLogin.h"
#include "Transfers/FtpSocket.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <span>
#include <string>
#include <vector>

namespace tavu::ftp {

class FtpLoginGate {
public:
    // Takes a connection that has logged in: its socket, its login and what
    // it sent after its login's command.
    using Handoff = std::function<void(Fd control, FtpLogin login, FtpCommandReader reader)>;

    // `password` and `preLoginLog` stay owned by the caller.
    FtpLoginGate(const SecureBuffer* password, FtpTimeouts timeouts, LineBudget* preLoginLog);
    ~FtpLoginGate();
    FtpLoginGate(const FtpLoginGate&) = delete;
    FtpLoginGate& operator=(const FtpLoginGate&) = delete;

    // A new connection, greeted already.
    void add(Fd control, std::string peer);
    [[nodiscard]] std::size_t size() const { return waiting_.size(); }
    // The connections for the admission of a new one, oldest first.
    void appendOpen(std::vector<OpenConnection>& open) const;
    // Closes the connection at `index` (of appendOpen's order) at once.
    void evict(std::size_t index);

    // Adds a poll entry (POLLIN) for each connection whose input is read now
    // (not one in a failed login's pause, nor one with lines left from the
    // last round), remembering where.
    void addPollEntries(std::vector<pollfd>& entries);
    // Whether a connection has lines left that the last round did not
    // answer: the next round is due at once.
    [[nodiscard]] bool linesLeft() const;
    // One round: answers up to kPreLoginLinesPerRound lines of each
    // connection, reading what the poll found in `entries` (the vector
    // addPollEntries filled), sends the replies whose pause is over, and
    // closes the connections whose time is up. A connection that logs in
    // leaves through `loggedIn`. Call at least every kPollStepMs, and at once
    // while linesLeft().
    void serve(std::span<const pollfd> entries, const Handoff& loggedIn);
    // Closes every connection: the server stops.
    void closeAll();

private:
    struct Waiting;
    enum class Outcome { keep, close, loggedIn };

    [[nodiscard]] Outcome serveOne(Waiting& waiting, std::span<const pollfd> entries);
    [[nodiscard]] Outcome readInput(Waiting& waiting);
    [[nodiscard]] Outcome answerLines(Waiting& waiting);
    // One try to send: a connection that does not take its replies as they
    // come is no module. False (logged) when it did not all go out.
    [[nodiscard]] bool reply(Waiting& waiting, std::string_view text);

    const SecureBuffer* password_;
    FtpTimeouts timeouts_;
    LineBudget* preLoginLog_;
    // Oldest first.
    std::vector<std::unique_ptr<Waiting>> waiting_;
};

} // namespace tavu::ftp
