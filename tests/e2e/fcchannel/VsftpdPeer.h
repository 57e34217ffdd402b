// A vsftpd started inside a lab with one account, the way a staging server
// serves Fibre Channel images: at an address and port of the lab, serving
// its own scratch directory or a directory given (an Ethernet module's image
// archive in the farm). Stopped, and its scratch removed, when it goes.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace tavu::test {

class VsftpdPeer {
public:
    // `served` empty: the scratch directory's "root".
    VsftpdPeer(std::string address, int port, const std::string& user, const std::string& password,
               const std::string& served = "")
        : address_(std::move(address)), port_(port)
    {
        std::string pattern = "/tmp/tavu-ftp-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        dir_ = pattern;
        const std::string script = std::string(TAVU_FC_TEST_DIR) + "/vsftpd-peer.sh";
        std::vector<std::string> args{script, dir_,    address_, std::to_string(port_),
                                      user,   password};
        if (!served.empty()) {
            args.push_back(served);
        }
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, script.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = 0;
        }
    }
    ~VsftpdPeer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    VsftpdPeer(const VsftpdPeer&) = delete;
    VsftpdPeer& operator=(const VsftpdPeer&) = delete;

    // True once the server accepts connections (bounded: 10 s).
    [[nodiscard]] bool ready() const
    {
        for (int i = 0; i < 200 && pid_ > 0; ++i) {
            if (portOpen()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    [[nodiscard]] const std::string& dir() const { return dir_; }

private:
    [[nodiscard]] bool portOpen() const
    {
        const std::string probe = "exec 3<>/dev/tcp/" + address_ + "/" + std::to_string(port_);
        return std::system(("bash -c '" + probe + "' 2>/dev/null").c_str()) == 0;
    }

    std::string address_;
    int port_;
    std::string dir_;
    pid_t pid_ = 0;
};

} // namespace tavu::test
