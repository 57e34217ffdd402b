/*
 * Serves the domain manager's read-only queries, which need a session. Each takes the state's
 * lock, asks domain() for the configured domain, then session() for the caller, and only then
 * copies data out. This order decides which fault a caller sees: without a domain, or on a module
 * face, the answer is the Receiver fault whatever the key. The lock must be held for the whole
 * method, because `current` points into the shared scenario.
 */
#include "DomainPeer.h"

namespace tavu::sim {
namespace {

Refusal notFound(const std::string& what)
{
    return Fault{"SOAP-ENV:Sender", {}, "NOT-FOUND: " + what};
}

Refusal unimplemented(const std::string& what)
{
    return Fault{"SOAP-ENV:Receiver", {}, "UNIMPLEMENTED: " + what};
}

} // namespace

// The null name asks userRecord for the session's own user. No lock is taken here, as userRecord
// takes it.
Refusal DomainPeer::getCurrentAccessLevel(const SessionKey& key, DomainUser& out)
{
    return userRecord(key, nullptr, out);
}

Refusal DomainPeer::getUserInfo(const SessionKey& key, const std::string& name, DomainUser& out)
{
    return userRecord(key, &name, out);
}

// Serves both user queries. It takes the lock itself, so it must not be called with the lock held.
Refusal DomainPeer::userRecord(const SessionKey& key, const std::string* name, DomainUser& out)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    const Domain* current = nullptr;
    std::string user;
    if (Refusal refused = domain(current)) {
        return refused;
    }
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    // Refers either to the caller's name or to the local `user`, which session() has filled by
    // now; binding it earlier would be harmless, but reading it earlier would give an empty name.
    const std::string& wanted = name != nullptr ? *name : user;
    for (const DomainUser& entry : current->users) {
        if (entry.name == wanted) {
            out = entry;
            // The scenario keeps the password in the user record, so it is blanked in the copy and
            // never reaches the reply.
            out.password.clear();
            return std::nullopt;
        }
    }
    // Also reached for the session's own user when the scenario no longer lists that name.
    return notFound("user " + wanted);
}

// The checkpoint state and the enclosures are read under one lock, so they belong to the same
// moment of the scenario.
Refusal DomainPeer::showZvDomain(const SessionKey& key, std::string& checkpointState,
                                 std::vector<DomainEnclosureView>& enclosures)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    const Domain* current = nullptr;
    std::string user;
    if (Refusal refused = domain(current)) {
        return refused;
    }
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    checkpointState = current->checkpointState;
    // The list is replaced, not extended, and it is cleared only after the checks, so a refusal
    // leaves the caller's list as it was.
    enclosures.clear();
    for (const DomainEnclosure& entry : current->enclosures) {
        enclosures.push_back(view(entry));
    }
    return std::nullopt;
}

Refusal DomainPeer::showEnetInterConnectLinks(const SessionKey& key, bool& connectionOk,
                                              bool& redundancyOk)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    const Domain* current = nullptr;
    std::string user;
    if (Refusal refused = domain(current)) {
        return refused;
    }
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    connectionOk = current->stackingConnectionOk;
    redundancyOk = current->stackingRedundancyOk;
    return std::nullopt;
}

// Matches the id exactly against the domain's own entries; an enclosure that is in the scenario
// but not in the domain is not found.
Refusal DomainPeer::showEnclosure(const SessionKey& key, const std::string& id,
                                  DomainEnclosureView& out)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    const Domain* current = nullptr;
    std::string user;
    if (Refusal refused = domain(current)) {
        return refused;
    }
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    for (const DomainEnclosure& entry : current->enclosures) {
        if (entry.id == id) {
            out = view(entry);
            return std::nullopt;
        }
    }
    return notFound("enclosure " + id);
}

Refusal DomainPeer::getZvUniqueConfiguration(const SessionKey& key,
                                             std::optional<bool>& zvemOffline, std::string& ulmData)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    const Domain* current = nullptr;
    std::string user;
    if (Refusal refused = domain(current)) {
        return refused;
    }
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    // Comes after the session check, so a bad key is refused as such even on old firmware.
    // Firmware "3.30" is refused here, while "3.50" passes.
    if (versionNumber(current->firmwareVersion) < 3.50) {
        return unimplemented("getZvUniqueConfiguration");
    }
    zvemOffline = current->zvemOffline;
    ulmData = current->ulmData;
    return std::nullopt;
}

// Copies the texts as the scenario holds them; empty ones are still a successful answer.
Refusal DomainPeer::showExternalManager(const SessionKey& key, std::string& username,
                                        std::string& contactInfo)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    const Domain* current = nullptr;
    std::string user;
    if (Refusal refused = domain(current)) {
        return refused;
    }
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    username = current->externalManagerUser;
    contactInfo = current->externalManagerContact;
    return std::nullopt;
}

Refusal DomainPeer::getZvBaseConfiguration(const SessionKey& key,
                                           std::vector<RoleOperations>& roles)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    const Domain* current = nullptr;
    std::string user;
    if (Refusal refused = domain(current)) {
        return refused;
    }
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    // Firmware "3.75" gets the unimplemented fault and "4.00" passes. A version text without a
    // leading number counts as 0 and is refused too.
    if (versionNumber(current->firmwareVersion) < 4.00) {
        return unimplemented("getZvBaseConfiguration");
    }
    roles = current->roleOperations;
    return std::nullopt;
}

// Builds its enclosures with the same view() as showZvDomain, so a change to that helper shows in
// both answers.
Refusal DomainPeer::showManagedObjects(const SessionKey& key,
                                       std::vector<DomainEnclosureView>& enclosures,
                                       std::vector<std::string>& serverPowerStates)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    const Domain* current = nullptr;
    std::string user;
    if (Refusal refused = domain(current)) {
        return refused;
    }
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    enclosures.clear();
    for (const DomainEnclosure& entry : current->enclosures) {
        enclosures.push_back(view(entry));
    }
    // The power states are one list for the whole domain, not tied to the enclosures above.
    serverPowerStates = current->serverPowerStates;
    return std::nullopt;
}

} // namespace tavu::sim
