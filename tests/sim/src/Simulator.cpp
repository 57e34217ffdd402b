#include "Simulator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace tavu::sim {

int Simulator::startServices(const SimulatorOptions& options, const SoapServices& services,
                             std::string& error)
{
    const ServiceContext context{journal_, faults_, options.port, options.certificatePath};
    const auto keep = [this](std::unique_ptr<RunningService> server) {
        if (server == nullptr) {
            return false;
        }
        servers_.push_back(std::move(server));
        return true;
    };
    for (std::size_t e = 0; e < state_->scenario.enclosures.size(); ++e) {
        baywards_.push_back(std::make_unique<BaywardPeer>(*state_, static_cast<int>(e)));
        if (!services.bayward) {
            continue;
        }
        for (const BwBay& bay : state_->scenario.enclosures[e].baywards) {
            if (!keep(services.bayward(bay.address, *baywards_.back(), context, error))) {
                return 1;
            }
        }
    }
    domain_ = std::make_unique<DomainPeer>(*state_);
    domainStarter_ = services.domainManager;
    port_ = options.port;
    certificatePath_ = options.certificatePath;
    if (domainStarter_ && !domainAddress_.empty()) {
        domainService_ = domainStarter_(domainAddress_, *domain_, context, error);
        if (domainService_ == nullptr) {
            return 1;
        }
    }
    // A rack manager runs on the rack's primary module and answers for the
    // domain manager at its own address: the domain's service is served
    // there too, beside the rack manager's.
    for (const std::string& address : rackManagerAddresses()) {
        if (domainStarter_ && !keep(domainStarter_(address, *domain_, context, error))) {
            return 1;
        }
    }
    // Every other Ethernet module of the domain answers the domain-mode
    // query at its own address.
    for (const std::string& address : faceAddresses_) {
        facePeers_[address] =
            std::make_unique<DomainPeer>(*state_, DomainPeer::ModuleFace{address});
    }
    const std::lock_guard<std::mutex> hold(placement_);
    for (const std::string& address : faceAddresses_) {
        if (placeFace(address, error) != 0) {
            return 1;
        }
    }
    return 0;
}

int Simulator::placeFace(const std::string& address, std::string& error)
{
    const auto peer = facePeers_.find(address);
    if (peer == facePeers_.end() || !domainStarter_) {
        return 0;
    }
    const bool wanted =
        !stopped_ && address != domainAddress_ && awayModules_.count(address) == 0;
    std::unique_ptr<RunningService>& service = faceServices_[address];
    if (!wanted) {
        // Stopping waits for the requests in progress; none of them waits
        // for this thread, and the state's lock is not held here.
        if (service != nullptr) {
            service->stop();
            service.reset();
        }
        return 0;
    }
    if (service != nullptr) {
        return 0;
    }
    const ServiceContext context{journal_, faults_, port_, certificatePath_};
    service = domainStarter_(address, *peer->second, context, error);
    return service == nullptr ? 1 : 0;
}

