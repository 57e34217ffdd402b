// The FTP server's command loop over a socket pair: the input is what a
// module sends on its control connection; the replies are drained and
// dropped. The account's password is "fuzzword", so that inputs get past the
// login; no data port can be had (the range is empty), so PASV ends the
// connection and RETR and LIST answer 425 after their checks.
#include "TavuLog.h"
#include "Transfers/FtpSession.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

struct WorkDirectory {
    WorkDirectory()
    {
        char pattern[] = "/tmp/ftpd-fuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            std::abort();
        }
        path = pattern;
        std::filesystem::create_directory(path / "zvfc2");
        std::ofstream(path / "zvfc.img") << "image";
        std::ofstream(path / "zvfc2" / "zvfc.img") << "image";
        fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        // The library log would only grow; records are dropped without a path.
        destroyLogger();
    }
    std::filesystem::path path;
    int fd = -1;
};

const WorkDirectory& workDirectory()
{
    static const WorkDirectory directory;
    return directory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0) {
        return 0;
    }
    const int server = pair[0];
    const int module = pair[1];
    // The module's side: sends the input, then reads replies until the
    // server closes.
    std::thread peer([module, data, size] {
        std::size_t sent = 0;
        char sink[4096];
        bool writing = true;
        for (;;) {
            if (writing && sent < size) {
                const ssize_t n = ::send(module, data + sent, size - sent, MSG_NOSIGNAL);
                if (n > 0) {
                    sent += static_cast<std::size_t>(n);
                }
            } else if (writing) {
                ::shutdown(module, SHUT_WR);
                writing = false;
            }
            const ssize_t got = ::recv(module, sink, sizeof sink, 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                break;
            }
            if (got < 0) {
                // Waits for the server rather than spinning: on a busy
                // machine a spinning peer takes the server's time.
                pollfd ready{module, static_cast<short>(POLLIN | (writing ? POLLOUT : 0)), 0};
                (void)::poll(&ready, 1, 100);
            }
        }
    });
    static const SecureBuffer password("fuzzword");
    static tavu::ftp::FtpServedImages images;
    static const bool imagesAdded = images.add("zvfc.img") && images.add("zvfc2");
    (void)imagesAdded;
    tavu::ftp::FtpSessionSetup setup;
    setup.controlFd = server;
    setup.ftpPortFirst = 0;
    setup.ftpPortLast = 0;
    setup.password = &password;
    setup.images = &images;
    setup.workDirFd = workDirectory().fd;
    setup.workDirPath = workDirectory().path.string();
    setup.controlPeer = "127.0.0.1";
    setup.timeouts.controlIdleMs = 2000;
    setup.timeouts.loginMs = 2000;
    setup.timeouts.replySendMs = 2000;
    setup.timeouts.failedLoginPauseMs = 0;
    tavu::ftp::FtpSession session(setup);
    session.run();
    ::shutdown(server, SHUT_RDWR);
    peer.join();
    ::close(server);
    ::close(module);
    return 0;
}
