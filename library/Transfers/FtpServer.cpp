#include "Transfers/FtpServer.h"

#include "GetPassword.h"
#include "Platform/Clock.h"
#include "Platform/Result.h"
#include "Platform/Thread.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuInit.h"
#include "TavuLog.h"
#include "Transfers/FtpSession.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace tavu::ftp {

struct FtpServer::Connection {
    Fd control;
    std::string peer;
    platform::WorkerThread thread;
    std::atomic<bool> finished = false;
    std::atomic<bool> loggedIn = false;
    // Closed by the listener to make room; the listener's alone.
    bool evicted = false;
};

namespace {

constexpr std::uint16_t kStandardFtpPort = 21;
constexpr std::uint32_t kReapIntervalMs = 1000;
// The password's form: as many lower-case letters as the modules take.
constexpr unsigned kPasswordLetters = 8;
constexpr std::string_view kGreeting = "220 (ZV-FC Firmware Update)\n";

// The listener's own failure lines, one per step of opening it.
void logControlListenFailure(ListenStage stage, int port, int error)
{
    switch (stage) {
    case ListenStage::socket:
        TAVU_LOG("Failed to create socket: %s", std::strerror(error));
        break;
    case ListenStage::reuseAddress:
        TAVU_LOG("Failed to set socket options, REUSEADDR");
        break;
    case ListenStage::linger:
        TAVU_LOG("Failed to set socket options, LINGER");
        break;
    case ListenStage::bind:
        TAVU_LOG("Failed to bind to port %d - %s", port, std::strerror(error));
        break;
    case ListenStage::listen:
        TAVU_LOG("Failed to listen - %s", std::strerror(error));
        break;
    case ListenStage::none:
        break;
    }
}

} // namespace

FtpServer::FtpServer(FtpTimeouts timeouts) : timeouts_(timeouts) {}

FtpServer::~FtpServer()
{
    stop();
}

int FtpServer::start(TavuContext& context)
{
    if (listener_.valid()) {
        TAVU_LOG("FTP server already running on port %u", port_);
        return TAVU_INVALID_PARAMETER;
    }
    if (context.useGeneratedFtpPort) {
        TAVU_LOG("Got a parameter to runftpd.");
        TAVU_LOG("Enabling new FTP feature is enabled.");
        TAVU_LOG("Generated port for FTP server is: %d", context.ftpServerPort);
        if (context.ftpServerPort <= 0 || context.ftpServerPort > UINT16_MAX) {
            TAVU_LOG("No FTP server on port %d: not a TCP port", context.ftpServerPort);
            return TAVU_INVALID_PARAMETER;
        }
    } else {
        TAVU_LOG("New FTP feature is disabled. Defaulting to port 21");
        context.ftpServerPort = kStandardFtpPort;
    }
    ftpPortFirst_ = context.ftpPortFirst;
    ftpPortLast_ = context.ftpPortLast;
    if (openWorkDirectory() != TAVU_SUCCESS) {
        return TAVU_FAILED;
    }
    {
        const std::lock_guard<std::mutex> hold(passwordLock_);
        if (generateLetters(kPasswordLetters, password_) != 0) {
            TAVU_LOG("FTP server cannot draw its account's password");
            workDir_.reset();
            return TAVU_FAILED;
        }
    }
    ListenStage failed = ListenStage::none;
    int error = 0;
    const int port = context.ftpServerPort;
    listener_ = openListener(static_cast<std::uint16_t>(port), kControlBacklog, failed, error);
    if (!listener_.valid()) {
        logControlListenFailure(failed, port, error);
        stop();
        return failed == ListenStage::socket ? TAVU_SOCKET_NOT_CREATED : TAVU_FAILED;
    }
    int pipeEnds[2] = {-1, -1};
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        TAVU_LOG("FTP server cannot make its stop signal - %s", std::strerror(errno));
        stop();
        return TAVU_FAILED;
    }
    stopRead_.reset(pipeEnds[0]);
    stopWrite_.reset(pipeEnds[1]);
    port_ = static_cast<std::uint16_t>(port);
    if (listenerThread_.start([this](platform::WorkerThread&) { runftpd(); }, error) !=
        platform::kOk) {
        TAVU_LOG("FTP server thread could not start - %s", std::strerror(error));
        stop();
        return TAVU_FAILED;
    }
    return TAVU_SUCCESS;
}

