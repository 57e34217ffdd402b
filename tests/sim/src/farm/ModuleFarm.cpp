/*
 * Runs the scenario's modules as SSH peers on this machine. start() builds each peer's files,
 * mounts, log socket, sshd and listener, then leaves one accept thread polling them all and
 * handing each connection to a thread of its own. A module's absence is either a closed listener
 * or a count of connections to refuse, worked off by the kernel's filter or by resets from the
 * accept thread. mutex_ guards the listeners, counts and connection records; whoever changes the
 * listeners then calls wake(), so that the thread polls the new set. stop() must end the threads
 * before it drops the peers, since they hold references to them.
 */
#include "ModuleFarm.h"

#include "ProbeListeners.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavu::sim {
namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kSshPort = 22;

// Limit on live connection records: with 128 of them, accept() takes the next client off the queue
// and closes it at once.
constexpr std::size_t kMaxConnections = 128;

// A read-only bind takes two calls, because Linux ignores MS_RDONLY on the first bind and applies
// it only on a remount.
bool bindMount(const std::string& source, const std::string& target, bool readOnly,
               std::string& error)
{
    if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        (readOnly && ::mount(nullptr, target.c_str(), nullptr,
                             MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)) {
        error = "cannot mount " + source + " on " + target + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Binds a datagram socket at `path`; `out` is set only when everything has worked.
bool bindSyslog(const std::string& path, UniqueFd& out, std::string& error)
{
    sockaddr_un address{};
    UniqueFd fd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    // The terminator must fit as well: with Linux's 108-byte sun_path, a path of 107 characters
    // passes and one of 108 is refused.
    if (path.size() >= sizeof(address.sun_path) || !fd.valid()) {
        error = path + ": cannot make the module's log socket";
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Sending to a Unix socket needs write permission on its file, and bind() creates that under
    // the umask; the chmod lets any account of the module log.
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(path.c_str(), 0666) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    out = std::move(fd);
    return true;
}

// Runs a program and waits for it; true when it exited with 0.
bool runProgram(const std::vector<std::string>& arguments)
{
    // Built before the fork, so the child has only system calls to make before it becomes the
    // program. The pointers borrow from `arguments`, which outlives the wait.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close_range(3, ~0U, 0); // no listener of ours outlives its close in the child
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The test of pid comes first because waitpid(-1) after a failed fork would wait for any other
    // child. A failed exec ends in 127 and so gives false.
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace

// scheduler_ is declared before cli_ in the class and so is already constructed when cli_ receives
// it; keep that order.
ModuleFarm::ModuleFarm(SimState& state, Journal& journal, ModuleFaults& faults)
    : state_(state), journal_(journal), faults_(faults),
      cli_(state, journal, faults, *this, scheduler_)
{
}

std::string ModuleFarm::rootOf(const std::string& address)
{
    return options_.directory + "/" + address + "/root";
}

// Sets up one peer, its listener last, so that no client gets in before the module's sshd is
// started. On failure the peer keeps what it had so far, and stop(), called by start(), ends its
// sshd.
int ModuleFarm::preparePeer(Peer& peer, const PeerSpec& spec, std::string& error)
{
    peer.address = spec.address;
    peer.directory = options_.directory + "/" + spec.address;
    peer.ftpService = spec.ftpService;
    if (writePeerFiles(peer.directory, spec, options_.directory + "/host_rsa", error) != 0) {
        return 1;
    }
    const std::string mountPoint = std::string(kFarmRun) + "/" + spec.address;
    // An existing directory counts as a failure, so two peers with one address cannot share a
    // mount point.
    if (::mkdir(mountPoint.c_str(), 0755) != 0) {
        error = mountPoint + ": " + std::strerror(errno);
        return 1;
    }
    const std::string root = peer.directory + "/root";
    // The tree goes first: the other three targets lie inside it and do not exist in the empty
    // mount point. /usr and /sim are read-only because every module shares them; /dev/null must
    // stay writable.
    if (!bindMount(root, mountPoint, false, error) ||
        !bindMount("/usr", mountPoint + "/usr", true, error) ||
        !bindMount("/dev/null", mountPoint + "/dev/null", false, error) ||
        !bindMount(std::string(kFarmRun) + "/.sim", mountPoint + "/sim", true, error)) {
        return 1;
    }
    // The socket is bound before the sshd starts, so that the first thing logged already has a
    // receiver.
    if (!bindSyslog(root + "/dev/log", peer.syslog, error) || startModuleSshd(peer, error) != 0) {
        return 1;
    }
    int failed = 0;
    peer.listener = listenTcp(spec.address, kSshPort, failed);
    if (!peer.listener.valid()) {
        error = "cannot listen on " + spec.address + ":22: " + std::strerror(failed);
        return 1;
    }
    return 0;
}

int ModuleFarm::start(const FarmOptions& options, std::string& error)
{
    options_ = options;
    const std::string shared = std::string(kFarmRun) + "/.sim";
    std::error_code failed;
    fs::create_directories(options.directory, failed);
    fs::create_directories(shared, failed);
    // Set explicitly, whatever the umask, since the modules' accounts must reach the shell and the
    // channel in here.
    fs::permissions(shared, fs::perms(0755), failed);
    // Each call overwrites `failed`, so the test below sees this copy's result; a shared directory
    // that could not be made shows as a failed copy. An existing target is an error too.
    fs::copy_file(options.shellPath, shared + "/modshell", failed);
    if (failed) {
        error = "cannot place the module shell " + options.shellPath + ": " + failed.message();
        return 1;
    }
    // One key serves all peers, and a key already in the directory is used again, so clients see
    // the same host key from run to run.
    const std::string hostKey = options.directory + "/host_rsa";
    if (!fs::exists(hostKey) &&
        !runProgram({"/usr/bin/ssh-keygen", "-q", "-t", "rsa", "-b", "2048", "-N", "", "-C",
                     "tavu-sim", "-f", hostKey})) {
        error = "cannot generate the modules' host key";
        return 1;
    }
    // The FTP listeners are brought into line before the answer is returned, so "ftpctl" has taken
    // effect by the time its caller hears back.
    channel_ = std::make_unique<FarmChannel>([this](const nlohmann::json& request) {
        nlohmann::json answer = cli_.handle(request);
        syncFtpServices(); // "ftpctl" switches the FTP service
        return answer;
    });
    // The socket lies in the shared directory, so inside a module's tree it appears as
    // /sim/farm.sock.
    if (const int channelFailed = channel_->start(shared + "/farm.sock"); channelFailed != 0) {
        error = "farm channel: " + std::string(std::strerror(channelFailed));
        return 1;
    }
    std::vector<PeerSpec> specs;
    {
        // Held only while the specs are read out; the mounts and process starts below run without
        // the state's lock.
        const std::lock_guard<std::mutex> hold(state_.mutex);
        specs = farmPeers(state_.scenario);
    }
    // Sized once, before anything points into it: the accept thread and the connection threads
    // keep pointers and references to peers, which a reallocation would leave dangling.
    peers_.resize(specs.size());
    for (std::size_t i = 0; i < specs.size(); ++i) {
        if (preparePeer(peers_[i], specs[i], error) != 0) {
            // The accept thread does not exist yet, and peers not reached still have sshd at -1;
            // stop() passes over both.
            stop();
            return 1;
        }
    }
    int pipeFds[2];
    // Non-blocking for both ends: the accept thread drains the pipe until a read fails, and a
    // wake() on a full pipe must not block its caller.
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::strerror(errno);
        stop();
        return 1;
    }
    wakeRead_.reset(pipeFds[0]);
    wakeWrite_.reset(pipeFds[1]);
    // Counted refusals by the kernel where it can (a real refusal); the
    // farm's own resets otherwise.
    if (std::string why; refuser_.start(why) != 0) {
        std::fprintf(stderr, "tavu-sim: counted refusals by reset after accept (%s)\n",
                     why.c_str());
    }
    acceptThread_ = std::thread([this] { acceptLoop(); });
    syncFtpServices();
    return 0;
}

// Makes the accept thread rebuild its poll set. Call it after the change is made and mutex_
// released. Several wakes may merge into one round, and a failed write to a full pipe loses
// nothing, as the bytes waiting there already wake the thread.
void ModuleFarm::wake()
{
    const char byte = 'x';
    (void)!::write(wakeWrite_.get(), &byte, 1);
}

// The accept thread is joined first, so that no connection starts while the others are being cut.
// The connections are reaped without mutex_, which their threads may need in order to finish. The
// destructor calls this again after an explicit stop(); by then there is no thread to join and
// peers_ is empty.
void ModuleFarm::stop()
{
    stopping_ = true;
    scheduler_.stop();
    if (acceptThread_.joinable()) {
        wake();
        acceptThread_.join();
    }
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        connections_.forEach(endConnection);
    }
    connections_.reap(true);
    if (channel_) {
        channel_->stop();
    }
    const std::lock_guard<std::mutex> hold(mutex_);
    for (Peer& peer : peers_) {
        // A peer whose sshd never started holds -1, and kill(-1) would signal every process the
        // simulator may signal.
        if (peer.sshd > 0) {
            ::kill(peer.sshd, SIGTERM);
            int status = 0;
            while (::waitpid(peer.sshd, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    peers_.clear();
}

// fds and owners run in parallel, with the wake pipe at index 0. Two modules that are up, one of
// them with FTP, give 1 + 3 + 2 = 6 entries. Both are rebuilt each round, so a changed listener
// needs only a wake().
void ModuleFarm::acceptLoop()
{
    enum class Source { ssh, log, ftp };
    while (!stopping_) {
        std::vector<pollfd> fds{{wakeRead_.get(), POLLIN, 0}};
        std::vector<std::pair<Peer*, Source>> owners{{nullptr, Source::ssh}};
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            for (Peer& peer : peers_) {
                if (peer.listener.valid()) {
                    fds.push_back({peer.listener.get(), POLLIN, 0});
                    owners.emplace_back(&peer, Source::ssh);
                }
                if (peer.ftpListener.valid()) {
                    fds.push_back({peer.ftpListener.get(), POLLIN, 0});
                    owners.emplace_back(&peer, Source::ftp);
                }
                // Polled even while the module is away: operations logged before its connections
                // were cut still have to be journalled.
                fds.push_back({peer.syslog.get(), POLLIN, 0});
                owners.emplace_back(&peer, Source::log);
            }
        }
        // After EINTR every revents is still 0, so the round does nothing and the set is built
        // again; any other error ends the thread.
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            return;
        }
        // Events on the other descriptors are not lost by skipping them: poll() reports them again
        // next round, against the fresh set.
        if (fds[0].revents != 0) {
            char drained[64];
            while (::read(wakeRead_.get(), drained, sizeof(drained)) > 0) {
            }
            continue; // the set of listeners changed, or the farm stops
        }
        connections_.reap(false);
        // The modules' file operations first: a fault that one of them
        // sets off (afterSftp) acts before any connection that the client
        // opened after the operation's answer is taken, as the server logs
        // an operation before it answers.
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents != 0 && owners[i].second == Source::log) {
                // Called without mutex_, because readSyslog() works under syslogMutex_, which must
                // be taken before mutex_.
                readSyslog(*owners[i].first);
            }
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            switch (owners[i].second) {
            case Source::log:
                break;
            case Source::ftp: {
                // acceptFtp() expects the lock held, whereas accept() takes it itself, since
                // refuseCounted() has to release it midway.
                const std::lock_guard<std::mutex> hold(mutex_);
                acceptFtp(*owners[i].first);
                break;
            }
            case Source::ssh:
                accept(*owners[i].first);
                break;
            }
        }
    }
}

void ModuleFarm::accept(Peer& peer)
{
    std::unique_lock<std::mutex> hold(mutex_);
    // The poll ran without the lock, and a fault set off by a log message of this same round may
    // have closed the listener since.
    if (!peer.listener.valid()) {
        return;
    }
    if (peer.refuseLeft > 0) {
        refuseCounted(peer, hold);
        return;
    }
    UniqueFd client(::accept4(peer.listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!client.valid() || connections_.size() >= kMaxConnections) {
        return;
    }
    // The record only borrows the descriptor; the thread's lambda owns it. That is why a cut shuts
    // the socket down and does not close it.
    Connection record{peer.address, -1, client.get()};
    record.id = ++connectionIds_;
    // The peer outlives every connection (stop() ends them first).
    connections_.start(std::move(record), [this, owned = std::move(client),
                                           &peer](Connection& connection) mutable {
        serve(connection, std::move(owned), peer);
        // Both ends closed now: a restart answered on it goes down.
        if (!stopping_) {
            // Skipped during stop(), when the farm itself ends the connections and no restart
            // should follow.
            cli_.connectionEnded(connection.address, connection.sshName);
        }
    });
}

// A plain count of refusals is ended here. A hang or a "stayDown" goes through the command line's
// comeBack(), provided the state says the module is away; otherwise the result is false.
bool ModuleFarm::bringBack(const std::string& address)
{
    // An away for a count of connections ends now, on the firmware it ran.
    int refused = -1;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        for (Peer& peer : peers_) {
            if (peer.address == address && peer.refuseLeft > 0 && !peer.refuseEndsHang) {
                // Must be read before endCount() clears the kernel's count. With 5 planned and 2
                // remaining, 3 were refused.
                refused = refuser_.active()
                              ? peer.refuseCount - refuser_.remaining(peer.address)
                              : peer.refused;
                endCount(peer);
            }
        }
    }
    // 0 is a real result, a count ended before any client tried; only -1 means that no count was
    // running.
    if (refused >= 0) {
        if (options_.onAway) {
            options_.onAway(address, false);
        }
        journal_.record({{"service", "ssh"},
                         {"address", address},
                         {"event", "back"},
                         {"refusedConnections", refused}});
        return true;
    }
    int enclosure = 0;
    int bay = 0;
    {
        const std::lock_guard<std::mutex> hold(state_.mutex);
        Module* module = findModule(state_.scenario, address, enclosure, bay);
        if (module == nullptr || !module->cli.away) {
            return false;
        }
    }
    cli_.comeBack(address);
    return true;
}

void ModuleFarm::cutConnections(const std::string& address)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    cutConnectionsLocked(address);
}

// Kills whole process groups, so whatever the session started dies too. For a carried connection
// only the process serving it is looked up and killed; the module's own sshd goes on. The shutdown
// wakes the connection's thread, which closes the socket itself.
void ModuleFarm::endConnection(Connection& connection)
{
    // The guard matters: the default of -1 would turn into process 1, and 0 into the farm's own
    // process group.
    if (connection.pid > 0) {
        ::kill(-connection.pid, SIGKILL);
    }
    if (connection.moduleSshd > 0) {
        if (const pid_t serving =
                sshdServing(connection.moduleSshd, connection.address, connection.carrierPort);
            serving > 0) {
            ::kill(-serving, SIGKILL);
        }
    }
    if (connection.socket >= 0) {
        ::shutdown(connection.socket, SHUT_RDWR);
    }
}

void ModuleFarm::cutConnectionsLocked(const std::string& address)
{
    connections_.forEach([&address](Connection& connection) {
        if (connection.address == address) {
            endConnection(connection);
        }
    });
}

// Unlike setAway(), leaves the open connections alone: only new ones get no service. Without a
// count the listener stays closed until setAway() opens it again.
void ModuleFarm::goSilent(const std::string& address, int awayConnections)
{
    if (options_.onAway) {
        options_.onAway(address, true);
    }
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        for (Peer& peer : peers_) {
            if (peer.address != address) {
                continue;
            }
            if (awayConnections > 0) {
                // The listener stays for the connection after the count.
                startCount(peer, awayConnections, true);
            } else {
                closeListener(peer.listener);
            }
        }
    }
    wake();
}

