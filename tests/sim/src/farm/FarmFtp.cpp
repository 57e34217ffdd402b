// The FTP service of an Ethernet module, through which Fibre Channel
// modules fetch the images staged in its "/images/archives": a real vsftpd
// per connection (inetd mode) on port 21 of the module's address, rooted in
// that directory, with the one account of the module's credentials file
// "/var/zvm/cred/ckpt". It listens only while the module's service is on
// ("ftpctl -e" until "ftpctl -d" or a restart); switching it off cuts the
// connections it carries. Logins, directory changes, listings and
// retrievals are journalled when a connection ends. A retrieval that the
// client gave up part-way is journalled as cut: vsftpd itself calls a file
// "OK" once all of it went into the connection's buffers, which a small file
// does before the client has read it, so the client's ABOR right after the
// transfer is what tells (a client that took the whole file never sends one).
#include "ModuleFarm.h"

#include "ProbeListeners.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <csignal>
#include <fstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavu::sim {
namespace {

constexpr std::uint16_t kFtpPort = 21;
// As many connections as the farm carries for SSH.
constexpr std::size_t kMaxFtpConnections = 128;

// The double-quoted texts of a vsftpd log line, in order.
std::vector<std::string> quotedTexts(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = line.find('"', at)) != std::string::npos) {
        // The last quote of the text: a response such as
        // 257 "/" is the current directory carries quotes of its own.
        const std::size_t end = line.find("\", ", at + 1);
        const std::size_t close = end == std::string::npos ? line.rfind('"') : end;
        if (close <= at) {
            break;
        }
        out.push_back(line.substr(at + 1, close - at - 1));
        at = close + 1;
    }
    return out;
}

// A path as the session sees it after "CWD argument" from `current`.
std::string changedDirectory(const std::string& current, const std::string& argument)
{
    if (!argument.empty() && argument.front() == '/') {
        return argument;
    }
    return current == "/" ? "/" + argument : current + "/" + argument;
}

// Reads one connection's vsftpd log into journal events.
class FtpLogReader {
public:
    explicit FtpLogReader(std::string address) : address_(std::move(address)) {}

    void line(const std::string& text)
    {
        const std::size_t user = text.find("] [");
        if (user != std::string::npos && user_.empty()) {
            user_ = text.substr(user + 3, text.find(']', user + 3) - user - 3);
        }
        const std::vector<std::string> quoted = quotedTexts(text);
        if (text.find(" OK LOGIN: ") != std::string::npos ||
            text.find(" FAIL LOGIN: ") != std::string::npos) {
            add({{"event", "login"},
                 {"user", user_},
                 {"outcome", text.find(" OK LOGIN: ") != std::string::npos ? "ok" : "refused"}});
        } else if (text.find(" OK DOWNLOAD: ") != std::string::npos ||
                   text.find(" FAIL DOWNLOAD: ") != std::string::npos) {
            const std::string rest = text.substr(text.find("\", \"") + 1);
            const std::size_t bytes = rest.find("\", ");
            add({{"event", "retrieve"},
                 {"path", quoted.size() > 1 ? quoted[1] : ""},
                 {"bytes", bytes == std::string::npos ? 0 : std::atoll(rest.c_str() + bytes + 3)},
                 {"outcome", text.find(" OK DOWNLOAD: ") != std::string::npos ? "ok" : "failed"}});
            lastRetrieve_ = events_.size() - 1;
        } else if (text.find(" FTP command: ") != std::string::npos && quoted.size() > 1) {
            command(quoted[1]);
        } else if (text.find(" FTP response: ") != std::string::npos && quoted.size() > 1) {
            response(quoted[1]);
        }
    }

    std::vector<nlohmann::json> take() { return std::move(events_); }

private:
    void add(nlohmann::json event)
    {
        event["service"] = "ftp";
        event["address"] = address_;
        events_.push_back(std::move(event));
    }

    void command(const std::string& text)
    {
        const std::string verb = text.substr(0, text.find(' '));
        const std::string argument =
            text.find(' ') == std::string::npos ? "" : text.substr(text.find(' ') + 1);
        // An abort as the next command after a retrieval: the client gave
        // the file up before its end.
        if (verb == "ABOR" && lastRetrieve_ != kNoRetrieve) {
            events_[lastRetrieve_]["outcome"] = "cut";
        }
        lastRetrieve_ = kNoRetrieve;
        if (verb == "CWD") {
            pending_ = {"cwd", changedDirectory(cwd_, argument)};
        } else if (verb == "LIST" || verb == "NLST") {
            pending_ = {"list", argument.empty() ? cwd_ : changedDirectory(cwd_, argument)};
        } else {
            pending_ = {};
        }
    }

