#include "EnetActivation.h"

#include "Enclosure/BaywardChecks.h"
#include "Enclosure/EnclosureInventory.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/ModuleInformation.h"
#include "Enclosure/ModuleRoles.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "EnetServices.h"
#include "EngineLog.h"
#include "Package/PackageImages.h"
#include "Platform/Clock.h"
#include "TavuErrors.h"
#include "TavuInit.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int resultEnetNoMemory = 31;
constexpr std::uint32_t activationLockPauseMs = 1000;
constexpr std::uint32_t restartedTrayPauseMs = 1000;

bool enetActivationBayValid(int bayNumber)
{
    return bayNumber >= 1 && bayNumber <= maxInterconnectBays;
}

// The build of the package image for the module's type, for the failure
// lines; null when the package has none.
const char* enetPackageBuildOf(const ModuleUpdateContext& context, int moduleType)
{
    if (context.packageImages == nullptr) {
        return nullptr;
    }
    const ImageInfo* image = getImageInfo(*context.packageImages, moduleType);
    return image != nullptr ? image->build.c_str() : nullptr;
}

BayInfo_t* enetBayRecord(EnclosureInfo_t& enclosure, int bayNumber)
{
    return enclosure.bays[static_cast<std::size_t>(bayNumber - 1)].get();
}

// Behind a Helmsor rack manager the restart outlasts the session: it is
// logged in afresh. The session is shared by every module thread of the
// enclosure, so the key is dropped and the login made under the lock of its
// calls (and after any automatic re-login in progress). With the key and
// the user forgotten no logout of the old session is tried.
void renewHelmsorSession(bw_info_t& session)
{
    const std::lock_guard<std::mutex> relogin(session.reloginMutex);
    const std::lock_guard<tavu::platform::CriticalSection> calls(bwSoapLock);
    session.sessionKey.clear();
    session.loggedInUser.clear();
    // A failed login shows in the next call, which logs in again itself.
    (void)reloginBw(&session);
}

void pauseForEnetRestart(EnclosureInfo_t& enclosure)
{
    bw_info_t* session = enclosure.bwSession.get();
    if (session != nullptr && session->endpointKind.load() == BW_ENDPOINT_HELMSOR) {
        pauseSeconds(helmsorRestartPauseSeconds);
        renewHelmsorSession(*session);
        return;
    }
    pauseSeconds(enetRestartPauseSeconds);
}

// Steps 2 and 3 of either road: 0 when the context names a bay to work on.
int checkEnetActivationTarget(const ModuleUpdateContext& context)
{
    if (context.enclosure == nullptr) {
        TAVU_LOG("Invalid enclosure pointer");
        return TAVU_INVALID_PARAMETER;
    }
    if (!enetActivationBayValid(context.bayNumber)) {
        logBay(*context.enclosure, context.bayNumber, "Invalid bay number");
        return TAVU_INVALID_PARAMETER;
    }
    return 0;
}

// Restart, pause, verification; the result code.
int activateEnetModule(ModuleUpdateContext& context)
{
    EnclosureInfo_t& enclosure = *context.enclosure;
    const int bayNumber = context.bayNumber;
    BayInfo_t* bay = enetBayRecord(enclosure, bayNumber);
    if (bay == nullptr) {
        TAVU_LOG("%s is null!!\n", "bay");
        return TAVU_INVALID_PARAMETER;
    }
    if (const int result = rebootEnetModule(*bay); result != 0) {
        if (const char* build = enetPackageBuildOf(context, bay->moduleType); build != nullptr) {
            logBay(enclosure, bayNumber,
                   formatText("Firmware activation failed (FW Version: %s)", build));
        }
        return result;
    }
    pauseForEnetRestart(enclosure);
    const int result = verifyEnetActivation(&enclosure, bayNumber);
    // The verification replaced the bay's record.
    bay = enetBayRecord(enclosure, bayNumber);
    if (result != 0) {
        const int moduleType = bay != nullptr ? bay->moduleType : MODULE_TYPE_NONE;
        if (!isEnetModuleType(moduleType)) {
            TAVU_LOG("Error: Wrong bay type!");
        }
        if (const char* build = enetPackageBuildOf(context, moduleType); build != nullptr) {
            TAVU_LOG("Firmware activation failed verify (FW Version: %s)", build);
        }
        return result;
    }
    TAVU_LOG("SUCCESS: Firmware activated on enet module. Version: %s",
             bay->firmwareVersion.c_str());
    return 0;
}

int runEnetActivation(ModuleUpdateContext& context)
{
    if (const int result = checkEnetActivationTarget(context); result != 0) {
        return result;
    }
    context.running = 1;
    return activateEnetModule(context);
}

// A fresh record for the restarted module, with what the run knows of it
// and what it was before the restart. Null when there is no memory.
std::unique_ptr<BayInfo_t> freshEnetRecord(BayInfo_t& old, int bayNumber)
{
    std::unique_ptr<BayInfo_t> fresh(new (std::nothrow) BayInfo_t);
    if (fresh == nullptr) {
        return nullptr;
    }
    initBayInfo(*fresh, bayNumber);
    fresh->moduleType = old.moduleType;
    fresh->moduleName = old.moduleName;
    fresh->partNumber = old.partNumber;
    fresh->applicationSupportsModule = old.applicationSupportsModule;
    fresh->firmwareSupportedInEnclosure = old.firmwareSupportedInEnclosure;
    fresh->packageSupportsModule = old.packageSupportsModule;
    fresh->okToUpgrade = old.okToUpgrade;
    fresh->toBeUpdated = old.toBeUpdated;
    fresh->imageApplied = old.imageApplied;
    fresh->rebooted = old.rebooted.load();
    fresh->updateContext = std::move(old.updateContext);
    fresh->ipv6AddressKind = old.ipv6AddressKind;
    fresh->previousFirmwareRevision = old.firmwareRevision;
    fresh->previousFirmwareVersion = old.firmwareVersion;
    // The update's outcome stays what the update thread left: the status
    // poll and the summary read it, and activation reports only through
    // its result.
    fresh->updateState = old.updateState.load();
    fresh->update_result = old.update_result.load();
    fresh->percent = old.percent.load();
    return fresh;
}

