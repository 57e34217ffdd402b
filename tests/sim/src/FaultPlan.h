// Faults that a test plants through the control channel: the next call (or
// the next `count` calls) of an operation answers a SOAP fault, loses its
// connection, or is answered late. The SOAP glue asks the plan before it runs
// each operation.
#pragma once

#include <functional>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavu::sim {

enum class FaultKind { Fault, Drop, Delay };

struct PlannedFault {
    FaultKind kind = FaultKind::Fault;
    std::string service;   // "bayward" or "zvm"
    std::string operation; // operation name, or "*" for any
    std::string address;   // listener address, or empty for any
    std::string code = "SOAP-ENV:Sender";
    std::string subcode; // Fault: SOAP 1.2 Subcode value (may be empty)
    std::string reason;  // Fault: Reason text
    int delayMs = 0;     // Delay: how long the reply waits
    int count = 1;       // calls it applies to
};

// Longest reply delay a test may plant; longer would outlast the test itself.
inline constexpr int kMaxPlannedDelayMs = 600000;

class FaultPlan {
public:
    void add(PlannedFault fault);

    // The first planned fault that matches this call, counted down by one
    // (and dropped at zero); nullopt when none matches.
    [[nodiscard]] std::optional<PlannedFault>
    take(const std::string& service, const std::string& address, const std::string& operation);
    // The first planned fault of this kind that names exactly this operation
    // (not "*"), counted down likewise: a form script's own faults.
    [[nodiscard]] std::optional<PlannedFault> takeNamed(FaultKind kind, const std::string& service,
                                                        const std::string& address,
                                                        const std::string& operation);
    void clear();
    [[nodiscard]] std::size_t pending();

private:
    std::optional<PlannedFault> takeFirst(const std::function<bool(const PlannedFault&)>& matches);

    std::mutex mutex_; // guards planned_
    std::vector<PlannedFault> planned_;
};

// Reads a planned fault from a control request ({"service", "operation",
// "address", "subcode", "reason", "ms", "count"}); `kind` comes from the
// command. Returns 0, or 1 with `error` set.
[[nodiscard]] int plannedFaultFromJson(const nlohmann::json& request, FaultKind kind,
                                       PlannedFault& out, std::string& error);

} // namespace tavu::sim