    // The final answer (not a 1xx one) settles the pending command.
    void response(const std::string& text)
    {
        if (pending_.first.empty() || text.starts_with("1")) {
            return;
        }
        const bool ok = text.starts_with("2");
        if (pending_.first == "cwd" && ok) {
            cwd_ = pending_.second;
        }
        add({{"event", pending_.first},
             {"path", pending_.second},
             {"outcome", ok ? "ok" : "refused"}});
        pending_ = {};
    }

    static constexpr std::size_t kNoRetrieve = static_cast<std::size_t>(-1);

    std::string address_;
    std::string user_;
    std::string cwd_ = "/";
    std::pair<std::string, std::string> pending_; // event and path
    // The retrieval journalled last, while no command has come after it.
    std::size_t lastRetrieve_ = kNoRetrieve;
    std::vector<nlohmann::json> events_;
};

} // namespace

void ModuleFarm::syncFtpServices()
{
    std::map<std::string, bool> wanted; // address -> service on
    {
        const std::lock_guard<std::mutex> hold(state_.mutex);
        for (const Enclosure& enclosure : state_.scenario.enclosures) {
            for (const auto& [bay, module] : enclosure.modules) {
                if (!module.address.empty()) {
                    wanted[module.address] = module.cli.ftpStatus == 2 && !module.cli.away;
                }
            }
        }
    }
    std::vector<nlohmann::json> events;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (stopping_) {
            return;
        }
        for (Peer& peer : peers_) {
            const bool on = peer.ftpService && wanted[peer.address];
            if (on == peer.ftpListener.valid()) {
                continue;
            }
            if (on) {
                std::string error;
                int failed = 0;
                if (writeFtpFiles(peer.directory, peer.address, error) != 0) {
                    std::fprintf(stderr, "tavu-sim: FTP service of %s: %s\n",
                                 peer.address.c_str(), error.c_str());
                    continue;
                }
                peer.ftpListener = listenTcp(peer.address, kFtpPort, failed);
                reportRefusedListen(peer.address, kFtpPort, failed);
                if (!peer.ftpListener.valid()) {
                    continue;
                }
            } else {
                closeListener(peer.ftpListener);
                connections_.forEach([&peer](Connection& connection) {
                    if (connection.ftp && connection.address == peer.address) {
                        endConnection(connection);
                    }
                });
            }
            events.push_back({{"service", "ftp"},
                              {"address", peer.address},
                              {"event", "service"},
                              {"state", on ? "on" : "off"}});
        }
    }
    for (nlohmann::json& event : events) {
        journal_.record(std::move(event));
    }
    wake();
}

void ModuleFarm::acceptFtp(Peer& peer)
{
    if (!peer.ftpListener.valid()) {
        return;
    }
    UniqueFd client(::accept4(peer.ftpListener.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!client.valid() || connections_.size() >= kMaxFtpConnections) {
        return;
    }
    Connection record{peer.address, -1, client.get(), true};
    record.id = ++connectionIds_;
    connections_.start(std::move(record),
                       [this, owned = std::move(client),
                        directory = peer.directory](Connection& connection) mutable {
                           serveFtp(connection, std::move(owned), directory);
                       });
}

void ModuleFarm::serveFtp(Connection& connection, UniqueFd client, const std::string& directory)
{
    const std::string log = directory + "/vsftpd-" + std::to_string(++serial_) + ".log";
    const std::string config = directory + "/vsftpd.conf";
    const std::string logOption = "-ovsftpd_log_file=" + log;
    const pid_t pid =
        spawnOn(directory + "/ftp-etc", client.get(),
                {"/usr/sbin/vsftpd", config.c_str(), logOption.c_str()});
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        connection.pid = pid;
    }
    int status = 0;
    while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        connection.pid = -1;
        connection.socket = -1;
    }
    journalFtpLog(connection.address, log);
}

void ModuleFarm::journalFtpLog(const std::string& address, const std::string& log)
{
    FtpLogReader reader(address);
    {
        std::ifstream file(log);
        std::string line;
        while (std::getline(file, line)) {
            reader.line(line);
        }
    }
    ::unlink(log.c_str());
    for (nlohmann::json& event : reader.take()) {
        journal_.record(std::move(event));
    }
}

} // namespace tavu::sim
