/*
 * Changes the scenario only as a whole: replace and set parse a complete JSON form into a fresh
 * record, which replaceLocked then swaps in under the mutex. Both call changed after releasing it,
 * because the simulator's observer takes the same mutex and would deadlock otherwise. Session
 * tables are kept across a swap and only get the new time-out.
 */
#include "SimState.h"

namespace tavu::sim {

Refusal senderFault(std::string reason, std::string subcode)
{
    return Fault{"SOAP-ENV:Sender", std::move(subcode), std::move(reason)};
}

Refusal authenticationFault(std::string reason)
{
    return Fault{"SOAP-ENV:Sender", "wsse:FailedAuthentication", std::move(reason)};
}

// The member `scenario` is declared before `domainSessions`, so it is already filled when the
// time-out is read from it; `initial` has been moved from by then.
SimState::SimState(Scenario initial)
    : scenario(std::move(initial)), domainSessions(scenario.sessionTimeoutSeconds)
{
    baywardSessions.assign(scenario.enclosures.size(),
                           SessionTable(scenario.sessionTimeoutSeconds));
}

nlohmann::json SimState::snapshot()
{
    const std::lock_guard<std::mutex> hold(mutex);
    return scenarioToJson(scenario);
}

int SimState::replaceLocked(Scenario& next, std::string& error)
{
    // The session tables are indexed by enclosure and sized once in the constructor, so another
    // count would leave them out of step. This check comes before the first assignment, so a
    // refusal changes nothing.
    if (next.enclosures.size() != scenario.enclosures.size()) {
        error = "enclosures: the number of enclosures cannot change while running";
        return 1;
    }
    scenario = std::move(next);
    powerChanges.clear();
    for (SessionTable& table : baywardSessions) {
        table.setTimeout(scenario.sessionTimeoutSeconds);
    }
    domainSessions.setTimeout(scenario.sessionTimeoutSeconds);
    return 0;
}

int SimState::replace(const nlohmann::json& document, std::string& error)
{
    Scenario next;
    // Parsing fills only the local `next`, so it needs no lock.
    if (parseScenario(document, next, error) != 0) {
        return 1;
    }
    {
        const std::lock_guard<std::mutex> hold(mutex);
        if (replaceLocked(next, error) != 0) {
            return 1;
        }
    }
    changed();
    return 0;
}

int SimState::set(const std::string& pointer, const nlohmann::json& value, std::string& error)
{
    {
        const std::lock_guard<std::mutex> hold(mutex);
        // The edit is made on a JSON copy, and the lock is held from this copy to the swap, so no
        // change by another thread falls between them.
        nlohmann::json document = scenarioToJson(scenario);
        try {
            document[nlohmann::json::json_pointer(pointer)] = value;
        } catch (const nlohmann::json::exception& e) {
            // The JSON library reports a pointer into nothing this way.
            error = std::string("pointer: ") + e.what();
            return 1;
        }
        Scenario next;
        if (parseScenario(document, next, error) != 0 || replaceLocked(next, error) != 0) {
            return 1;
        }
    }
    changed();
    return 0;
}

int SimState::expireSessions(const std::string& service, int enclosure, const std::string& key)
{
    const std::lock_guard<std::mutex> hold(mutex);
    if (service == "zvm") {
        return domainSessions.expire(key);
    }
    // A negative enclosure passes this test and means all of them. With two tables, 1 picks the
    // second, 2 returns -1, and -1 adds up both.
    if (service != "bayward" || enclosure >= static_cast<int>(baywardSessions.size())) {
        return -1;
    }
    if (enclosure >= 0) {
        return baywardSessions[static_cast<std::size_t>(enclosure)].expire(key);
    }
    int count = 0;
    for (SessionTable& table : baywardSessions) {
        count += table.expire(key);
    }
    return count;
}

nlohmann::json SimState::sessions()
{
    const std::lock_guard<std::mutex> hold(mutex);
    nlohmann::json out = nlohmann::json::array();
    for (std::size_t e = 0; e < baywardSessions.size(); ++e) {
        for (const SessionInfo& info : baywardSessions[e].list()) {
            out.push_back(
                {{"service", "bayward"}, {"enclosure", e}, {"user", info.user}, {"key", info.key}});
        }
    }
    for (const SessionInfo& info : domainSessions.list()) {
        // The domain has a single table, so its records carry no enclosure.
        out.push_back({{"service", "zvm"}, {"user", info.user}, {"key", info.key}});
    }
    return out;
}

} // namespace tavu::sim
