/*
 * Serves the interconnect trays of an enclosure: their status, description, vendor blocks and
 * power. Each operation locks the state and then passes trayAccess(), which checks session, bay
 * number and the account's bay list in that order. Power changes can be delayed:
 * setInterconnectTrayPower() records one in the shared powerChanges, and later calls of
 * getInterconnectTrayStatus() count it down and apply it. Vendor blocks come from the module's
 * stored bytes or, for the credential block, are built on demand, and a module's hook may act on
 * reads and writes.
 */
#include "BaywardPeer.h"
#include "Hex.h"

#include <algorithm>
#include <arpa/inet.h>

namespace tavu::sim {
namespace {

constexpr int kCredentialBlock = 16;
constexpr std::size_t kCredentialBlockBytes = 45;
// Offsets count from zero, so byte 0 of the block stays zero and the password fills bytes 1 to 16.
constexpr std::size_t kPasswordOffset = 1;
constexpr std::size_t kPasswordBytes = 16;
constexpr std::size_t kAddressOffset = 29;

} // namespace

// Starts from an all-zero block, so what is not copied stays zero. A 7-character password fills
// bytes 1 to 7 and leaves 8 to 16 zero; one of 20 characters is cut to its first 16.
Bytes credentialBlock(const Module& module)
{
    Bytes block(kCredentialBlockBytes, 0);
    const std::size_t length = std::min(module.password.size(), kPasswordBytes);
    std::copy_n(module.password.begin(), length, block.begin() + kPasswordOffset);
    in_addr address{};
    if (::inet_pton(AF_INET, module.address.c_str(), &address) == 1) {
        // s_addr is in network order, which is the dotted order the block wants.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&address.s_addr);
        std::copy_n(bytes, 4, block.begin() + kAddressOffset);
    }
    return block;
}

// Call with the state's lock held. Access depends on the account's interconnectBays alone: its acl
// is not consulted, so an administrator without the bay in the list is refused too.
Refusal BaywardPeer::trayAccess(const SessionKey& key, int bay)
{
    std::string user;
    if (Refusal refused = session(key, user)) {
        return refused;
    }
    if (bay < 1 || bay > enclosure().interconnectTrayBays) {
        return senderFault("Invalid interconnect bay number " + std::to_string(bay));
    }
    const BwUser* account = findUser(user);
    // The binary search needs interconnectBays in ascending order, which applyBays() preserves
    // when it grants or revokes bays. The null test covers a session whose account is no longer in
    // the store.
    if (account == nullptr || !std::binary_search(account->interconnectBays.begin(),
                                                  account->interconnectBays.end(), bay)) {
        return senderFault("User " + user + " has no access to interconnect bay " +
                           std::to_string(bay));
    }
    return std::nullopt;
}

Refusal BaywardPeer::getInterconnectTrayStatus(const SessionKey& key, int bay, TrayStatus& out)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    if (Refusal refused = trayAccess(key, bay)) {
        return refused;
    }
    const auto found = enclosure().modules.find(bay);
    if (found == enclosure().modules.end()) {
        // An empty bay is a valid question and gets an answer, not a fault.
        out = TrayStatus{"ABSENT", "OP_STATUS_UNKNOWN", "POWER_UNKNOWN"};
        return std::nullopt;
    }
    Module& module = found->second;
    const auto change = state_.powerChanges.find({enclosure_, bay});
    if (change != state_.powerChanges.end()) {
        // Each status call uses up one poll and still reports the old power; the call that finds
        // none left applies the target. With pollsLeft at 2, two calls show the old power and the
        // third shows the new one.
        if (change->second.pollsLeft > 0) {
            --change->second.pollsLeft;
        } else {
            module.power = change->second.target;
            state_.powerChanges.erase(change);
        }
    }
    out = TrayStatus{module.presence, module.operationalStatus, module.power};
    return std::nullopt;
}

Refusal BaywardPeer::getInterconnectTrayInfo(const SessionKey& key, int bay, Module& out)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    if (Refusal refused = trayAccess(key, bay)) {
        return refused;
    }
    const auto found = enclosure().modules.find(bay);
    if (found == enclosure().modules.end()) {
        out = Module{};
        out.trayType = "INTERCONNECT_TRAY_TYPE_NO_CONNECTION";
        out.presence = "ABSENT";
        return std::nullopt;
    }
    // Copies the module as it stands. This call does not count as a poll, so a pending power
    // change stays hidden and is not advanced.
    out = found->second;
    return std::nullopt;
}

