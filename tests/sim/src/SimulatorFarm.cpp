// The simulator's module farm and its control commands.
#include "Simulator.h"

#include "JsonFields.h"

#include <chrono>
#include <cstdlib>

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

namespace {

nlohmann::json commandFailure(const std::string& error)
{
    return nlohmann::json{{"ok", false}, {"error", error}};
}

// How long a barrier waits by default: the events it waits for are written
// within milliseconds, unless a planted delay holds a request.
constexpr int kBarrierMs = 20000;

} // namespace

nlohmann::json Simulator::barrier(const nlohmann::json& request)
{
    std::string error;
    std::string command;
    int timeoutMs = kBarrierMs;
    ObjectReader reader(request, "", error);
    reader.text("command", command);
    reader.integer("timeoutMs", timeoutMs, 1, 600000);
    if (!reader.noUnknownMembers()) {
        return commandFailure(error);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string pending;
    if (farm_ && !farm_->settle(deadline, pending)) {
        return commandFailure("connections whose clients have gone are still ending after " +
                              std::to_string(timeoutMs) + " ms: " + pending);
    }
    if (!journal_.waitArrived(deadline)) {
        return commandFailure("requests are still being answered after " +
                              std::to_string(timeoutMs) + " ms");
    }
    return nlohmann::json{{"ok", true}};
}

// barrier {timeoutMs?} answers once the journal holds every event of the
// calls made before it; moduleFault {kind, ...} plants a module fault;
// clearModuleFaults drops them; moduleBack {address} ends a restart that a
// "stayDown" fault kept, or a hang of a "silent" one.
std::optional<nlohmann::json> Simulator::farmCommand(const std::string& command,
                                                     const nlohmann::json& request)
{
    if (command == "barrier") {
        return barrier(request);
    }
    if (command == "moduleFault") {
        ModuleFault fault;
        std::string error;
        if (moduleFaultFromJson(request, fault, error) != 0) {
            return commandFailure(error);
        }
        // The farm's stand-in for a refusal (accepted, then reset) fails the
        // client's handshake, not its connect: a lab that must run whole
        // would pass on another fault than the one it names.
        const char* required = std::getenv("TAVU_REQUIRE_E2E");
        if (fault.awayConnections > 0 && farm_ && !farm_->refusesInKernel() &&
            required != nullptr && std::string(required) == "1") {
            return commandFailure("awayConnections: the kernel cannot refuse the counted "
                                  "connections here (no socket-lookup filter), and "
                                  "TAVU_REQUIRE_E2E=1 allows no stand-in");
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
            return commandFailure("no module away at \"" + address + "\"");
        }
        return nlohmann::json{{"ok", true}};
    }
    return std::nullopt;
}

} // namespace tavu::sim
