// Faults that a test plants on a module through the control channel
// ("moduleFault"): refuse the next logins, cut the next connection after some
// bytes from the client, fail the next matching command with an exit status,
// answer a property read with another value or reply, stay away after the
// next restart, come back from the next restart on the image the module ran
// before it, come back from the next restart without taking the domain's
// primary role back, cut the connection when a matching command arrives, go silent
// when a matching command arrives, refuse SFTP requests on the next
// connections, hold the next connections' handshake for a while, cut the
// connections or take the module away right after a file operation. Each
// applies to the next `count` matching events.
//
// A module taken away (or hung) can stay so for a time or for a count of
// the client's connections (`awayConnections`): a lab whose verdict hangs on
// whether the program meets the module again counts its attempts, so that a
// late timer on a busy machine cannot change it.
#pragma once

#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavu::sim {

enum class ModuleFaultKind {
    RefuseLogin,
    Drop,
    ExitStatus,
    Value,
    StayDown,
    PreviousImage,
    Cut,
    SftpDeny,
    Silent,
    StallHandshake,
    AfterSftp,
    StaysSlave
};

struct ModuleFault {
    ModuleFaultKind kind = ModuleFaultKind::ExitStatus;
    std::string address;  // the module's address; empty for any
    std::string command;  // ExitStatus, Cut, Silent: a text the command line contains
    std::string property; // Value: the property name
    std::optional<std::string> value; // Value: the value answered
    std::optional<std::string> reply; // Value: the whole reply instead
    // Value: only a read on the connection that ran a command line
    // containing this text, after that command (empty: any read). The
    // connection is bound once the command is answered.
    std::string afterCommand;
    std::string boundConnection;
    std::string output;   // ExitStatus: what the command prints
    int exitStatus = 1;
    long long afterBytes = 0; // Drop: bytes from the client before the cut
    // Drop: the fault waits for the first connection whose client sends more
    // than afterBytes; a connection that ends before leaves it planned.
    bool firstPast = false;
    // Cut: the command runs first, and only its answer is lost with the
    // connections (a module that did the work while its client lost it).
    bool afterRunning = false;
    // SftpDeny: the SFTP requests (the SFTP server's names, comma-separated,
    // such as "readdir" or "posix-rename") that the connection's server refuses with a permission error.
    std::string sftpRequests;
    // StallHandshake: how long the module holds the connection before its
    // SSH server says a word (real time, as a peer's answer is).
    int holdMs = 0;
    // AfterSftp: the file operation as the journal names it ("write",
    // "rename", ...) whose path contains `command` (any path when empty),
    // and what follows it: "cut", "away" for awayMs, or "deny": the next
    // `connections` connections refuse `sftpRequests`.
    std::string sftpOperation;
    std::string then;
    int awayMs = 0;
    // AfterSftp "away", Silent: the module stays away (or hung) until it
    // has refused this many SSH connections, whatever the time; 0 for a
    // time (awayMs) or, for Silent, until moduleBack.
    int awayConnections = 0;
    int connections = 1;
    int count = 1;
};

class ModuleFaults {
public:
    void add(ModuleFault fault);
    void clear();

    // The first planned fault of `kind` for `address` that `matches` accepts,
    // counted down by one; nullopt when none.
    template <typename Match>
    [[nodiscard]] std::optional<ModuleFault> take(ModuleFaultKind kind, const std::string& address,
                                                  Match matches)
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        for (auto it = planned_.begin(); it != planned_.end(); ++it) {
            if (it->kind != kind || (!it->address.empty() && it->address != address) ||
                !matches(*it)) {
                continue;
            }
            ModuleFault taken = *it;
            if (--it->count <= 0) {
                planned_.erase(it);
            }
            return taken;
        }
        return std::nullopt;
    }

    [[nodiscard]] std::optional<ModuleFault> take(ModuleFaultKind kind, const std::string& address)
    {
        return take(kind, address, [](const ModuleFault&) { return true; });
    }

    // Binds every planned value fault for `address` that waits for a
    // command contained in `line` and is not bound yet to `connection`,
    // where the command was just answered.
    void bindAfterCommand(const std::string& address, const std::string& line,
                          const std::string& connection);

    // The first planned fault of `kind` for `address` that `matches`
    // accepts, left as it is; nullopt when none.
    template <typename Match>
    [[nodiscard]] std::optional<ModuleFault> find(ModuleFaultKind kind, const std::string& address,
                                                  Match matches)
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        for (const ModuleFault& each : planned_) {
            if (each.kind == kind && (each.address.empty() || each.address == address) &&
                matches(each)) {
                return each;
            }
        }
        return std::nullopt;
    }

private:
    std::mutex mutex_; // guards planned_
    std::vector<ModuleFault> planned_;
};

// Reads a "moduleFault" control request. Returns 0, or 1 with `error` set.
[[nodiscard]] int moduleFaultFromJson(const nlohmann::json& request, ModuleFault& out,
                                      std::string& error);

} // namespace tavu::sim
