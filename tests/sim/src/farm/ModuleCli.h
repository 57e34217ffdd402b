// The command line of the simulated Ethernet modules: what the module shell
// (a forced login shell inside each module's sshd) hands over through the
// farm channel. It answers every command string the program sends to a
// module from the simulator's state, so the SOAP and the command-line views
// of a module never disagree, and journals each command.
#pragma once

#include "Journal.h"
#include "ModuleFaults.h"
#include "Scheduler.h"
#include "SimState.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace tavu::sim {

// What the command line needs of the machinery around the modules.
class ModuleHost {
public:
    virtual ~ModuleHost() = default;
    // The directory that is the module's "/" (its own file tree).
    [[nodiscard]] virtual std::string rootOf(const std::string& address) = 0;
    // Takes the module off the network (refusing SSH and cutting what is
    // open) or brings it back.
    virtual void setAway(const std::string& address, bool away) = 0;
    // Cuts every open connection to the module, as a module that fails in
    // the middle of a session would; new logins are taken as before.
    virtual void cutConnections(const std::string& address) = 0;
    // Takes the module off the network for new connections, as setAway
    // does, but leaves the open ones alone: they stay up and carry nothing
    // more from the module, as when it hangs, until the module comes back
    // (ModuleCli::comeBack cuts them, as a restart does). With
    // `awayConnections`, the hang ends once the module has refused that
    // many new connections: it comes back then as from moduleBack, and the
    // next connection is served; 0: until moduleBack.
    virtual void goSilent(const std::string& address, int awayConnections) = 0;
};

struct CliReply {
    std::string output;
    int exitStatus = 0;
    // A planted "value" fault answered a read of the line.
    bool planted = false;
};

// The domain role a module reports as zvm_mode: the domain's primary and
// backup by the domain record, else what the module keeps.
[[nodiscard]] std::string effectiveZvmMode(const Scenario& scenario, int enclosure, int bay);

class ModuleCli {
public:
    ModuleCli(SimState& state, Journal& journal, ModuleFaults& faults, ModuleHost& host,
              Scheduler& scheduler)
        : state_(state), journal_(journal), faults_(faults), host_(host), scheduler_(scheduler)
    {
    }

    // One request of the module shell:
    //   {"command": "exec", "address", "user", "line"}
    //       -> {"ok", "output", "exitStatus", "runHere"?}
    //   {"command": "transferred", "address", "user", "line", "exitStatus"}
    [[nodiscard]] nlohmann::json handle(const nlohmann::json& request);

    // Runs one command line (commands joined by ";" or line feeds run one
    // after the other; the last one's status counts). `connection` names
    // the SSH connection it came on (empty: unknown), for the value faults
    // that wait for a command on their connection.
    [[nodiscard]] CliReply run(const std::string& address, const std::string& line,
                               const std::string& connection = {});

    // Ends a restart: the module is back, on the staged firmware.
    void comeBack(const std::string& address);

    // A connection to the module at `address` has ended, both its ends
    // closed; `connection` is its name as the module's sshd gives it (the
    // client's and the server's address and port). A restart answered on
    // it goes all the way down now: connections cut, its time away begun.
    void connectionEnded(const std::string& address, const std::string& connection);

private:
    // The module goes all the way down for the restart answered as
    // `serial`, unless it already did (or came back).
    void takeRestart(const std::string& address, long serial);
    // The restart of a "previousImage" fault: the staged image is dropped
    // (left as the alternate) and the drop journalled.
    void dropStagedImage(const std::string& address);
    [[nodiscard]] bool hasNoCommandLine(const std::string& address);
    // The module hangs on the command: away for new connections until it is
    // brought back, or has refused `awayConnections` (when not 0), or the
    // simulator stops; the command is never answered. beginHang takes it
    // away, hang waits for its end.
    void beginHang(const std::string& address, int awayConnections);
    void hang(const std::string& address);
    CliReply runOne(const std::string& address, const std::string& command,
                    const std::string& connection);
    CliReply cli(const std::string& address, const std::string& inner,
                 const std::string& connection);
    CliReply show(const std::string& address, const std::string& inner,
                  const std::string& connection);
    CliReply set(const std::string& address, const std::string& target, const std::string& value);
    CliReply setRole(const std::string& address, const std::string& value);
    CliReply failover(const std::string& address, const std::string& value);
    [[nodiscard]] bool takePrimaryFromSlavePartner(const std::string& address,
                                                   const ModuleRef& module, bool& keptOut);
    // The domain's primary goes down for a restart: a backup in automatic
    // roles takes the primary role over. True when the roles swapped.
    // Called under the state lock.
    [[nodiscard]] bool handPrimaryToBackup(const ModuleRef& module);
    // A module of the pair comes back from a restart (or a hang) beside a
    // partner that shows the slave role, so that no module manages the
    // domain: it takes the primary role (whatever role it was set to),
    // unless a "staysSlave" fault keeps it out (`keptOut`). True when a role
    // changed. Called under the state lock.
    [[nodiscard]] bool takePrimaryBesideSlavePartner(const std::string& address,
                                                     const ModuleRef& module, bool& keptOut);
    CliReply applyUpdate(const std::string& address, const std::string& image);
    CliReply restart(const std::string& address, const std::string& connection);
    CliReply ftpctl(const std::string& address, const std::string& arguments);
    void journalTransfer(const nlohmann::json& request);

    SimState& state_;
    Journal& journal_;
    ModuleFaults& faults_;
    ModuleHost& host_;
    Scheduler& scheduler_;
    // The restarts answered whose connection has not ended yet, by module
    // address: the connection that carried the command, which restart it
    // is, and whether a "stayDown" fault keeps it from coming back. Taken
    // after the state's lock, never before it.
    struct PendingRestart {
        std::string connection;
        long serial = 0;
        bool staysDown = false;
    };
    std::mutex restartsMutex_;
    std::map<std::string, PendingRestart> restarts_;
    long restartSerial_ = 0; // guarded by restartsMutex_
};

// The module at `address` in the scenario, or null; `enclosure` and `bay`
// say where it sits.
[[nodiscard]] Module* findModule(Scenario& scenario, const std::string& address, int& enclosure,
                                 int& bay);

// Empties the module's "/tmp" in its tree under `root`, as a boot does (the
// module keeps it in memory): the update markers and staged files go, the
// working directories the program writes into stay, empty.
void emptyModuleTmp(const std::string& root);

// The Bayward's and the domain manager's command lines (for their operators
// and the domain's users), answered from the state.
[[nodiscard]] CliReply managerCli(const Scenario& scenario, const std::string& address,
                                  const std::string& line);

// Splits a command line into its commands at ";" and line feeds outside
// quotes; blanks around each are dropped, empty ones skipped.
[[nodiscard]] std::vector<std::string> splitCommands(const std::string& line);

} // namespace tavu::sim
