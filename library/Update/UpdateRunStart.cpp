#include "Update/UpdateRunStart.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/BaywardChecks.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/PreviousUpdate.h"
#include "Enclosure/UpgradeChecks.h"
#include "Enclosure/ZvmFileSave.h"
#include "Package/PackageImages.h"
#include "Package/PackageLoad.h"
#include "Platform/Clock.h"
#include "ProcessServices.h"
#include "ProcessUtil.h"
#include "StringUtil.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuInit.h"
#include "TavuLog.h"
#include "Update/EngineHooks.h"
#include "Update/FtpRunServer.h"
#include "Update/ModuleThreads.h"
#include "Update/UpdateDeciders.h"

#include <cstdio>

namespace {

constexpr int zvmConfigNotRead = 98;
constexpr int bwVersionNeedsForce = 72;
constexpr int downgradeFrom210 = 137;
constexpr int signatureInvalid = 157;
constexpr int startPauseMs = 3000;
constexpr const char* lockFileName = "lockfile.txt";

// Takes the per-Bayward lock and creates "lockfile.txt". 0, or 135 or 1
// with nothing of ours left taken: a lock file found in the directory is
// another run's and stays (open in lockFile, as it was found).
int takeRunLocks(TavuContext& context)
{
    if (!acquireUpdateMutex(context.bwAddress)) {
        return refuseUpdateAlreadyRunning();
    }
    if (std::FILE* existing = std::fopen(lockFileName, "re"); existing != nullptr) {
        context.lockFile = existing;
        TAVU_LOG("Another instance of this application is running in the");
        TAVU_LOG("current directory. Please change to another directory and try again.");
        releaseUpdateMutex();
        return kUpdateAlreadyRunning;
    }
    // Close-on-exec: a program the run starts must not keep the directory
    // guarded after the run.
    context.lockFile = std::fopen(lockFileName, "we");
    if (context.lockFile == nullptr) {
        // Without the file the directory is not guarded against a second
        // run; refuse rather than run unguarded.
        TAVU_LOG("Could not create %s in the current directory", lockFileName);
        releaseUpdateMutex();
        return TAVU_FAILED;
    }
    return 0;
}

// A start that fails after the run's locks were taken gives them back: the
// per-Bayward lock, whose file nothing else would remove, and our
// "lockfile.txt".
void giveUpRunLocks(TavuContext& context)
{
    if (context.lockFile != nullptr) {
        (void)std::fclose(context.lockFile);
        context.lockFile = nullptr;
        (void)std::remove(lockFileName);
    }
    releaseUpdateMutex();
}

int checkBayward(TavuContext& context, bw_info_t* session, int forceFlags)
{
    if (session->endpointKind.load() == BW_ENDPOINT_HELMSOR && context.downgradeRequested) {
        if (const int r = fw_bw_cleanupUser(session, context.bwUser, context.bwPassword); r != 0) {
            TAVU_LOG("Failed to login to RM");
            return r;
        }
    }
    const int r = validateBwVersion(session);
    if (r == 0 || (r == bwVersionNeedsForce && (forceFlags & forceBwVersion) != 0)) {
        return 0;
    }
    TAVU_LOG("validateBwVersion failed");
    return r;
}

int checkPackage(TavuContext& context, const std::string& packagePath, int forceFlags)
{
    if (!context.packageLoaded) {
        PackageDescription description;
        bool verified = false;
        if (const int r = loadFirmwarePackage(context, packagePath, description, verified);
            r != 0) {
            TAVU_LOG("Package extraction of specified firmware file failed");
            return r;
        }
    }
    TAVU_ASSERT(context.package != nullptr);
    context.updatePhase = 5;
    // The package's own verdict, the one the front end showed: a signature
    // that failed never passes; an unsigned package only when every image
    // predates signed packages.
    const PackageSignature signature = context.packageSignatureValid ? PackageSignature::Verified
                                       : context.packageSignatureBlocksPresent
                                           ? PackageSignature::Failed
                                           : PackageSignature::Unsigned;
    if (!packageSignatureAcceptable(signature, context.package->components) &&
        (forceFlags & forceSignature) == 0) {
        TAVU_LOG("Firmware Signature not valid. Will not continue.");
        return signatureInvalid;
    }
    return 0;
}

// A multi-enclosure domain whose primary domain manager runs exactly 2.10
// cannot go back below 2.10. Without a known primary module there is no
// version to test, and the check passes.
int checkMultiEnclosureDowngrade(const TavuContext& context, const EnclosureInfo_t& primary)
{
    if (primary.zvMode != 1 || !context.multiEnclosure) {
        return 0;
    }
    const BayInfo_t* manager = bayAt(primary, primaryModulePosition(primary));
    if (manager == nullptr || manager->firmwareRevision != "2.10") {
        return 0;
    }
    const ImageInfo* enet = getImageInfo(context.package->components, MODULE_TYPE_ZV_ENET);
    if (toDouble(enet != nullptr ? enet->version : "0") < 2.10) {
        TAVU_LOG("Downgrade from 2.10 multi enclosure domain is not supported");
        return downgradeFrom210;
    }
    return 0;
}

// The run's FTP server handle; the server itself starts here only when the
// Fibre Channel modules of the run have no staging module to fetch from. A
// module's road that falls back to this host starts it later.
int launchFtpServer(TavuContext& context, const UpdateOptions& options,
                    const std::vector<std::string>& moduleIds)
{
    context.ftpPortFirst = options.ftpPortFirst;
    context.ftpPortLast = options.ftpPortLast;
    context.ftpRunServer = std::make_shared<FtpRunServer>(context);
    bool required = true;
    (void)IsFtpServiceRequired(context, moduleIds, required);
    if (!required) {
        return 0;
    }
    // The Fibre Channel modules that fetch by FTP could not get their image
    // without it: stop here rather than let each of them time out.
    return context.ftpRunServer->ensureStarted();
}

// The backup password is the run's (-cp): a domain in FIPS mode encrypts
// both files with it and refuses them without one.
void saveDomainFiles(TavuContext& context, const EnclosureInfo_t& primary,
                     const SecureBuffer& backupPassword)
{
    if (primary.zvMode != 1) {
        return;
    }
    const std::string backupName =
        context.networkFixMode != 0 ? "tavu-" + getProcessIdString() + ".dat" : std::string();
    if (saveZvConfigFile(&context, backupName, SecureBuffer(backupPassword.c_str())) != 0) {
        TAVU_LOG("Failed to create Virtual Config Backup. Continuing anyway.");
    }
    if (saveZvSupportFile(&context, "", SecureBuffer(backupPassword.c_str())) != 0) {
        TAVU_LOG("Failed to download ZV support dump. Continuing anyway.");
    }
}

// The checks before anything changes: steps that only read and refuse.
int runChecks(TavuContext& context, const UpdateOptions& options, const std::string& packagePath,
              const std::vector<std::string>& moduleIds, EnclosureInfo_t& primary)
{
    const int force = options.forceFlags;
    if (const int r = checkBayward(context, primary.bwSession.get(), force); r != 0) {
        return r;
    }
    TAVU_LOG("Checking for previous firmware update failures...");
    if (const int r = checkAllModulesState(context, static_cast<unsigned>(force), moduleIds);
        r != 0) {
        TAVU_LOG("checkAllModulesState failed. Fw update cannot continue");
        return r;
    }
    context.updatePhase = 1;
    if (const int r = checkPackage(context, packagePath, force); r != 0) {
        return r;
    }
    if (const int r = checkModulesForFwUpdate(moduleIds, *context.package, context,
                                              static_cast<unsigned>(force));
        r != 0) {
        TAVU_LOG("checkModulesForFwUpdate failed. Firmware update cannot continue");
        return r;
    }
    return checkMultiEnclosureDowngrade(context, primary);
}

// What the start does between taking the run's locks and saving the
// domain's files: the checks, the pause, the FTP server. 0 or the refusal.
int checkAndPrepareRun(TavuContext& context, const UpdateOptions& options,
                       const std::string& packagePath, const std::vector<std::string>& moduleIds,
                       EnclosureInfo_t& primary)
{
    if (const int r = runChecks(context, options, packagePath, moduleIds, primary); r != 0) {
        return r;
    }
    TAVU_LOG("All fw upgrade verifications completed");
    tavu::platform::sleepMs(startPauseMs);
    (void)markFcModuleKinds(&context, moduleIds);
    return launchFtpServer(context, options, moduleIds);
}

} // namespace

