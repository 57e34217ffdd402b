// The library context: everything one run of the library knows. Created by
// initializeLibrary, owned by the TavuInterface, freed by terminateLibrary.
// Only the main thread writes it, except where a field says otherwise.
#pragma once

#include "ApiRecords.h"
#include "EnclosureRecords.h"
#include "FirmwareVersion.h"
#include "SecureBuffer.h"
#include "Update/UpdateContext.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class TavuLog;

// What kind of target the run is connected to.
enum ContextKind : int {
    CONTEXT_KIND_BAYWARD = 0,
    CONTEXT_KIND_HELMSOR = 1,
    CONTEXT_KIND_NONE = 2,
};

// State of the multi-domain manager's hold on the domain.
enum ZvemMode : int {
    ZVEM_LOCKED_MAINTAINED = 0,
    ZVEM_UNLOCKED = 1,
    ZVEM_FIRMWARE_MAINTENANCE = 2,
    ZVEM_DOMAIN_MAINTENANCE = 3,
    ZVEM_NOT_DETERMINED = 4,
};

// Every context holds this many enclosure records from start-up on.
inline constexpr std::size_t contextEnclosureCount = 4;

struct TavuContext {
    int contextKind = CONTEXT_KIND_NONE;
    // Empty until a target is authenticated; the interface operations then
    // answer 27.
    std::string bwSessionKey;
    std::string zvmSessionKey;
    std::string zvDomainName;
    std::string zvmVersion;
    TavuLog* logger = nullptr;
    // "lockfile.txt", open while an update runs.
    std::FILE* lockFile = nullptr;
    bool isAdmin = false;
    bool supportDumpAllowed = false;
    bool configBackupAllowed = false;
    bool firmwareUpdateAllowed = false;
    bool hasDomainPrivileges = false;
    bool bwInitialised = false;
    bool zvmInitialised = false;
    bool inZvDomain = false;
    bool multiEnclosure = false;
    // Written by the update monitor thread while the main thread polls it.
    std::atomic<bool> updateFinished = false;
    bool packageLoaded = false;
    bool logPathGiven = false;
    std::string logPath;
    int ftpServerPort = -1;
    int ftpPortFirst = 1024;
    int ftpPortLast = 65535;
    // Also the name of the per-Bayward update mutex.
    std::string bwAddress;
    std::string zvmUser;
    SecureBuffer zvmPassword;
    std::string bwUser;
    SecureBuffer bwPassword;
    bool allFcSupportFtpPort = true;
    bool someFcSupportFtpPort = false;
    bool useGeneratedFtpPort = false;
    bool packageSignatureValid = false;
    // The package carries signature blocks (verified or not): such a package
    // is never taken as one published before packages were signed.
    bool packageSignatureBlocksPresent = false;
    std::unique_ptr<FirmwarePackageInfo> package;
    // Written by the update engine's threads while the main thread polls it.
    std::atomic<int> updatePhase = 0;
    std::vector<std::string> selectedModuleIds;
    // The modules whose update thread a run started.
    std::vector<std::string> startedModules;
    // Index 0 is the target's enclosure. Shared with the threads of an update
    // run, which keep what they work on.
    std::vector<std::shared_ptr<EnclosureInfo_t>> enclosures;
    // The update run's FTP server handle (shared with the module threads,
    // which may start the server late); null outside a run.
    std::shared_ptr<FtpRunServer> ftpRunServer;
    // The run's monitor. Declared after the model and the package: members
    // go in the reverse order, and the run ends before what it uses goes.
    std::shared_ptr<UpdateMonitorContext> monitorContext;
    bool fcStagingSetting = false;
    bool fc2ModuleSelected = false;
    bool ftpOnPrimaryNeeded = false;
    bool ftpOnBackupNeeded = false;
    bool downgradeRequested = false;
    bool rollbackRequested = false;
    bool primaryUpgraded = false;
    int zvemMode = ZVEM_NOT_DETERMINED;
    FirmwareVersion zvemFirmwareMode;
    std::string externalManager;
    bool zvmInitOk = true;
    int zvmInitResult = 1;
    std::string rollbackVersion;
    bool rollbackPossible = false;
    // The pair modules that keep the archive set aside by a rollback that
    // did not finish beside an active archive of another content: no
    // rollback can tell which of the two the domain must run.
    std::vector<std::string> asideBesideActive;
    // The domain pair stands split as a stopped upgrade or rollback leaves
    // it (pairSplitOf), and its modules show that a run of ours made that
    // split (readPairSplitProof): read once, before the decision, where the
    // pair stands split so.
    bool pairSplitProven = false;
    bool fipsMode = false;
    bool zvm430Issue = false;
    int networkFixMode = 0;
    SecureBuffer backupPassword;
    // The library serves the update action: the domain's initialisation
    // first puts back an archive that an interrupted restore left aside,
    // before it reads the archive.
    bool updateAction = false;

    TavuContext() = default;
    TavuContext(const TavuContext&) = delete;
    TavuContext& operator=(const TavuContext&) = delete;
};
