// The per-module part of the update decision: which row of the decision
// table a module falls in, the checkpoint rules of a domain's primary
// enclosure, and the version comparison.
#include "Operations/ModuleUpdateInfo.h"

#include "Enclosure/EnclosureInventory.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/BayAddressing.h"
#include "FirmwareVersion.h"
#include "ModuleModels.h"
#include "Package/PackagePolicy.h"
#include "StringUtil.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuLog.h"
#include "EnclosureRecords.h"

namespace {

constexpr int statusOther = 1;
constexpr int statusOk = 2;
constexpr int finalRollbackRefused = 143;
constexpr double fipsFloor = 4.30;

const char* const portInUseText =
    "It appears that port 21 may be in use by another service (possibly another FTP server) "
    "running on the TAVU client. As a result, TAVU cannot update the ZV-FC module since this "
    "port is already being used. To remedy, please stop the service running on port 21 and try "
    "restarting the TAVU update for the targeted modules.";
const char* const noPermissionText =
    "You do not have the permissions to start the FTP server on port 21. This module's current "
    "firmware version requires port 21 for firmware upgrade. Please run with Administrator or "
    "Power User privileges";

struct Decision {
    TavuContext& context;
    EnclosureInfo_t& primary;
    int forceFlags;
    int activationOrder;
    bool ftpRequired;
    int finalResult;
};

struct Current {
    ModuleInfo& module;
    EnclosureInfo_t& enclosure;
    BayInfo_t& bay;
    const ImageInfo* image;
};

BayInfo_t* bayAt(const EnclosureInfo_t& enclosure, int index)
{
    if (index < 0 || index >= maxInterconnectBays) {
        return nullptr;
    }
    return enclosure.bays[static_cast<std::size_t>(index)].get();
}

void finish(Current& c, int decision, const std::string& text, bool selected)
{
    c.module.updateDecision = decision;
    c.module.statusText = text;
    c.module.selected = selected;
    c.bay.resultText.set(text);
}

void ftpRow(const Decision& d, Current& c)
{
    const std::string text = c.bay.generatedFtpPortSupported || d.context.isAdmin
                                 ? portInUseText
                                 : noPermissionText;
    if (c.bay.generatedFtpPortSupported) {
        TAVU_LOG("Generated FTP port %d is currently in use. Please close any applications using "
                 "this FTP port or restart TAVU",
                 d.context.ftpServerPort);
    } else if (d.context.isAdmin) {
        TAVU_LOG("FTP port 21 is currently in use. Please close any applications using the FTP "
                 "port.");
    } else {
        TAVU_LOG("No Administrator or Power User privilege and the current firmware in this "
                 "module does not support FTP port generation feature.");
    }
    TAVU_LOG("[%s:%d] %s", c.enclosure.serialNumber.c_str(), c.module.bay,
             "Update of module will be skipped");
    finish(c, UPDATE_DECISION_NOT_UPDATABLE, text, false);
    c.module.blockingLevel = 2;
}

// The rows of the decision table up to the checkpoint rules. True when a row
// finished the module.
bool tableRowStops(const Decision& d, Current& c)
{
    const std::string part = c.bay.partNumber;
    if (c.bay.missingModule) {
        finish(c, UPDATE_DECISION_NOT_IN_PACKAGE,
               "Missing Module and Package does not support the hardware. Part #: " + part, false);
        return true;
    }
    if (c.bay.presence != presencePresent) {
        finish(c, UPDATE_DECISION_NOT_UPDATABLE, "Module not present", false);
        return true;
    }
    if (c.bay.powerState != powerOn) {
        checkModuleSupported(c.bay);
        // Only the bay's package-support flag is wanted here.
        if (d.context.package) {
            (void)checkImageVersion(c.bay, d.context.package->components);
        }
        if (c.bay.applicationSupportsModule != 0 && c.bay.packageSupportsModule == 0) {
            finish(c, UPDATE_DECISION_NOT_IN_PACKAGE,
                   "Package does not support the hardware. Part #: " + part, false);
        } else {
            finish(c, UPDATE_DECISION_NOT_UPDATABLE, "Module not powered on", false);
        }
        return true;
    }
    if (c.bay.operationalStatus != statusOk && c.bay.operationalStatus != statusOther &&
        (d.forceFlags & forceHealth) == 0) {
        finish(c, UPDATE_DECISION_NOT_OPERATIONAL, "Module not operational", false);
        return true;
    }
    if (c.bay.moduleInfoAvailable == 0) {
        if (c.module.statusText.empty()) {
            finish(c, UPDATE_DECISION_NOT_UPDATABLE, "Module information not available", false);
            c.module.blockingLevel = 2;
        }
        return true;
    }
    if (c.bay.moduleName.empty()) {
        c.module.statusText = "Unknown or unsupported module";
        c.bay.resultText.set(c.module.statusText);
        return true;
    }
    if (c.bay.previousUpdateComplete == 0) {
        // A module whose markers could not be looked at blocks the update
        // as a finding does, but is not named unfinished: the operator
        // would reset it for nothing.
        finish(c, UPDATE_DECISION_NOT_UPDATABLE,
               c.bay.previousUpdateUnreachable ? tavuErrorMessages[TAVU_NO_MODULE_CONTACT]
                                               : "Previous firmware update was not completed",
               false);
        c.module.blockingLevel = 1;
        return true;
    }
    if (c.bay.applicationSupportsModule == 0) {
        finish(c, UPDATE_DECISION_NOT_IN_APPLICATION,
               "Application does not support the hardware. Part #: " + part, false);
        return true;
    }
    if (c.bay.packageSupportsModule == 0) {
        finish(c, UPDATE_DECISION_NOT_IN_PACKAGE,
               "Package does not support the hardware. Part #: " + part, false);
        return true;
    }
    if (isEthernetModuleType(c.bay.moduleType) && c.bay.firmwareSupportedInEnclosure == 0) {
        c.module.updateDecision = UPDATE_DECISION_NOT_IN_PACKAGE;
        c.module.statusText = "ZV-Enet module firmware version not supported on enclosure";
        c.module.selected = false;
    }
    if (d.ftpRequired && c.bay.moduleType == MODULE_TYPE_ZV_FC2 && c.bay.ftpPortUsable == 0) {
        ftpRow(d, c);
        return true;
    }
    return false;
}

bool unintegratedOr(int mode, int other) { return mode == ZVM_MODE_UNINTEGRATED || mode == other; }

// The version the package brings a module of the bay's type to: its image
// for that type. The package's own text names its ZV-ENET image only, and
// is empty without one; a domain of other Ethernet types compares with
// their image. The package's text when it has no image for the type.
std::string packageVersionFor(const TavuContext& context, const BayInfo_t& bay)
{
    if (!context.package) {
        return {};
    }
    const ImageInfo* image = nullptr;
    (void)getPackageImage(image, context.package->components, bay.moduleType);
    return image != nullptr ? image->version : context.package->versionText;
}

// The split the pair of primary `p` and backup `b` stands in: the backup
// already on the version the package brings it to, beside a primary that
// the package upgrades (where an upgrade of the pair stands between the
// backup's restart and the failover) or takes back to older firmware
// (where a rollback stands once its older firmware runs on the backup: the
// lowest bay restarted while the primary role moved, or the partner reset
// into the image the rollback staged). Which of the two a run of ours
// made, only the modules' archives show (readPairSplitProof).
PairSplit splitOf(const TavuContext& context, const BayInfo_t& p, const BayInfo_t& b)
{
    const std::string primaryTarget = packageVersionFor(context, p);
    if (primaryTarget.empty() || p.firmwareRevision == b.firmwareRevision ||
        b.firmwareRevision != packageVersionFor(context, b)) {
        return PairSplit::none;
    }
    const FirmwareVersion primaryRuns(p.firmwareRevision);
    const FirmwareVersion target(primaryTarget);
    if (primaryRuns < target) {
        return PairSplit::upgrade;
    }
    return target < primaryRuns ? PairSplit::rollback : PairSplit::none;
}

// The rules that the primary enclosure of a domain applies to the module
// of its primary (`p`) or backup (`b`) bay, each able to override the ones
// before.
void applyPairRules(const Decision& d, Current& c, const BayInfo_t& p, const BayInfo_t* b)
{
    const bool bPresent = b != nullptr && b->presence == presencePresent;
    const bool isP = &c.bay == &p;
    const bool isB = b != nullptr && &c.bay == b;
    const bool pairReportsInvalid =
        (p.checkpointValid == 0 && p.moduleInfoAvailable != 0) ||
        (b != nullptr && b->checkpointValid == 0 && b->moduleInfoAvailable != 0);
    if (pairReportsInvalid && (isP || isB)) {
        c.bay.checkpointValid = 0;
    }
    if (isP && !bPresent) {
        c.bay.checkpointValid = 1;
    }
    if (isP && b != nullptr && unintegratedOr(b->zvmMode, ZVM_MODE_PRIMARY)) {
        c.bay.checkpointValid = 1;
    }
    if (isB && unintegratedOr(b->zvmMode, ZVM_MODE_SLAVE)) {
        c.bay.checkpointValid = 1;
    }
    // An upgrade stopped between the backup's restart and the failover, or
    // a rollback stopped once its older firmware runs on the backup, leaves
    // the pair on two versions, and the advice to reset the backup changes
    // neither: the update may finish what it began, as the pair's
    // activation validates the checkpoint between the two before the
    // primary hands over. Only where the modules show that split was a run
    // of ours (pairSplitProven, read for the split splitOf names) and both
    // report a valid checkpoint: flags alone trust a backup whose
    // configuration may be another's.
    const bool ownSplit = bPresent && !pairReportsInvalid && d.context.pairSplitProven &&
                          splitOf(d.context, p, *b) != PairSplit::none;
    if ((isP || isB) && bPresent && p.firmwareRevision != b->firmwareRevision &&
        p.firmwareRevision != packageVersionFor(d.context, p) && !ownSplit) {
        c.bay.checkpointValid = 0;
    }
    if (c.bay.zvmMode == ZVM_MODE_PRIMARY && !isP && c.bay.checkpointValid == 0) {
        c.bay.checkpointValid = 1;
    }
}

// The checkpoint rules. 196 ends the whole operation; `stop` finishes the
// module.
int applyCheckpointRules(const Decision& d, Current& c, bool& stop)
{
    const BayInfo_t* p = bayAt(d.primary, d.primary.primaryModuleIndex);
    const BayInfo_t* b = bayAt(d.primary, d.primary.backupModuleIndex);
    const bool v = d.primary.zvMode != 0;
    const bool bPresent = b != nullptr && b->presence == presencePresent;
    // A domain whose primary enclosure names no primary module cannot have
    // its configuration judged: refuse instead of indexing a missing bay.
    if (v && (p == nullptr || p->moduleInfoAvailable == 0 ||
              (bPresent && b->moduleInfoAvailable == 0))) {
        TAVU_LOG("The health of primary or standby module is not Ok. The update cannot proceed");
        return 196;
    }
    if (!v) {
        c.bay.checkpointValid = 1;
    }
    if (&c.enclosure == &d.primary && v) {
        applyPairRules(d, c, *p, b);
    }
    const BayInfo_t* ownPrimary = bayAt(c.enclosure, d.primary.primaryModuleIndex);
    if (d.primary.primaryModuleIndex >= 0 && ownPrimary != nullptr &&
        ownPrimary->zvmMode == ZVM_MODE_PRIMARY && c.enclosure.zvMode != 0 &&
        c.bay.checkpointValid == 0) {
        finish(c, UPDATE_DECISION_NOT_UPDATABLE, "ZVM configuration out of sync", false);
        c.module.blockingLevel = 1;
        TAVU_LOG("Zevrin Manager configuation is not up-to-date.");
        TAVU_LOG("Continuing would result in old configuration activated.");
        TAVU_LOG("Please reset your Backup ZV-ENET Module and try again.");
        stop = true;
        return 0;
    }
    if (equalsIgnoreCase(c.bay.resultText.get(), "Module not in maintenance mode")) {
        c.module.updateDecision = UPDATE_DECISION_NOT_UPDATABLE;
        c.module.selected = false;
        stop = true;
        return 0;
    }
    c.bay.toBeUpdated = false;
    TAVU_LOG("checkpoint_valid = %d", c.bay.checkpointValid);
    return 0;
}

bool isRole(const Decision& d, const Current& c, int role)
{
    const int index = role == 0 ? d.primary.primaryModuleIndex : d.primary.backupModuleIndex;
    return c.module.zvmRole == role && &c.enclosure == &d.primary && &c.bay == bayAt(d.primary, index);
}

int downgrade(Decision& d, Current& c, const std::string& version, const std::string& build)
{
    finish(c, UPDATE_DECISION_DOWNGRADE, "Downgrade", true);
    c.bay.toBeUpdated = true;
    d.context.downgradeRequested = true;
    const double installed = toDouble(c.bay.firmwareRevision);
    if (!d.context.inZvDomain && c.bay.fipsBit && toDouble(build) < fipsFloor &&
        installed >= fipsFloor) {
        TAVU_LOG("FIPS bit is set on one or more modules. Downgrade cannot proceed from FIPS to "
                 "Non-FIPS supported firmware version");
        return 241;
    }
    if (d.context.inZvDomain && (isRole(d, c, 0) || isRole(d, c, 1))) {
        if (const int r = checkRollbackDowngrade(d.context, version, d.activationOrder); r != 0) {
            return r;
        }
    }
    if (d.context.package && !d.context.package->ipv6Supported &&
        isIpv6InUse(d.context.enclosures)) {
        TAVU_LOG("Package does not support IPv6 and there are IPv6 addresses being used");
        return 231;
    }
    if (d.context.package && toDouble(d.context.package->versionText) < fipsFloor &&
        d.context.inZvDomain && d.context.rollbackRequested && d.context.fipsMode) {
        TAVU_LOG("Rollback cannot proceed since the target version does not support FIPS mode");
        return 236;
    }
    if (d.context.inZvDomain && isRole(d, c, 0) && isEthernetModuleType(c.module.moduleType) &&
        toDouble(c.module.currentFirmware.version) >= 3.0 && !d.context.rollbackRequested) {
        d.finalResult = finalRollbackRefused;
        c.bay.toBeUpdated = false;
    }
    return 0;
}

int upgrade(Decision& d, Current& c, const std::string& build)
{
    finish(c, UPDATE_DECISION_UPDATE, "Update needed", true);
    c.bay.toBeUpdated = true;
    if (c.module.zvmRole == 0) {
        d.context.primaryUpgraded = true;
    }
    if (d.context.inZvDomain && toDouble(build) >= fipsFloor &&
        toDouble(c.bay.firmwareRevision) < fipsFloor &&
        (c.module.zvmRole == 0 || c.module.zvmRole == 1) && c.bay.fipsBit) {
        TAVU_LOG("FIPS bit is set on one or more modules. Upgrade with domain cannot proceed from "
                 "Non-FIPS to FIPS supported firmware version");
        return 241;
    }
    const bool is430 = toDouble(build) == fipsFloor;
    if (!d.context.zvmInitOk && d.context.zvmInitResult == 98 && is430) {
        TAVU_LOG("Failed to extract the ZVM Configuration file.");
        return 98;
    }
    if (d.context.inZvDomain && isRole(d, c, 0) && is430 && d.context.zvm430Issue) {
        TAVU_LOG("ZV 4.30 upgrade issue detected and will be fixed");
        d.context.networkFixMode =
            d.context.zvemMode == ZVEM_FIRMWARE_MAINTENANCE ||
                    d.context.zvemMode == ZVEM_DOMAIN_MAINTENANCE
                ? 2
                : 1;
    }
    return 0;
}

// Versions are ordered as numbers: "10.10" is newer than "9.90", and "4.10"
// newer than "3.70".
int compareVersions(Decision& d, Current& c)
{
    const std::string version = c.image ? c.image->version : "0";
    const std::string build = c.image ? c.image->build : "0";
    const std::string packageText = version + " " + build;
    TAVU_LOG("%s", packageText.c_str());
    if (packageText == c.bay.firmwareVersion) {
        finish(c, UPDATE_DECISION_NO_UPDATE, "No update needed",
               (d.forceFlags & forceSameVersion) != 0);
        return 0;
    }
    const FirmwareVersion target(version);
    const FirmwareVersion installed(c.bay.firmwareRevision);
    if (target < installed) {
        return downgrade(d, c, version, build);
    }
    if (!(installed < target)) {
        finish(c, UPDATE_DECISION_UPDATE, "Update needed", true);
        c.bay.resultText.set("Unknown");
        c.bay.toBeUpdated = true;
        return 0;
    }
    return upgrade(d, c, build);
}

int decideOne(Decision& d, ModuleInfo& module)
{
    EnclosureInfo_t* enclosure = nullptr;
    for (const auto& e : d.context.enclosures) {
        if (e && e->bwSession && e->serialNumber == module.enclosureSerial) {
            enclosure = e.get();
            break;
        }
    }
    BayInfo_t* bay = nullptr;
    if (enclosure != nullptr && module.bay >= 1 && module.bay <= enclosure->bayCount) {
        bay = bayAt(*enclosure, module.bay - 1);
    }
    if (bay == nullptr) {
        TAVU_LOG("Invalid Module - %s", module.moduleId.c_str());
        return 142;
    }
    module.updateDecision = UPDATE_DECISION_UNDECIDED;
    const ImageInfo* image = nullptr;
    if (d.context.package) {
        (void)getPackageImage(image, d.context.package->components, module.moduleType);
    }
    if (image != nullptr) {
        module.packageFirmware = *image;
    }
    Current c{module, *enclosure, *bay, image};
    if (tableRowStops(d, c)) {
        return 0;
    }
    bool stop = false;
    if (const int r = applyCheckpointRules(d, c, stop); r != 0 || stop) {
        return r;
    }
    return compareVersions(d, c);
}

} // namespace

PairSplit pairSplitOf(const TavuContext& context)
{
    const EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary == nullptr || primary->zvMode == 0) {
        return PairSplit::none;
    }
    const BayInfo_t* p = bayAt(*primary, primary->primaryModuleIndex);
    const BayInfo_t* b = bayAt(*primary, primary->backupModuleIndex);
    if (p == nullptr || b == nullptr || p == b || p->presence != presencePresent ||
        b->presence != presencePresent) {
        return PairSplit::none;
    }
    return splitOf(context, *p, *b);
}

int decideModuleUpdates(std::vector<ModuleInfo>& modules, TavuContext& context, int forceFlags,
                        int activationOrder, bool ftpRequired, int provisional)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return 85;
    }
    if ((forceFlags & forceNoDomain) != 0) {
        primary->zvMode = 0;
    }
    Decision d{context, *primary, forceFlags, activationOrder, ftpRequired, provisional};
    int result = provisional;
    for (ModuleInfo& module : modules) {
        if (const int r = decideOne(d, module); r != 0) {
            result = r;
            break;
        }
    }
    if (d.finalResult == finalRollbackRefused) {
        return finalRollbackRefused;
    }
    return result == 228 ? 0 : result;
}
