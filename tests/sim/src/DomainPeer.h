// The simulated domain manager: its SOAP operations on the shared state, one
// method per operation, named after it. Like BaywardPeer it knows nothing of
// the wire types; the glue copies the views below into the replies.
//
// getDomainMode and showDomainOverview answer without a session, as the real
// peer does; every other operation refuses a missing, unknown or expired
// session key with a "PERMISSION-DENIED" fault.
#pragma once

#include "BaywardPeer.h"
#include "SimState.h"

#include <optional>
#include <string>
#include <vector>

namespace tavu::sim {

struct DomainModuleView {
    int bay = 0;
    bool ethernet = false;
    std::string enclosureId;
    std::string enclosureSerial;
    std::string moduleType;
    std::string partNumber;
    std::string productName;
    std::string firmwareVersion;
    std::string operationalStatus;
    std::string managedStatus;
    bool fipsConfigured = false;
};

struct DomainEnclosureView {
    std::string id;
    std::string serialNumber;
    std::string bwAddress1;
    std::string bwAddress2;
    std::string importStatus;
    std::vector<DomainModuleView> modules; // in bay order
};

struct DomainModeView {
    std::string controlMode;
    std::string masterHTTPLink;
    std::string domainName;
    std::string domainId;
    std::string localEnclosureSN;
};

struct OverviewRequest {
    std::string fwMode;
    std::string newFwMode;
};

struct DomainOverview {
    std::string domainName;
    std::string domainId;
    std::string currentFwVersion;
    std::string externalManagerLockState;
    std::string currentZvmIp;
    std::string primaryZvmIp;
    std::string backupZvmIp;
    std::string localBwIp1;
    std::string localBwIp2;
    int numberOfEnclosures = 0;
    // Members that only an answer for a newer firmware mode carries.
    std::optional<bool> isFipsMode;
    std::optional<bool> enclosureImported;
};

class DomainPeer {
public:
    explicit DomainPeer(SimState& state) : state_(state) {}
    // The face of an Ethernet module of the domain on which the domain
    // manager does not run (the backup, every module of a subordinate
    // enclosure, the other modules of the primary's): it answers the
    // domain-mode query with the module's own mode and the master's address,
    // and refuses everything else.
    struct ModuleFace {
        std::string address;
    };
    DomainPeer(SimState& state, ModuleFace face)
        : state_(state), faceAddress_(std::move(face.address))
    {
    }

    [[nodiscard]] SimState& state() { return state_; }

    [[nodiscard]] Refusal userLogIn(const std::optional<std::string>& user,
                                    const std::optional<std::string>& password, std::string& key);
    [[nodiscard]] Refusal userLogOut(const SessionKey& key);
    [[nodiscard]] Refusal getDomainMode(DomainModeView& out);
    [[nodiscard]] Refusal showDomainOverview(const OverviewRequest& request, DomainOverview& out);

    [[nodiscard]] Refusal getCurrentAccessLevel(const SessionKey& key, DomainUser& out);
    [[nodiscard]] Refusal getUserInfo(const SessionKey& key, const std::string& user,
                                      DomainUser& out);
    [[nodiscard]] Refusal showZvDomain(const SessionKey& key, std::string& checkpointState,
                                       std::vector<DomainEnclosureView>& enclosures);
    [[nodiscard]] Refusal showEnetInterConnectLinks(const SessionKey& key, bool& connectionOk,
                                                    bool& redundancyOk);
    [[nodiscard]] Refusal showEnclosure(const SessionKey& key, const std::string& id,
                                        DomainEnclosureView& out);
    [[nodiscard]] Refusal getZvUniqueConfiguration(const SessionKey& key,
                                                   std::optional<bool>& zvemOffline,
                                                   std::string& ulmData);
    [[nodiscard]] Refusal showExternalManager(const SessionKey& key, std::string& username,
                                              std::string& contactInfo);
    [[nodiscard]] Refusal getZvBaseConfiguration(const SessionKey& key,
                                                 std::vector<RoleOperations>& roles);
    [[nodiscard]] Refusal showManagedObjects(const SessionKey& key,
                                             std::vector<DomainEnclosureView>& enclosures,
                                             std::vector<std::string>& serverPowerStates);

private:
    // All below but userRecord run with the state's lock held.
    Refusal domain(const Domain*& out);
    Refusal session(const SessionKey& key, std::string& user);
    // The record of `name`, or of the session's own user when `name` is null;
    // takes the lock itself.
    Refusal userRecord(const SessionKey& key, const std::string* name, DomainUser& out);
    DomainEnclosureView view(const DomainEnclosure& entry);
    // The mode and enclosure a module face answers with (lock held).
    void faceMode(DomainModeView& out);

    SimState& state_;
    std::string faceAddress_; // empty: the domain manager itself
};

// A firmware version text as the program compares it: its leading decimal
// number ("4.30a" is 4.3), 0 when it has none.
[[nodiscard]] double versionNumber(const std::string& text);

} // namespace tavu::sim
