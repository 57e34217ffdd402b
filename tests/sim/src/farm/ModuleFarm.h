// The module farm: every Ethernet module of the scenario answers SSH on port
// 22 of its address with a real OpenSSH sshd, in its own file tree and with
// its own account files, so a module's files and password are its own and
// the host's account files are never touched.
//
// Each module has one sshd of its own, started with the farm, which the farm
// carries every connection to (FarmConnection.cpp); a connection whose
// faults need an sshd set up for it alone (a refused login, refused SFTP
// requests) gets one ("sshd -i"). Each module's sshd runs in a mount
// namespace of its own whose /etc shows the module's account files over the
// host's; the module's tree is the chroot of the session (internal SFTP, a
// real "scp -t"), and the account's login shell is the module shell, which
// hands every command to the module command line (ModuleCli) through the
// farm channel.
#pragma once

#include "ConnectionRefuser.h"
#include "FarmChannel.h"
#include "Journal.h"
#include "ModuleCli.h"
#include "ModuleFaults.h"
#include "Scheduler.h"
#include "SimState.h"
#include "UniqueFd.h"
#include "UnixListener.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavu::sim {

// The user name of the module account.
inline constexpr const char* kModuleUser = "zvmadm_";
// Where the farm keeps what every module sees (the shell and the channel)
// and the mount points of the module trees, inside the simulator's own
// mount namespace.
inline constexpr const char* kFarmRun = "/run/tavu-farm";

struct FarmOptions {
    std::string directory;  // the farm's files: host key, module trees, logs
    std::string shellPath;  // the module shell program
    // Told when a module goes away or comes back, so its other ports follow.
    std::function<void(const std::string& address, bool away)> onAway;
};

// Puts the calling process into a mount namespace of its own with a private
// /run, so the farm's mounts never reach the host and vanish with the
// simulator. Call before any thread starts. Returns 0, or 1 with `error`.
[[nodiscard]] int enterFarmNamespace(std::string& error);

// One SSH peer of the farm: an Ethernet module (the module account, and on
// the domain manager's modules the domain's users), a Fibre Channel module
// (the accounts its image is copied with), or a Bayward (its operators).
// Every account's login shell is the module shell.
struct PeerAccount {
    std::string name;
    std::string password;
};
struct PeerSpec {
    std::string address;
    std::vector<PeerAccount> accounts;
    std::vector<ModuleFile> files;
    std::vector<std::string> directories; // beyond the common tree
    // An Ethernet module: it runs its own FTP service while `ftpctl`
    // keeps it enabled (FarmFtp.cpp).
    bool ftpService = false;
};

class ModuleFarm final : public ModuleHost {
public:
    ModuleFarm(SimState& state, Journal& journal, ModuleFaults& faults);
    ~ModuleFarm() override { stop(); }
    ModuleFarm(const ModuleFarm&) = delete;
    ModuleFarm& operator=(const ModuleFarm&) = delete;

    // Builds every module's tree and accounts and starts listening. Returns
    // 0, or 1 with `error` set (then nothing is left running).
    [[nodiscard]] int start(const FarmOptions& options, std::string& error);
    void stop();

    [[nodiscard]] std::string rootOf(const std::string& address) override;
    void setAway(const std::string& address, bool away) override;
    void cutConnections(const std::string& address) override;
    void goSilent(const std::string& address, int awayConnections) override;
    // Takes the module away (SSH connections cut and refused, its other
    // ports silent, as setAway does) until it has refused `connections` new
    // SSH connections, then back on the firmware it ran: the next
    // connection is served. Counted by the farm as it accepts, so the end
    // is the client's step, never a timer's.
    void awayForConnections(const std::string& address, int connections);

    // Whether the kernel refuses the counted connections (else the farm's
    // own resets after accept stand in for them).
    [[nodiscard]] bool refusesInKernel() const { return refuser_.active(); }

    // Brings a module back that a "stayDown" fault kept away, that hangs,
    // or that is away for a count of connections (on the firmware it ran).
    [[nodiscard]] bool bringBack(const std::string& address);

