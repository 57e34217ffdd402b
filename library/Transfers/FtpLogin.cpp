#include "Transfers/FtpLogin.h"

#include "Platform/Clock.h"
#include "TavuLog.h"
#include "Transfers/FtpLimits.h"

#include <openssl/crypto.h>
#include <utility>

namespace tavu::ftp {
namespace {

// The account name the modules are told; its password is drawn per run.
constexpr std::string_view kUserName = "zvfcuser";

} // namespace

FtpLogin::FtpLogin(const SecureBuffer* password, std::string peer, std::uint32_t loginMs,
                   LineBudget* preLoginLog)
    : password_(password), peer_(std::move(peer)), loginMs_(loginMs), preLoginLog_(preLoginLog),
      deadline_(peerDeadline(loginMs))
{
}

LoginStep FtpLogin::command(std::string_view command, const std::string& argument)
{
    if (command == "USER") {
        return onUser(argument);
    }
    if (command == "PASS") {
        return onPass(argument);
    }
    if (command == "QUIT") {
        return {true, "221 Server closing control connection\r\n", false, true};
    }
    if (!loggedIn_) {
        return {true, kNotLoggedIn, false, false};
    }
    return {};
}

bool FtpLogin::mayLog() const
{
    return loggedIn_ || preLoginLog_ == nullptr || preLoginLog_->take();
}

LoginStep FtpLogin::onUser(const std::string& argument)
{
    if (loggedIn_) {
        // A new login starts: it has the login time again.
        deadline_ = peerDeadline(loginMs_);
    }
    loggedIn_ = false;
    userAccepted_ = argument == kUserName;
    if (!userAccepted_) {
        if (mayLog()) {
            TAVU_LOG("wrong username: %s", printable(argument).c_str());
        }
        return failed();
    }
    return {true, "331 Anonymous access allowed\r\n", false, false};
}

bool FtpLogin::passwordMatches(const std::string& argument) const
{
    // Compared in constant time: the answer's delay tells nothing about how
    // much of a guess was right.
    return password_ != nullptr && !password_->empty() && argument.size() == password_->length() &&
           CRYPTO_memcmp(argument.data(), password_->data(), argument.size()) == 0;
}

LoginStep FtpLogin::onPass(const std::string& argument)
{
    // The password only counts after the account name was accepted.
    loggedIn_ = userAccepted_ && passwordMatches(argument);
    if (!loggedIn_) {
        // What was typed is never logged: it may be another account's secret.
        if (mayLog()) {
            TAVU_LOG(userAccepted_ ? "Wrong password" : "Password before an accepted user name");
        }
        return failed();
    }
    failures_ = 0;
    return {true, "230 Welcome to TAVU ftp server\r\n", false, false};
}

LoginStep FtpLogin::failed()
{
    // The pause comes before the answer: a guesser gets about one answer a
    // second per connection, and a few per connection in all.
    ++failures_;
    if (failures_ < kMaxFailedLogins) {
        return {true, kNotLoggedIn, true, false};
    }
    if (mayLog()) {
        TAVU_LOG("Closing the connection from %s after %d failed logins", printable(peer_).c_str(),
                 failures_);
    }
    return {true, kNotLoggedIn, true, true};
}

std::string_view refuseLine(FtpCommandReader::Kind kind, const FtpLogin& login, bool& refusedLogged)
{
    const bool tooLong = kind == FtpCommandReader::Kind::tooLong;
    if (!refusedLogged) {
        if (login.mayLog()) {
            if (tooLong) {
                TAVU_LOG("Command line from %s longer than %zu characters refused (further "
                         "refused lines of this connection are not logged)",
                         printable(login.peer()).c_str(), kMaxCommandLength);
            } else {
                TAVU_LOG("Command line from %s with a byte that is no printable ASCII refused "
                         "(further refused lines of this connection are not logged)",
                         printable(login.peer()).c_str());
            }
        }
        refusedLogged = true;
    }
    return tooLong ? "500 Command line too long\r\n" : "500 Syntax error, command unrecognized\r\n";
}

std::string_view expiryReply(const FtpLogin& login, Deadline idleDeadline,
                             const FtpTimeouts& timeouts)
{
    const Deadline now = platform::clock().now();
    const std::string peer = printable(login.peer());
    if (!login.loggedIn() && now >= login.deadline()) {
        if (login.mayLog()) {
            TAVU_LOG("No login from %s within %u s, closing the connection", peer.c_str(),
                     timeouts.loginMs / 1000);
        }
        return "421 Login timeout, closing control connection\r\n";
    }
    if (now < idleDeadline) {
        return {};
    }
    if (login.mayLog()) {
        TAVU_LOG("No command from %s for %u s, closing the connection", peer.c_str(),
                 timeouts.controlIdleMs / 1000);
    }
    return "421 Timeout, closing control connection\r\n";
}

} // namespace tavu::ftp
