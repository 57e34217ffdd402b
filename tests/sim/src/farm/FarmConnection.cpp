// One SSH connection to a module, carried to the module's own sshd (or, for
// a connection whose faults need an sshd set up for it alone, served by one
// in inetd mode), in a mount namespace whose /etc shows the module's account
// files; the journal line of its login, read from the sshd's log once the
// connection has ended.
#include "ModuleFarm.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <dlfcn.h>
#include <cctype>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <poll.h>
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sstream>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace tavu::sim {
namespace {

// "ADDRESS PORT" of a socket address, as sshd writes it.
std::string addressAndPort(const sockaddr_storage& where)
{
    char text[INET6_ADDRSTRLEN] = "";
    std::uint16_t port = 0;
    if (where.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(where);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof(text));
        port = ntohs(v4.sin_port);
    } else if (where.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(where);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof(text));
        port = ntohs(v6.sin6_port);
    } else {
        return {};
    }
    return std::string(text) + " " + std::to_string(port);
}

// The name the sshd serving on `socket` gives its connection
// (SSH_CONNECTION): the client's address and port, then its own. `server`:
// whether `socket` is the server's end; else the client's.
std::string sshConnectionName(int socket, bool server)
{
    sockaddr_storage local{};
    sockaddr_storage remote{};
    socklen_t localLength = sizeof(local);
    socklen_t remoteLength = sizeof(remote);
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
        ::getpeername(socket, reinterpret_cast<sockaddr*>(&remote), &remoteLength) != 0) {
        return {};
    }
    const std::string client = addressAndPort(server ? remote : local);
    const std::string served = addressAndPort(server ? local : remote);
    return client.empty() || served.empty() ? std::string() : client + " " + served;
}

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
    int socket; // -1: a daemon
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
    // A daemon ends with the simulator's thread that started it, however
    // the simulator ends.
    if (plan->socket < 0 && ::syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGTERM, 0, 0, 0) != 0) {
        ::syscall(SYS_exit_group, 126);
    }
    const int stream = plan->socket < 0 ? plan->devNull : plan->socket;
    if (::syscall(SYS_dup2, stream, 0) < 0 || ::syscall(SYS_dup2, stream, 1) < 0 ||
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
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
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

bool ModuleFarm::pump(int client, int server, long long limit, bool firstPast,
                      Connection& connection, long long& fromClient, Peer* logs)
{
    // Once the client has gone, how long the server has to end the
    // connection on its own.
    constexpr auto kServerEnd = std::chrono::seconds(10);
    fromClient = 0;
    bool clientOpen = true;
    std::chrono::steady_clock::time_point serverDeadline{};
    char buffer[16384];
    for (;;) {
        pollfd fds[2] = {{clientOpen ? client : -1, POLLIN, 0}, {server, POLLIN, 0}};
        int timeout = -1;
        if (!clientOpen) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                serverDeadline - std::chrono::steady_clock::now());
            timeout = static_cast<int>(std::max<long long>(left.count(), 0));
        }
        const int ready = ::poll(fds, 2, timeout);
        if (ready == 0 || (ready < 0 && errno != EINTR)) {
            break;
        }
        if (ready < 0) {
            continue;
        }
        if (fds[0].revents != 0) {
            const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                // The client has gone: the server sees the end of what it
                // sent, and its last log lines come before its own end.
                clientOpen = false;
                ::shutdown(server, SHUT_WR);
                serverDeadline = std::chrono::steady_clock::now() + kServerEnd;
            } else if (::send(server, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) {
                break;
            } else if ((fromClient += n) > limit) {
                // A fault that waits for a connection past its size cuts
                // only the first that gets there; the others go on.
                if (!firstPast ||
                    faults_.take(ModuleFaultKind::Drop, connection.address,
                                 [](const ModuleFault& f) { return f.firstPast; })) {
                    return true;
                }
                limit = std::numeric_limits<long long>::max();
            }
        }
        if (fds[1].revents != 0) {
            const ssize_t n = ::recv(server, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                break;
            }
            if (logs != nullptr) {
                readSyslog(*logs); // a fault it sets off may cut this connection
            }
            if (clientOpen &&
                ::send(client, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) {
                clientOpen = false;
                ::shutdown(server, SHUT_WR);
                serverDeadline = std::chrono::steady_clock::now() + kServerEnd;
            }
        }
    }
    return false;
}

