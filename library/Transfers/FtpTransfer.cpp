// The data side of a control connection: RETR and LIST.
#include "DataPort.h"
#include "Platform/Thread.h"
#include "TavuErrors.h"
#include "TavuInit.h"
#include "TavuLog.h"
#include "Transfers/FtpSession.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavu::ftp {
namespace {

// Where an open descriptor really leads, symbolic links resolved.
std::string openedPath(int fd)
{
    // The kernel's own link for the descriptor names the file that was opened, so the answer holds
    // even if the name used for the open has been pointed elsewhere since.
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char target[4096];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    // readlink neither ends the text with a zero nor reports that it cut it, so a result that
    // fills the buffer counts as a failure. The empty string then fails the prefix test in
    // openImage, which refuses the file.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) {
        return {};
    }
    return std::string(target, static_cast<std::size_t>(length));
}

constexpr std::string_view kUsePasvFirst = "425 Use PASV first\r\n";

// The error is handed in as openListener saved it, since errno may have changed by the time these
// lines are written.
void logDataListenFailure(ListenStage stage, int port, int error)
{
    const auto thread = static_cast<unsigned long>(platform::currentThreadId());
    switch (stage) {
    case ListenStage::socket:
        TAVU_LOG("Failed to create socket");
        TAVU_LOG("Data port %d: no socket - %s", port, std::strerror(error));
        break;
    case ListenStage::reuseAddress:
        TAVU_LOG("Failed to set socket options, REUSEADDR: ThreadID: %lu", thread);
        break;
    case ListenStage::linger:
        TAVU_LOG("Failed to set socket options, LINGER: ThreadID: %lu", thread);
        break;
    case ListenStage::bind:
        TAVU_LOG("Failed to bind to port %d - %s, ThreadID: %lu", port, std::strerror(error),
                 thread);
        break;
    case ListenStage::listen:
        TAVU_LOG("Failed to listen - %s", std::strerror(error));
        break;
    case ListenStage::none:
        break;
    }
}

} // namespace

// Gives 0 after a complete transfer or when PASV has not come first, so that the module can go on;
// every other outcome gives 1 and ends the connection.
int FtpSession::onRetr(const std::string& argument)
{
    std::string path = argument;
    if (!directory_.empty()) {
        // Drops the leading character, so that the path is relative to the work directory: "/run"
        // and "a.img" give "run/a.img". The test above matters, because substr(1) throws on an
        // empty string.
        const std::string base = directory_.substr(1);
        TAVU_LOG("ftpDirectory= %s", printable(base, kMaxReplyLength).c_str());
        path = base + "/" + argument;
    }
    // The file is looked at before the data connection is taken, so that a
    // missing file is answered at once instead of after a data wait.
    long long size = 0;
    // The watch of the data port may have left a shortage here; cleared, a value found after
    // openImage can only concern this file.
    shortage_ = 0;
    const Fd file = openImage(path, size);
    if (!file.valid()) {
        if (shortage_ != 0) {
            // A file that is there but cannot be opened now is no missing file.
            reply("421 Out of resources, closing control connection\r\n");
            return 1;
        }
        return replyFileNotFound(argument);
    }
    // Coming after the file check, this lets a missing image get its 550 even without a PASV.
    if (!dataListener_.valid()) {
        reply(kUsePasvFirst);
        return 0;
    }
    Fd data = ftpd_accept_data();
    if (!data.valid()) {
        return noDataConnection();
    }
    if (!reply("125 Data connection already open; transfer starting\r\n")) {
        data.abort();
        return 1;
    }
    TAVU_LOG("Transferring firmware image %s", printable(path, kMaxReplyLength).c_str());
    switch (sendFile(file.get(), data.get(), size, path)) {
    case SendResult::sent:
        break;
    case SendResult::readFailed:
        // The reset must stand in for an ordinary close: in a stream transfer the close marks the
        // end of the file, and the module could take the part it got for a whole image.
        data.abort();
        return replyFileNotFound(argument);
    case SendResult::sendFailed:
        data.abort();
        return 1;
    }
    TAVU_LOG("File %s transfer completed", printable(path, kMaxReplyLength).c_str());
    // Closed before the reply, because the end of the data stream is what tells the module that
    // the file is complete.
    data.reset();
    reply("226 Transfer complete\r\n");
    return 0;
}

int FtpSession::noDataConnection()
{
    TAVU_LOG("Unable to get data socket: %d", -1);
    // Set by ftpd_accept_data only when descriptors or socket memory ran out; after a time-out or
    // a stop it is 0 and the connection ends without a reply.
    if (shortage_ != 0) {
        reply("425 Can't open data connection\r\n");
    }
    return 1;
}

int FtpSession::replyFileNotFound(const std::string& argument)
{
    const std::string text = "550 " + argument + ": The system cannot find the specified file\r\n";
    // The length counts the whole line with its line end; a longer one is replaced, not cut, so
    // the reply keeps its form.
    reply(text.size() <= kMaxReplyLength ? text : "550 File name too long\r\n");
    return 1;
}

