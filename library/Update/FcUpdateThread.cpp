#include "FcUpdateThread.h"

#include "BwWrap.h"
#include "Enclosure/BayPosition.h"
#include "Enclosure/BayRefresh.h"
#include "Enclosure/EnclosureInventory.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/UpdateMarkers.h"
#include "EngineHooks.h"
#include "EngineLog.h"
#include "FcDelivery.h"
#include "FtpRunServer.h"
#include "ModuleAccess/ImageStaging.h"
#include "ModuleAccess/ModuleCommands.h"
#include "ModuleModels.h"
#include "Package/PackageImages.h"
#include "Platform/Clock.h"
#include "StringUtil.h"
#include "TavuErrors.h"
#include "TavuInit.h"
#include "TavuInterface.h"
#include "TavuLog.h"
#include "ThreadStop.h"
#include "Transfers/FtpLocalIp.h"
#include "UpdateDeciders.h"
#include "UpdateRunStart.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

constexpr int fcuUpdateNotRequired = 116;
constexpr int fcuNotUpgradable = 129;
constexpr int fcuDefaultFtpPort = 21;
constexpr std::uint32_t fcuSecondGenerationSettleMs = 2000;

// Firmware from which a module takes its image by a copy instead of FTP.
constexpr double fcuFirstGenerationCopyVersion = 2.0;
constexpr double fcuSecondGenerationCopyVersion = 1.1;
// Ethernet firmware from which a staging module's FTP service must be
// switched on for a module that fetches by FTP.
constexpr double fcuStagingFtpServiceVersion = 4.10;

// The account of this host's FTP server, served when no staging module
// offers one of its own; its password is the server's for the run.
const char* const fcuLocalFtpUser = "zvfcuser";
// What a second-generation module fetches: the staged image directory.
const char* const fcuSecondGenerationImagePath = "zvfc2";
const char* const fcuRoadFailedText = "Firmware update failed";

FcDeliveryRoutines fcuBuiltInDeliveries()
{
    FcDeliveryRoutines routines;
    routines.fcUpdateOverFtp = fcUpdateOverFtp;
    routines.fc2UpdateOverFtp = fc2UpdateOverFtp;
    routines.fcUpdateOverSftp = fcUpdateOverSftp;
    routines.fc2UpdateOverScp = fc2UpdateOverScp;
    return routines;
}

FcDeliveryRoutines& fcuRoutinesInForce()
{
    static FcDeliveryRoutines routines = fcuBuiltInDeliveries();
    return routines;
}

// What differs between the roads of the two Ferlo generations.
struct FcuGeneration {
    int stagingKind;          // image kind staged for it
    double copyVersion;       // copy road from this firmware on (ZV-FC3 always)
    bool settleAfterInit;     // pause after the initialisation
    bool resetProgress;       // progress back to 0 after the primary lookup
    bool progressBeforeFetch; // progress 5 before the FTP delivery
    int imageType;            // package image named by the failure line
    const char* failureLine;
};

constexpr FcuGeneration fcuFirstGeneration{MODULE_TYPE_ZV_FC,
                                           fcuFirstGenerationCopyVersion,
                                           false,
                                           false,
                                           true,
                                           MODULE_TYPE_ZV_FC,
                                           "ZVFC"};
constexpr FcuGeneration fcuSecondGeneration{MODULE_TYPE_ZV_FC2,
                                            fcuSecondGenerationCopyVersion,
                                            true,
                                            true,
                                            false,
                                            MODULE_TYPE_ZV_FC2,
                                            "ZVFC2"};

BayInfo_t* fcuBay(const ModuleUpdateContext& context)
{
    TAVU_ASSERT(context.enclosure != nullptr);
    BayInfo_t* bay = bayByNumber(*context.enclosure, context.bayNumber);
    TAVU_ASSERT(bay != nullptr);
    return bay;
}

// The failure line of a module road: which package image the module was to
// take. A package without that image still gets its line, never a stop.
void fcuReportRoadFailure(const ModuleUpdateContext& context, BayInfo_t& bay,
                          const FcuGeneration& generation)
{
    static const std::vector<ImageInfo> noImages;
    const std::vector<ImageInfo>& images =
        context.packageImages != nullptr ? *context.packageImages : noImages;
    const ImageInfo* image = getImageInfo(images, generation.imageType);
    const std::string line =
        image != nullptr
            ? formatText("%s Firmware update failed. Firmware Version: %s %s",
                         generation.failureLine, image->version.c_str(), image->build.c_str())
            : formatText("%s Firmware update failed. The package holds no %s image",
                         generation.failureLine, generation.failureLine);
    logBay(*context.enclosure, bay.bayNumber, line);
    updateBay(*context.enclosure, [&bay] { bay.resultText.set(fcuRoadFailedText); });
}

