// The records of an update run: one per module thread and one for the
// monitor of the run. The update engine fills and reads them; the library
// frame only creates the monitor's slot in the context and frees it.
#pragma once

#include "ApiRecords.h"
#include "Platform/WorkerThread.h"
#include "SecureBuffer.h"

#include <cstdint>
#include <atomic>
#include <cstdio>
#include <semaphore>
#include <string>
#include <vector>

struct EnclosureInfo_t;

// One module's update or activation thread.
struct ModuleUpdateContext {
    int bayNumber = 0;
    EnclosureInfo_t* enclosure = nullptr;
    // Held for the module's thread from before its start until it ends. A
    // semaphore, because the thread that ends the hold is not the one that
    // took it, and waiters test it without blocking.
    std::binary_semaphore lock{1};
    tavu::platform::WorkerThread threadHandle;
    int result = 1;
    int running = 0;
    // The loaded package's images; not owned.
    const std::vector<PackageComponent>* packageImages = nullptr;
    std::string bwAddressText;
    std::vector<EnclosureInfo_t*> enclosures;
    const UpdateOptions* options = nullptr;
    bool useGeneratedFtpPort = false;
    int ftpServerPort = 0;
    bool fcStagingSetting = false;
    bool fc2ModuleSelected = false;
};

// The monitor of one update run; owned by the context's monitorContext.
struct UpdateMonitorContext {
    tavu::platform::WorkerThread threadHandle;
    int contextKind = 2;
    bool multiEnclosure = false;
    std::FILE* lockFile = nullptr;
    // The context's updateFinished and updatePhase, written by the monitor.
    std::atomic<bool>* updateFinished = nullptr;
    std::string bwAddress;
    std::string zvmUser;
    SecureBuffer zvmPassword;
    int forceFlags = 0;
    int enetWaitMinutes = 0;
    int fcWaitMinutes = 0;
    int enetOrder = ACTIVATION_ODD_EVEN;
    int fcOrder = ACTIVATION_SERIAL;
    std::vector<std::string> moduleIds;
    std::atomic<int>* updatePhase = nullptr;
    std::vector<EnclosureInfo_t*> enclosures;
    bool downgradeRequested = false;
    bool rollbackRequested = false;
    bool inZvDomain = false;
    bool primaryUpgraded = false;
    bool ftpOnPrimaryNeeded = false;
    bool ftpOnBackupNeeded = false;
    bool fipsMode = false;
    int networkFixMode = 0;
    SecureBuffer backupPassword;
};
