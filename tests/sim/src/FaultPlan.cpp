/*
 * Keeps a list of planted faults in the order they were added and hands them out one call at a
 * time, and also builds such a fault from a control request. The two ways of taking a fault differ
 * only in their match condition; the shared search does the counting and removal. One mutex covers
 * the list, so planting and taking may run on different threads.
 */
#include "FaultPlan.h"

#include "JsonFields.h"

namespace tavu::sim {

void FaultPlan::add(PlannedFault fault)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    planned_.push_back(std::move(fault));
}

// The kind plays no part, so the caller must look at it in the result. A "*" planted earlier wins
// over an exact operation name planted later, since list order decides.
std::optional<PlannedFault> FaultPlan::take(const std::string& service, const std::string& address,
                                            const std::string& operation)
{
    return takeFirst([&](const PlannedFault& planned) {
        return planned.service == service &&
               (planned.operation == "*" || planned.operation == operation) &&
               (planned.address.empty() || planned.address == address);
    });
}

std::optional<PlannedFault> FaultPlan::takeNamed(FaultKind kind, const std::string& service,
                                                 const std::string& address,
                                                 const std::string& operation)
{
    return takeFirst([&](const PlannedFault& planned) {
        return planned.kind == kind && planned.service == service &&
               planned.operation == operation &&
               (planned.address.empty() || planned.address == address);
    });
}

// The predicate runs with mutex_ held, so it must not call back into this plan: the mutex is not
// recursive.
std::optional<PlannedFault>
FaultPlan::takeFirst(const std::function<bool(const PlannedFault&)>& matches)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    for (auto it = planned_.begin(); it != planned_.end(); ++it) {
        if (!matches(*it)) {
            continue;
        }
        // Copied before the countdown, because the erase destroys the entry. With count 2, the
        // first call returns a copy showing 2 and leaves 1; the second returns 1 and removes the
        // entry.
        PlannedFault taken = *it;
        if (--it->count <= 0) {
            planned_.erase(it);
        }
        return taken;
    }
    return std::nullopt;
}

void FaultPlan::clear()
{
    const std::lock_guard<std::mutex> hold(mutex_);
    planned_.clear();
}

// Counts list entries, not calls left: one fault with count 5 is 1.
std::size_t FaultPlan::pending()
{
    const std::lock_guard<std::mutex> hold(mutex_);
    return planned_.size();
}

int plannedFaultFromJson(const nlohmann::json& request, FaultKind kind, PlannedFault& out,
                         std::string& error)
{
    error.clear();
    // Filled apart from `out`, which is assigned only on success, so a failed read leaves the
    // caller's fault as it was.
    PlannedFault fault;
    fault.kind = kind;
    ObjectReader r(request, "", error);
    std::string command;
    // Read only so that the closing check knows this member; the kind was already chosen by the
    // caller.
    r.text("command", command);
    r.oneOf("service", fault.service, {"bayward", "zvm"}, true);
    r.text("operation", fault.operation, true);
    r.text("address", fault.address);
    r.integer("count", fault.count, 1, 1000);
    // Code, subcode and reason are read for this kind alone, so a drop or delay request that
    // carries them has unknown members.
    if (kind == FaultKind::Fault) {
        r.oneOf("code", fault.code, {"SOAP-ENV:Sender", "SOAP-ENV:Receiver"});
        r.text("subcode", fault.subcode);
        r.text("reason", fault.reason);
        if (r.ok() && fault.subcode.empty() && fault.reason.empty()) {
            r.fail("reason", "a fault needs a subcode or a reason");
        }
    }
    if (kind == FaultKind::Delay) {
        r.integer("ms", fault.delayMs, 1, kMaxPlannedDelayMs, true);
    }
    if (r.ok() && fault.operation.empty()) {
        r.fail("operation", "must name an operation or \"*\"");
    }
    if (!r.noUnknownMembers()) {
        return 1;
    }
    out = std::move(fault);
    return 0;
}

} // namespace tavu::sim