int chooseFtpPort(bool allFcGeneratedPort, bool someFcGeneratedPort, bool admin, int port,
                  bool& generated)
{
    if (allFcGeneratedPort) {
        generated = true;
        TAVU_LOG("All FC modules support new FTP feature. Starting FTP on port %d", port);
        return 0;
    }
    if (someFcGeneratedPort && !admin) {
        generated = true;
        TAVU_LOG("No Administrator or Power user privilege but at least one module supports "
                 "generated FTP feature. Starting FTP on port %d",
                 port);
        return 0;
    }
    if (admin) {
        generated = false;
        TAVU_LOG("Administrator or Power user privilege available but all modules do not "
                 "support generated ftp feature. Starting FTP on port 21");
        return 0;
    }
    TAVU_LOG("You do not have the permissions to start the FTP server on port 21. Module's "
             "current firmware version requires port 21 for firmware upgrade. Please run with "
             "Administrator or Power User privileges");
    return 122;
}

bool isUpdateRequired(BayInfo_t* bay, const std::vector<PackageComponent>& images, int forceFlags)
{
    TAVU_ASSERT(bay != nullptr);
    const char* const notSupported = "The specified firmware package does not support the module";
    if (bay->moduleType > MODULE_TYPE_ZV_G2ENETFCOE || bay->moduleType < 0) {
        bay->resultText.set(notSupported);
        TAVU_LOG("Package does not support the module. Returning false for bay %d", bay->bayNumber);
        return false;
    }
    std::string packageVersion;
    const int r = getPackageImageVersion(packageVersion, bay->moduleType, images);
    if (r == 18) {
        bay->resultText.set(notSupported);
        TAVU_LOG("Package does not support the module. Returning false for bay %d", bay->bayNumber);
        return false;
    }
    if (r != 0) {
        bay->resultText.set("Unsupported Module");
        TAVU_LOG("Module is unsupported. Returning false for bay %d", bay->bayNumber);
        return false;
    }
    if (packageVersion.empty()) {
        TAVU_LOG("Firmware package version is blank");
    }
    // Texts, not numbers: any difference (an older package too) is an update.
    if (bay->firmwareVersion != packageVersion) {
        bay->resultText.set("Update needed (newer firmware version)");
        return true;
    }
    if ((forceFlags & forceSameVersion) != 0) {
        bay->resultText.set("Same version (forced update)");
        return true;
    }
    bay->resultText.set("No update needed (same version)");
    TAVU_LOG("Package version same as module version, and no force version specified. "
             "Returning false for bay %d",
             bay->bayNumber);
    return false;
}