// The tray status into the record, up to verifyTrayStatusTries tries; 0 or
// the last try's code.
int readRestartedTrayStatus(EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    int result = 0;
    for (int attempt = 0; attempt < verifyTrayStatusTries; ++attempt) {
        TrayStatus status;
        result =
            fw_bw_get_interconnectTrayStatus(enclosure.bwSession.get(), bay.bayNumber, &status);
        if (result == 0) {
            bay.presence = status.presence;
            bay.operationalStatus = status.operationalStatus;
            bay.powerState = status.power;
            return 0;
        }
        TAVU_LOG("Get Interconnect Tray Status Failed, trying again");
        tavu::platform::sleepMs(restartedTrayPauseMs);
    }
    TAVU_LOG("Get Interconnect Tray Status failed all attempts");
    return result;
}

enum class EnetReading { again, done, failed };

// One attempt of the verification. `configured` tells what the last
// configuration check found.
EnetReading readRestartedModule(EnclosureInfo_t& enclosure, BayInfo_t& bay, int remaining,
                                int& result, bool& configured)
{
    const int bayNumber = bay.bayNumber;
    const bool inDomain = enclosure.zvMode == 1;
    result = fillEnetTrayInfo(enclosure, bay, inDomain);
    if (result != 0) {
        TAVU_LOG("count = %d", remaining);
        TAVU_LOG("fillEnetTrayInfo failed.");
        TAVU_LOG("ErrorCode :%d  Error :%s", result, tavuErrorText(result).c_str());
        return EnetReading::again;
    }
    result = readRestartedTrayStatus(enclosure, bay);
    if (result != 0) {
        return EnetReading::failed;
    }
    logBay(enclosure, bayNumber,
           formatText("Upgraded firmware version %s", bay.firmwareVersion.c_str()));
    if (!inDomain) {
        return EnetReading::done;
    }
    (void)isModuleConfiguredByZvm(bay, configured);
    if (!configured) {
        logBay(enclosure, bayNumber, "This activated module is not yet configured by ZVM");
        return EnetReading::again;
    }
    if (bay.zvmMode == ZVM_MODE_UNINTEGRATED) {
        logBay(enclosure, bayNumber, "This module has not yet taken the proper role");
        return EnetReading::again;
    }
    logBay(enclosure, bayNumber,
           "This activated module is configured by the ZVM and in the proper role.");
    return EnetReading::done;
}

} // namespace

void zvenetActivationBody(ModuleUpdateContext& context)
{
    context.result = runEnetActivation(context);
}

int zvenetActivateFwThread(ModuleUpdateContext* context)
{
    // The crash handler is installed on every thread of the program (the
    // worker threads' start, and the main thread's) before it gets here.
    if (context == nullptr) {
        TAVU_LOG("zvenetActivateFwThread: NULL parameter!");
        tavuFatalAssert(sourceBaseName(__FILE__), __LINE__);
    }
    int result = checkEnetActivationTarget(*context);
    if (result != 0) {
        context->result = result;
        return 1;
    }
    // The caller hands over a free lock; a thread of the module that still
    // holds it is waited for, so that only one thread works on the module.
    while (!context->lock.takeForThread()) {
        tavu::platform::sleepMs(activationLockPauseMs);
    }
    result = runEnetActivation(*context);
    // Last: a waiter that gets the lock must find the result final.
    context->result = result;
    context->lock.releaseThread();
    return result == 0 ? 0 : 1;
}

int verifyEnetActivation(EnclosureInfo_t* enclosure, int bayNumber)
{
    TAVU_ASSERT(enclosure != nullptr);
    if (!enetActivationBayValid(bayNumber)) {
        TAVU_LOG("Invalid bay number: %d", bayNumber);
        return TAVU_INVALID_PARAMETER;
    }
    std::unique_ptr<BayInfo_t>& slot = enclosure->bays[static_cast<std::size_t>(bayNumber - 1)];
    if (slot == nullptr) {
        TAVU_LOG("%s is null!!\n", "bay");
        return TAVU_INVALID_PARAMETER;
    }
    logBay(*enclosure, bayNumber, "Module is resetting");
    std::unique_ptr<BayInfo_t> fresh = freshEnetRecord(*slot, bayNumber);
    if (fresh == nullptr) {
        TAVU_LOG("malloc failed for upgraded,BayInfo_t");
        return resultEnetNoMemory;
    }
    // The old record stays alive: other threads of the run may hold it.
    enclosure->retireBay(std::exchange(slot, std::move(fresh)));
    BayInfo_t& bay = *slot;

    int result = 0;
    bool configured = false;
    for (int remaining = verifyAttempts; remaining > 0;) {
        --remaining;
        const EnetReading reading =
            readRestartedModule(*enclosure, bay, remaining, result, configured);
        if (reading != EnetReading::again) {
            break;
        }
        pauseSeconds(verifyPauseSeconds);
    }
    if (enclosure->zvMode == 1 && !configured) {
        logBay(*enclosure, bayNumber, "This activated module is not yet configured by the ZVM");
    }
    if (result != 0) {
        bay.moduleInfoAvailable = 0;
        bay.resultText.set("Verification failed");
    }
    return result;
}