// Switches the staging module's FTP service on where the module's firmware
// needs it: a staging module from 4.10 on serves FTP only when asked, and
// only a module that fetches with its older firmware needs it. 0 or the
// service's code.
int fcuEnableStagingFtp(const EnclosureInfo_t& enclosure, BayInfo_t& bay, BayInfo_t& staging,
                        double moduleFtpBelow)
{
    if (toDouble(staging.firmwareVersion) < fcuStagingFtpServiceVersion ||
        toDouble(bay.firmwareVersion) >= moduleFtpBelow) {
        return 0;
    }
    const UpdateEngineHooks& hooks = updateEngineHooks();
    int status = -1;
    if (const int result = hooks.controlEnetFtpService(staging, ftpStatus, status); result != 0) {
        logBay(enclosure, bay.bayNumber, "Failed to check the ftp status");
        return result;
    }
    if (status != 0 && status != 1) {
        return 0; // already serving
    }
    int enableStatus = -1;
    if (const int result = hooks.controlEnetFtpService(staging, ftpEnable, enableStatus);
        result != 0) {
        logBay(enclosure, bay.bayNumber, "Failed to enabled the ftp service");
        return result;
    }
    logBay(enclosure, bay.bayNumber, "Enabled the ftp service on the ZV Enet module");
    return 0;
}

// The module's FTP road: stage the image (when a staging module is known),
// settle the server, account and port, and hand the module to its delivery.
int fcuFtpRoad(ModuleUpdateContext& context, BayInfo_t& bay, EnclosureInfo_t& primary,
               const FcuGeneration& generation)
{
    EnclosureInfo_t& enclosure = *context.enclosure;
    bw_info_t* session = enclosure.bwSession.get();
    std::string user;
    SecureBuffer password;
    std::string serverAddress;
    int port = fcuDefaultFtpPort;

    BayInfo_t* staging = nullptr;
    int stagingIndex = -1;
    if (findFcStagingModule(stagingIndex, primary, generation.stagingKind, context.zvFcSelected) !=
        0) {
        TAVU_LOG("Failed to identify the module for FC staging");
        logErrorCode(TAVU_FAILED);
    } else {
        staging = bayAt(primary, BayPosition::fromIndex(stagingIndex));
    }

    if (staging != nullptr) {
        serverAddress = staging->moduleAddress;
        if (const int result = stageFcImage(bay, serverAddress, staging->modulePassword);
            result != 0) {
            logBay(enclosure, bay.bayNumber, "FC image transfer failed");
            return result;
        }
        if (const int result =
                fcuEnableStagingFtp(enclosure, bay, *staging, generation.copyVersion);
            result != 0) {
            return result;
        }
        const int result = getFtpCredentials(*staging, user, password);
        // An account file that names no user or no password is no failure:
        // the image is staged all the same, and this host serves it below.
        const bool emptyAccount = result == TAVU_FAILED && (user.empty() || password.empty());
        if (result != 0 && !emptyAccount) {
            TAVU_LOG("Failed to get FTP Credentials");
            return result;
        }
    }
    bool generatedPort = context.generatedFtpPort;
    const std::string imagePath = generation.stagingKind == MODULE_TYPE_ZV_FC
                                      ? bay.packageImageName
                                      : std::string(fcuSecondGenerationImagePath);
    if (user.empty() || password.empty()) {
        user = fcuLocalFtpUser;
        serverAddress.clear();
        port = context.ftpPort;
        // This host serves the image: its server must run (the run did not
        // start it when it counted on a staging module), and it serves only
        // what the run hands it, with the run's password.
        if (context.ftpServer != nullptr) {
            if (const int result = context.ftpServer->ensureStarted(); result != 0) {
                logBay(enclosure, bay.bayNumber, "This host's FTP server could not be started");
                return result;
            }
            port = context.ftpServer->port();
            generatedPort = context.ftpServer->generatedPort();
        }
        if (const int result =
                updateEngineHooks().offerLocalFtpImage(imagePath, bay.moduleAddress, password);
            result != 0) {
            logBay(enclosure, bay.bayNumber, "This host's FTP server cannot serve the image");
            return result;
        }
    }

    TransferCredentials credentials;
    if (const int result = get_ftp_server_ip(credentials, user, serverAddress, imagePath,
                                             bwAddress(session), password, getlocalip);
        result != 0) {
        TAVU_LOG("Unable to transfer image to module");
        updateBay(enclosure, [&bay] { bay.resultText.set("Unable to transfer image"); });
        return result;
    }
    const FcDeliveryRoutines& deliveries = fcDeliveryRoutines();
    if (generation.progressBeforeFetch) {
        updateBay(enclosure, [&bay] { bay.percent = 5; });
    }
    if (generation.stagingKind == MODULE_TYPE_ZV_FC) {
        return deliveries.fcUpdateOverFtp(enclosure, session, credentials, bay.bayNumber, bay,
                                          generatedPort, port);
    }
    return deliveries.fc2UpdateOverFtp(enclosure, credentials, session, bay.bayNumber, bay,
                                       generatedPort, port);
}

