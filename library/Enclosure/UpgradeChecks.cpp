/*
 * Decides for each selected module whether it may be updated and keeps the answer in its bay
 * record. checkModulesForFwUpdate walks enclosures and bays and passes each one through
 * checkModuleUpgradable to CheckOkToUpgrade, which collects separate verdicts on module, package,
 * enclosure and checkpoint and then combines them. The generated-port check has to run before the
 * FTP port check, which reads the flag it sets. One UpgradeCheckContext serves the whole walk, and
 * its two reference members carry the Fibre Channel findings straight into the TavuContext.
 */
#include "Enclosure/UpgradeChecks.h"

#include "ApiRecords.h"
#include "Enclosure/EnclosureInventory.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/PreviousUpdate.h"
#include "FtpPortCheck.h"
#include "Package/PackagePolicy.h"
#include "StringUtil.h"
#include "TavuLog.h"

#include <algorithm>
#include "TavuErrors.h"

namespace {

constexpr int resultNoEnetImage = 1;
constexpr int resultInvalidModuleId = 133;
constexpr int standardFtpPort = 21;
constexpr int maxTcpPort = 65535;
// Revisions are compared with these floors as plain numbers, so "1.30" counts as 1.3 and lies
// below 1.32.
constexpr double smallEnclosureEnetFloor = 1.20;
constexpr double fcGeneratedPortFloor = 1.32;
constexpr double fc2GeneratedPortFloor = 1.0;

// Each shared flag moves one way only: a supporting module sets one, a module without support
// clears the other, and nothing here turns them back. After one module of each sort, "some" is
// true and "all" is false, in whichever order they came.
void markGeneratedPort(BayInfo_t& bay, UpgradeCheckContext& checks, bool supported)
{
    bay.generatedFtpPortSupported = supported;
    if (supported) {
        checks.someFcSupportFtpPort = true;
    } else {
        checks.allFcSupportFtpPort = false;
    }
}

} // namespace

void checkSmallEnclosureEnetFloor(const EnclosureInfo_t& enclosure, BayInfo_t& bay,
                                  const ImageInfo& enetImage)
{
    // The comparison is strict: 1.20 itself passes and 1.19 is refused. The field is only cleared
    // here, so the caller has to set it to 1 beforehand.
    if (enclosure.enclosureType == ENCLOSURE_TYPE_SMALL && bay.moduleType == MODULE_TYPE_ZV_ENET &&
        toDouble(enetImage.version) < smallEnclosureEnetFloor) {
        bay.firmwareSupportedInEnclosure = 0;
        TAVU_LOG("F/W Revisions < 1.20 cannot be installed on Enet modules in a tolk-s enclosure");
    }
}

bool supportsGeneratedFtpPort(BayInfo_t& bay, UpgradeCheckContext& checks)
{
    const double version = toDouble(bay.firmwareRevision);
    switch (bay.moduleType) {
    case MODULE_TYPE_ZV_FC:
        if (version >= fcGeneratedPortFloor) {
            TAVU_LOG(
                "Current firmware revision on %f of ZV-FC module in bay: %d supports generated "
                "FTP port feature.",
                version, bay.bayNumber);
            markGeneratedPort(bay, checks, true);
            return true;
        }
        TAVU_LOG("Current firmware revision on %f of ZV-FC module in bay: %d do not support "
                 "generated FTP port feature.",
                 version, bay.bayNumber);
        markGeneratedPort(bay, checks, false);
        return false;
    case MODULE_TYPE_ZV_FC2:
    case MODULE_TYPE_ZV_FC3:
        // Only the FC2 kind has a floor in this shared case: at revision 0.90 an FC2 module is
        // refused the generated port, while an FC3 module is granted it at any revision.
        if (bay.moduleType == MODULE_TYPE_ZV_FC2 && version < fc2GeneratedPortFloor) {
            TAVU_LOG("Current firmware revision on %f of ZV-FC2 module in bay: %d do not support "
                     "generated FTP port feature.",
                     version, bay.bayNumber);
            markGeneratedPort(bay, checks, false);
            return false;
        }
        TAVU_LOG("Current firmware revision on %f of ZV-FC2/FC3 module in bay: %d supports "
                 "generated FTP port feature.",
                 version, bay.bayNumber);
        markGeneratedPort(bay, checks, true);
        return true;
    default:
        return true;
    }
}

void checkFtpServerRunning(BayInfo_t& bay, bool isAdmin, int ftpServerPort)
{
    // The port counts as usable until a reason against it is found, so each early return below
    // that does not clear the field leaves it at 1.
    bay.ftpPortUsable = 1;
    if (!isFcModuleType(bay.moduleType)) {
        return;
    }
    int port = ftpServerPort;
    // Relies on supportsGeneratedFtpPort having run for this bay. A ZV-FC module at 1.30 falls
    // back to port 21 and needs an admin; at 1.32 it is tested on the run's own port, whoever the
    // user is.
    if (!bay.generatedFtpPortSupported) {
        if (!isAdmin) {
            // Port 21 needs rights this user lacks: the module cannot fetch.
            bay.ftpPortUsable = 0;
            return;
        }
        port = standardFtpPort;
    }
    // The context's default port of -1 ends here, as does any value over 65535, with ftpPortUsable
    // still 1.
    if (port < 1 || port > maxTcpPort) {
        // The run's server has not drawn its generated port yet (it takes a
        // free one when it starts): there is no port to test.
        return;
    }
    int inUse = 0;
    if (check_ftp_inUse(port, inUse) != 0) {
        TAVU_LOG("check_ftp_inUse failed");
        TAVU_LOG("Don't know if ftp server is running");
        return;
    }
    if (inUse != 0) {
        TAVU_LOG("FTP server is running");
        bay.ftpPortUsable = 0;
    }
}

