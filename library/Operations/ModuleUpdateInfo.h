// What an update would do to each module of a module list: the checks that
// refuse a whole update, and the per-module decision that the report prints
// and the update engine follows.
#pragma once

#include "ApiRecords.h"
#include "Enclosure/PairSplitProof.h"
#include "SecureBuffer.h"

#include <functional>
#include <string>
#include <vector>

class TavuInterface;
struct EnclosureInfo_t;
struct TavuContext;

enum UpdateDecision : int {
    UPDATE_DECISION_UPDATE = 0,
    UPDATE_DECISION_NO_UPDATE = 1,
    UPDATE_DECISION_DOWNGRADE = 2,
    UPDATE_DECISION_NOT_IN_PACKAGE = 3,
    UPDATE_DECISION_NOT_IN_APPLICATION = 4,
    UPDATE_DECISION_NOT_UPDATABLE = 5,
    UPDATE_DECISION_NOT_OPERATIONAL = 6,
    UPDATE_DECISION_UNDECIDED = 7,
};

// The update engine's deciders that the decision needs; tests may replace
// them.
struct UpdateEngineServices {
    // Sets `required` when the Fibre Channel updates need the program's FTP
    // server; 0, 228 (no ZV-Enet module) or a failure code.
    std::function<int(TavuContext&, const std::vector<std::string>&, bool& required)>
        isFtpServiceRequired;
    // The bay index of the Ethernet module that stages Fibre Channel images
    // of `moduleType` (-1 for none); 0 or a failure code.
    std::function<int(int& stagingIndex, const EnclosureInfo_t&, int moduleType, bool setting)>
        findFcStagingModule;
};
[[nodiscard]] UpdateEngineServices& updateEngineServices();

// Compares every module with the package and writes the decision into the
// list, the bay records and the context. 0 or a result code; 143 (a domain's
// primary downgraded without rollback) still leaves the list filled.
[[nodiscard]] int GetModuleUpdateInfo(std::vector<ModuleInfo>& modules, TavuInterface& iface,
                                      std::string packagePath, int forceFlags,
                                      int activationOrder);

// The per-module decision alone, over the context's enclosures and its loaded
// package, then the final-result correction of `provisional` (0 or 228).
[[nodiscard]] int decideModuleUpdates(std::vector<ModuleInfo>& modules, TavuContext& context,
                                      int forceFlags, int activationOrder, bool ftpRequired,
                                      int provisional);

// The split the domain pair of the primary enclosure stands in beside the
// context's package: both present, the backup on the version the package
// brings it to, the primary on a lower one (PairSplit::upgrade: an upgrade
// stopped between the backup's restart and the failover) or a higher one
// (PairSplit::rollback: a rollback stopped once the backup runs its older
// firmware); PairSplit::none otherwise. Only in a split are the modules
// read for the proof that the decision's checkpoint rules ask of it
// (pairSplitProven).
[[nodiscard]] PairSplit pairSplitOf(const TavuContext& context);

// Whether a downgrade to `targetVersion` may go on, and whether it is a
// rollback: 0, 197, 234 or 200.
[[nodiscard]] int checkRollbackDowngrade(TavuContext& context, std::string targetVersion,
                                         int activationOrder);
// Which Ethernet module must serve Fibre Channel images over FTP: 0, 85 or
// the code of the ZV-FC2 staging lookup.
[[nodiscard]] int checkFtpStagingRequirement(TavuContext& context,
                                             const std::vector<ModuleInfo>& modules);
// 239 when the domain is in FIPS mode and the package's image for the
// module's type does not support FIPS.
[[nodiscard]] int checkModuleFipsSupport(const ModuleInfo& module, const TavuContext& context);

// Before backups and updates in a FIPS domain: 237 without a backup password,
// 238 for one shorter than 8 bytes; otherwise 0. The copy is wiped on return.
[[nodiscard]] int checkEncryptionPassword(TavuInterface& iface, SecureBuffer password);
// Appends the rollback and network-fix warnings (each as a line end, the
// warning and a line end). Always 0.
[[nodiscard]] int getZvemWarnings(TavuInterface& iface, std::string& text);
