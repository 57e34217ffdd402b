// One SSH connection to a module: its own sshd in inetd mode, in a mount
// namespace whose /etc shows the module's account files; the journal lines
// of its logins and file transfers, read from the sshd's log when it ends.
#include "ModuleFarm.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <dlfcn.h>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavu::sim {
namespace {

// The first double-quoted text of `line` after `from`.
std::string quoted(const std::string& line, std::size_t from = 0)
{
    const std::size_t start = line.find('"', from);
    const std::size_t end = start == std::string::npos ? start : line.find('"', start + 1);
    return end == std::string::npos ? std::string() : line.substr(start + 1, end - start - 1);
}

long long numberAfter(const std::string& line, const std::string& word)
{
    const std::size_t at = line.find(word);
    return at == std::string::npos ? 0 : std::atoll(line.c_str() + at + word.size());
}

// The journal line of one internal-SFTP log line, or null.
nlohmann::json sftpEvent(const std::string& line)
{
    nlohmann::json event{{"event", "sftp"}};
    if (line.find("close \"") != std::string::npos &&
        line.find(" bytes read ") != std::string::npos) {
        const long long written = numberAfter(line, " written ");
        const long long read = numberAfter(line, " bytes read ");
        event["operation"] = written > 0 || read == 0 ? "write" : "read";
        event["path"] = quoted(line);
        event["bytes"] = written > 0 || read == 0 ? written : read;
        return event;
    }
    // A request refused by an "sftpDeny" fault (logged at VERBOSE).
    if (const std::size_t at = line.find("Refusing denylisted "); at != std::string::npos) {
        const std::size_t from = at + std::strlen("Refusing denylisted ");
        event["operation"] = "refused";
        event["request"] = line.substr(from, line.find(' ', from) - from);
        return event;
    }
    for (const char* operation : {"remove", "rename", "mkdir", "rmdir"}) {
        const std::string prefix = std::string(operation) + " ";
        const std::size_t at = line.find(prefix + (operation[1] == 'e' && operation[2] == 'n'
                                                       ? "old \""
                                                       : "name \""));
        if (at != std::string::npos) {
            event["operation"] = operation;
            event["path"] = quoted(line, at);
            if (std::string(operation) == "rename") {
                event["to"] = quoted(line, line.find(" new \"", at));
            }
            return event;
        }
    }
    return nullptr;
}

} // namespace

bool ModuleFarm::writeSftpDenyConfig(const std::string& directory, const std::string& requests,
                                     const std::string& config)
{
    std::ifstream in(directory + "/sshd_config");
    std::ofstream out(config, std::ios::trunc);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Subsystem sftp ", 0) == 0) {
            // VERBOSE: the server logs each request it refuses.
            const std::size_t level = line.find(" -l INFO");
            if (level != std::string::npos) {
                line.replace(level, 8, " -l VERBOSE");
            }
            line += " -P " + requests;
        }
        out << line << "\n";
    }
    out.close();
    return !in.bad() && !out.fail();
}

