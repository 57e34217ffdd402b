/*
 * Answers log-in, log-out, the domain mode and the domain overview from the shared scenario, and
 * holds the helpers that the session-bound queries build on. A public operation takes the state's
 * lock once and keeps it to its end; the helpers domain, session, view and faceMode rely on that
 * and do not lock. A refusal is returned as a fault and passed straight up, while an empty Refusal
 * means that the out parameters are filled. A peer with a face address speaks for a single module
 * rather than for the domain manager.
 */
#include "DomainPeer.h"

#include <cstdlib>

namespace tavu::sim {
namespace {

// The client maps a fault by the words in its reason, so these reasons carry
// the words the real peer uses.
Refusal permissionDenied(const std::string& why)
{
    return Fault{"SOAP-ENV:Sender", {}, "PERMISSION-DENIED: " + why};
}

// The pointer leads into the domain's own user list, so it may be used only while the state's lock
// is held.
const DomainUser* findUser(const Domain& domain, const std::string& name)
{
    for (const DomainUser& user : domain.users) {
        if (user.name == name) {
            return &user;
        }
    }
    return nullptr;
}

// Gives an empty text when the bay holds no module. The enclosure index is not checked here, so it
// must be valid in the scenario.
std::string moduleAddress(const Scenario& scenario, const ModuleRef& ref)
{
    const auto& modules = scenario.enclosures[static_cast<std::size_t>(ref.enclosure)].modules;
    const auto found = modules.find(ref.bay);
    return found == modules.end() ? std::string() : found->second.address;
}

} // namespace

// strtod stops at the first character that does not fit and leaves `end` there. If `end` has not
// moved, no number was read: "4.30a" gives 4.3, "abc" gives 0.
double versionNumber(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? 0.0 : value;
}

// The gate for operations that only the domain manager itself answers. On success `out` points
// into the scenario, so it must not be kept after the lock is released.
Refusal DomainPeer::domain(const Domain*& out)
{
    if (!state_.scenario.domain) {
        return Fault{"SOAP-ENV:Receiver", {}, "No ZV domain is configured"};
    }
    if (!faceAddress_.empty()) {
        return Fault{"SOAP-ENV:Receiver", {}, "The domain manager does not run on this module"};
    }
    out = &*state_.scenario.domain;
    return std::nullopt;
}

// An absent key and an empty one are refused alike, before the session table is asked. On success
// `user` is the name under which the session was opened.
Refusal DomainPeer::session(const SessionKey& key, std::string& user)
{
    if (!key || key->empty()) {
        return permissionDenied("the request carries no session key");
    }
    const auto owner = state_.domainSessions.use(*key);
    if (!owner) {
        return permissionDenied("the session key is not valid or has expired");
    }
    user = *owner;
    return std::nullopt;
}

// Joins two records: the domain's entry gives the id and import status, and the enclosure it
// refers to by index gives the serial number, addresses and modules.
DomainEnclosureView DomainPeer::view(const DomainEnclosure& entry)
{
    const Enclosure& enclosure =
        state_.scenario.enclosures[static_cast<std::size_t>(entry.enclosure)];
    DomainEnclosureView out;
    out.id = entry.id;
    out.serialNumber = enclosure.serialNumber;
    out.importStatus = entry.importStatus;
    // Bay 1 fills the first address and any other bay the second; an address with no matching bay
    // stays empty.
    for (const BwBay& bay : enclosure.baywards) {
        (bay.bay == 1 ? out.bwAddress1 : out.bwAddress2) = bay.address;
    }
    for (const auto& [bay, module] : enclosure.modules) {
        DomainModuleView item;
        item.bay = bay;
        item.ethernet = isEthernetModuleType(module.moduleType);
        item.enclosureId = entry.id;
        item.enclosureSerial = enclosure.serialNumber;
        item.moduleType = module.moduleType;
        item.partNumber = module.partNumber;
        item.productName = module.name;
        item.firmwareVersion = module.firmwareVersion;
        item.operationalStatus = module.domain.operationalStatus;
        item.managedStatus = module.domain.managedStatus;
        item.fipsConfigured = module.domain.fipsConfigured;
        out.modules.push_back(std::move(item));
    }
    return out;
}

// Every failed log-in gets the same reason, whether the name is missing or unknown, the password
// is missing or wrong, or the user is disabled.
Refusal DomainPeer::userLogIn(const std::optional<std::string>& user,
                              const std::optional<std::string>& password, std::string& key)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    const Domain* current = nullptr;
    if (Refusal refused = domain(current)) {
        return refused;
    }
    const DomainUser* found = user ? findUser(*current, *user) : nullptr;
    if (found == nullptr || !password || found->password != *password || !found->enabled) {
        return permissionDenied("invalid user name or password");
    }
    key = state_.domainSessions.open(found->name);
    return std::nullopt;
}