    // Journals what the farm has taken in but not yet written: the file
    // operations the modules' SFTP servers have logged, and the connections
    // whose clients have gone (an SSH login is journalled once its sshd has
    // ended). Connections that their clients still hold are not waited for.
    // True once done; false at `deadline`, with `pending` naming the
    // connections still ending.
    [[nodiscard]] bool settle(std::chrono::steady_clock::time_point deadline, std::string& pending);

    // Listens on port 21 of every Ethernet module whose FTP service is on
    // (and that is not away), and stops listening, cutting its FTP
    // connections, where it is off. Call after anything that may have
    // changed a module's service state; takes the state's lock itself.
    void syncFtpServices();

private:
    void cutConnectionsLocked(const std::string& address); // mutex_ held
    struct Peer {
        std::string address;
        std::string directory; // farm directory of the module
        UniqueFd listener;     // invalid while the module is away
        // The module's /dev/log: the internal SFTP server logs each file
        // operation there, which the farm journals as it happens.
        UniqueFd syslog;
        std::string sftpUser; // guarded by syslogMutex_
        bool ftpService = false;
        UniqueFd ftpListener; // valid while the module's FTP service runs
        pid_t sshd = -1;      // the module's own sshd, for the farm's life
        std::string sshdLog;  // what it logs, every connection's lines
        // Away (or hung) for a count of connections: how many are still to
        // be refused (0: none; with the kernel's filter, the count planned
        // until the next connection shows it over), how many were refused
        // so far, and whether the end is a hang's (the module comes back as
        // from a restart) or an away's (back on the firmware it ran).
        int refuseLeft = 0;
        int refused = 0;
        int refuseCount = 0;
        bool refuseEndsHang = false;
    };
    struct Connection {
        std::string address;
        pid_t pid = -1;  // guarded by mutex_
        int socket = -1; // guarded by mutex_
        bool ftp = false;
        long id = 0; // for settle(): a record's address may be used again
        // A connection carried to the module's own sshd: that sshd, and the
        // local port of the farm's connection to it, which names the
        // process serving this connection. Guarded by mutex_.
        pid_t moduleSshd = -1;
        std::uint16_t carrierPort = 0;
        // Its name as the sshd that serves it gives it (SSH_CONNECTION:
        // client address and port, server address and port), once that
        // sshd has it; only the connection's own thread touches it.
        std::string sshName{};
    };
    // Ends an SSH connection: its sshd and what it runs, and the socket.
    static void endConnection(Connection& connection); // mutex_ held

