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
    subordinate_ = std::make_unique<DomainPeer>(*state_, DomainPeer::Subordinate{});
    for (const std::string& address : subordinateAddresses_) {
        if (services.domainManager &&
            !keep(services.domainManager(address, *subordinate_, context, error))) {
            return 1;
        }
    }
    return 0;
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
    if (!domainAddress_.empty() && awayModules_.count(domainAddress_) == 0) {
        probes_.setAway(domainAddress_, false);
    }
    domainAddress_ = primary;
    if (primary.empty()) {
        return;
    }
    probes_.setAway(primary, true);
    const ServiceContext context{journal_, faults_, port_, certificatePath_};
    std::string error;
    domainService_ = domainStarter_(primary, *domain_, context, error);
    if (domainService_ == nullptr) {
        // Seen by the test as a domain manager that does not answer.
        std::fprintf(stderr, "tavu-sim: the domain manager cannot move to %s: %s\n",
                     primary.c_str(), error.c_str());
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
    if (address != domainAddress_) {
        probes_.setAway(address, away);
    }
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
    subordinateAddresses_ = sim::subordinateModuleAddresses(scenario);
    baywardAddresses_.clear();
    probeAddresses_.clear();
    ftpProbeAddresses_.clear();
    for (const Enclosure& enclosure : scenario.enclosures) {
        for (const BwBay& bay : enclosure.baywards) {
            baywardAddresses_.push_back(bay.address);
        }
        for (const auto& [bay, module] : enclosure.modules) {
            // Without the domain-manager service (or its subordinate face)
            // the address still answers the reachability test.
            const bool served =
                services.domainManager &&
                (module.address == domainAddress_ ||
                 std::find(subordinateAddresses_.begin(), subordinateAddresses_.end(),
                           module.address) != subordinateAddresses_.end());
            if (!module.address.empty() && !served) {
                probeAddresses_.push_back(module.address);
            }
            if (!module.address.empty() && module.moduleType == "ZV-FC") {
                ftpProbeAddresses_.push_back(module.address);
            }
        }
    }
    state_ = std::make_unique<SimState>(std::move(scenario));
    state_->setObserver([this] { placeDomainManager(); });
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
    }
    for (auto& server : servers_) {
        server->stop();
    }
    servers_.clear();
}

} // namespace tavu::sim