// The name is checked before the open, the type and real location after it, on the descriptor
// itself. sizeOut is written only on success, and only a failed open can set shortage_.
Fd FtpSession::openImage(const std::string& path, long long& sizeOut)
{
    const std::string shown = printable(path, kMaxReplyLength);
    const std::optional<std::string> name = FtpServedImages::normalize(path);
    if (!name) {
        TAVU_LOG("Could not open fc image (%s) - %s", shown.c_str(),
                 "not a path inside the work directory");
        return Fd();
    }
    if (setup_.images == nullptr || !setup_.images->serves(*name)) {
        TAVU_LOG("Could not open fc image (%s) - %s", shown.c_str(), "not an image of this run");
        return Fd();
    }
    // Non-blocking: a FIFO planted in the work directory must not hold the
    // thread; it is refused below as no regular file.
    Fd file(
        ::openat(setup_.workDirFd, name->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.valid()) {
        // Saved first, because logging may change errno and the shortage test below needs the
        // value of the open.
        const int error = errno;
        TAVU_LOG("Could not open fc image (%s) - %s", shown.c_str(), std::strerror(error));
        if (outOfDescriptors(error)) {
            shortage_ = error;
        }
        return Fd();
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        TAVU_LOG("Could not get size of fc image (%s) - %s", shown.c_str(), std::strerror(errno));
        return Fd();
    }
    if (!S_ISREG(status.st_mode)) {
        TAVU_LOG("Could not open fc image (%s) - %s", shown.c_str(), "not a regular file");
        return Fd();
    }
    // Checked on what was opened, so that no link leads out of the directory.
    const std::string& base = setup_.workDirPath;
    // The closing slash keeps a sibling out: without it "/srv/work" would also match
    // "/srv/workspace/a.img".
    const std::string inside = base.ends_with('/') ? base : base + "/";
    if (!openedPath(file.get()).starts_with(inside)) {
        TAVU_LOG("Could not open fc image (%s) - %s", shown.c_str(),
                 "it leads out of the work directory");
        return Fd();
    }
    // The transfer is bound to this size: bytes appended later are not sent, and a file that
    // shrinks makes sendFile fail.
    sizeOut = status.st_size;
    return file;
}

FtpSession::SendResult FtpSession::sendFile(int file, int data, long long size,
                                            const std::string& path)
{
    const std::string shown = printable(path, kMaxReplyLength);
    const auto chunk = std::make_unique<char[]>(kTransferChunkBytes);
    long long sent = 0;
    while (sent < size) {
        // The last step asks only for the rest: with a chunk of 4 and a size of 10 the steps would
        // be 4, 4 and 2.
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<long long>(size - sent, kTransferChunkBytes));
        // Reads at the offset already sent, so a short read is made up by the next step. An empty
        // file never gets here and counts as sent.
        const ssize_t got = ::pread(file, chunk.get(), wanted, sent);
        if (got <= 0) {
            // The file shrank or cannot be read: the data connection is cut
            // and the reply says the file failed.
            TAVU_LOG("Error during read - %s", got < 0 ? std::strerror(errno) : "unexpected end");
            return SendResult::readFailed;
        }
        int error = 0;
        // The stall limit starts anew with each chunk and whenever the peer takes bytes, so a slow
        // but steady module is not cut off however long the image takes.
        if (!sendAll(data, std::string_view(chunk.get(), static_cast<std::size_t>(got)),
                     setup_.stopFd, setup_.timeouts.dataStallMs, error)) {
            TAVU_LOG("Error during send - %s (%s, %lld of %lld bytes sent)", std::strerror(error),
                     shown.c_str(), sent, size);
            return SendResult::sendFailed;
        }
        sent += got;
    }
    return SendResult::sent;
}

// Without a value openListener sets no kernel filter and reports no filter error; the address
// check in takeDataConnections then does the work alone.
std::optional<std::uint32_t> FtpSession::controlPeerAddress() const
{
    in_addr address{};
    if (::inet_pton(AF_INET, setup_.controlPeer.c_str(), &address) != 1) {
        return std::nullopt;
    }
    return address.s_addr;
}

Fd FtpSession::openDataListener()
{
    for (int attempt = 0; attempt < kDataPortAttempts; ++attempt) {
        int port = 0;
        DataPortSearch search;
        const int found = findDataPort(setup_.ftpPortFirst, setup_.ftpPortLast, port, search);
        // A full range is one line, and one per window however many ask.
        if (found == TAVU_SUCCESS || setup_.dataPortLog == nullptr || setup_.dataPortLog->take()) {
            logDataPortSearch(found, setup_.ftpPortFirst, setup_.ftpPortLast, port, search);
        }
        if (found != TAVU_SUCCESS) {
            return Fd();
        }
        // The two halves of the port: 50000 gives 195 and 80, as 195 * 256 + 80 = 50000. They are
        // set before the port is bound, so they count only once a listener is returned.
        p1_ = port / 256;
        p2_ = port % 256;
        ListenStage failed = ListenStage::none;
        int error = 0;
        int filterError = 0;
        Fd listener = openListener(static_cast<std::uint16_t>(port), kDataBacklog, failed, error,
                                   controlPeerAddress(), &filterError);
        if (listener.valid()) {
            if (filterError != 0) {
                TAVU_LOG("Data port %d takes connections from any address (no kernel filter - "
                         "%s); others than %s are closed as they come",
                         port, std::strerror(filterError), printable(setup_.controlPeer).c_str());
            }
            return listener;
        }
        logDataListenFailure(failed, port, error);
        // Another connection took the port after it was drawn: draw again.
        if (error != EADDRINUSE) {
            return Fd();
        }
    }
    return Fd();
}

