// The simulated Bayward of one enclosure: its SOAP operations on the shared
// state, one method per operation, named after it. The SOAP glue reads the
// request, calls the method and writes what it hands back; nothing here knows
// the wire types.
//
// Every method that needs a session takes the key from the request's security
// header (nullopt when the header or the key is missing) and refuses an
// unknown, expired or missing key with the fault whose Subcode is
// "wsse:FailedAuthentication", as the real peer does.
#pragma once

#include "SimState.h"

#include <optional>
#include <string>

namespace tavu::sim {

using SessionKey = std::optional<std::string>;

struct InterfaceInfo {
    std::string version;
    std::string manufacturer;
    std::string name;
    std::string credits;
};

struct TrayStatus {
    std::string presence;
    std::string operationalStatus;
    std::string power;
};

// The bays of addUserBayAccess and of getUserInfo's bayPermissions.
struct BaySelection {
    bool bwAccess = false;
    std::vector<std::pair<int, bool>> bladeBays;        // bay, access
    std::vector<std::pair<int, bool>> interconnectBays; // bay, access
};

class BaywardPeer {
public:
    BaywardPeer(SimState& state, int enclosure) : state_(state), enclosure_(enclosure) {}

    // Without a session.
    [[nodiscard]] Refusal userLogIn(const std::optional<std::string>& user,
                                    const std::optional<std::string>& password, std::string& key);
    [[nodiscard]] InterfaceInfo getSoapInterfaceInfo();

    [[nodiscard]] Refusal userLogOut(const SessionKey& key);
    [[nodiscard]] Refusal getEnclosureInfo(const SessionKey& key, Enclosure& out);
    // `servedAddress` is the address whose listener took the request, so
    // the answer can say youAreHere.
    [[nodiscard]] Refusal getBwInfo(const SessionKey& key, int bay,
                                    const std::string& servedAddress, BwBay& out, bool& youAreHere);
    [[nodiscard]] Refusal getBwStatus(const SessionKey& key, int bay, BwBay& out);
    [[nodiscard]] Refusal getBwZvmMode(const SessionKey& key, ZvmModeInfo& out);
    [[nodiscard]] Refusal getBwNetworkInfo(const SessionKey& key, int bay, BwBay& out);
    [[nodiscard]] Refusal getVlanInfo(const SessionKey& key, bool& vlanEnable,
                                      std::vector<std::uint16_t>& portVlanIds);

    [[nodiscard]] Refusal getInterconnectTrayStatus(const SessionKey& key, int bay,
                                                    TrayStatus& out);
    // An empty bay answers with trayType "INTERCONNECT_TRAY_TYPE_NO_CONNECTION"
    // and empty texts.
    [[nodiscard]] Refusal getInterconnectTrayInfo(const SessionKey& key, int bay, Module& out);
    // `hex` receives numberOfBytes bytes of the block, zero-padded past what
    // the block holds; an Ethernet module's block 16 holds its credentials.
    [[nodiscard]] Refusal getInterconnectTrayVendorInfoBlock(const SessionKey& key, int bay,
                                                             int block, int numberOfBytes,
                                                             std::string& hex);
    // Replaces the block with the bytes of `hex`.
    [[nodiscard]] Refusal setInterconnectTrayVendorInfoBlock(const SessionKey& key, int bay,
                                                             int block,
                                                             const std::optional<std::string>& hex);
    [[nodiscard]] Refusal setInterconnectTrayPower(const SessionKey& key, int bay, bool on);

    [[nodiscard]] Refusal userExists(const SessionKey& key, const std::optional<std::string>& user,
                                     bool& exists);
    [[nodiscard]] Refusal addUser(const SessionKey& key, const std::optional<std::string>& user,
                                  const std::optional<std::string>& password);
    [[nodiscard]] Refusal removeUser(const SessionKey& key, const std::optional<std::string>& user);
    [[nodiscard]] Refusal setUserFullname(const SessionKey& key,
                                          const std::optional<std::string>& user,
                                          const std::optional<std::string>& fullName);
    [[nodiscard]] Refusal setUserBayAcl(const SessionKey& key,
                                        const std::optional<std::string>& user,
                                        const std::string& acl);
    [[nodiscard]] Refusal addUserBayAccess(const SessionKey& key,
                                           const std::optional<std::string>& user,
                                           const BaySelection& bays);
    [[nodiscard]] Refusal getUserInfo(const SessionKey& key, const std::optional<std::string>& user,
                                      BwUser& out);

private:
    // All below run with the state's lock held.
    Enclosure& enclosure();
    Refusal session(const SessionKey& key, std::string& user);
    Refusal administrator(const SessionKey& key);
    Refusal trayAccess(const SessionKey& key, int bay);
    BwUser* findUser(const std::string& name);
    Refusal existingUser(const std::optional<std::string>& name, BwUser*& out);

    SimState& state_;
    int enclosure_;
};

// The 45-byte credential block (block 16) of an Ethernet module: bytes 1 to
// 16 the password, NUL-padded; bytes 29 to 32 the IPv4 address.
[[nodiscard]] Bytes credentialBlock(const Module& module);

} // namespace tavu::sim
