// Runs the image FTP server for the end-to-end tests: serves the current
// directory until standard input ends, then stops it and reports what is
// left of threads and descriptors, so that the test can tell a clean stop.
//
//   ftpd-harness LOGFILE standard|PORT FIRST LAST [--LIMIT=MS]... [--module=ADDRESS]...
//                [IMAGE...]
//
// Serves the IMAGEs (paths relative to the current directory). Each
// --LIMIT=MS, with LIMIT one of control-idle, login, failed-login-pause,
// data-accept, data-stall and reply-send, replaces the server's time of that
// name (milliseconds) for the tests of its expiry. Each --module=ADDRESS
// names the address of a module of the run, as the update engine tells the
// server before it sends a module to fetch. Prints
// "READY <port> <ftpServerPort> <password>" once the server listens (the
// run's password, which a test client needs), and
// "STOPPED threads=<n> baseline_threads=<n> fds=<n> baseline_fds=<n>" after
// the stop (the baselines are counted before the server starts).
#include "Platform/Signals.h"
#include "TavuContext.h"
#include "TavuLog.h"
#include "Transfers/FtpServer.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int countEntries(const char* directory)
{
    std::error_code error;
    int count = 0;
    for (auto it = std::filesystem::directory_iterator(directory, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        ++count;
    }
    return count;
}

// Reads `value` again every millisecond for up to 5 s while `more` holds
// for it; returns the last reading.
template <typename Read, typename More> auto pollFiveSeconds(Read read, More more)
{
    auto value = read();
    for (int i = 0; i < 5000 && more(value); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        value = read();
    }
    return value;
}

// A joined thread can still be listed for a moment: its join returns when it
// has cleared its id, before the kernel has finished ending it.
void waitUntilGone(pid_t tid)
{
    const std::string path = "/proc/self/task/" + std::to_string(tid);
    pollFiveSeconds([&path] { return ::access(path.c_str(), F_OK) == 0; },
                    [](bool listed) { return listed; });
}

// The threads still running after the stop: a thread the server joined may
// still be ending, so a count above `baseline` is read again for up to 5 s
// before it stands (a thread left running stays counted).
int threadsAfterStop(int baseline)
{
    return pollFiveSeconds([] { return countEntries("/proc/self/task"); },
                           [baseline](int count) { return count > baseline; });
}

template <typename Number> bool parse(std::string_view text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

struct LimitOption {
    std::string_view name;
    std::uint32_t tavu::ftp::FtpTimeouts::*field;
};

constexpr LimitOption kLimitOptions[] = {
    {"control-idle", &tavu::ftp::FtpTimeouts::controlIdleMs},
    {"login", &tavu::ftp::FtpTimeouts::loginMs},
    {"failed-login-pause", &tavu::ftp::FtpTimeouts::failedLoginPauseMs},
    {"data-accept", &tavu::ftp::FtpTimeouts::dataAcceptMs},
    {"data-stall", &tavu::ftp::FtpTimeouts::dataStallMs},
    {"reply-send", &tavu::ftp::FtpTimeouts::replySendMs},
};

constexpr std::string_view kModuleOption = "--module=";

// One "--LIMIT=MS" into `timeouts`; false for an unknown name or a bad number.
bool parseLimit(std::string_view option, tavu::ftp::FtpTimeouts& timeouts)
{
    option.remove_prefix(2);
    const auto equals = option.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    for (const LimitOption& known : kLimitOptions) {
        if (option.substr(0, equals) == known.name) {
            return parse(option.substr(equals + 1), timeouts.*known.field);
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr const char* kUsage = "usage: ftpd-harness LOGFILE standard|PORT FIRST LAST "
                                   "[--LIMIT=MS]... [--module=ADDRESS]... [IMAGE...]\n";
    if (argc < 5) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    tavu::ftp::FtpTimeouts timeouts;
    std::vector<std::string_view> modules;
    int firstImage = 5;
    for (; firstImage < argc && std::string_view(argv[firstImage]).starts_with("--");
         ++firstImage) {
        const std::string_view option = argv[firstImage];
        if (option.starts_with(kModuleOption)) {
            modules.push_back(option.substr(kModuleOption.size()));
        } else if (!parseLimit(option, timeouts)) {
            std::fprintf(stderr, "ftpd-harness: bad limit %s\n%s", argv[firstImage], kUsage);
            return 2;
        }
    }
    // As the program does at start-up.
    tavu::platform::ignoreBrokenPipe();
    getLogger()->setPath(argv[1]);
    TavuContext context;
    const std::string_view mode = argv[2];
    if (mode != "standard") {
        context.useGeneratedFtpPort = true;
        if (!parse(mode, context.ftpServerPort)) {
            return 2;
        }
    }
    if (!parse(argv[3], context.ftpPortFirst) || !parse(argv[4], context.ftpPortLast)) {
        return 2;
    }
    // ThreadSanitizer's runtime starts a thread of its own with the first
    // thread the program makes: one made and joined here puts it in the
    // baseline.
    pid_t joined = 0;
    std::thread([&joined] { joined = static_cast<pid_t>(::syscall(SYS_gettid)); }).join();
    waitUntilGone(joined);
    const int baselineThreads = countEntries("/proc/self/task");
    const int baselineFds = countEntries("/proc/self/fd");
    {
        tavu::ftp::FtpServer server(timeouts);
        for (int i = firstImage; i < argc; ++i) {
            if (server.serveImage(argv[i]) != 0) {
                std::printf("FAILED image %s\n", argv[i]);
                return 1;
            }
        }
        for (const std::string_view address : modules) {
            if (server.addModuleAddress(address) != 0) {
                std::printf("FAILED module %.*s\n", static_cast<int>(address.size()),
                            address.data());
                return 1;
            }
        }
        const int result = server.start(context);
        if (result != 0) {
            std::printf("FAILED %d\n", result);
            return 1;
        }
        SecureBuffer password;
        if (server.accountPassword(password) != 0) {
            std::printf("FAILED password\n");
            return 1;
        }
        std::printf("READY %u %d %s\n", server.port(), context.ftpServerPort, password.c_str());
        password.clear();
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        server.stop();
    }
    std::printf("STOPPED threads=%d baseline_threads=%d fds=%d baseline_fds=%d\n",
                threadsAfterStop(baselineThreads), baselineThreads, countEntries("/proc/self/fd"),
                baselineFds);
    destroyLogger();
    return 0;
}
