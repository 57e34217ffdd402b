// The simulator's module farm and its control commands.
#include "Simulator.h"

namespace tavu::sim {

int Simulator::startFarm(const SimulatorOptions& options, std::string& error)
{
    {
        // The Fibre Channel modules check what was copied into their trees.
        const std::lock_guard<std::mutex> hold(state_->mutex);
        state_->moduleHooks.farmDirectory = options.farmDirectory;
    }
    farm_ = std::make_unique<ModuleFarm>(*state_, journal_, moduleFaults_);
    // A module that restarts refuses its management port too.
    const auto onAway = [this](const std::string& address, bool away) {
        moduleAway(address, away);
    };
    return farm_->start(FarmOptions{options.farmDirectory, options.moduleShell, onAway}, error);
}

// moduleFault {kind, ...} plants a module fault; clearModuleFaults drops
// them; moduleBack {address} ends a restart that a "stayDown" fault kept, or
// a hang of a "silent" one.
std::optional<nlohmann::json> Simulator::farmCommand(const std::string& command,
                                                     const nlohmann::json& request)
{
    const auto failure = [](const std::string& error) {
        return nlohmann::json{{"ok", false}, {"error", error}};
    };
    if (command == "moduleFault") {
        ModuleFault fault;
        std::string error;
        if (moduleFaultFromJson(request, fault, error) != 0) {
            return failure(error);
        }
        moduleFaults_.add(std::move(fault));
        return nlohmann::json{{"ok", true}};
    }
    if (command == "clearModuleFaults") {
        moduleFaults_.clear();
        return nlohmann::json{{"ok", true}};
    }
    if (command == "moduleBack") {
        const std::string address = request.value("address", "");
        if (!farm_ || !farm_->bringBack(address)) {
            return failure("no module away at \"" + address + "\"");
        }
        return nlohmann::json{{"ok", true}};
    }
    return std::nullopt;
}

} // namespace tavu::sim
