// The live state of the simulated world: the scenario records, the session
// tables of every peer and the pending tray power changes, under one lock.
// The peer classes (BaywardPeer, DomainPeer) run the SOAP operations on it;
// the control channel reads and changes it.
#pragma once

#include "ModuleHooks.h"
#include "Scenario.h"
#include "Sessions.h"

#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavu::sim {

// How a simulated peer refuses a request: a SOAP fault. `code` is the SOAP
// 1.2 Code value; `subcode` may be empty (no Subcode element).
struct Fault {
    std::string code = "SOAP-ENV:Sender";
    std::string subcode;
    std::string reason;
};

// Result of an operation: empty on success, else the fault to answer with.
using Refusal = std::optional<Fault>;

[[nodiscard]] Refusal senderFault(std::string reason, std::string subcode = {});
[[nodiscard]] Refusal authenticationFault(std::string reason);

// A power request whose effect has not yet shown in the tray status.
struct PowerChange {
    std::string target; // "POWER_ON" or "POWER_OFF"
    int pollsLeft = 0;  // status answers that still show the old state
};

class SimState {
public:
    explicit SimState(Scenario scenario);

    // Held by every operation for its whole run; never across a network call.
    std::mutex mutex;

    // Guarded by `mutex`.
    Scenario scenario;
    std::vector<SessionTable> baywardSessions; // one per enclosure
    SessionTable domainSessions;
    std::map<std::pair<int, int>, PowerChange> powerChanges; // (enclosure, bay)
    ModuleHooks moduleHooks; // controllers behind the vendor blocks

    // The scenario in its JSON form, as it stands now (takes the lock).
    [[nodiscard]] nlohmann::json snapshot();

    // Replaces the scenario by a changed JSON form after validating it; the
    // number of enclosures must stay. Sessions survive; pending power changes
    // are dropped. Returns 0, or 1 with `error` set and nothing changed.
    [[nodiscard]] int replace(const nlohmann::json& document, std::string& error);

    // Sets the member at the JSON pointer `pointer` to `value`, as replace
    // does, in one step under `mutex`: what the simulator changes meanwhile
    // (a module back from its restart on its staged image) is never undone
    // by a copy of the state taken before it. 0, or 1 with `error` set.
    [[nodiscard]] int set(const std::string& pointer, const nlohmann::json& value,
                          std::string& error);

    // Tells `observer` of every change of the scenario as a whole (replace)
    // and of the domain's roles (a failover), after `mutex` is released: the
    // simulator moves the domain manager to where the primary is now. Set it
    // before any thread uses the state.
    void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }
    // Called by whoever changed the state, without holding `mutex`.
    void changed() const
    {
        if (observer_) {
            observer_();
        }
    }

    // Ends sessions: `service` "bayward" (of `enclosure`, or of all when
    // negative) or "zvm"; an empty key ends every session there. Returns the
    // number ended, or -1 for an unknown service or enclosure.
    [[nodiscard]] int expireSessions(const std::string& service, int enclosure,
                                     const std::string& key);

    // Every live session, as JSON records {service, enclosure, user, key}.
    [[nodiscard]] nlohmann::json sessions();

private:
    // replace's step once `next` is known valid; `mutex` held.
    int replaceLocked(Scenario& next, std::string& error);

    std::function<void()> observer_;
};

} // namespace tavu::sim
