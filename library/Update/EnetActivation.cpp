#include "EnetActivation.h"

#include "ActivationGroups.h"
#include "Enclosure/BaywardChecks.h"
#include "Enclosure/EnclosureInventory.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/ModuleInformation.h"
#include "Enclosure/ModuleRoles.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "Enclosure/BayPosition.h"
#include "Enclosure/BayRefresh.h"
#include "EnetServices.h"
#include "PairRoles.h"
#include "ThreadStop.h"
#include "EngineLog.h"
#include "FirmwareVersion.h"
#include "Package/PackageImages.h"
#include "Platform/Clock.h"
#include "TavuErrors.h"
#include "TavuInit.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t activationLockPauseMs = 1000;
constexpr std::uint32_t restartedTrayPauseMs = 1000;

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

// The package image for the module's type, whose firmware the restarted
// module must run; null when the run knows no such image.
const ImageInfo* enetPackageImageOf(const ModuleUpdateContext& context, int moduleType)
{
    if (context.packageImages == nullptr) {
        return nullptr;
    }
    return getImageInfo(*context.packageImages, moduleType);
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
    if (!BayPosition::fromBayNumber(context.bayNumber).valid()) {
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
    BayInfo_t* bay = bayByNumber(enclosure, bayNumber);
    if (bay == nullptr) {
        TAVU_LOG("%s is null!!\n", "bay");
        return TAVU_INVALID_PARAMETER;
    }
    // The higher module of a committed rollback gives up the archives of
    // the firmware it ran only now that it is restarted into the restored
    // configuration.
    if (context.pairRoles != nullptr) {
        context.pairRoles->clearBeforeRestart(*bay);
        // A module of the pair about to boot the firmware it keeps a copy
        // for boots it on that copy, not on the newer configuration.
        const ImageInfo* image = enetPackageImageOf(context, bay->moduleType);
        if (image != nullptr) {
            if (const int result =
                    context.pairRoles->keptCopyBeforeRestart(enclosure, *bay, image->version);
                result != 0) {
                return result;
            }
        }
    }
    if (const int result = rebootEnetModule(enclosure, *bay); result != 0) {
        if (context.pairRoles != nullptr) {
            context.pairRoles->afterRestart(*bay, false);
        }
        if (const char* build = enetPackageBuildOf(context, bay->moduleType); build != nullptr) {
            logBay(enclosure, bayNumber,
                   formatText("Firmware activation failed (FW Version: %s)", build));
        }
        return result;
    }
    pauseForEnetRestart(enclosure);
    const int result =
        verifyEnetActivation(&enclosure, bayNumber, enetPackageImageOf(context, bay->moduleType));
    if (context.pairRoles != nullptr) {
        context.pairRoles->afterRestart(*bay, result == 0);
    }
    if (result != 0) {
        const int moduleType = bay->moduleType;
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

// The restarted module is read afresh: a local record with what the run
// knows of the module and what it was before the restart; everything else
// starts as a new record would.
std::string freshEnetReading(const EnclosureInfo_t& enclosure, const BayInfo_t& bay,
                             int bayNumber, BayInfo_t& local)
{
    BayInfo_t current;
    const std::string textBefore = copyBayForReading(enclosure, bay, current);
    initBayInfo(local, bayNumber);
    local.moduleType = current.moduleType;
    local.moduleName = current.moduleName;
    local.partNumber = current.partNumber;
    local.ipv6AddressKind = current.ipv6AddressKind;
    local.previousFirmwareRevision = current.firmwareRevision;
    local.previousFirmwareVersion = current.firmwareVersion;
    return textBefore;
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
        if (bwLoginsGivenUp(enclosure.bwSession.get())) {
            break;
        }
        tavu::platform::sleepMs(restartedTrayPauseMs);
    }
    TAVU_LOG("Get Interconnect Tray Status failed all attempts");
    return result;
}

enum class EnetReading { again, done, failed };

// What the log lines name as the package's firmware: its version and
// build, as the module shows them.
std::string packageFirmwareText(const ImageInfo* image)
{
    if (image == nullptr) {
        return {};
    }
    return image->build.empty() ? image->version : image->version + " " + image->build;
}

// One attempt of the verification. `configured` tells what the last
// configuration check found.
EnetReading readRestartedModule(EnclosureInfo_t& enclosure, BayInfo_t& bay,
                                const ImageInfo* packageImage, int remaining, int& result,
                                bool& configured)
{
    const int bayNumber = bay.bayNumber;
    const bool inDomain = enclosure.zvMode == 1;
    result = fillEnetTrayInfo(enclosure, bay, inDomain);
    if (result != 0) {
        TAVU_LOG("count = %d", remaining);
        TAVU_LOG("fillEnetTrayInfo failed.");
        logErrorCode(result);
        return EnetReading::again;
    }
    result = readRestartedTrayStatus(enclosure, bay);
    if (result != 0) {
        return EnetReading::failed;
    }
    logBay(enclosure, bayNumber,
           formatText("Upgraded firmware version %s", bay.firmwareVersion.c_str()));
    // A module that answers on its old firmware has not gone down yet, did
    // not restart at all, or came back on its previous image: read again,
    // and fail once the readings are spent.
    if (packageImage != nullptr && !runsPackageFirmware(bay.firmwareVersion, *packageImage)) {
        logBay(enclosure, bayNumber,
               formatText("The module runs firmware %s, not yet the package's %s",
                          bay.firmwareVersion.c_str(), packageFirmwareText(packageImage).c_str()));
        result = TAVU_RESET_TIMED_OUT;
        return EnetReading::again;
    }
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
    storeThreadResult(context, runEnetActivation(context));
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
        storeThreadResult(*context, result);
        return 1;
    }
    // The caller hands over a free lock; a thread of the module that still
    // holds it is waited for, so that only one thread works on the module,
    // but no longer than a stopped thread is given to end.
    const auto deadline = threadStopDeadline();
    while (!context->lock.takeForThread()) {
        if (tavu::platform::currentThreadStopRequested() ||
            tavu::platform::clock().now() >= deadline) {
            logBay(*context->enclosure, context->bayNumber,
                   "Another thread still works on the module; it is not activated");
            storeThreadResult(*context, TAVU_FAILED);
            return 1;
        }
        tavu::platform::sleepMs(activationLockPauseMs);
    }
    // The body in force for Ethernet modules (zvenetActivationBody), as a
    // group's thread runs it: it stores the result before the lock goes, so
    // a waiter that gets the lock finds it final.
    activationBodies().enet(*context);
    result = context->result.load();
    context->lock.releaseOwn();
    return result == 0 ? 0 : 1;
}

bool runsPackageFirmware(const std::string& firmwareText, const ImageInfo& image)
{
    const std::size_t blank = firmwareText.find(' ');
    const std::string version = firmwareText.substr(0, blank);
    const std::string build =
        blank == std::string::npos ? std::string() : firmwareText.substr(blank + 1);
    const FirmwareVersion running(version);
    const FirmwareVersion expected(image.version);
    if (running < expected || expected < running) {
        return false;
    }
    return image.build.empty() || build == image.build;
}

int verifyEnetActivation(EnclosureInfo_t* enclosure, int bayNumber, const ImageInfo* packageImage)
{
    TAVU_ASSERT(enclosure != nullptr);
    if (!checkBayNumber(bayNumber)) {
        return TAVU_INVALID_PARAMETER;
    }
    BayInfo_t* bay = bayByNumber(*enclosure, bayNumber);
    if (bay == nullptr) {
        TAVU_LOG("%s is null!!\n", "bay");
        return TAVU_INVALID_PARAMETER;
    }
    logBay(*enclosure, bayNumber, "Module is resetting");
    // Read into a local record and stored into the bay after each reading:
    // the status poll and the other threads of the run keep the bay's record
    // and only ever see whole readings in it.
    BayInfo_t local;
    // The text the bay shows from this reading's point of view: a store
    // writes the local text only where it differs, so that a reading that
    // never touched it leaves the bay's alone.
    std::string textBefore = freshEnetReading(*enclosure, *bay, bayNumber, local);

    int result = 0;
    bool configured = false;
    for (int remaining = verifyAttempts; remaining > 0;) {
        --remaining;
        const EnetReading reading =
            readRestartedModule(*enclosure, local, packageImage, remaining, result, configured);
        storeBayReading(*enclosure, *bay, local, textBefore);
        textBefore = local.resultText.get();
        // A Bayward that refuses every login answers no further reading.
        if (reading != EnetReading::again || bwLoginsGivenUp(enclosure->bwSession.get())) {
            break;
        }
        pauseSeconds(verifyPauseSeconds);
    }
    if (enclosure->zvMode == 1 && !configured) {
        logBay(*enclosure, bayNumber, "This activated module is not yet configured by the ZVM");
    }
    if (result == TAVU_RESET_TIMED_OUT) {
        logBay(*enclosure, bayNumber,
               formatText("Firmware not activated: after %d readings the module runs %s, "
                          "expected the package's %s",
                          verifyAttempts, local.firmwareVersion.c_str(),
                          packageFirmwareText(packageImage).c_str()));
    }
    if (result != 0) {
        local.moduleInfoAvailable = 0;
        local.resultText.set("Verification failed");
        storeBayReading(*enclosure, *bay, local, textBefore);
    }
    return result;
}
