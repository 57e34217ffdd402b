// The FTP server from which the Fibre Channel modules fetch their images:
// one listener thread, which also serves every control connection until it
// has logged in (FtpLoginGate), and one thread per logged-in connection,
// serving the images the run hands to its modules from the work directory
// (the current directory when the server starts), and nothing else of that
// directory. The connection limits (FtpLimits.h) bound the threads and the
// descriptors whatever the clients do.
//
// The owner starts it once per update run and stops it when the run ends;
// stopping ends the listener and every connection and waits for all threads.
// The account's password is drawn for each start and wiped at the stop.
#pragma once

#include "Platform/WorkerThread.h"
#include "SecureBuffer.h"
#include "Transfers/FtpConnectionLimits.h"
#include "Transfers/FtpLimits.h"
#include "Transfers/FtpLoginGate.h"
#include "Transfers/FtpModuleAddresses.h"
#include "Transfers/FtpServedImages.h"
#include "Transfers/FtpSocket.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct TavuContext;

namespace tavu::ftp {

class FtpServer {
public:
    explicit FtpServer(FtpTimeouts timeouts = {});
    // Stops a running server.
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    // Opens the control port and starts the listener thread. The port is
    // the context's ftpServerPort when useGeneratedFtpPort is set, else 21
    // (written back to ftpServerPort); each connection draws its data port
    // from ftpPortFirst..ftpPortLast. The context is read only here. Draws
    // the account's password for this run.
    // Results: 0; 33 when the socket cannot be created; 4 for a generated
    // port outside 1..65535 or a server already started; 1 when an option,
    // the bind, the listen, the work directory, the random source or the
    // thread fails. Every failure is logged.
    [[nodiscard]] int start(TavuContext& context);

    // Ends the listener and every connection (transfers in progress are cut
    // off) and waits for their threads; wipes the password and forgets the
    // served images. Safe to call more than once.
    void stop();

    // Serves `relativePath` (relative to the work directory) to the modules
    // that log in: an image file, or a directory whose files are all served.
    // Call it for every image name the run writes into a module's blocks.
    // Thread-safe; before or after start(). 0; 4 (logged) for an absolute
    // path or one with a ".." step.
    [[nodiscard]] int serveImage(const std::string& relativePath);

    // Tells the server that a module this run serves at `address` (dotted
    // IPv4) will fetch from it: its connections are admitted before
    // strangers' (admitConnection in FtpConnectionLimits.h). A module whose
    // connections come from another address is admitted as any client is.
    // Call it before the module is told where to fetch. Thread-safe; before
    // or after start(); stop() forgets the addresses. 0; 4 (logged) for a
    // text that is no IPv4 address.
    [[nodiscard]] int addModuleAddress(std::string_view address);

    // Copies the account's password of this run into `out`, for the
    // module's credentials block. Never logged. Thread-safe. 0; 107 while
    // the server is not running (`out` is then empty).
    [[nodiscard]] int accountPassword(SecureBuffer& out) const;

    // The control port while the server runs, else 0.
    [[nodiscard]] std::uint16_t port() const { return port_; }

    // The kernel id of the listener thread; 0 before start().
    [[nodiscard]] std::uint32_t listenerThreadId() const { return listenerThread_.threadId(); }

private:
    struct Connection;

    // The listener thread: accepts and greets connections and serves them
    // until they log in, until stopped.
    void runftpd();
    // Accepts, admits and greets one connection; false when none waits.
    [[nodiscard]] bool acceptOne();
    // Applies the connection limits to a new connection: false when it is
    // refused (answered and closed); may close a waiting one to make room.
    [[nodiscard]] bool admit(Fd& control, const std::string& peer);
    // accept found no descriptor left (errno `error`): answers one waiting
    // connection 421 through the spare descriptor; false (after a pause)
    // when none could be answered.
    [[nodiscard]] bool refuseForShortage(int error);
    // Gives a connection that has logged in a thread of its own.
    void startConnection(Fd control, FtpLogin login, FtpCommandReader reader);
    // A connection thread: answers commands until the connection ends, then
    // closes it.
    void ftpd_connection_thread(Connection& connection, FtpLogin login, FtpCommandReader reader);
    [[nodiscard]] int openWorkDirectory();
    // Joins the threads of connections that have ended.
    void reapFinished();
    // The listener's wait for the next thing to do; false when stopped.
    [[nodiscard]] bool waitForWork();

    FtpTimeouts timeouts_;
    FtpServedImages images_;
    FtpModuleAddresses modules_;
    // Written by start() and stop() only while no connection thread runs;
    // the connection threads read it, accountPassword() copies it.
    mutable std::mutex passwordLock_;
    SecureBuffer password_;
    int ftpPortFirst_ = 0;
    int ftpPortLast_ = 0;
    std::uint16_t port_ = 0;
    Fd listener_;
    Fd workDir_;
    // A spare descriptor, given up for a moment to answer a connection when
    // the process has none left.
    Fd reserve_;
    std::string workDirPath_;
    // Readable once stop() was called; every wait of every thread looks at it.
    Fd stopRead_;
    Fd stopWrite_;
    platform::WorkerThread listenerThread_;
    // The logged-in connections, oldest first. Touched by the listener
    // thread only while it runs, by stop() after.
    std::list<std::unique_ptr<Connection>> connections_;
    RefusalLog refusals_{kRefusalLogIntervalMs};
    // Shared with the connection threads (LineBudget is thread-safe).
    LineBudget preLoginLog_{"connections that had not logged in", kPreLoginLogLines,
                            kPreLoginLogWindowMs};
    LineBudget dataPortLog_{"data ports that could not be had", 1, kDataPortFailureLogIntervalMs};
    LineBudget shortageLog_{"connections answered for want of descriptors", 1,
                            kRefusalLogIntervalMs};
    // The listener thread's alone.
    FtpLoginGate gate_{&password_, timeouts_, &preLoginLog_};
    std::vector<pollfd> pollEntries_;
    std::vector<OpenConnection> open_;
};

} // namespace tavu::ftp