void ModuleFarm::journalDrop(const std::string& address, long long fromClient)
{
    journal_.record({{"service", "ssh"},
                     {"address", address},
                     {"event", "dropped"},
                     {"bytesFromClient", fromClient}});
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

void ModuleFarm::serve(Connection& connection, UniqueFd client, Peer& peer)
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
    if (!refuse && !deny) {
        carry(connection, std::move(client), peer, drop);
        return;
    }
    const std::string& directory = peer.directory;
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
    connection.sshName = sshConnectionName(client.get(), true);
    const pid_t pid = spawn(directory, drop ? far.get() : client.get(), refuse, log, config);
    far.reset();
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        connection.pid = pid;
    }
    if (pid > 0 && drop) {
        long long fromClient = 0;
        if (pump(client.get(), near.get(), drop->afterBytes, drop->firstPast, connection,
                 fromClient) ||
            !drop->firstPast) {
            journalDrop(address, fromClient);
        }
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

namespace {

// The port every module's own sshd listens on, at the module's address:
// only the farm connects to it.
constexpr std::uint16_t kModuleSshdPort = 22022;

// How long the farm tries to reach a module's sshd that has not started
// listening yet (it starts with the farm).
constexpr auto kModuleSshdStart = std::chrono::seconds(10);

std::uint64_t fileSize(const std::string& path)
{
    struct stat status{};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

// What the farm carries, it sends at once: each side's small messages
// would otherwise wait for the other side's acknowledgement, some tens of
// milliseconds at each turn of a handshake.
void noDelay(int socket)
{
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

// A connection from the farm to the module's sshd, and its local port.
UniqueFd connectModuleSshd(const std::string& address, const std::atomic<bool>& stopping,
                           std::uint16_t& localPort)
{
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(kModuleSshdPort);
    if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
        return UniqueFd();
    }
    const auto deadline = std::chrono::steady_clock::now() + kModuleSshdStart;
    for (;;) {
        UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!fd.valid()) {
            return fd;
        }
        if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&where), sizeof(where)) == 0) {
            noDelay(fd.get());
            sockaddr_in local{};
            socklen_t length = sizeof(local);
            if (::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&local), &length) != 0) {
                return UniqueFd();
            }
            localPort = ntohs(local.sin_port);
            return fd;
        }
        if (errno != ECONNREFUSED || stopping || std::chrono::steady_clock::now() >= deadline) {
            return UniqueFd();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

pid_t sshdServing(pid_t daemon, const std::string& address, std::uint16_t carrierPort)
{
    in_addr module{};
    if (daemon <= 0 || ::inet_pton(AF_INET, address.c_str(), &module) != 1) {
        return -1;
    }
    // The server's end of the connection: local address and port the
    // module sshd's, remote port the carrier's ("0100007F:561E", as the
    // kernel prints an address in memory order).
    char local[16];
    char remote[8];
    std::snprintf(local, sizeof(local), "%08X:%04X", module.s_addr, kModuleSshdPort);
    std::snprintf(remote, sizeof(remote), ":%04X", carrierPort);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::string inode;
    while (inode.empty() && std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, from, to, state, queues, timer, retransmits, uid, timeout;
        if (fields >> slot >> from >> to >> state >> queues >> timer >> retransmits >> uid >>
                timeout >> inode &&
            !(from == local && to.size() > 5 && to.compare(to.size() - 5, 5, remote) == 0)) {
            inode.clear();
        }
    }
    if (inode.empty() || inode == "0") {
        return -1;
    }
    const std::string socket = "socket:[" + inode + "]";
    const std::string pid = std::to_string(daemon);
    std::ifstream children("/proc/" + pid + "/task/" + pid + "/children");
    pid_t child = 0;
    while (children >> child) {
        const std::string fds = "/proc/" + std::to_string(child) + "/fd";
        DIR* directory = ::opendir(fds.c_str());
        bool serves = false;
        for (dirent* entry = directory == nullptr ? nullptr : ::readdir(directory);
             entry != nullptr && !serves; entry = ::readdir(directory)) {
            char target[64];
            const std::string path = fds + "/" + entry->d_name;
            const ssize_t n = ::readlink(path.c_str(), target, sizeof(target) - 1);
            serves = n > 0 && socket == std::string_view(target, static_cast<std::size_t>(n));
        }
        if (directory != nullptr) {
            ::closedir(directory);
        }
        if (serves) {
            return child;
        }
    }
    return -1;
}

int ModuleFarm::startModuleSshd(Peer& peer, std::string& error)
{
    peer.sshdLog = peer.directory + "/sshd.log";
    const std::string config = peer.directory + "/sshd_config";
    const std::string listen = "ListenAddress=" + peer.address + ":" +
                               std::to_string(kModuleSshdPort);
    // One sshd serves every connection to the module: started once, it
    // forks for each without starting a program again ("-r"), which halves
    // what a connection costs.
    peer.sshd = spawnOn(peer.directory + "/etc", -1,
                        {"/usr/sbin/sshd", "-D", "-r", "-f", config.c_str(), "-E",
                         peer.sshdLog.c_str(), "-o", listen.c_str(),
                         // As many unauthenticated connections at once as
                         // the farm carries, never one dropped at random.
                         "-o", "MaxStartups=1000"});
    if (peer.sshd <= 0) {
        error = "cannot start the sshd of " + peer.address;
        return 1;
    }
    return 0;
}

void ModuleFarm::carry(Connection& connection, UniqueFd client, Peer& peer,
                       const std::optional<ModuleFault>& drop)
{
    const std::string& address = connection.address;
    // Every line of this connection is logged after it is made.
    const std::uint64_t from = fileSize(peer.sshdLog);
    std::uint16_t carrierPort = 0;
    UniqueFd server = connectModuleSshd(address, stopping_, carrierPort);
    noDelay(client.get());
    bool cut = false;
    long long fromClient = 0;
    if (server.valid()) {
        connection.sshName = sshConnectionName(server.get(), false);
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            connection.moduleSshd = peer.sshd;
            connection.carrierPort = carrierPort;
        }
        cut = pump(client.get(), server.get(),
                   drop ? drop->afterBytes : std::numeric_limits<long long>::max(),
                   drop && drop->firstPast, connection, fromClient, &peer);
    }
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (cut) {
            endConnection(connection);
        }
        connection.moduleSshd = -1;
        connection.socket = -1;
    }
    if (drop && (cut || !drop->firstPast)) {
        journalDrop(address, fromClient);
    }
    if (server.valid()) {
        journalLog(address, peer.sshdLog, from, carrierPort);
    }
}

