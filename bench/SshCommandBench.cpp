// Module command latency with TavuSsh, for bench/ssh-command:
//
//   ssh_command_bench session ADDRESS USER COMMAND
//       one new session with login, one command, the session closed: what a
//       module task of the program does (timed from outside, with the
//       process start, like a fresh ssh);
//   ssh_command_bench command ADDRESS USER COMMAND ROUNDS
//       one session, then ROUNDS runs of COMMAND on it, each timed: prints
//       "command SECONDS" per run.
//
// The password comes on standard input. Exit status 0 when every step
// succeeded.
#include "ModuleAccess/TavuSsh.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

int runCommands(TavuSsh& ssh, const std::string& command, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        std::string output;
        const auto start = std::chrono::steady_clock::now();
        const int result = send_commandCLI(ssh, command, output);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        if (result != 0 || ssh.exitStatus() != 0 || output.empty()) {
            std::fprintf(stderr, "command failed: result %d, exit status %d\n", result,
                         ssh.exitStatus());
            return 1;
        }
        std::printf("command %.6f\n", seconds.count());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    int rounds = 1;
    if (mode == "command" && argc == 6) {
        const std::string text = argv[5];
        if (std::from_chars(text.data(), text.data() + text.size(), rounds).ec != std::errc() ||
            rounds < 1) {
            std::cerr << "ROUNDS must be a positive number\n";
            return 2;
        }
    } else if (mode != "session" || argc != 5) {
        std::cerr << "usage: ssh_command_bench session ADDRESS USER COMMAND\n"
                     "       ssh_command_bench command ADDRESS USER COMMAND ROUNDS\n";
        return 2;
    }
    std::string passwordText;
    std::getline(std::cin, passwordText);
    const SecureBuffer password(passwordText.c_str());
    passwordText.assign(passwordText.size(), '\0');

    TavuSsh ssh;
    const int login = ssh.createSession(argv[2], argv[3], password);
    if (login != 0) {
        std::fprintf(stderr, "session failed: %d\n", login);
        return 1;
    }
    return mode == "session" ? runCommands(ssh, argv[4], 1) : runCommands(ssh, argv[4], rounds);
}
