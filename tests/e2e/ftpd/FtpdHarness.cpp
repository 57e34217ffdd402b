// Runs the image FTP server for the end-to-end tests: serves the current
// directory until standard input ends, then stops it and reports what is
// left of threads and descriptors, so that the test can tell a clean stop.
//
//   ftpd-harness LOGFILE standard|PORT FIRST LAST [IDLE ACCEPT STALL SEND]
//
// The four limits, in milliseconds, replace the server's time-outs (control
// idle, data accept, data stall, reply send) for the tests of their expiry.
// Prints "READY <port> <ftpServerPort>" once the server listens, and
// "STOPPED threads=<n> fds=<n> baseline_fds=<n>" after the stop.
#include "Platform/Signals.h"
#include "TavuContext.h"
#include "TavuLog.h"
#include "Transfers/FtpServer.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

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

template <typename Number> bool parse(std::string_view text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The limits given after the port range, when there are any.
bool parseTimeouts(int argc, char** argv, tavu::ftp::FtpTimeouts& timeouts)
{
    if (argc == 5) {
        return true;
    }
    return argc == 9 && parse(argv[5], timeouts.controlIdleMs) &&
           parse(argv[6], timeouts.dataAcceptMs) && parse(argv[7], timeouts.dataStallMs) &&
           parse(argv[8], timeouts.replySendMs);
}

} // namespace

int main(int argc, char** argv)
{
    tavu::ftp::FtpTimeouts timeouts;
    if ((argc != 5 && argc != 9) || !parseTimeouts(argc, argv, timeouts)) {
        std::fputs(
            "usage: ftpd-harness LOGFILE standard|PORT FIRST LAST [IDLE ACCEPT STALL SEND]\n",
            stderr);
        return 2;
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
    const int baselineFds = countEntries("/proc/self/fd");
    {
        tavu::ftp::FtpServer server(timeouts);
        const int result = server.start(context);
        if (result != 0) {
            std::printf("FAILED %d\n", result);
            return 1;
        }
        std::printf("READY %u %d\n", server.port(), context.ftpServerPort);
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        server.stop();
    }
    std::printf("STOPPED threads=%d fds=%d baseline_fds=%d\n", countEntries("/proc/self/task"),
                countEntries("/proc/self/fd"), baselineFds);
    destroyLogger();
    return 0;
}
