// One control connection of the image FTP server: the run's account, passive
// mode on the connection's own data port, a current directory that must name
// the image directory, retrieval of the run's images, a fixed listing, and
// "502" for every other command.
#pragma once

#include "SecureBuffer.h"
#include "Transfers/FtpCommandReader.h"
#include "Transfers/FtpConnectionLimits.h"
#include "Transfers/FtpLimits.h"
#include "Transfers/FtpLogin.h"
#include "Transfers/FtpServedImages.h"
#include "Transfers/FtpSocket.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavu::ftp {

// What a connection works with; the descriptors stay owned by the caller.
struct FtpSessionSetup {
    int controlFd = -1;   // the accepted control connection
    int ftpPortFirst = 0; // the data port is drawn strictly between these
    int ftpPortLast = 0;
    int workDirFd = -1;      // the directory files are served from
    std::string workDirPath; // its real path, for the check that a file lies inside
    std::string controlPeer; // dotted address the data connection must come from
    int stopFd = -1;         // readable once the server stops
    FtpTimeouts timeouts;
    const FtpServedImages* images = nullptr; // what RETR may hand out
    const SecureBuffer* password = nullptr;  // the account's password
    // Where lines about a connection that has not logged in take their share
    // (anyone who connects makes the server write them), and the line of a
    // PASV that finds no free data port; null: every line is written.
    LineBudget* preLoginLog = nullptr;
    LineBudget* dataPortLog = nullptr;
};

class FtpSession {
public:
    // A connection from its start: it logs in first.
    explicit FtpSession(FtpSessionSetup setup);
    // A connection that has logged in elsewhere: its login, and the bytes it
    // sent after its login's command, go on here.
    FtpSession(FtpSessionSetup setup, FtpLogin login, FtpCommandReader reader);
    // Logs how many strangers' data connections were refused.
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Reads and answers commands until QUIT, the peer's close, a read
    // failure, an idle or login time-out, a stop, the last failed login, or
    // a command that ends the connection. The caller closes the sockets
    // afterwards.
    void run();

    // Answers one command line (without its line end). Before a login only
    // USER, PASS and QUIT are answered, everything else gets 530. 0 to go on
    // reading commands, 1 to end the connection.
    [[nodiscard]] int ftpd_process_command(std::string_view line);

private:
    [[nodiscard]] int answerLine(const FtpCommandReader::Line& line);
    // Sends a reply; false (logged) when it could not be sent.
    bool reply(std::string_view text);
    // Keeps the pause of a failed login, then replies: 0, or 1 to end.
    [[nodiscard]] int answerLogin(const LoginStep& step);
    [[nodiscard]] bool mayLog() const { return login_.mayLog(); }
    // The wait for the next command ended without one: 1 to end.
    [[nodiscard]] int onNoCommand(WaitResult waited, int error);
    [[nodiscard]] int onPasv();
    [[nodiscard]] int onCwd(const std::string& argument);
    [[nodiscard]] int onPwd();
    [[nodiscard]] int onRetr(const std::string& argument);
    [[nodiscard]] int onList();

    // The control peer's IPv4 address in network byte order, if it is one.
    [[nodiscard]] std::optional<std::uint32_t> controlPeerAddress() const;
    // The connection's data listener on a port drawn from the range, which
    // the control peer's address alone can reach where the kernel allows;
    // an invalid Fd (logged) when none can be had.
    [[nodiscard]] Fd openDataListener();
    // Accepts what waits on the data listener: the control peer's connection
    // is kept for the next transfer, any other is closed at once.
    void takeDataConnections();
    // Waits for the module's data connection from the control peer's address;
    // one deadline, whatever else connects meanwhile. An invalid Fd (logged)
    // when none came in time.
    [[nodiscard]] Fd ftpd_accept_data();
    // Opens the file RETR names, refusing anything but a served image that
    // is a regular file inside the work directory. Invalid Fd (logged) then.
    [[nodiscard]] Fd openImage(const std::string& path, long long& sizeOut);
    enum class SendResult { sent, readFailed, sendFailed };
    // Sends `size` bytes of `file` on `data`; failures are logged.
    [[nodiscard]] SendResult sendFile(int file, int data, long long size, const std::string& path);
    [[nodiscard]] int replyFileNotFound(const std::string& argument);
    // The data connection could not be had: logged, and answered 425 when
    // a descriptor shortage was the reason. Gives 1 (the connection ends).
    [[nodiscard]] int noDataConnection();

    FtpSessionSetup setup_;
    FtpLogin login_;
    FtpCommandReader reader_;
    std::string directory_;
    bool controlBroken_ = false;
    // Refused command lines are logged once per connection.
    bool refusedLineLogged_ = false;
    // Opened at the first PASV after login; data connections from the
    // control peer's address wait in pendingData_ for RETR or LIST.
    Fd dataListener_;
    Fd pendingData_;
    int p1_ = 0; // data port / 256
    int p2_ = 0; // data port % 256
    int strangersRefused_ = 0;
    // The errno of a descriptor shortage met by the command being served, or
    // by the watch of the data port (which then stops until a transfer); 0
    // for none.
    int shortage_ = 0;
    Deadline idleDeadline_{};
};

} // namespace tavu::ftp
