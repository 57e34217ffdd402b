/*
 * Answers the login, enclosure, bay and network operations of one simulated enclosure from the
 * shared state. A login opens a session key, and the operations that need a session pass that key
 * to session() before they copy anything out. The state's mutex is taken once per request by the
 * public operation, while enclosure() and session() rely on it being held already. A refusal
 * travels back as the return value, and std::nullopt means the out parameters hold the answer.
 */
#include "BaywardPeer.h"

namespace tavu::sim {
namespace {

// Looks in the configured entries first, so the limit to bays 1 and 2 matters only for a bay
// without an entry. With only bay 1 configured, bay 2 answers as absent and bay 3 is refused.
Refusal bwBayOf(const Enclosure& enclosure, int bay, BwBay& out)
{
    for (const BwBay& entry : enclosure.baywards) {
        if (entry.bay == bay) {
            out = entry;
            return std::nullopt;
        }
    }
    if (bay == 1 || bay == 2) {
        // The bay exists but holds no Bayward: answered, as absent.
        out = BwBay{};
        out.bay = bay;
        out.role = "BW_ABSENT";
        out.address.clear();
        out.fwVersion.clear();
        out.macAddress.clear();
        return std::nullopt;
    }
    return senderFault("Invalid Bayward bay number " + std::to_string(bay));
}

} // namespace

// The reference points into the shared scenario, so use it only under the lock. The index is not
// checked: enclosure_ must name an existing enclosure.
Enclosure& BaywardPeer::enclosure()
{
    return state_.scenario.enclosures[static_cast<std::size_t>(enclosure_)];
}

Refusal BaywardPeer::session(const SessionKey& key, std::string& user)
{
    if (!key || key->empty()) {
        return authenticationFault("The request carries no session key");
    }
    const auto owner = state_.baywardSessions[static_cast<std::size_t>(enclosure_)].use(*key);
    if (!owner) {
        return authenticationFault("The session key is not valid or has expired");
    }
    user = *owner;
    return std::nullopt;
}

Refusal BaywardPeer::userLogIn(const std::optional<std::string>& user,
                               const std::optional<std::string>& password, std::string& key)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    const BwUser* found = user ? findUser(*user) : nullptr;
    // An unknown user, a missing or wrong password and a disabled account all get the same fault.
    // The null test comes first because the later ones read the account.
    if (found == nullptr || !password || found->password != *password || !found->enabled) {
        return authenticationFault("Invalid user name or password");
    }
    // Opens the session under the stored name, not the spelling typed in, because removeUser()
    // closes sessions by the stored name.
    key = state_.baywardSessions[static_cast<std::size_t>(enclosure_)].open(found->name);
    return std::nullopt;
}

InterfaceInfo BaywardPeer::getSoapInterfaceInfo()
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    std::string version = enclosure().interfaceVersion;
    if (version.empty()) {
        // Without a configured version, the ACTIVE bay's firmware wins wherever it stands: a
        // standby with 4.10 listed before an active with 4.20 gives 4.20. With no ACTIVE bay, the
        // first version that is not empty is kept.
        for (const BwBay& bayward : enclosure().baywards) {
            if (bayward.role == "ACTIVE" || version.empty()) {
                version = bayward.fwVersion;
            }
            if (bayward.role == "ACTIVE") {
                break;
            }
        }
    }
    return InterfaceInfo{version, "Zevrin", enclosure().interfaceName, "tavu enclosure simulator"};
}

Refusal BaywardPeer::userLogOut(const SessionKey& key)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    std::string user;
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    // session() has already refused a missing key, so the key holds a value here.
    state_.baywardSessions[static_cast<std::size_t>(enclosure_)].close(*key);
    return std::nullopt;
}

Refusal BaywardPeer::getEnclosureInfo(const SessionKey& key, Enclosure& out)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    std::string user;
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    out = enclosure();
    return std::nullopt;
}

Refusal BaywardPeer::getBwInfo(const SessionKey& key, int bay, const std::string& servedAddress,
                               BwBay& out, bool& youAreHere)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    std::string user;
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    if (Refusal refused = bwBayOf(enclosure(), bay, out)) {
        return refused;
    }
    // An absent bay has an empty address, which must not match an empty servedAddress.
    youAreHere = !out.address.empty() && out.address == servedAddress;
    return std::nullopt;
}

Refusal BaywardPeer::getBwStatus(const SessionKey& key, int bay, BwBay& out)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    std::string user;
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    return bwBayOf(enclosure(), bay, out);
}

Refusal BaywardPeer::getBwZvmMode(const SessionKey& key, ZvmModeInfo& out)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    std::string user;
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    out = enclosure().zvm;
    return std::nullopt;
}

Refusal BaywardPeer::getBwNetworkInfo(const SessionKey& key, int bay, BwBay& out)
{
    // Takes no lock here: getBwStatus() locks the same mutex, which is not recursive, so a second
    // lock would deadlock.
    return getBwStatus(key, bay, out);
}

Refusal BaywardPeer::getVlanInfo(const SessionKey& key, bool& vlanEnable,
                                 std::vector<std::uint16_t>& portVlanIds)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    std::string user;
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    vlanEnable = enclosure().vlanEnable;
    portVlanIds = enclosure().portVlanIds;
    return std::nullopt;
}

} // namespace tavu::sim
