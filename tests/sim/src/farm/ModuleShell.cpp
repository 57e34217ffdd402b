// tavu-sim-modshell: the login shell of the simulated modules' account. sshd
// runs it as "modshell -c COMMAND" inside the module's tree; it hands the
// command to the simulator through the farm channel and prints the answer
// with the module's exit status. SCP ("scp -t ...") runs here as the real
// program, and the simulator is told how it ended.
#include "ControlClient.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kChannel = "/sim/farm.sock";
// Longer than the longest module command (module times are at most an hour).
constexpr int kAnswerTimeoutMs = 3700 * 1000;
constexpr int kNotAnswering = 255;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

int runHere(const std::string& line)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return kNotAnswering;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "-c") != 0) {
        std::fprintf(stderr, "This module offers no interactive shell\n");
        return 1;
    }
    const std::string line = argv[2];
    nlohmann::json request{{"command", "exec"},
                           {"address", environment("TAVU_MODULE")},
                           {"user", environment("USER")},
                           {"connection", environment("SSH_CONNECTION")},
                           {"line", line}};
    nlohmann::json answer;
    if (tavu::sim::controlRequest(kChannel, request, answer, kAnswerTimeoutMs) != 0 ||
        !answer.value("ok", false)) {
        std::fprintf(stderr, "module shell: the module does not answer\n");
        return kNotAnswering;
    }
    if (answer.value("runHere", false)) {
        const int status = runHere(line);
        request["command"] = "transferred";
        request["exitStatus"] = status;
        nlohmann::json ignored;
        (void)tavu::sim::controlRequest(kChannel, request, ignored);
        return status;
    }
    const std::string output = answer.value("output", "");
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
    return answer.value("exitStatus", kNotAnswering);
}
