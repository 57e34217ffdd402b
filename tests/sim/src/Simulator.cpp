#include "Simulator.h"

#include <algorithm>
#include <cstring>

namespace tavu::sim {

int Simulator::start(const SimulatorOptions& options, std::string& error)
{
    Scenario scenario;
    if (loadScenarioFile(options.scenarioPath, scenario, error) != 0) {
        return 1;
    }
    domainAddress_ = sim::domainManagerAddress(scenario);
    baywardAddresses_.clear();
    probeAddresses_.clear();
    for (const Enclosure& enclosure : scenario.enclosures) {
        for (const BwBay& bay : enclosure.baywards) {
            baywardAddresses_.push_back(bay.address);
        }
        for (const auto& [bay, module] : enclosure.modules) {
            if (!module.address.empty() && module.address != domainAddress_) {
                probeAddresses_.push_back(module.address);
            }
        }
    }
    state_ = std::make_unique<SimState>(std::move(scenario));
    if (!options.journalPath.empty()) {
        if (const int failed = journal_.open(options.journalPath); failed != 0) {
            error = options.journalPath + ": " + std::strerror(failed);
            return 1;
        }
    }
    std::string failedAddress;
    if (const int failed = probes_.start(probeAddresses_, options.port, failedAddress);
        failed != 0) {
        error = "cannot listen on " + failedAddress + ":" + std::to_string(options.port) + ": " +
                std::strerror(failed);
        return 1;
    }
    control_ = std::make_unique<ControlChannel>(*state_, faults_);
    if (const int failed = control_->start(options.controlPath); failed != 0) {
        error = options.controlPath + ": " + std::strerror(failed);
        stop();
        return 1;
    }
    return 0;
}

void Simulator::stop()
{
    if (control_) {
        control_->stop();
    }
    probes_.stop();
}

} // namespace tavu::sim