Refusal BaywardPeer::getInterconnectTrayVendorInfoBlock(const SessionKey& key, int bay, int block,
                                                        int numberOfBytes, std::string& hex)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    if (Refusal refused = trayAccess(key, bay)) {
        return refused;
    }
    if (block < 0 || block > 255 || numberOfBytes < 1 || numberOfBytes > kMaxVendorBlockBytes) {
        return senderFault("Invalid vendor block " + std::to_string(block) + " or byte count " +
                           std::to_string(numberOfBytes));
    }
    const auto found = enclosure().modules.find(bay);
    if (found == enclosure().modules.end() || found->second.presence != "PRESENT") {
        return senderFault("No module present in interconnect bay " + std::to_string(bay));
    }
    Module& module = found->second;
    ModuleBlockHook* hook = state_.moduleHooks.forModule(enclosure_, bay, module);
    if (hook != nullptr) {
        // Runs before the block is read, so that what the hook changes in the module by now shows
        // in this answer.
        hook->advance(module, platform::clock().now());
    }
    Bytes data;
    const auto stored = module.vendorBlocks.find(block);
    // Stored bytes take precedence, so a written credential block hides the one built from the
    // module's password and address.
    if (stored != module.vendorBlocks.end()) {
        data = stored->second;
    } else if (block == kCredentialBlock && isEthernetModuleType(module.moduleType)) {
        data = credentialBlock(module);
    }
    // Pads with zeros or cuts, so the answer has exactly the requested length: 33 bytes of the
    // built credential block end right after the address.
    data.resize(static_cast<std::size_t>(numberOfBytes), 0);
    hex = toHex(data);
    if (hook != nullptr) {
        // The hook sees the finished hex text and has the last word on it.
        hook->shapeAnswer(block, hex);
    }
    return std::nullopt;
}

Refusal BaywardPeer::setInterconnectTrayVendorInfoBlock(const SessionKey& key, int bay, int block,
                                                        const std::optional<std::string>& hex)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    if (Refusal refused = trayAccess(key, bay)) {
        return refused;
    }
    Bytes data;
    // fromHex() fills data inside this condition, after the test that a text was given; the size
    // checks depend on that order.
    if (block < 0 || block > 255 || !hex || !fromHex(*hex, data) || data.empty() ||
        data.size() > static_cast<std::size_t>(kMaxVendorBlockBytes)) {
        return senderFault("Invalid vendor block " + std::to_string(block) + " or block data");
    }
    const auto found = enclosure().modules.find(bay);
    if (found == enclosure().modules.end() || found->second.presence != "PRESENT") {
        return senderFault("No module present in interconnect bay " + std::to_string(bay));
    }
    // Stored before the hook runs, so both hook calls below already find the new bytes in the
    // module. They share one time reading.
    found->second.vendorBlocks[block] = std::move(data);
    if (ModuleBlockHook* hook = state_.moduleHooks.forModule(enclosure_, bay, found->second)) {
        const auto now = platform::clock().now();
        hook->advance(found->second, now);
        hook->blockWritten(found->second, block, now);
    }
    return std::nullopt;
}

Refusal BaywardPeer::setInterconnectTrayPower(const SessionKey& key, int bay, bool on)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    if (Refusal refused = trayAccess(key, bay)) {
        return refused;
    }
    const auto found = enclosure().modules.find(bay);
    if (found == enclosure().modules.end()) {
        return senderFault("No module present in interconnect bay " + std::to_string(bay));
    }
    const std::string target = on ? "POWER_ON" : "POWER_OFF";
    // A new command replaces a pending one. If a module that is on awaits POWER_OFF and is told
    // POWER_ON, the change is dropped here and the next test finds nothing left to do.
    state_.powerChanges.erase({enclosure_, bay});
    if (found->second.power == target) {
        return std::nullopt;
    }
    const int polls = enclosure().powerTransitionPolls;
    // With no transition polls the change is immediate; otherwise the old power stays until the
    // status calls have used them up.
    if (polls == 0) {
        found->second.power = target;
    } else {
        state_.powerChanges[{enclosure_, bay}] = PowerChange{target, polls};
    }
    return std::nullopt;
}

} // namespace tavu::sim