int fcuModuleRoad(ModuleUpdateContext& context, const FcuGeneration& generation)
{
    BayInfo_t& bay = *fcuBay(context);
    EnclosureInfo_t& enclosure = *context.enclosure;
    TAVU_ASSERT(enclosure.bwSession != nullptr);
    bw_info_t* session = enclosure.bwSession.get();

    const auto fail = [&](int result) {
        fcuReportRoadFailure(context, bay, generation);
        return result;
    };

    // The module's answer to the initialisation comes later; it is not
    // waited for.
    const int init = generation.stagingKind == MODULE_TYPE_ZV_FC
                         ? fc_execCommand(session, bay.bayNumber, 0, FC_INIT_VENDOR_INFO_BLOCKS)
                         : fc2_execCommand(session, bay.bayNumber, 0, FC_INIT_VENDOR_INFO_BLOCKS);
    if (init != 0) {
        logBay(enclosure, bay.bayNumber, "Failed to initialize the vendor info blocks");
        return fail(init);
    }
    logBay(enclosure, bay.bayNumber, "Vendor info blocks initialized successfully");
    if (generation.settleAfterInit) {
        tavu::platform::sleepMs(fcuSecondGenerationSettleMs);
    }

    EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Failed to get primary enclosure");
        return fail(TAVU_FAILED);
    }
    if (generation.resetProgress) {
        updateBay(enclosure, [&bay] { bay.percent = 0; });
    }

    int result = 0;
    switch (fcUpdateRoad(bay.moduleType, bay.firmwareRevision)) {
    case FcRoad::sftp:
        result = fcDeliveryRoutines().fcUpdateOverSftp(enclosure, session, bay);
        break;
    case FcRoad::scp:
        result = fcDeliveryRoutines().fc2UpdateOverScp(enclosure, bay, session);
        break;
    case FcRoad::ftp:
        result = fcuFtpRoad(context, bay, *primary, generation);
        break;
    case FcRoad::none:
        result = TAVU_MODULES_NOT_SUPPORTED; // the thread sorts these out first
        break;
    }
    if (result != 0) {
        return fail(result);
    }
    if (generation.stagingKind != MODULE_TYPE_ZV_FC) {
        updateBay(enclosure, [&bay] { bay.imageApplied = true; });
    }
    return 0;
}

// Everything the thread does before its module's road; 0 when the road may
// start, with the bay's record.
int fcuPrepare(ModuleUpdateContext& context, BayInfo_t*& bayOut)
{
    EnclosureInfo_t* enclosure = context.enclosure;
    const int number = context.bayNumber;
    if (const int refused = checkFcModuleBay(enclosure, number); refused != 0) {
        return refused;
    }
    BayInfo_t* bay = fcuBay(context);
    bayOut = bay;
    const auto refuse = [enclosure, bay](const char* text, int result) {
        updateBay(*enclosure, [bay, text] { bay->resultText.set(text); });
        return result;
    };
    updateBay(*enclosure, [bay] { bay->percent = 0; });
    const int forceFlags = context.options != nullptr ? context.options->forceFlags : 0;
    if (!checkModuleAccessible(bay, static_cast<unsigned>(forceFlags))) {
        logBay(*enclosure, number, "Module not present");
        return refuse("Module not present", TAVU_MODULE_NOT_PRESENT);
    }
    if (bay->okToUpgrade == 0) {
        logBay(*enclosure, number, "Module cannot be upgraded");
        return refuse("Module cannot be upgraded", fcuNotUpgradable);
    }
    static const std::vector<ImageInfo> noImages;
    const std::vector<ImageInfo>& images =
        context.packageImages != nullptr ? *context.packageImages : noImages;
    if (!isUpdateRequired(bay, images, forceFlags)) {
        logBay(*enclosure, number, "Update is not Required");
        return refuse("Update not needed", fcuUpdateNotRequired);
    }
    logBay(*enclosure, number, "Starting firmware update");
    if (fcUpdateRoad(bay->moduleType, bay->firmwareRevision) == FcRoad::none) {
        logBay(*enclosure, number, "Unknown or unsupported FC module type");
        return refuse("Unknown or unsupported FC module", TAVU_MODULES_NOT_SUPPORTED);
    }
    return 0;
}

} // namespace