namespace {

// What the child of spawn() needs, all of it made before the child starts.
struct SpawnPlan {
    int socket;
    int devNull;
    const char* overlay;
    char* const* argv;
};

// The child of spawn(): shares the simulator's memory until its exec, so it
// only makes raw system calls (no allocation, no sanitizer hook, no errno of
// the parent's thread touched through a libc wrapper that a sanitizer
// intercepts).
__attribute__((no_sanitize("address", "thread", "undefined"))) int spawnedSshd(void* argument)
{
    const auto* plan = static_cast<const SpawnPlan*>(argument);
    // Its own process group, so the farm can end the whole connection.
    ::syscall(SYS_setpgid, 0, 0);
    if (::syscall(SYS_dup2, plan->socket, 0) < 0 || ::syscall(SYS_dup2, plan->socket, 1) < 0 ||
        ::syscall(SYS_dup2, plan->devNull, 2) < 0) {
        ::syscall(SYS_exit_group, 126);
    }
    // Before anything slow: until then the child holds a copy of every
    // descriptor of the simulator's (the SOAP services' sockets are not
    // close-on-exec). A listener is shut down before it is closed, so a copy
    // keeps none listening, but a copy of a connection would keep that
    // connection open for as long as the sshd runs.
    ::syscall(SYS_close_range, 3U, ~0U, 0U);
    if (::syscall(SYS_unshare, CLONE_NEWNS) != 0 ||
        ::syscall(SYS_mount, nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::syscall(SYS_mount, "tavu-module-etc", "/etc", "overlay", MS_RDONLY, plan->overlay) != 0) {
        ::syscall(SYS_exit_group, 126);
    }
    ::syscall(SYS_execve, plan->argv[0], plan->argv, environ);
    ::syscall(SYS_exit_group, 127);
    return 127;
}

using CloneFunction = int (*)(int (*)(void*), void*, int, void*, ...);

// The C library's own clone. A sanitizer's replacement treats every clone as
// a fork of the whole process, which is what spawn() avoids.
CloneFunction libcClone()
{
    static const CloneFunction function = [] {
        void* libc = ::dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return libc == nullptr ? nullptr
                               : reinterpret_cast<CloneFunction>(::dlsym(libc, "clone"));
    }();
    return function;
}

} // namespace

pid_t ModuleFarm::spawn(const std::string& directory, int socket, bool refuseLogin,
                        const std::string& log, const std::string& config)
{
    std::vector<const char*> argv{"/usr/sbin/sshd", "-i", "-f", config.c_str(), "-E", log.c_str()};
    if (refuseLogin) {
        argv.insert(argv.end(), {"-o", "DenyUsers=*"});
    }
    return spawnOn(directory + "/etc", socket, std::move(argv));
}

pid_t ModuleFarm::spawnOn(const std::string& etcDirectory, int socket,
                          std::vector<const char*> argv)
{
    const std::string overlay = "lowerdir=" + etcDirectory + ":/etc";
    argv.push_back(nullptr);
    const CloneFunction clone = libcClone();
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // The child shares this process's memory and waits for nothing but its
    // own exec, while this thread waits for that exec (a vfork). A fork
    // would copy the page tables of the whole simulator for every
    // connection, which under the sanitizers' shadow memory costs more than
    // the sshd itself.
    constexpr std::size_t stackBytes = 64 * 1024;
    void* stack = clone == nullptr ? MAP_FAILED
                                   : ::mmap(nullptr, stackBytes, PROT_READ | PROT_WRITE,
                                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    pid_t pid = -1;
    if (devNull >= 0 && stack != MAP_FAILED) {
        SpawnPlan plan{socket, devNull, overlay.c_str(), const_cast<char* const*>(argv.data())};
        pid = clone(spawnedSshd, static_cast<char*>(stack) + stackBytes,
                    CLONE_VM | CLONE_VFORK | SIGCHLD, &plan);
    }
    if (stack != MAP_FAILED) {
        ::munmap(stack, stackBytes);
    }
    if (devNull >= 0) {
        ::close(devNull);
    }
    return pid;
}

void ModuleFarm::pump(int client, int server, long long limit, bool firstPast,
                      Connection& connection)
{
    long long fromClient = 0;
    bool cut = false;
    char buffer[16384];
    for (;;) {
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
            break;
        }
        const auto move = [&buffer](int from, int to) {
            const ssize_t n = ::recv(from, buffer, sizeof(buffer), 0);
            return n > 0 && ::send(to, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) == n
                       ? n
                       : -1;
        };
        if (fds[0].revents != 0) {
            const ssize_t n = move(client, server);
            fromClient += n > 0 ? n : 0;
            if (n < 0) {
                break;
            }
            if (fromClient > limit) {
                // A fault that waits for a connection past its size cuts
                // only the first that gets there; the others go on.
                if (!firstPast ||
                    faults_.take(ModuleFaultKind::Drop, connection.address,
                                 [](const ModuleFault& f) { return f.firstPast; })) {
                    cut = true;
                    break;
                }
                limit = std::numeric_limits<long long>::max();
            }
        }
        if (fds[1].revents != 0 && move(server, client) < 0) {
            break;
        }
    }
    if (cut || !firstPast) {
        journal_.record({{"service", "ssh"},
                         {"address", connection.address},
                         {"event", "dropped"},
                         {"bytesFromClient", fromClient}});
    }
}

bool ModuleFarm::holdHandshake(const std::string& address, int client, int holdMs)
{
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::milliseconds(holdMs);
    bool left = false;
    for (auto now = start; now < deadline && !left && !stopping_;
         now = std::chrono::steady_clock::now()) {
        // Only the end of the connection is watched: what the client sent
        // stays unread for the sshd that takes over.
        pollfd entry{client, POLLRDHUP, 0};
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (::poll(&entry, 1, static_cast<int>(std::min<long long>(wait.count(), 100))) > 0) {
            left = true;
        }
    }
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    journal_.record({{"service", "ssh"},
                     {"address", address},
                     {"event", "handshakeHeld"},
                     {"heldMs", held.count()},
                     {"outcome", left || stopping_ ? "clientLeft" : "released"}});
    return !left && !stopping_;
}

void ModuleFarm::serve(Connection& connection, UniqueFd client, const std::string& directory)
{
    const std::string& address = connection.address;
    if (const auto stall = faults_.take(ModuleFaultKind::StallHandshake, address);
        stall && !holdHandshake(address, client.get(), stall->holdMs)) {
        const std::lock_guard<std::mutex> hold(mutex_);
        connection.socket = -1;
        return;
    }
    const bool refuse = faults_.take(ModuleFaultKind::RefuseLogin, address).has_value();
    // A drop that waits for a connection past its size stays planned until
    // one gets there (pump), so every connection meanwhile is watched.
    auto drop = faults_.take(ModuleFaultKind::Drop, address,
                             [](const ModuleFault& f) { return !f.firstPast; });
    if (!drop) {
        drop = faults_.find(ModuleFaultKind::Drop, address,
                            [](const ModuleFault& f) { return f.firstPast; });
    }
    const auto deny = faults_.take(ModuleFaultKind::SftpDeny, address);
    const std::string connectionName = std::to_string(++serial_);
    const std::string log = directory + "/sshd-" + connectionName + ".log";
    // A connection with refused SFTP requests gets a configuration of its own.
    std::string config = directory + "/sshd_config";
    if (deny) {
        config = directory + "/sshd_config-" + connectionName;
        if (!writeSftpDenyConfig(directory, deny->sftpRequests, config)) {
            ::unlink(config.c_str());
            return;
        }
    }
    int pair[2] = {-1, -1};
    if (drop && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        if (deny) {
            ::unlink(config.c_str());
        }
        return;
    }
    UniqueFd near(pair[0]);
    UniqueFd far(pair[1]);
    const pid_t pid = spawn(directory, drop ? far.get() : client.get(), refuse, log, config);
    far.reset();
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        connection.pid = pid;
    }
    if (pid > 0 && drop) {
        pump(client.get(), near.get(), drop->afterBytes, drop->firstPast, connection);
        ::kill(-pid, SIGKILL);
    }
    int status = 0;
    while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        connection.pid = -1;
        connection.socket = -1;
    }
    if (deny) {
        ::unlink(config.c_str());
    }
    journalLog(address, log);
}