int markFcModuleKinds(TavuContext* context, const std::vector<std::string>& moduleIds)
{
    TAVU_ASSERT(context != nullptr);
    const bool all = context->multiEnclosure;
    if (isFcModuleSelected(context->enclosures, moduleIds, MODULE_TYPE_ZV_FC, all)) {
        context->fcStagingSetting = true;
    }
    if (isFcModuleSelected(context->enclosures, moduleIds, MODULE_TYPE_ZV_FC2, all)) {
        context->fc2ModuleSelected = true;
    }
    return 0;
}

int tavuStartFwUpdate(TavuContext* context, const UpdateOptions& options,
                      const std::string& packagePath, std::vector<std::string> moduleIds)
{
    TAVU_ASSERT(context != nullptr);
    if (!context->zvmInitOk &&
        !(context->zvmInitResult == zvmConfigNotRead && (options.forceFlags & forceHealth) != 0)) {
        return context->zvmInitResult;
    }
    EnclosureInfo_t* primary = getPrimaryEnclosure(context->enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    TAVU_ASSERT(primary->bwSession != nullptr);
    if (const int r = takeRunLocks(*context); r != 0) {
        return r;
    }
    if (const int r = checkAndPrepareRun(*context, options, packagePath, moduleIds, *primary);
        r != 0) {
        giveUpRunLocks(*context);
        return r;
    }
    saveDomainFiles(*context, *primary, options.backupPassword);
    const int r = startModuleUpdates(moduleIds, context, options);
    if (r != 0) {
        TAVU_LOG("tavuStartFwUpdate failed");
        TAVU_LOG("Firmware update failed to start update operations on one or more modules");
    } else {
        TAVU_LOG("All module firmware update operations have been started");
    }
    return r;
}
