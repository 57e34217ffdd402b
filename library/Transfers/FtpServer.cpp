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
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace tavu::ftp {

// A connection that has logged in: its thread owns the control socket and
// closes it when it ends.
struct FtpServer::Connection {
    Fd control;
    std::string peer;
    platform::WorkerThread thread;
    std::atomic<bool> finished = false;
};

namespace {

constexpr std::uint16_t kStandardFtpPort = 21;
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
    // Kept for the moment the process runs out of descriptors (see
    // refuseForShortage); the server runs without it when it cannot be had.
    reserve_.reset(::open("/dev/null", O_RDONLY | O_CLOEXEC));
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
    reserve_.reset();
    shortageLog_.flush();
    port_ = 0;
    images_.clear();
    modules_.clear();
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

int FtpServer::addModuleAddress(std::string_view address)
{
    if (!modules_.add(address)) {
        TAVU_LOG("FTP server: the module address %s is no IPv4 address; its connections are "
                 "admitted as any client's",
                 printable(address).c_str());
        return TAVU_INVALID_PARAMETER;
    }
    TAVU_LOG("FTP server admits connections from the module at %s before strangers'",
             printable(address).c_str());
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
    const FtpLoginGate::Handoff loggedIn = [this](Fd control, FtpLogin login,
                                                  FtpCommandReader reader) {
        startConnection(std::move(control), std::move(login), std::move(reader));
    };
    while (waitForWork()) {
        // The new connections first, so that however busy the waiting ones
        // keep the listener, its queue is drained every round and no
        // module's connection attempt is dropped at a full queue. A waiting
        // connection that the admission closes leaves the gate, and a new
        // one has no entry in this poll.
        if ((pollEntries_[1].revents & POLLIN) != 0) {
            for (int i = 0; i < kAcceptBurst && acceptOne(); ++i) {
            }
        }
        gate_.serve(pollEntries_, loggedIn);
    }
    gate_.closeAll();
    TAVU_LOG("FTP server on port %u stopped", port_);
}

bool FtpServer::waitForWork()
{
    reapFinished();
    pollEntries_.clear();
    pollEntries_.push_back({stopRead_.get(), POLLIN, 0});
    pollEntries_.push_back({listener_.get(), POLLIN, 0});
    gate_.addPollEntries(pollEntries_);
    // A short step: the gate's pauses and deadlines are read from the clock
    // seam, which may run faster or slower than the kernel's. No wait while
    // the last round left lines to answer.
    const int ready =
        ::poll(pollEntries_.data(), pollEntries_.size(), gate_.linesLeft() ? 0 : kPollStepMs);
    if (ready < 0) {
        const int error = errno;
        for (pollfd& entry : pollEntries_) {
            entry.revents = 0;
        }
        if (error != EINTR) {
            TAVU_LOG("Accept failed - %s", std::strerror(error));
            platform::sleepMs(kPollStepMs);
        }
    }
    return pollEntries_[0].revents == 0;
}

bool FtpServer::acceptOne()
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    Fd control(::accept4(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length,
                         SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!control.valid()) {
        const int error = errno;
        if (error == EINTR || error == ECONNABORTED) {
            return true;
        }
        if (error == EAGAIN || error == EWOULDBLOCK) {
            return false;
        }
        if (outOfDescriptors(error)) {
            return refuseForShortage(error);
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
    const std::string peer = dottedAddress(address);
    if (!admit(control, peer)) {
        return true;
    }
    const bool logged = preLoginLog_.take();
    if (logged) {
        TAVU_LOG("Connect from %s", peer.c_str());
    }
    // One try: a new connection's send buffer is empty.
    const ssize_t sent =
        ::send(control.get(), kGreeting.data(), kGreeting.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent != static_cast<ssize_t>(kGreeting.size())) {
        // Only this connection is lost; later modules can still connect.
        if (logged) {
            TAVU_LOG("Send error - %s", sent < 0 ? std::strerror(errno) : "greeting cut short");
        }
        control.abort();
        return true;
    }
    gate_.add(std::move(control), peer);
    return true;
}

bool FtpServer::refuseForShortage(int error)
{
    // The spare descriptor makes room for one accept, so that the client
    // hears why (and leaves the queue) instead of waiting in it for nothing.
    std::string answered;
    if (reserve_.valid()) {
        reserve_.reset();
        sockaddr_in address{};
        socklen_t length = sizeof address;
        Fd control(::accept4(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length,
                             SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (control.valid()) {
            const linger off{0, 0};
            (void)::setsockopt(control.get(), SOL_SOCKET, SO_LINGER, &off, sizeof off);
            constexpr std::string_view busy = "421 Out of resources, try again later\r\n";
            (void)::send(control.get(), busy.data(), busy.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            answered = dottedAddress(address);
        }
        control.reset();
        reserve_.reset(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    }
    if (shortageLog_.take()) {
        if (answered.empty()) {
            TAVU_LOG("Accept failed - %s", std::strerror(error));
        } else {
            TAVU_LOG("Accept failed - %s: the connection from %s was answered 421",
                     std::strerror(error), answered.c_str());
        }
    }
    if (answered.empty()) {
        // Nothing to answer with: the connections wait in the queue until
        // descriptors are free again.
        platform::sleepMs(kPollStepMs);
        return false;
    }
    return true;
}

bool FtpServer::admit(Fd& control, const std::string& peer)
{
    // A session that has ended holds no room, though its thread was not
    // joined yet.
    reapFinished();
    // The logged-in connections (which are never closed to make room),
    // then the waiting ones, each oldest first.
    open_.clear();
    for (const auto& connection : connections_) {
        open_.push_back({connection->peer, true});
    }
    gate_.appendOpen(open_);
    const bool module = modules_.mark(open_, peer);
    const Admission admission =
        admitConnection(open_, peer, module, {kMaxConnectionsPerPeer, kMaxConnections});
    if (!admission.accept) {
        refusals_.refused(peer, admission.refusal);
        // One try, never a wait: the refused peer gets no more of our time.
        constexpr std::string_view refusal = "421 Too many connections, try again later\r\n";
        (void)::send(control.get(), refusal.data(), refusal.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        control.reset();
        return false;
    }
    if (admission.evict) {
        refusals_.refused(open_[*admission.evict].peer,
                          module ? "closed, not logged in, to make room for a module's connection"
                                 : "closed, not logged in, to make room for a new connection");
        gate_.evict(*admission.evict - connections_.size());
    }
    return true;
}

void FtpServer::startConnection(Fd control, FtpLogin login, FtpCommandReader reader)
{
    auto connection = std::make_unique<Connection>();
    connection->control = std::move(control);
    connection->peer = login.peer();
    Connection& record = *connection;
    int error = 0;
    const int started = record.thread.start(
        [this, &record, login, reader](platform::WorkerThread&) {
            ftpd_connection_thread(record, login, reader);
            record.finished = true;
        },
        error);
    if (started != platform::kOk) {
        TAVU_LOG("Connection from %s not served: no thread - %s", record.peer.c_str(),
                 std::strerror(error));
        constexpr std::string_view busy =
            "421 Service not available, closing control connection\r\n";
        (void)::send(record.control.get(), busy.data(), busy.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        return;
    }
    TAVU_LOG("Connection from %s handled on thread ID: %lu", record.peer.c_str(),
             static_cast<unsigned long>(record.thread.threadId()));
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

void FtpServer::ftpd_connection_thread(Connection& connection, FtpLogin login,
                                       FtpCommandReader reader)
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
    setup.preLoginLog = &preLoginLog_;
    setup.dataPortLog = &dataPortLog_;
    {
        FtpSession session(std::move(setup), std::move(login), std::move(reader));
        session.run();
    }
    // Its descriptor is free at once: nothing else touches this connection.
    connection.control.reset();
}

} // namespace tavu::ftp