int FtpServer::openWorkDirectory()
{
    workDir_.reset(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    char* real = ::realpath(".", nullptr);
    if (!workDir_.valid() || real == nullptr) {
        TAVU_LOG("FTP server cannot open its work directory - %s", std::strerror(errno));
        std::free(real);
        workDir_.reset();
        return TAVU_FAILED;
    }
    workDirPath_ = real;
    std::free(real);
    return TAVU_SUCCESS;
}

void FtpServer::stop()
{
    if (stopWrite_.valid()) {
        const char byte = 1;
        // The pipe is empty until now, so the byte always fits.
        if (::write(stopWrite_.get(), &byte, 1) != 1) {
            TAVU_LOG("FTP server stop signal failed - %s", std::strerror(errno));
        }
    }
    if (listenerThread_.joinable()) {
        (void)listenerThread_.join();
    }
    for (auto& connection : connections_) {
        if (connection->thread.joinable()) {
            (void)connection->thread.join();
        }
    }
    connections_.clear();
    refusals_.flush();
    preLoginLog_.flush();
    dataPortLog_.flush();
    listener_.reset();
    stopRead_.reset();
    stopWrite_.reset();
    workDir_.reset();
    port_ = 0;
    images_.clear();
    const std::lock_guard<std::mutex> hold(passwordLock_);
    password_.clear();
}

int FtpServer::serveImage(const std::string& relativePath)
{
    if (!images_.add(relativePath)) {
        TAVU_LOG("FTP server will not serve %s: not a path inside the work directory",
                 printable(relativePath, kMaxReplyLength).c_str());
        return TAVU_INVALID_PARAMETER;
    }
    TAVU_LOG("FTP server serves %s", printable(relativePath, kMaxReplyLength).c_str());
    return TAVU_SUCCESS;
}

int FtpServer::accountPassword(SecureBuffer& out) const
{
    const std::lock_guard<std::mutex> hold(passwordLock_);
    if (password_.empty()) {
        out.clear();
        return TAVU_FTP_SERVER_NOT_READY;
    }
    out.assign(password_.c_str());
    return out.empty() ? TAVU_FAILED : TAVU_SUCCESS;
}

void FtpServer::runftpd()
{
    for (;;) {
        reapFinished();
        int error = 0;
        // Wakes at least once a second to join the connections that ended.
        pollfd entry{listener_.get(), POLLIN, 0};
        switch (waitUntil(&entry, 1, stopRead_.get(), pauseDeadline(kReapIntervalMs), error)) {
        case WaitResult::ready:
            for (int i = 0; i < kAcceptBurst && acceptOne(); ++i) {
            }
            break;
        case WaitResult::stopped:
            TAVU_LOG("FTP server on port %u stopped", port_);
            return;
        case WaitResult::timedOut:
            break;
        case WaitResult::failed:
            TAVU_LOG("Accept failed - %s", std::strerror(error));
            platform::sleepMs(kPollStepMs);
            break;
        }
    }
}

bool FtpServer::acceptOne()
{
    Fd control(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!control.valid()) {
        const int error = errno;
        if (error == EINTR || error == ECONNABORTED) {
            return true;
        }
        if (error == EAGAIN || error == EWOULDBLOCK) {
            return false;
        }
        TAVU_LOG("Accept failed - %s", std::strerror(error));
        TAVU_LOG("slaveSocket = %d", -1);
        // Out of descriptors, say: pause instead of spinning on the backlog.
        platform::sleepMs(kPollStepMs);
        return false;
    }
    // Closing returns at once; the kernel still delivers the last reply.
    const linger off{0, 0};
    (void)::setsockopt(control.get(), SOL_SOCKET, SO_LINGER, &off, sizeof off);
    const std::string peer = peerAddressOf(control.get());
    if (!admit(control, peer)) {
        return true;
    }
    // Its two lines, "Connect from" and the thread's, come as one record.
    const bool logged = preLoginLog_.take(2);
    if (logged) {
        TAVU_LOG("Connect from %s", peer.c_str());
    }
    int error = 0;
    if (!sendAll(control.get(), kGreeting, stopRead_.get(), timeouts_.replySendMs, error)) {
        // Only this connection is lost; later modules can still connect.
        if (logged) {
            TAVU_LOG("Send error - %s", std::strerror(error));
        }
        control.abort();
        return true;
    }
    startConnection(std::move(control), peer, logged);
    return true;
}

bool FtpServer::admit(Fd& control, const std::string& peer)
{
    std::vector<OpenConnection> open;
    std::vector<Connection*> records;
    for (const auto& connection : connections_) {
        if (!connection->finished && !connection->evicted) {
            open.push_back({connection->peer, connection->loggedIn});
            records.push_back(connection.get());
        }
    }
    const Admission admission =
        admitConnection(open, peer, {kMaxConnectionsPerPeer, kMaxConnections});
    if (!admission.accept) {
        refusals_.refused(peer, admission.refusal);
        // One try, never a wait: the refused peer gets no more of our time.
        constexpr std::string_view refusal = "421 Too many connections, try again later\r\n";
        (void)::send(control.get(), refusal.data(), refusal.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        control.reset();
        return false;
    }
    if (admission.evict) {
        Connection& oldest = *records[*admission.evict];
        oldest.evicted = true;
        refusals_.refused(oldest.peer, "closed, not logged in, to make room for a new connection");
        // Its thread sees the end of its control connection and ends; the
        // descriptor stays open until that thread has been joined.
        (void)::shutdown(oldest.control.get(), SHUT_RDWR);
    }
    return true;
}

void FtpServer::startConnection(Fd control, const std::string& peer, bool logged)
{
    auto connection = std::make_unique<Connection>();
    connection->control = std::move(control);
    connection->peer = peer;
    Connection& record = *connection;
    int error = 0;
    if (record.thread.start([this, &record](platform::WorkerThread&) {
            ftpd_connection_thread(record);
            record.finished = true;
        },
                            error) != platform::kOk) {
        TAVU_LOG("Connection from %s not served: no thread - %s", peer.c_str(),
                 std::strerror(error));
        return;
    }
    if (logged) {
        TAVU_LOG("Connection from %s handled on thread ID: %lu", peer.c_str(),
                 static_cast<unsigned long>(record.thread.threadId()));
    }
    connections_.push_back(std::move(connection));
}

void FtpServer::reapFinished()
{
    for (auto it = connections_.begin(); it != connections_.end();) {
        if ((*it)->finished) {
            (void)(*it)->thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

void FtpServer::ftpd_connection_thread(Connection& connection)
{
    FtpSessionSetup setup;
    setup.controlFd = connection.control.get();
    setup.ftpPortFirst = ftpPortFirst_;
    setup.ftpPortLast = ftpPortLast_;
    setup.workDirFd = workDir_.get();
    setup.workDirPath = workDirPath_;
    setup.controlPeer = connection.peer;
    setup.stopFd = stopRead_.get();
    setup.timeouts = timeouts_;
    setup.images = &images_;
    setup.password = &password_;
    setup.loggedIn = &connection.loggedIn;
    setup.preLoginLog = &preLoginLog_;
    setup.dataPortLog = &dataPortLog_;
    FtpSession session(std::move(setup));
    session.run();
    // The peer sees the end now; the listener closes the descriptor once it
    // has joined this thread, so that it never acts on a reused number.
    (void)::shutdown(connection.control.get(), SHUT_RDWR);
}

} // namespace tavu::ftp
