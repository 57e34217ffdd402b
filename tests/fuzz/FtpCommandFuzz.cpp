// The FTP server's command loop over a socket pair: the input is what a
// module sends on its control connection; the replies are drained and
// dropped. The account's password is "fuzzword", so that inputs get past the
// login; no data port can be had (the range is empty), so PASV ends the
// connection and RETR and LIST answer 425 after their checks.
#include "TavuLog.h"
#include "Transfers/FtpSession.h"

#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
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

// The module's side of a connection: sends the input, then reads replies
// until the server closes. One thread serves every input of the run, as
// starting a thread per input took most of the time (the sanitizer sets up
// each thread's stack and storage); each input still gets a connection of
// its own.
class ModulePeer {
public:
    ModulePeer() : thread_([this] { serve(); }) { thread_.detach(); }

    void start(int fd, const std::uint8_t* data, std::size_t size)
    {
        const std::lock_guard lock(mutex_);
        job_ = Job{fd, data, size};
        busy_ = true;
        changed_.notify_all();
    }

    void wait()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
    }

private:
    struct Job {
        int fd = -1;
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
    };

    [[noreturn]] void serve()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return busy_; });
                job = job_;
            }
            converse(job);
            const std::lock_guard lock(mutex_);
            busy_ = false;
            changed_.notify_all();
        }
    }

    static void converse(const Job& job)
    {
        std::size_t sent = 0;
        char sink[4096];
        bool writing = true;
        for (;;) {
            if (writing && sent < job.size) {
                const ssize_t n = ::send(job.fd, job.data + sent, job.size - sent, MSG_NOSIGNAL);
                if (n > 0) {
                    sent += static_cast<std::size_t>(n);
                }
            } else if (writing) {
                ::shutdown(job.fd, SHUT_WR);
                writing = false;
            }
            const ssize_t got = ::recv(job.fd, sink, sizeof sink, 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                break;
            }
            if (got < 0) {
                // Waits for the server rather than spinning: on a busy
                // machine a spinning peer takes the server's time.
                pollfd ready{job.fd, static_cast<short>(POLLIN | (writing ? POLLOUT : 0)), 0};
                (void)::poll(&ready, 1, 100);
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    Job job_;
    bool busy_ = false; // guarded by mutex_
    std::thread thread_;
};

// Never destroyed: its thread waits for the next input until the process ends.
ModulePeer& modulePeer()
{
    static ModulePeer* const peer = new ModulePeer;
    return *peer;
}

} // namespace

// Every input makes a session with its buffers and strings. With the
// sanitizer's default quarantine of 256 MB each came from memory never
// touched before, and the page faults took a seventh of the run. A
// quarantine of 16 MB still holds what the last hundreds of inputs freed,
// so a use after free within an input is caught as before.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0) {
        return 0;
    }
    const int server = pair[0];
    const int module = pair[1];
    modulePeer().start(module, data, size);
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
    modulePeer().wait();
    ::close(server);
    ::close(module);
    return 0;
}