void ModuleFarm::journalLog(const std::string& address, const std::string& log)
{
    std::ifstream file(log);
    std::string line;
    std::string user;
    std::string outcome;
    while (std::getline(file, line)) {
        if (line.find("Accepted password for ") != std::string::npos) {
            user = line.substr(line.find(" for ") + 5);
            user = user.substr(0, user.find(' '));
            outcome = "ok";
        } else if (outcome.empty()) {
            // Any way a login ends unaccepted: a wrong password, an account
            // that is refused, a client that gave up.
            for (const char* marker : {"Failed password for invalid user ", "Failed password for ",
                                       "by authenticating user ", "User "}) {
                const std::size_t at = line.find(marker);
                if (at != std::string::npos && (std::string(marker) != "User " || at == 0)) {
                    const std::size_t from = at + std::strlen(marker);
                    user = line.substr(from, line.find(' ', from) - from);
                    outcome = "refused";
                    break;
                }
            }
        }
    }
    file.close();
    ::unlink(log.c_str());
    if (!outcome.empty()) {
        journal_.record({{"service", "ssh"},
                         {"address", address},
                         {"event", "login"},
                         {"user", user},
                         {"outcome", outcome}});
    }
}

void ModuleFarm::readSyslog(Peer& peer)
{
    const std::lock_guard<std::mutex> hold(syslogMutex_);
    while (readSyslogMessage(peer)) {
    }
}

bool ModuleFarm::readSyslogMessage(Peer& peer)
{
    char message[2048];
    const ssize_t n = ::recv(peer.syslog.get(), message, sizeof(message) - 1, MSG_DONTWAIT);
    if (n <= 0) {
        return false;
    }
    // "<priority>timestamp ident[pid]: text"
    const std::string text(message, static_cast<std::size_t>(n));
    const std::size_t start = text.find("]: ");
    const std::string line = start == std::string::npos ? text : text.substr(start + 3);
    if (line.starts_with("session opened for local user ")) {
        peer.sftpUser = line.substr(30, line.find(' ', 30) - 30);
        return true;
    }
    if (nlohmann::json event = sftpEvent(line); !event.is_null()) {
        event["service"] = "ssh";
        event["address"] = peer.address;
        event["user"] = peer.sftpUser;
        const nlohmann::json seen = event;
        journal_.record(std::move(event));
        actAfterSftp(peer.address, seen);
    }
    return true;
}

} // namespace tavu::sim