namespace {

// Whether an sshd log line names the client's port `port` ("from 127.0.0.5
// port 40214 ssh2", "user root 127.0.0.5 port 40214 [preauth]").
bool namesPort(const std::string& line, std::uint16_t port)
{
    const std::string word = " port " + std::to_string(port);
    for (std::size_t at = line.find(word); at != std::string::npos;
         at = line.find(word, at + 1)) {
        const std::size_t after = at + word.size();
        if (after == line.size() || !std::isdigit(static_cast<unsigned char>(line[after]))) {
            return true;
        }
    }
    return false;
}

} // namespace

void ModuleFarm::journalLog(const std::string& address, const std::string& log,
                            std::uint64_t from, std::uint16_t carrierPort)
{
    std::ifstream file(log);
    file.seekg(static_cast<std::streamoff>(from));
    std::string line;
    std::string user;
    std::string outcome;
    while (std::getline(file, line)) {
        if (carrierPort != 0 && !namesPort(line, carrierPort)) {
            continue;
        }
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
                    const std::size_t name = at + std::strlen(marker);
                    user = line.substr(name, line.find(' ', name) - name);
                    outcome = "refused";
                    break;
                }
            }
        }
    }
    file.close();
    if (carrierPort == 0) {
        ::unlink(log.c_str()); // the connection's own
    }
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
