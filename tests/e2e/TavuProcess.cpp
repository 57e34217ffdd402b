#include "TavuProcess.h"

#include "Platform/Clock.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Generous: the front end alone answers in milliseconds.
constexpr auto kDeadline = std::chrono::seconds(30);

std::string logName(pid_t pid)
{
    return "/tavu-" + std::to_string(pid) + ".log";
}

void blockLogFiles()
{
    const std::string name = logName(::getpid());
    std::vector<std::string> directories = {".", "/tmp"};
    for (const char* variable : {"TEMP", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            directories.emplace_back(value);
        }
    }
    for (const std::string& directory : directories) {
        if (::symlink("/nonexistent/tavu-test-target", (directory + name).c_str()) != 0 &&
            errno != EEXIST) {
            ::_exit(126);
        }
    }
}

void childMain(const TavuLaunch& launch, int in, int out, int err)
{
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    if (::chdir(launch.directory.c_str()) != 0) {
        ::_exit(126);
    }
    if (launch.removeStartDirectory && ::rmdir(launch.directory.c_str()) != 0) {
        ::_exit(126);
    }
    for (const auto& [name, value] : launch.environment) {
        if (value.empty()) {
            ::unsetenv(name.c_str());
        } else {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    if (launch.blockLogFiles) {
        blockLogFiles();
    }
    if (launch.fileSizeLimitBytes != 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{launch.fileSizeLimitBytes, launch.fileSizeLimitBytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(126);
        }
    }
    if (launch.openFileLimit != 0) {
        const rlimit limit{launch.openFileLimit, launch.openFileLimit};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            ::_exit(126);
        }
    }
    std::vector<char*> argv;
    std::string program = TAVU_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> arguments = launch.arguments;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

// Reads both pipes until they close or the deadline passes.
bool drain(int out, int err, TavuRun& run)
{
    const auto deadline = tavu::platform::clock().now() + kDeadline;
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* sinks[2] = {&run.output, &run.errors};
    int open = 2;
    while (open > 0) {
        if (tavu::platform::clock().now() > deadline) {
            return false;
        }
        if (::poll(fds, 2, 100) < 0 && errno != EINTR) {
            return false;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}

} // namespace

TavuRun runTavu(const TavuLaunch& launch)
{
    TavuRun run;
    int in[2];
    int out[2];
    int err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        ::pipe2(err, O_CLOEXEC) != 0) {
        return run;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        childMain(launch, in[0], out[1], err[1]);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // Inputs are a few lines: they fit the pipe, so writing them all first
    // cannot block on a child that is busy printing.
    std::signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    while (written < launch.input.size()) {
        const ssize_t n =
            ::write(in[1], launch.input.data() + written, launch.input.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(in[1]);
    const bool finished = drain(out[0], err[0], run);
    ::close(out[0]);
    ::close(err[0]);
    if (!finished) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (launch.blockLogFiles) {
        ::unlink(("/tmp" + logName(child)).c_str());
    }
    run.exitCode = finished && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> screenLines(const std::string& output)
{
    std::string shown = output;
    const std::string blank = "\r" + std::string(77, ' ') + "\r";
    for (std::size_t at = shown.find(blank); at != std::string::npos; at = shown.find(blank, at)) {
        // A line that the writer clears without a line end (a progress line)
        // was shown as a line of its own until the next output replaced it.
        const bool replaced = at > 0 && shown[at - 1] != '\n';
        shown.replace(at, blank.size(), replaced ? "\n" : "");
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = shown.find('\n'); end != std::string::npos;
         end = shown.find('\n', start)) {
        lines.push_back(shown.substr(start, end - start));
        start = end + 1;
    }
    if (start < shown.size()) {
        lines.push_back(shown.substr(start));
    }
    return lines;
}

std::vector<std::string> fileLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}
