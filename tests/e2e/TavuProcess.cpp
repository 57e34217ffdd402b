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

// The child's output and error pipes, read together against one deadline.
struct Pipes {
    pollfd fds[2];
    int open = 2;
    std::chrono::steady_clock::time_point deadline;
};

// Reads both pipes until they close, or until the output holds `until` when
// that is not empty. False when the deadline passed first.
bool drain(Pipes& pipes, TavuRun& run, const std::string& until = {})
{
    std::string* sinks[2] = {&run.output, &run.errors};
    while (pipes.open > 0) {
        if (!until.empty() && run.output.find(until) != std::string::npos) {
            return true;
        }
        if (tavu::platform::clock().now() > pipes.deadline) {
            return false;
        }
        if (::poll(pipes.fds, 2, 100) < 0 && errno != EINTR) {
            return false;
        }
        for (int i = 0; i < 2; ++i) {
            if (pipes.fds[i].fd < 0 || pipes.fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(pipes.fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                pipes.fds[i].fd = -1;
                --pipes.open;
            }
        }
    }
    return true;
}

// Writes all of `input` and closes the pipe. Inputs are a few lines: they
// fit the pipe, so this cannot block on a child that is busy printing.
void writeInput(int in, const std::string& input)
{
    std::signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = ::write(in, input.data() + written, input.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(in);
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
    Pipes pipes{
        {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}, 2, tavu::platform::clock().now() + kDeadline};
    bool finished = true;
    if (!launch.waitFor.empty()) {
        finished = drain(pipes, run, launch.waitFor);
        if (finished && run.output.find(launch.waitFor) != std::string::npos &&
            launch.whileWaiting) {
            launch.whileWaiting(child);
        }
    }
    writeInput(in[1], launch.input);
    finished = finished && drain(pipes, run);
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