FcRoad fcUpdateRoad(int moduleType, const std::string& installedVersion)
{
    const double version = toDouble(installedVersion);
    switch (moduleType) {
    case MODULE_TYPE_ZV_FC:
        return version >= fcuFirstGenerationCopyVersion ? FcRoad::sftp : FcRoad::ftp;
    case MODULE_TYPE_ZV_FC2:
        return version >= fcuSecondGenerationCopyVersion ? FcRoad::scp : FcRoad::ftp;
    case MODULE_TYPE_ZV_FC3:
        return FcRoad::scp;
    default:
        return FcRoad::none;
    }
}

const FcDeliveryRoutines& fcDeliveryRoutines()
{
    return fcuRoutinesInForce();
}

ScopedFcDeliveryRoutines::ScopedFcDeliveryRoutines(FcDeliveryRoutines routines)
    : previous_(std::exchange(fcuRoutinesInForce(), std::move(routines)))
{
}

ScopedFcDeliveryRoutines::~ScopedFcDeliveryRoutines()
{
    fcuRoutinesInForce() = std::move(previous_);
}

int stageFcImage(const BayInfo_t& bay, const std::string& stagingAddress,
                 const SecureBuffer& stagingPassword)
{
    if (isZvFc(bay.moduleType)) {
        const int result = transfer_fc_image(stagingAddress, bay.packageImageName, stagingPassword);
        if (result != 0) {
            TAVU_LOG("Error: ZVFC image transfer to bay %d failed", bay.bayNumber);
        }
        return result;
    }
    if (isZvFc2(bay.moduleType)) {
        const int result =
            transfer_fc2_image(stagingAddress, bay.packageImageName, stagingPassword);
        if (result != 0) {
            TAVU_LOG("Error: ZVFC2 image transfer to bay %d failed", bay.bayNumber);
        }
        return result;
    }
    TAVU_LOG("Unknown bay type %d for FC staging", bay.moduleType);
    return TAVU_FAILED;
}

int zvfcUpdateModule(ModuleUpdateContext& context)
{
    return fcuModuleRoad(context, fcuFirstGeneration);
}

int zvfc2UpdateModule(ModuleUpdateContext& context)
{
    return fcuModuleRoad(context, fcuSecondGeneration);
}

int zvfcUpdateFwThread(ModuleUpdateContext* context)
{
    // The crash handler of this thread is installed by WorkerThread.
    if (context == nullptr) {
        TAVU_LOG("pContext Parameter is NULL!");
        tavuFatalAssert(sourceBaseName(__FILE__), __LINE__);
    }
    BayInfo_t* bay = nullptr;
    int result = fcuPrepare(*context, bay);
    if (result == 0) {
        result = bay->moduleType == MODULE_TYPE_ZV_FC ? zvfcUpdateModule(*context)
                                                      : zvfc2UpdateModule(*context);
        const EnclosureInfo_t& enclosure = *context->enclosure;
        if (result != 0) {
            logBay(enclosure, bay->bayNumber, "Firmware update failed.");
            logErrorCode(result);
        } else {
            logBay(enclosure, bay->bayNumber, "Firmware update completed");
            updateBay(enclosure, [bay] {
                bay->percent = 100;
                bay->updateState = UPDATE_STATE_ACTIVATING;
            });
        }
    }
    storeThreadResult(*context, result);
    if (bay != nullptr) {
        updateBay(*context->enclosure, [bay, result] {
            bay->update_result = result != 0 ? 1 : 0;
            if (result != 0) {
                bay->percent = -1;
            }
        });
    }
    // Last: a waiter that gets the lock must find the result and the bay
    // fields final.
    if (context->running != 0) {
        context->lock.releaseOwn();
    }
    return result;
}

void plugFcUpdateThread(UpdateEngineHooks& hooks)
{
    // The thread stores its result and gives its lock up itself; the run's
    // release after the body then finds nothing left to give up.
    hooks.zvfcUpdateFwThread = [](ModuleUpdateContext& module,
                                  const tavu::platform::WorkerThread&) {
        (void)zvfcUpdateFwThread(&module);
    };
}
