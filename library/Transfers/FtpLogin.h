// The login of one control connection of the image FTP server: the account
// name, the run's password, the pause before a failed login is answered and
// the end after the last allowed failure. It only decides; whoever serves the
// connection sends the reply and keeps the pause, so that a connection that
// has not logged in can be served without a thread of its own.
#pragma once

#include "SecureBuffer.h"
#include "Transfers/FtpCommandReader.h"
#include "Transfers/FtpConnectionLimits.h"
#include "Transfers/FtpLimits.h"
#include "Transfers/FtpSocket.h"

#include <string>
#include <string_view>

namespace tavu::ftp {

// The answer to a command that needs a login first.
inline constexpr std::string_view kNotLoggedIn = "530 Not logged in\r\n";

// What a command leads to at the login.
struct LoginStep {
    // False: the command is none of the login's (the connection is logged in
    // and serves it); the other fields are then unset.
    bool handled = false;
    std::string_view reply;
    // A failed login: the reply goes out only after the failed-login pause,
    // and nothing else is read meanwhile.
    bool pause = false;
    // The connection ends after the reply.
    bool close = false;
};

class FtpLogin {
public:
    // `password` (the run's, may be empty: no login then) and `preLoginLog`
    // (may be null: every line is written) stay owned by the caller. The
    // login time (`loginMs`, a limit on the peer) runs from now.
    FtpLogin(const SecureBuffer* password, std::string peer, std::uint32_t loginMs,
             LineBudget* preLoginLog);

    // Answers USER, PASS and QUIT, and, before a login, every other command
    // with 530. `command` is compared exactly and case-sensitively.
    [[nodiscard]] LoginStep command(std::string_view command, const std::string& argument);

    [[nodiscard]] bool loggedIn() const { return loggedIn_; }
    // When a connection that has not logged in is closed.
    [[nodiscard]] Deadline deadline() const { return deadline_; }
    [[nodiscard]] const std::string& peer() const { return peer_; }
    // Whether a line about this connection may be written now: always once
    // it has logged in, before that within the server's budget.
    [[nodiscard]] bool mayLog() const;

private:
    [[nodiscard]] LoginStep onUser(const std::string& argument);
    [[nodiscard]] LoginStep onPass(const std::string& argument);
    [[nodiscard]] bool passwordMatches(const std::string& argument) const;
    [[nodiscard]] LoginStep failed();

    const SecureBuffer* password_;
    std::string peer_;
    std::uint32_t loginMs_;
    LineBudget* preLoginLog_;
    Deadline deadline_;
    bool userAccepted_ = false;
    bool loggedIn_ = false;
    int failures_ = 0;
};

// The reply to a line that is no command (too long, or holding a byte that
// is no printable ASCII). The first such line of a connection is logged
// (`refusedLogged` remembers it) when `login` may log.
[[nodiscard]] std::string_view refuseLine(FtpCommandReader::Kind kind, const FtpLogin& login,
                                          bool& refusedLogged);

// The 421 reply for a connection whose login time (before a login) or idle
// time (no complete command since `idleDeadline`'s start) is up, with its
// log line; empty while neither is.
[[nodiscard]] std::string_view expiryReply(const FtpLogin& login, Deadline idleDeadline,
                                           const FtpTimeouts& timeouts);

} // namespace tavu::ftp