// The key is checked first, so logging out twice with one key refuses the second call.
Refusal DomainPeer::userLogOut(const SessionKey& key)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    std::string user;
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    state_.domainSessions.close(*key);
    return std::nullopt;
}

Refusal DomainPeer::getDomainMode(DomainModeView& out)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    // Checked here rather than through domain(), which would also refuse a module face, and a face
    // must answer this query.
    if (!state_.scenario.domain) {
        return Fault{"SOAP-ENV:Receiver", {}, "No ZV domain is configured"};
    }
    const Domain* current = &*state_.scenario.domain;
    const Scenario& scenario = state_.scenario;
    out.controlMode = current->controlMode;
    out.masterHTTPLink = moduleAddress(scenario, current->primary);
    out.domainName = current->name;
    out.domainId = current->id;
    out.localEnclosureSN =
        scenario.enclosures[static_cast<std::size_t>(current->primary.enclosure)].serialNumber;
    // The values above are the domain manager's own; a face then overrides the enclosure and,
    // where needed, the mode.
    if (!faceAddress_.empty()) {
        faceMode(out);
    }
    return std::nullopt;
}

// Expects `out` to hold the manager's answer already, since it compares the face's address with
// the master link in it. A face whose address matches no module keeps the primary's enclosure
// serial number.
void DomainPeer::faceMode(DomainModeView& out)
{
    const Scenario& scenario = state_.scenario;
    const Domain& current = *scenario.domain;
    for (const Enclosure& enclosure : scenario.enclosures) {
        for (const auto& [bay, module] : enclosure.modules) {
            if (module.address == faceAddress_) {
                out.localEnclosureSN = enclosure.serialNumber;
            }
        }
    }
    if (faceAddress_ == out.masterHTTPLink) {
        return; // the manager is moving here: it answers as itself
    }
    const bool backup =
        current.backup && faceAddress_ == moduleAddress(scenario, *current.backup);
    out.controlMode = backup ? "MODE-STANDBY" : "MODE-SLAVE";
}

// The local addresses come from the primary's enclosure. Both optional members depend on the lower
// of the requested mode and the firmware: mode 4.30 on firmware 4.20 yields enclosureImported but
// leaves isFipsMode unset.
Refusal DomainPeer::showDomainOverview(const OverviewRequest& request, DomainOverview& out)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    const Domain* current = nullptr;
    if (Refusal refused = domain(current)) {
        return refused;
    }
    const Scenario& scenario = state_.scenario;
    const Enclosure& local =
        scenario.enclosures[static_cast<std::size_t>(current->primary.enclosure)];
    // Starts from a blank overview, so that a reused `out` cannot keep optional members from an
    // earlier answer.
    out = DomainOverview{};
    out.domainName = current->name;
    out.domainId = current->id;
    out.currentFwVersion = current->firmwareVersion;
    out.externalManagerLockState = current->externalManagerLockState;
    out.currentZvmIp = moduleAddress(scenario, current->primary);
    out.primaryZvmIp = out.currentZvmIp;
    out.backupZvmIp = current->backup ? moduleAddress(scenario, *current->backup) : "";
    for (const BwBay& bay : local.baywards) {
        (bay.bay == 1 ? out.localBwIp1 : out.localBwIp2) = bay.address;
    }
    out.numberOfEnclosures = static_cast<int>(current->enclosures.size());
    // Members of newer firmware modes come only when the caller asks for such
    // a mode and the domain manager runs firmware that knows them.
    const double mode = versionNumber(request.newFwMode);
    const double firmware = versionNumber(current->firmwareVersion);
    if (mode >= 4.30 && firmware >= 4.30) {
        out.isFipsMode = current->fipsMode;
    }
    if (mode >= 4.10 && firmware >= 4.10) {
        // One enclosure that is not "IMPORTED" makes this false; a domain without enclosures
        // counts as imported.
        bool imported = true;
        for (const DomainEnclosure& entry : current->enclosures) {
            imported = imported && entry.importStatus == "IMPORTED";
        }
        out.enclosureImported = imported;
    }
    return std::nullopt;
}

} // namespace tavu::sim