    int preparePeer(Peer& peer, const PeerSpec& spec, std::string& error);
    void acceptLoop();
    void accept(Peer& peer);
    // A connection to a module away for a count of connections. With the
    // kernel's filter it came past the count: the module comes back, and
    // the connection is taken next round. Without it, the farm refuses it
    // (accepted and reset at once), counts it and brings the module back
    // after the last. mutex_ held on entry, released on return.
    void refuseCounted(Peer& peer, std::unique_lock<std::mutex>& held);
    // Starts a count of refusals on the peer. mutex_ held.
    void startCount(Peer& peer, int connections, bool endsHang);
    // Ends a count on the peer. mutex_ held.
    void endCount(Peer& peer);
    void serve(Connection& connection, UniqueFd client, Peer& peer);
    // Carries the connection to the module's own sshd.
    void carry(Connection& connection, UniqueFd client, Peer& peer,
               const std::optional<ModuleFault>& drop);
    // Starts the module's own sshd. Returns 0, or 1 with `error` set.
    int startModuleSshd(Peer& peer, std::string& error);
    pid_t spawn(const std::string& directory, int socket, bool refuseLogin, const std::string& log,
                const std::string& config);
    // Runs `argv` on the connection's socket (none: a daemon, which ends
    // with the thread that started it) in a mount namespace of its own whose
    // /etc shows the files of `etcDirectory` over the host's.
    static pid_t spawnOn(const std::string& etcDirectory, int socket,
                         std::vector<const char*> argv);
    void acceptFtp(Peer& peer); // mutex_ held
    void serveFtp(Connection& connection, UniqueFd client, const std::string& directory);
    void journalFtpLog(const std::string& address, const std::string& log);
    // Writes `config`: the module's sshd configuration whose SFTP server
    // refuses `requests`. False when it could not be written.
    static bool writeSftpDenyConfig(const std::string& directory, const std::string& requests,
                                    const std::string& config);
    // Carries the connection until the server ends it, or the client and
    // then the server (bounded), or cuts it once the client sent more than
    // `limit` bytes (with `firstPast`, only when it is the first connection
    // to get there while the fault is planned). True when it cut it;
    // `fromClient` is what the client sent. With `logs`, that module's
    // file operations are journalled (and the faults they set off act)
    // before any answer of the server goes on to the client: the server
    // logs an operation before it answers it, so a fault that follows an
    // operation strikes before the client can take its next step, however
    // busy the machine.
    bool pump(int client, int server, long long limit, bool firstPast, Connection& connection,
              long long& fromClient, Peer* logs = nullptr);
    void journalDrop(const std::string& address, long long fromClient);
    // Holds a new connection for `holdMs` before its sshd starts: the client
    // hears nothing, its handshake waits. Journals the hold; false when the
    // client left (or the farm cut the connection) meanwhile.
    bool holdHandshake(const std::string& address, int client, int holdMs);
    // Journals the login of the connection whose lines `log` holds from
    // byte `from` on (with a carrier port: only the lines of that
    // connection, which name it).
    void journalLog(const std::string& address, const std::string& log, std::uint64_t from = 0,
                    std::uint16_t carrierPort = 0);
    // An "afterSftp" fault planned for the module's file operation `event`
    // (SftpFaults.cpp): cut its connections, or take it away for a while.
    void actAfterSftp(const std::string& address, const nlohmann::json& event);
    // Journals every message waiting on the module's log socket.
    void readSyslog(Peer& peer);
    // One message; false when none was waiting. syslogMutex_ held.
    bool readSyslogMessage(Peer& peer);
    void wake();

    SimState& state_;
    Journal& journal_;
    ModuleFaults& faults_;
    FarmOptions options_;
    Scheduler scheduler_;
    ModuleCli cli_;
    ConnectionRefuser refuser_; // inactive where the kernel has no filter
    std::unique_ptr<FarmChannel> channel_;
    std::mutex mutex_;
    std::vector<Peer> peers_; // guarded by mutex_ (listeners)
    ConnectionThreads<Connection> connections_{mutex_};
    UniqueFd wakeRead_;
    UniqueFd wakeWrite_;
    std::thread acceptThread_;
    std::atomic<bool> stopping_{false};
    std::atomic<long> serial_{0};
    // Held while a log message is read and journalled, so that settle()
    // finds every message taken in before it journalled, in order. Taken
    // before mutex_, never after it.
    std::mutex syslogMutex_;
    long connectionIds_ = 0; // guarded by mutex_
};

// The process of a module's own sshd `daemon` (at `address`) that serves the
// farm's connection from local port `carrierPort`, or -1. Each such process
// is a process group of its own.
[[nodiscard]] pid_t sshdServing(pid_t daemon, const std::string& address,
                                std::uint16_t carrierPort);

// The peers of a scenario as it stands.
[[nodiscard]] std::vector<PeerSpec> farmPeers(const Scenario& scenario);

// The file tree, the account files and the sshd configuration of one peer
// under `directory`. Returns 0, or 1 with `error` set.
[[nodiscard]] int writePeerFiles(const std::string& directory, const PeerSpec& peer,
                                 const std::string& hostKey, std::string& error);

// The account files, PAM service and vsftpd configuration of an Ethernet
// module's FTP service under `directory`, its account read from the
// module's credentials file as it stands now. Returns 0, or 1 with `error`.
[[nodiscard]] int writeFtpFiles(const std::string& directory, const std::string& address,
                                std::string& error);

} // namespace tavu::sim