std::vector<std::string> Simulator::rackManagerAddresses() const
{
    std::vector<std::string> out;
    const Scenario& scenario = state_->scenario;
    if (!scenario.domain) {
        return out;
    }
    for (const DomainEnclosure& member : scenario.domain->enclosures) {
        const Enclosure& enclosure =
            scenario.enclosures.at(static_cast<std::size_t>(member.enclosure));
        std::string product = enclosure.productName;
        std::transform(product.begin(), product.end(), product.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (product.find("helmsor") == std::string::npos) {
            continue;
        }
        for (const BwBay& bay : enclosure.baywards) {
            out.push_back(bay.address);
        }
    }
    return out;
}

std::string Simulator::domainManagerAddress()
{
    const std::lock_guard<std::mutex> hold(placement_);
    return domainAddress_;
}

void Simulator::placeDomainManager()
{
    std::string primary;
    {
        const std::lock_guard<std::mutex> hold(state_->mutex);
        primary = sim::domainManagerAddress(state_->scenario);
    }
    const std::lock_guard<std::mutex> hold(placement_);
    if (stopped_ || !domainStarter_ || primary == domainAddress_) {
        return;
    }
    // Stopping waits for the requests in progress; none of them waits for
    // this thread, and the state's lock is not held here.
    if (domainService_ != nullptr) {
        domainService_->stop();
        domainService_.reset();
    }
    const std::string previous = domainAddress_;
    const bool previousHasFace = facePeers_.count(previous) != 0;
    if (!previous.empty() && !previousHasFace && awayModules_.count(previous) == 0) {
        probes_.setAway(previous, false);
    }
    domainAddress_ = primary;
    std::string error;
    // The new primary's face gives way before the manager listens there;
    // the module it left answers with its own face again.
    (void)placeFace(primary, error);
    if (!primary.empty()) {
        if (facePeers_.count(primary) == 0) {
            probes_.setAway(primary, true);
        }
        const ServiceContext context{journal_, faults_, port_, certificatePath_};
        domainService_ = domainStarter_(primary, *domain_, context, error);
        if (domainService_ == nullptr) {
            // Seen by the test as a domain manager that does not answer.
            std::fprintf(stderr, "tavu-sim: the domain manager cannot move to %s: %s\n",
                         primary.c_str(), error.c_str());
        }
    }
    if (previousHasFace && placeFace(previous, error) != 0) {
        std::fprintf(stderr, "tavu-sim: the module %s cannot answer as itself: %s\n",
                     previous.c_str(), error.c_str());
    }
}

void Simulator::moduleAway(const std::string& address, bool away)
{
    const std::lock_guard<std::mutex> hold(placement_);
    if (stopped_) {
        return;
    }
    if (away) {
        awayModules_.insert(address);
    } else {
        awayModules_.erase(address);
    }
    // The domain manager's service stays up through its module's restart:
    // its address is where it runs.
    if (address == domainAddress_) {
        return;
    }
    if (facePeers_.count(address) != 0) {
        std::string error;
        if (placeFace(address, error) != 0) {
            std::fprintf(stderr, "tavu-sim: the module %s cannot answer as itself: %s\n",
                         address.c_str(), error.c_str());
        }
        return;
    }
    probes_.setAway(address, away);
}

int Simulator::start(const SimulatorOptions& options, const SoapServices& services,
                     std::string& error)
{
    Scenario scenario;
    if (loadScenarioFile(options.scenarioPath, scenario, error) != 0) {
        return 1;
    }
    stopped_ = false;
    domainAddress_ = sim::domainManagerAddress(scenario);
    faceAddresses_ = sim::domainModuleAddresses(scenario);
    baywardAddresses_.clear();
    probeAddresses_.clear();
    ftpProbeAddresses_.clear();
    for (const Enclosure& enclosure : scenario.enclosures) {
        for (const BwBay& bay : enclosure.baywards) {
            baywardAddresses_.push_back(bay.address);
        }
        for (const auto& [bay, module] : enclosure.modules) {
            // Without the domain-manager service (or a module's face of it)
            // the address still answers the reachability test.
            const bool served =
                services.domainManager &&
                (module.address == domainAddress_ ||
                 std::find(faceAddresses_.begin(), faceAddresses_.end(), module.address) !=
                     faceAddresses_.end());
            if (!module.address.empty() && !served) {
                probeAddresses_.push_back(module.address);
            }
            if (!module.address.empty() && module.moduleType == "ZV-FC") {
                ftpProbeAddresses_.push_back(module.address);
            }
        }
    }
    state_ = std::make_unique<SimState>(std::move(scenario));
    state_->setObserver([this] {
        placeDomainManager();
        // A "set" may switch a module's FTP service or send it away.
        if (farm_) {
            farm_->syncFtpServices();
        }
    });
    if (!options.journalPath.empty()) {
        if (const int failed = journal_.open(options.journalPath); failed != 0) {
            error = options.journalPath + ": " + std::strerror(failed);
            return 1;
        }
    }
    if ((services.bayward || services.domainManager) && options.certificatePath.empty()) {
        error = "the SOAP services need a certificate (--certificate)";
        return 1;
    }
    if (startServices(options, services, error) != 0) {
        stop();
        return 1;
    }
    std::string failedAddress;
    if (const int failed = probes_.start(probeAddresses_, options.port, failedAddress);
        failed != 0) {
        error = "cannot listen on " + failedAddress + ":" + std::to_string(options.port) + ": " +
                std::strerror(failed);
        stop();
        return 1;
    }
    // A first-generation Fibre Channel module is managed over its FTP port
    // (below firmware 2.0), which the program tests before it talks to it.
    const std::uint16_t ftpPort = options.port == 443 ? 21 : 0;
    if (const int failed = ftpProbes_.start(ftpProbeAddresses_, ftpPort, failedAddress);
        failed != 0) {
        error = "cannot listen on " + failedAddress + ":" + std::to_string(ftpPort) + ": " +
                std::strerror(failed);
        stop();
        return 1;
    }
    if (!options.farmDirectory.empty() && startFarm(options, error) != 0) {
        stop();
        return 1;
    }
    control_ = std::make_unique<ControlChannel>(*state_, faults_);
    control_->setMoreCommands([this](const std::string& command, const nlohmann::json& request) {
        return farmCommand(command, request);
    });
    if (const int failed = control_->start(options.controlPath); failed != 0) {
        error = options.controlPath + ": " + std::strerror(failed);
        stop();
        return 1;
    }
    return 0;
}

void Simulator::stop()
{
    {
        // From here on no module or state change moves a listener.
        const std::lock_guard<std::mutex> hold(placement_);
        stopped_ = true;
    }
    if (control_) {
        control_->stop();
    }
    probes_.stop();
    ftpProbes_.stop();
    if (farm_) {
        farm_->stop();
    }
    {
        const std::lock_guard<std::mutex> hold(placement_);
        if (domainService_ != nullptr) {
            domainService_->stop();
            domainService_.reset();
        }
        for (auto& [address, face] : faceServices_) {
            if (face != nullptr) {
                face->stop();
            }
        }
        faceServices_.clear();
    }
    for (auto& server : servers_) {
        server->stop();
    }
    servers_.clear();
}

} // namespace tavu::sim