// `connections` must be above 0, because it is the end of the count that reports the module back.
void ModuleFarm::awayForConnections(const std::string& address, int connections)
{
    if (options_.onAway) {
        options_.onAway(address, true);
    }
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        for (Peer& peer : peers_) {
            if (peer.address == address) {
                startCount(peer, connections, false);
            }
        }
        // Cut under the same lock and after the count has begun, so that a client reconnecting at
        // once already meets a refusal.
        cutConnectionsLocked(address);
    }
    wake();
}

void ModuleFarm::startCount(Peer& peer, int connections, bool endsHang)
{
    // With the kernel's filter this is not counted down; it stays above 0 to mark the count as
    // running.
    peer.refuseLeft = connections;
    peer.refuseCount = connections;
    peer.refused = 0;
    peer.refuseEndsHang = endsHang;
    if (!refuser_.refuse(peer.address, connections) || !peer.listener.valid()) {
        return; // the farm refuses each as it accepts it, those waiting too
    }
    // Connections the kernel took before the count began wait to be
    // accepted: the client made them after the fault's step, so they are
    // its first attempts, refused as the ones after them will be.
    int waiting = 0;
    // The zero timeout ends the loop once the queue is empty, so accept4() is not left waiting for
    // a client.
    for (pollfd entry{peer.listener.get(), POLLIN, 0}; ::poll(&entry, 1, 0) > 0;
         entry.revents = 0) {
        UniqueFd client(::accept4(peer.listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!client.valid()) {
            break;
        }
        // Linger on with a time of 0 makes the close send a reset instead of an orderly end.
        const linger reset{1, 0};
        ::setsockopt(client.get(), SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
        ++waiting;
    }
    // Takes the waiting ones off what the kernel has left. With 3 planned, 1 already refused and 1
    // waiting, 2 - 1 = 1 remains; refuseCount stays 3, so 3 - 1 = 2 come out as refused. The
    // kernel may have refused some meanwhile, hence the floor of 0.
    if (waiting > 0) {
        (void)refuser_.refuse(peer.address,
                              std::max(refuser_.remaining(peer.address) - waiting, 0));
    }
}

// Does nothing when no count runs. The kernel's remaining number is gone afterwards, so read it
// first; `refused` and `refuseCount` are kept.
void ModuleFarm::endCount(Peer& peer)
{
    if (peer.refuseLeft > 0) {
        (void)refuser_.refuse(peer.address, 0);
    }
    peer.refuseLeft = 0;
}

void ModuleFarm::refuseCounted(Peer& peer, std::unique_lock<std::mutex>& held)
{
    if (refuser_.active()) {
        // The kernel refused the count; this one came past it.
        peer.refused = peer.refuseCount - refuser_.remaining(peer.address);
        // The connection is not accepted here: it stays queued, the next poll reports it again,
        // and with refuseLeft at 0 it is served.
        endCount(peer);
    } else {
        UniqueFd client(::accept4(peer.listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!client.valid()) {
            return;
        }
        // Closed with a reset before a byte is sent: the client's
        // handshake fails, as against a module that is not there.
        const linger reset{1, 0};
        ::setsockopt(client.get(), SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
        client.reset();
        ++peer.refused;
        // For a count of 2, the first refusal leaves 1 and returns; the second leaves 0 and goes
        // on to bring the module back.
        if (--peer.refuseLeft > 0) {
            return;
        }
    }
    // Copied under the lock, which is released before the calls below because setAway() and the
    // other host calls take mutex_ themselves.
    const std::string address = peer.address;
    const int refused = peer.refused;
    const bool endsHang = peer.refuseEndsHang;
    held.unlock();
    // Back before the next connection is accepted (this thread accepts
    // them all): the client's next try finds the module, however late.
    if (endsHang) {
        cli_.comeBack(address);
    } else if (options_.onAway) {
        options_.onAway(address, false);
    }
    journal_.record({{"service", "ssh"},
                     {"address", address},
                     {"event", "back"},
                     {"refusedConnections", refused}});
}

// Callers must hold neither mutex_ nor the state's lock: this takes the first, and
// syncFtpServices() the second.
void ModuleFarm::setAway(const std::string& address, bool away)
{
    if (options_.onAway) {
        options_.onAway(address, away);
    }
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        for (Peer& peer : peers_) {
            if (peer.address != address) {
                continue;
            }
            // A restart, or a module brought back, ends a count of refusals.
            endCount(peer);
            if (away) {
                // The listener closes before the connections are cut, so a client that reconnects
                // at once finds the port shut. Coming back, a listener that a count left open is
                // kept.
                closeListener(peer.listener);
            } else if (!peer.listener.valid()) {
                int failed = 0;
                peer.listener = listenTcp(address, kSshPort, failed);
                reportRefusedListen(address, kSshPort, failed);
            }
        }
        if (away) {
            cutConnectionsLocked(address);
        }
    }
    wake();
    syncFtpServices(); // a restart ends the FTP service
}

} // namespace tavu::sim