int CheckOkToUpgrade(const EnclosureInfo_t& enclosure, BayInfo_t& bay,
                     const PackageDescription& package, UpgradeCheckContext& checks,
                     unsigned updateFlags)
{
    if (!checkModuleAccessible(&bay, updateFlags)) {
        return 0;
    }
    // Cleared before the checks, so the early return for a missing ZV-ENET image leaves the module
    // refused and not with an answer from an earlier pass.
    bay.okToUpgrade = 0;
    checkModuleSupported(bay);
    if (!checkImageVersion(bay, package.components)) {
        bay.packageSupportsModule = 0;
    }
    bay.firmwareSupportedInEnclosure = 1;
    if (bay.moduleType == MODULE_TYPE_ZV_ENET) {
        // The result of getPackageImage is dropped, so the pointer has to start as null: that is
        // how a missing image is recognised below.
        const ImageInfo* enetImage = nullptr;
        (void)getPackageImage(enetImage, package.components, MODULE_TYPE_ZV_ENET);
        if (enetImage == nullptr) {
            TAVU_LOG("This firmware package does not support the module type %d",
                     MODULE_TYPE_ZV_ENET);
            return resultNoEnetImage;
        }
        checkSmallEnclosureEnetFloor(enclosure, bay, *enetImage);
    }
    (void)supportsGeneratedFtpPort(bay, checks);
    // The port checks only record what they find. okToUpgrade below rests on the three support
    // fields and the checkpoint, not on ftpPortUsable.
    checkFtpServerRunning(bay, checks.isAdmin, checks.ftpServerPort);
    if (bay.applicationSupportsModule == 1 && bay.packageSupportsModule == 1 &&
        bay.firmwareSupportedInEnclosure == 1) {
        bay.okToUpgrade = 1;
    }
    // The override marks the checkpoint valid in the record but grants nothing by itself: a module
    // refused above stays refused. With all three support fields at 1 and checkpointValid at 0,
    // okToUpgrade ends as 1 with the flag and as 0 without it.
    if ((updateFlags & FORCE_OVERRIDE_CHECKPOINT) != 0) {
        bay.checkpointValid = 1;
    } else if (bay.checkpointValid == 0) {
        bay.okToUpgrade = 0;
    }
    return 0;
}

int checkModuleUpgradable(EnclosureInfo_t& enclosure, int bayNumber,
                          const PackageDescription& package, UpgradeCheckContext& checks,
                          unsigned updateFlags)
{
    // Bays are numbered from 1 and the array from 0, so the range has to be settled before the
    // subtraction below forms an index.
    if (bayNumber < 1 || bayNumber > maxInterconnectBays) {
        return TAVU_INVALID_PARAMETER;
    }
    BayInfo_t* bay = enclosure.bays[static_cast<std::size_t>(bayNumber - 1)].get();
    if (enclosure.bwSession == nullptr || bay == nullptr) {
        return resultInvalidModuleId;
    }
    const int result = CheckOkToUpgrade(enclosure, *bay, package, checks, updateFlags);
    if (result != 0) {
        TAVU_LOG("Module CheckOkToUpgrade is failed");
    }
    return result;
}

int checkModulesForFwUpdate(const std::vector<std::string>& selection,
                            const PackageDescription& package, TavuContext& context,
                            unsigned updateFlags)
{
    if ((updateFlags & FORCE_OVERRIDE_CHECKPOINT) != 0) {
        TAVU_LOG("WARNING: Checkpoint validation is disabled. This could result in an old "
                 "configuration being activated.");
    }
    // The last two members bind to the context's own flags, so what the checks find is in the
    // context at once and needs no copying back.
    UpgradeCheckContext checks{context.isAdmin, context.ftpServerPort, context.allFcSupportFtpPort,
                               context.someFcSupportFtpPort};
    int result = 0;
    for (const auto& enclosure : context.enclosures) {
        // A null entry gets a count of 0, so the loop body, which dereferences the enclosure, does
        // not run for it. The upper bound keeps bay numbers within the array even if the record
        // claims more.
        const int bayCount =
            enclosure != nullptr ? std::min(enclosure->bayCount, maxInterconnectBays) : 0;
        for (int bayNumber = 1; bayNumber <= bayCount; ++bayNumber) {
            const std::string moduleId = makeModuleId(enclosure->serialNumber, bayNumber);
            // The selection counts only outside a multi-enclosure domain; inside one, every bay
            // with a record is checked.
            if (!context.multiEnclosure && !isModuleSelected(moduleId, selection)) {
                continue;
            }
            // A slot without a record holds no module: nothing to decide.
            if (enclosure->bays[static_cast<std::size_t>(bayNumber - 1)] == nullptr) {
                continue;
            }
            result = checkModuleUpgradable(*enclosure, bayNumber, package, checks, updateFlags);
            // A failed module is logged and the walk goes on, so the modules after it still get
            // their own verdict.
            if (result != 0) {
                TAVU_LOG("[%s:%d] %s", enclosure->serialNumber.c_str(), bayNumber,
                         "Specified module not upgradable");
            }
        }
        // Without a multi-enclosure domain only the first list entry is looked at, even when that
        // entry is null.
        if (!context.multiEnclosure) {
            break;
        }
    }
    return result;
}