// Empties the accept queue without waiting: the listener is non-blocking, so the loop ends with
// EAGAIN once nothing is left.
void FtpSession::takeDataConnections()
{
    for (;;) {
        Fd data(::accept4(dataListener_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!data.valid()) {
            const int error = errno;
            // The call was interrupted, or a queued peer gave up before it was accepted; others
            // may still wait behind it.
            if (error == EINTR || error == ECONNABORTED) {
                continue;
            }
            if (outOfDescriptors(error)) {
                // The connection stays queued; the transfer that wants it
                // says why it cannot have it.
                shortage_ = error;
            } else if (error != EAGAIN && error != EWOULDBLOCK) {
                TAVU_LOG("Accept failed - %s", std::strerror(error));
            }
            return;
        }
        const std::string from = peerAddressOf(data.get());
        // A failed address lookup gives an empty text, which matches no dotted address, so that
        // connection is refused too.
        if (from != setup_.controlPeer) {
            // Only the module that asked may fetch on this port. One line per
            // connection: a poller of the ports must not fill the log.
            if (strangersRefused_++ == 0) {
                TAVU_LOG("Refused data connection from %s (control connection from %s); further "
                         "ones are counted",
                         printable(from).c_str(), printable(setup_.controlPeer).c_str());
            }
            // An accepted socket inherits the listener's 30-second linger; the abort replaces it,
            // so a stranger cannot hold up this close.
            data.abort();
            continue;
        }
        // Closing returns at once; the kernel still delivers what is queued.
        const linger off{0, 0};
        (void)::setsockopt(data.get(), SOL_SOCKET, SO_LINGER, &off, sizeof off);
        // The newest is the one the module waits on.
        if (pendingData_.valid()) {
            pendingData_.abort();
        }
        pendingData_ = std::move(data);
    }
}

Fd FtpSession::ftpd_accept_data()
{
    // Fixed once before the loop, so strangers who keep connecting cannot extend the wait.
    const Deadline deadline = peerDeadline(setup_.timeouts.dataAcceptMs);
    shortage_ = 0;
    for (;;) {
        // Comes before the first wait, since the module may have connected right after PASV and
        // already be queued or in pendingData_.
        takeDataConnections();
        if (pendingData_.valid()) {
            // The move leaves pendingData_ invalid, so the next transfer needs a connection of its
            // own.
            return std::move(pendingData_);
        }
        // Must end the wait: the connection still queued keeps the listener readable, so waitUntil
        // would return at once each time and never reach the deadline.
        if (shortage_ != 0) {
            TAVU_LOG("Accept failed - %s (data connection from %s)", std::strerror(shortage_),
                     printable(setup_.controlPeer).c_str());
            return Fd();
        }
        pollfd listener{dataListener_.get(), POLLIN, 0};
        int error = 0;
        const WaitResult waited = waitUntil(&listener, 1, setup_.stopFd, deadline, error);
        if (waited == WaitResult::timedOut) {
            TAVU_LOG("Accept failed - no data connection from %s within %u s",
                     printable(setup_.controlPeer).c_str(), setup_.timeouts.dataAcceptMs / 1000);
            return Fd();
        }
        // Ready only means that someone connected; the loop accepts and checks the address before
        // anything is handed out.
        if (waited != WaitResult::ready) {
            TAVU_LOG("Accept failed - %s",
                     waited == WaitResult::stopped ? "server stopping" : std::strerror(error));
            return Fd();
        }
    }
}

int FtpSession::onList()
{
    if (!dataListener_.valid()) {
        reply(kUsePasvFirst);
        return 0;
    }
    // Sent before the data connection is taken, unlike the 125 of onRetr, which follows it.
    if (!reply("150 File status ok\r\n")) {
        return 1;
    }
    Fd data = ftpd_accept_data();
    if (!data.valid()) {
        return noDataConnection();
    }
    int error = 0;
    // The listing is this one line, whatever the current directory or the images served.
    if (!sendAll(data.get(), "zvfc.img\r\n", setup_.stopFd, setup_.timeouts.dataStallMs, error)) {
        TAVU_LOG("Error during send - %s", std::strerror(error));
        data.abort();
        return 1;
    }
    data.reset();
    reply("226 Closing data connection\r\n");
    return 0;
}

} // namespace tavu::ftp
