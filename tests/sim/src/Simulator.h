// The whole simulator of one scenario: the live state, the fault plan, the
// journal, the control channel and the listeners on every simulated address.
#pragma once

#include "BaywardPeer.h"
#include "ControlChannel.h"
#include "DomainPeer.h"
#include "FaultPlan.h"
#include "Journal.h"
#include "ProbeListeners.h"
#include "farm/ModuleFarm.h"
#include "SimState.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace tavu::sim {

struct SimulatorOptions {
    std::string scenarioPath;
    std::string controlPath; // Unix socket of the control channel
    std::string journalPath; // empty: no journal
    std::uint16_t port = 443;
    std::string certificatePath; // PEM with the server key and certificate
    // The module farm (an sshd per Ethernet module); empty: no farm. The
    // process must be in the farm's mount namespace (enterFarmNamespace).
    std::string farmDirectory;
    std::string moduleShell; // the module shell program
};

// A service the simulator started and stops on its way down.
class RunningService {
public:
    virtual ~RunningService() = default;
    virtual void stop() = 0;
};

// What a SOAP service needs besides its peer.
struct ServiceContext {
    Journal& journal;
    FaultPlan& faults;
    std::uint16_t port;
    std::string certificatePath;
};

// The SOAP services of a program built with the bindings: each starts the
// service of a peer on an address, or returns null with `error` set. An empty
// one leaves that service's addresses unserved. (Kept apart from the core so
// the core links without generated code.)
template <typename Peer>
using ServiceStarter = std::function<std::unique_ptr<RunningService>(
    const std::string& address, Peer& peer, const ServiceContext& context, std::string& error)>;

struct SoapServices {
    ServiceStarter<BaywardPeer> bayward;
    ServiceStarter<DomainPeer> domainManager;
};

class Simulator {
public:
    Simulator() = default;
    ~Simulator() { stop(); }
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Loads the scenario and starts every listener and the control channel.
    // Returns 0, or 1 with `error` saying what could not be started; what was
    // started is stopped again then.
    [[nodiscard]] int start(const SimulatorOptions& options, const SoapServices& services,
                            std::string& error);
    void stop();

    // The addresses served by plain listeners, by the Bayward service and by
    // the domain manager (the latter two from the scenario).
    [[nodiscard]] const std::vector<std::string>& probeAddresses() const { return probeAddresses_; }
    [[nodiscard]] const std::vector<std::string>& baywardAddresses() const
    {
        return baywardAddresses_;
    }
    // Where the domain manager runs now: the primary's address, which a
    // failover changes.
    [[nodiscard]] std::string domainManagerAddress();

    [[nodiscard]] SimState& state() { return *state_; }
    [[nodiscard]] FaultPlan& faults() { return faults_; }
    [[nodiscard]] Journal& journal() { return journal_; }
    [[nodiscard]] ProbeListeners& probes() { return probes_; }

private:
    int startFarm(const SimulatorOptions& options, std::string& error);
    std::optional<nlohmann::json> farmCommand(const std::string& command,
                                              const nlohmann::json& request);
    // The control command "barrier": answers once every event of the calls
    // made before it is in the journal.
    nlohmann::json barrier(const nlohmann::json& request);
    int startServices(const SimulatorOptions& options, const SoapServices& services,
                      std::string& error);
    // The Bayward addresses of the domain's Helmsor rack managers, where the
    // domain manager answers too.
    [[nodiscard]] std::vector<std::string> rackManagerAddresses() const;
    // Moves the domain manager's service to the primary's address when the
    // state puts the primary elsewhere; the address it leaves answers as
    // every module's management port does.
    void placeDomainManager();
    // A module going away or coming back takes its management port along,
    // unless the domain manager's service holds it.
    void moduleAway(const std::string& address, bool away);
    // Starts or stops the domain-manager face of a domain module so that it
    // answers where the domain manager does not run and the module is not
    // away (placement_ held). Returns 0, or 1 with `error` when it could not
    // be started.
    int placeFace(const std::string& address, std::string& error);

    std::unique_ptr<SimState> state_;
    std::vector<std::unique_ptr<BaywardPeer>> baywards_; // one per enclosure
    std::unique_ptr<DomainPeer> domain_;
    // The domain's Ethernet modules (faceAddresses_), each with its face.
    std::map<std::string, std::unique_ptr<DomainPeer>> facePeers_;
    std::vector<std::unique_ptr<RunningService>> servers_;
    FaultPlan faults_;
    Journal journal_;
    std::unique_ptr<ControlChannel> control_;
    ModuleFaults moduleFaults_;
    std::unique_ptr<ModuleFarm> farm_;
    ProbeListeners probes_;
    ProbeListeners ftpProbes_; // port 21 of the ZV-FC modules
    std::vector<std::string> probeAddresses_;
    std::vector<std::string> ftpProbeAddresses_;
    std::vector<std::string> baywardAddresses_;
    std::mutex placement_; // guards the five members below
    std::string domainAddress_;
    std::unique_ptr<RunningService> domainService_;
    std::map<std::string, std::unique_ptr<RunningService>> faceServices_;
    std::set<std::string> awayModules_;
    bool stopped_ = false;
    ServiceStarter<DomainPeer> domainStarter_; // empty: built without the service
    std::uint16_t port_ = 0;
    std::string certificatePath_;
    std::vector<std::string> faceAddresses_;
};

} // namespace tavu::sim
