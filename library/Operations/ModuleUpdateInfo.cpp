// The checks that can refuse a whole update before anything is changed, and
// the pre-checks that accompany them.
#include "Operations/ModuleUpdateInfo.h"

#include "Enclosure/ArchiveMoves.h"
#include "Enclosure/DomainChecks.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/PairSplitProof.h"
#include "Enclosure/PreviousUpdate.h"
#include "Enclosure/UpgradeChecks.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "Enclosure/ZvmConfigRepair.h"
#include "EnclosureRecords.h"
#include "FirmwareVersion.h"
#include "ModuleModels.h"
#include "Package/PackagePolicy.h"
#include "StringUtil.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuInterface.h"
#include "TavuLog.h"
#include "TavuNotice.h"
#include "Update/RollbackCopies.h"
#include "UpdateDeciders.h"

namespace {


// Returns 0 or the code of the first refusal. Initialisation comes first, then the Bayward
// session, then the ZVM session, mode and rights. The order decides which code the operator sees
// when several conditions fail together.
int sessionAndRights(const TavuContext& context)
{
    // Result 98 is the one failed initialisation that does not end the run here; the session
    // checks below still apply to it.
    if (!context.zvmInitOk && context.zvmInitResult != 98) {
        return context.zvmInitResult;
    }
    if (context.bwSessionKey.empty()) {
        return 27;
    }
    if (!context.bwInitialised) {
        return 9;
    }
    // Outside a domain there is no ZVM session to ask for, so the Bayward checks above are
    // sufficient and the function ends with 0.
    if (context.inZvDomain) {
        if (context.zvmSessionKey.empty()) {
            return 27;
        }
        if (!context.zvmInitialised) {
            return 10;
        }
        if (context.zvemMode == ZVEM_LOCKED_MAINTAINED) {
            return 90;
        }
        if (context.firmwareUpdateAllowed && context.configBackupAllowed &&
            context.supportDumpAllowed) {
            return 0;
        }
        // A missing configuration backup right is tolerated in firmware maintenance mode on a ZVM
        // below 3.70, and the update then runs without saving that backup. With 3.60 the result is
        // 0; with 3.70 it is 3.
        if (!context.configBackupAllowed && context.zvemMode == ZVEM_FIRMWARE_MAINTENANCE &&
            toDouble(context.zvmVersion) < 3.70) {
            TAVU_LOG("User does not have the Configbackup Permission ");
            TAVU_LOG("TAVU will proceed with the update but the configbackup file will not be saved");
            return 0;
        }
        TAVU_LOG("User does not have the required privileges");
        return 3;
    }
    return 0;
}

// Compares major, minor and build, and one equal entry is enough. An empty list gives false, which
// is why packageChecks tests for an empty list before it calls this. The package must already be
// loaded.
bool zvemModeMatches(const TavuContext& context)
{
    for (const std::string& mode : context.package->zvemModes) {
        const FirmwareVersion v(mode);
        if (v.major == context.zvemFirmwareMode.major &&
            v.minor == context.zvemFirmwareMode.minor &&
            v.build == context.zvemFirmwareMode.build) {
            return true;
        }
    }
    return false;
}

// Both minimums are optional: an empty text in the package means that it asks for none. The
// package must be loaded, as it is dereferenced at once.
int minimumVersions(TavuContext& context)
{
    const FirmwarePackageInfo& package = *context.package;
    // The literal is the version this program counts itself as. A package that asks for 1.11.1
    // passes, one that asks for 1.12.0 is refused with 43.
    if (!package.minimumTavuVersion.empty() &&
        FirmwareVersion("1.11.1") < FirmwareVersion(package.minimumTavuVersion)) {
        TAVU_LOG("Current TAVU Version does not support the update of target ZV Package.");
        TAVU_LOG("Minimum version of TAVU required: %s", package.minimumTavuVersion.c_str());
        return 43;
    }
    if (!package.minimumBwVersion.empty()) {
        const EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
        // The Bayward version is read from the primary enclosure's session, so an enclosure
        // without a session is refused with the same 85 as a missing enclosure.
        if (primary == nullptr || !primary->bwSession) {
            TAVU_LOG("Unable to find Primary Enclosure");
            return 85;
        }
        if (FirmwareVersion(primary->bwSession->bwVersion) <
            FirmwareVersion(package.minimumBwVersion)) {
            TAVU_LOG("The firmware version of Bayward does not support the update of specified "
                     "firmware package. Please update the Bayward firmware before updating the "
                     "Zevrin firmware");
            TAVU_LOG("Minimum firmware version of Bayward required: %s",
                     package.minimumBwVersion.c_str());
            return 44;
        }
    }
    return 0;
}

// On success context.package is set, which the later checks and the final decision rely on when
// they dereference it. This must therefore run before wholeListChecks.
int packageChecks(std::vector<ModuleInfo>& modules, TavuInterface& iface,
                  const std::string& path, TavuContext& context)
{
    if (!context.packageLoaded || !context.package) {
        FirmwarePackageInfo info;
        bool signatureValid = false;
        if (const int r = iface.getFirmwarePackageInfo(path, info, signatureValid); r != 0) {
            TAVU_LOG("getFirmwarePackageInfo failed");
            return r;
        }
        if (!signatureValid) {
            return 157;
        }
        // The load may already have put a package into the context. The local copy is used only if
        // it did not, so an existing object is not replaced.
        if (!context.package) {
            context.package = std::make_unique<FirmwarePackageInfo>(info);
        }
    }
    // The package's list restricts the run only when all the conditions hold: the manager is in
    // one of the two maintenance modes, its firmware mode is known (not zero), and the package
    // names any modes. If one is missing, the update goes on without the comparison.
    if ((context.zvemMode == ZVEM_FIRMWARE_MAINTENANCE ||
         context.zvemMode == ZVEM_DOMAIN_MAINTENANCE) &&
        !context.zvemFirmwareMode.isZero() && !context.package->zvemModes.empty() &&
        !zvemModeMatches(context)) {
        TAVU_LOG("The package does not support the ZVEM firmware mode");
        return 226;
    }
    if (!context.packageSignatureValid) {
        TAVU_LOG("GetModuleUpdateInfo: Firmware signature not valid...");
    }
    // Besides returning a refusal, this call sets the context flags that say whether the primary
    // or backup module needs FTP for staging.
    if (const int r = checkFtpStagingRequirement(context, modules); r != 0) {
        TAVU_LOG("Failed to check the FTP Requirement on the ZV Enet Modules");
        return r;
    }
    return minimumVersions(context);
}

// Runs the checks that look at the modules together and stops at the first refusal. ids leaves out
// absent modules, while checkMissingUnsupportedModule gets the complete list. ftpRequired and
// provisional are outputs for decideModuleUpdates.
int wholeListChecks(std::vector<ModuleInfo>& modules, TavuContext& context, int forceFlags,
                    bool& ftpRequired, int& provisional)
{
    std::vector<std::string> ids;
    for (const ModuleInfo& module : modules) {
        if (module.presence == presenceAbsent) {
            continue;
        }
        ids.push_back(module.moduleId);
        if (const int r = checkModuleFipsSupport(module, context); r != 0) {
            // 239 gets a log line of its own, but every nonzero result ends the run, so one module
            // without FIPS support refuses the update for the whole list.
            if (r == 239) {
                TAVU_LOG("Target Version of some modules does not support FIPS. Exiting out");
            }
            return r;
        }
    }
    if (const int r = populateFipsInfo(context); r != 0) {
        TAVU_LOG("Failed to populate FIPS information");
        return r;
    }
    const auto flags = static_cast<unsigned>(forceFlags);
    // 134 does not refuse the update here and is dropped; the checks that follow still run.
    if (const int r = checkAllModulesState(context, flags, ids); r != 0 && r != 134) {
        TAVU_LOG("checkAllModulesState failed. Fw update cannot continue");
        return r;
    }
    if (const int r = checkModulesForFwUpdate(ids, *context.package, context, flags); r != 0) {
        TAVU_LOG("checkModulesForFwUpdate failed");
        return r;
    }
    if (const int r = checkMissingUnsupportedModule(context, modules); r != 0) {
        TAVU_LOG("checkMissingUnsupportedModule failed");
        return r;
    }
    const int r = updateEngineServices().isFtpServiceRequired(context, ids, ftpRequired);
    // 228 is not a refusal but is not dropped either: it goes out through provisional, so
    // decideModuleUpdates receives either 0 or 228 there.
    if (r != 0 && r != 228) {
        TAVU_LOG("IsFtpServiceRequired failed");
        return r;
    }
    provisional = r;
    return 0;
}

} // namespace

// Hands out a changeable reference to one table that lives as long as the program. An entry
// replaced by a caller takes effect for the later calls in this file, since both lookups go
// through it. The initialiser fills the fields by position, so its order must follow that of the
// struct.
UpdateEngineServices& updateEngineServices()
{
    static UpdateEngineServices services{IsFtpServiceRequired, findFcStagingModule};
    return services;
}

namespace {

// A module of the pair whose earlier update was not completed, with an
// image in place that its reset activates, and that keeps no rollback copy
// of the domain's configuration for the firmware it runs: the reset this
// run asks for would leave the domain no way back, so the operator is told
// before it (the store of that copy failed in the earlier run).
void tellMissingRollbackCopies(const TavuContext& context)
{
    // The warning concerns a reset in a real update of a domain, so a run without the update
    // action, without a domain or without a package has nothing to tell.
    if (!context.updateAction || !context.inZvDomain || !context.package) {
        return;
    }
    EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary == nullptr) {
        return;
    }
    for (const int index : {primary->primaryModuleIndex, primary->backupModuleIndex}) {
        // An index outside the bay range, such as -1, gives a null bay and is skipped below, as is
        // an empty slot. The range test must come before the cast, which would turn -1 into a huge
        // index.
        const BayInfo_t* bay = index >= 0 && index < maxInterconnectBays
                                   ? primary->bays[static_cast<std::size_t>(index)].get()
                                   : nullptr;
        // Only an explicit 0 counts as not completed. A bay whose earlier state could not be
        // reached, or whose firmware is not known, is skipped, because the warning would have
        // nothing firm to name.
        if (bay == nullptr || bay->presence != presencePresent ||
            bay->previousUpdateComplete != 0 || bay->previousUpdateUnreachable ||
            bay->firmwareRevision.empty()) {
            continue;
        }
        // Only on the way up: the way back is to the firmware it runs.
        const ImageInfo* image = nullptr;
        (void)getPackageImage(image, context.package->components, bay->moduleType);
        // The version comes from the image for this module type; the package's own version text
        // stands in when the package has no such image.
        const std::string target = image != nullptr ? image->version : context.package->versionText;
        // A module on 4.10 with a target of 4.20 goes on to the copy check. With a target of 4.10
        // or 4.01 it is skipped.
        if (!(FirmwareVersion(bay->firmwareRevision) < FirmwareVersion(target))) {
            continue;
        }
        bool keeps = false;
        const int read = keepsRollbackCopyFor(*bay, bay->firmwareRevision, keeps);
        // Only a successful read that found a copy silences the warning. A failed read still
        // warns, in words that leave open whether a copy exists.
        if (read == 0 && keeps) {
            continue;
        }
        const std::string id = makeModuleId(primary->serialNumber, bay->bayNumber);
        const std::string line =
            "WARNING: " + id + " runs " + bay->firmwareRevision +
            (read == 0 ? " and keeps no copy of the domain's configuration for it. Its reset "
                         "activates the image staged on it without that copy"
                       : "; whether it keeps a copy of the domain's configuration for it could "
                         "not be read. If it keeps none, its reset activates the image staged "
                         "on it without one") +
            ", and the domain cannot go back to " + bay->firmwareRevision + " after it.";
        TAVU_LOG("%s", line.c_str());
        tavuNotice(line);
    }
}

} // namespace

// Runs the refusals from cheap to detailed, then hands over to decideModuleUpdates. The order
// matters: packageChecks provides the package that the list checks use, and the warning about
// missing copies waits until none of the checks has refused the run.
int GetModuleUpdateInfo(std::vector<ModuleInfo>& modules, TavuInterface& iface,
                        std::string packagePath, int forceFlags, int activationOrder)
{
    TavuContext* const context = iface.context();
    if (context == nullptr) {
        return TAVU_FAILED;
    }
    if (const int r = sessionAndRights(*context); r != 0) {
        return r;
    }
    if (const int r = packageChecks(modules, iface, packagePath, *context); r != 0) {
        return r;
    }
    bool ftpRequired = false;
    int provisional = 0;
    if (const int r = wholeListChecks(modules, *context, forceFlags, ftpRequired, provisional);
        r != 0) {
        return r;
    }
    tellMissingRollbackCopies(*context);
    // The modules are read for the split's proof once, before the decision,
    // and only when the pair stands split so: no other run reads them more.
    context->pairSplitProven = false;
    // The flag was cleared just before, so a proof from an earlier call on the same context cannot
    // carry over when there is no primary enclosure or the pair is not split.
    if (EnclosureInfo_t* primary = getPrimaryEnclosure(context->enclosures); primary != nullptr) {
        if (const PairSplit split = pairSplitOf(*context); split != PairSplit::none) {
            context->pairSplitProven = readPairSplitProof(*primary, split);
        }
    }
    return decideModuleUpdates(modules, *context, forceFlags, activationOrder, ftpRequired,
                               provisional);
}

namespace {

// Before any image goes on, once per run: a kept copy that the rollback
// would make active and that is not whole refuses the rollback here, not
// after every module has the older image applied.
int checkKeptCopiesWhole(TavuContext& context, const std::string& targetVersion)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    // Without a primary enclosure there are no copies to look at, and the rollback is not refused
    // on this ground.
    if (primary == nullptr) {
        return 0;
    }
    std::vector<std::string> refusals;
    // The result alone decides. The collected texts only explain a refusal to the operator and are
    // not shown when the result is 0.
    const int r = checkRollbackCopiesWhole(*primary, targetVersion, refusals);
    if (r != 0) {
        TAVU_LOG("TAVU cannot rollback to previous firmware version");
        for (const std::string& refusal : refusals) {
            tavuNotice("ERROR: " + refusal);
        }
    }
    return r;
}

} // namespace

// Also passes ordinary targets: one that is at least 3.17 and is not the rollback version returns
// 0, unless a rollback was already requested on this context. The function changes state, as it
// records the request that getZvemWarnings and later calls read.
int checkRollbackDowngrade(TavuContext& context, std::string targetVersion, int activationOrder)
{
    // This limit applies before the rollback version is looked at, so a target of 3.15 gives 197
    // even if it is the version to go back to.
    if (toDouble(targetVersion) < 3.17) {
        TAVU_LOG("The target version will not support the rollback Downgrade");
        return 197;
    }
    if (targetVersion == context.rollbackVersion) {
        // 234 is returned whether or not there are addresses to report. The loop adds advice for
        // modules that hold two archives between which the operator must choose.
        if (!context.rollbackPossible) {
            TAVU_LOG("TAVU cannot rollback to previous firmware version");
            // Before any image goes on: the operator decides which archive
            // the domain runs, which the program cannot tell.
            for (const std::string& address : context.asideBesideActive) {
                const std::string line =
                    std::string("ERROR: The rollback cannot go on: the module ") + address +
                    " keeps " + asideArchivePath +
                    ", its configuration archive from before a rollback that did not finish, "
                    "beside its active archive " +
                    zvmConfigArchivePath +
                    ", and neither is a copy of the other or of a kept copy. Keep the one the "
                    "domain must run as " +
                    zvmConfigArchivePath + ", remove the other, and run the update again.";
                TAVU_LOG("%s", line.c_str());
                tavuNotice(line);
            }
            return 234;
        }
        // The copies are checked while the request is not yet recorded, so a repeated call skips
        // the work. A failed check returns before the flag is set, and the next call therefore
        // checks again.
        if (!context.rollbackRequested) {
            if (const int r = checkKeptCopiesWhole(context, targetVersion); r != 0) {
                return r;
            }
        }
        context.rollbackRequested = true;
    }
    // Activation order 3 is manual activation. The request has been recorded by now, so it stays
    // set on the context even when this returns 200.
    if (context.rollbackRequested && activationOrder == 3) {
        TAVU_LOG("Rollback downgrade will not proceed for Manual Activation of Enet modules");
        return 200;
    }
    return 0;
}

namespace {

// Lets callers pass an index that was never found: -1 or one past the last bay gives null instead
// of reading outside the array.
const BayInfo_t* stagingBay(const EnclosureInfo_t& enclosure, int index)
{
    return index >= 0 && index < maxInterconnectBays
               ? enclosure.bays[static_cast<std::size_t>(index)].get()
               : nullptr;
}

// The limit itself is not old: with 2.0, a powered module at 1.41 counts and one at 2.00 does not.
// Modules that are not powered on are left out whatever their version.
bool anyOldFc(const std::vector<ModuleInfo>& modules, int type, double below)
{
    for (const ModuleInfo& module : modules) {
        if (module.moduleType == type && module.powerState == powerOn &&
            toDouble(module.currentFirmware.version) < below) {
            return true;
        }
    }
    return false;
}

// index is the lookup's output and callers set it to -1 beforehand, so that they can tell whether
// a module was found. A failure is logged here, but the caller decides whether it matters.
int stagingLookup(TavuContext& context, const EnclosureInfo_t& primary, int type, int& index)
{
    const int r = updateEngineServices().findFcStagingModule(index, primary, type,
                                                             context.fcStagingSetting);
    if (r != 0) {
        TAVU_LOG("Failed to identify the module for FC staging");
        TAVU_LOG("ErrorCode :%d  Error :%s", r, tavuErrorText(r).c_str());
    }
    return r;
}

// A bay that does not exist counts as not recent. A revision of 4.09 is too old, 4.10 is enough.
bool stagingModuleRecent(const EnclosureInfo_t& primary, int index)
{
    const BayInfo_t* bay = stagingBay(primary, index);
    return bay != nullptr && toDouble(bay->firmwareRevision) >= 4.10;
}

} // namespace

// Sets the FTP flags when old FC modules must be staged through a recent Enet module. It only ever
// raises them and never clears one. The two module types differ: a failed FC lookup is passed
// over, while the result of the FC2 lookup is returned and can refuse the update through
// packageChecks.
int checkFtpStagingRequirement(TavuContext& context, const std::vector<ModuleInfo>& modules)
{
    const EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return 85;
    }
    if (primary->primaryModuleIndex < 0) {
        TAVU_LOG("Since there is no ZV Enet Module, so there is no need for staging");
        return 0;
    }
    int index = -1;
    (void)stagingLookup(context, *primary, MODULE_TYPE_ZV_FC, index);
    // primaryModuleIndex is known to be 0 or more here, so an index left at -1 by a failed lookup
    // cannot match it by chance.
    if (index == primary->primaryModuleIndex && stagingModuleRecent(*primary, index) &&
        anyOldFc(modules, MODULE_TYPE_ZV_FC, 2.0)) {
        context.ftpOnPrimaryNeeded = true;
    }
    // Without this reset, an FC2 lookup that leaves index untouched would let the module found for
    // FC be taken as the one for FC2.
    index = -1;
    const int fc2 = stagingLookup(context, *primary, MODULE_TYPE_ZV_FC2, index);
    if (index >= 0 && stagingModuleRecent(*primary, index) &&
        anyOldFc(modules, MODULE_TYPE_ZV_FC2, 1.1)) {
        // For FC2 the backup module can stage too. If the lookup gives the backup's index, that
        // module runs 4.20 and a powered FC2 module runs 1.05, ftpOnBackupNeeded is set. A module
        // that is neither primary nor backup sets no flag.
        if (index == primary->primaryModuleIndex) {
            context.ftpOnPrimaryNeeded = true;
        } else if (index == primary->backupModuleIndex) {
            context.ftpOnBackupNeeded = true;
        }
    }
    return fc2;
}

// One component of the module's type that is not compliant is enough for 239. A type for which the
// package has no component passes, as does everything outside FIPS mode. The package must be
// loaded first.
int checkModuleFipsSupport(const ModuleInfo& module, const TavuContext& context)
{
    TAVU_ASSERT(context.package != nullptr);
    if (!context.fipsMode) {
        TAVU_LOG("Domain is not in FIPS mode");
        return 0;
    }
    for (const PackageComponent& component : context.package->components) {
        if (component.moduleType == module.moduleType && !component.fipsCompliant) {
            return 239;
        }
    }
    return 0;
}

// The branches store their result instead of returning, so that each path reaches the clear() at
// the end and the password held here is wiped on success and refusal alike. In FIPS mode an empty
// password gives 237, lengths 1 to 7 give 238, and 8 is enough. Outside FIPS mode the password is
// not examined.
int checkEncryptionPassword(TavuInterface& iface, SecureBuffer password)
{
    TAVU_ASSERT(iface.context() != nullptr);
    int result = 0;
    if (!iface.context()->fipsMode) {
        result = 0;
    } else if (password.length() == 0) {
        TAVU_LOG("ZVM Domain is in FIPS mode and -cp option is required for this");
        result = 237;
    } else if (password.length() < 8) {
        TAVU_LOG("The provided encryption key password is less than 8 characters");
        result = 238;
    }
    password.clear();
    return result;
}

// Appends to text and keeps what is already there. The result is always 0, so callers learn of
// warnings from the text alone.
int getZvemWarnings(TavuInterface& iface, std::string& text)
{
    TAVU_ASSERT(iface.context() != nullptr);
    const TavuContext& context = *iface.context();
    const auto append = [&text](const char* warning) {
        text += "\n";
        text += warning;
        text += "\n";
    };
    // The request is recorded by checkRollbackDowngrade, so these warnings appear only if that has
    // run before on the same context. In domain maintenance mode both are added, otherwise just
    // the shorter one about changes since the upgrade.
    if (context.rollbackRequested) {
        if (context.zvemMode == ZVEM_DOMAIN_MAINTENANCE) {
            append("Warning: If Zevrin Enterprise Manager (ZVEM) is managing this domain, make "
                   "sure that the domain has not changed, including profile configuration, since "
                   "it was upgraded before performing downgrade. Failure to do so may require ZVEM "
                   "resynchronization to this domain or removing this domain from ZVEM's domain "
                   "group. If the profile configuration has changed, duplicate MAC/WWN identifiers "
                   "may enter the environment as a result of the downgrade operation. QV "
                   "recommends that you disable external network and fabric connections for this "
                   "domain before proceeding. The external connections can be enabled after the "
                   "duplicate MAC/WWN identifiers have been removed.");
        }
        append("Warning: Any modification of the ZVM configuration since previous upgrade and "
               "performing a downgrade may result in an outage.");
    }
    // Independent of a rollback, so this warning can stand alone or follow the ones above.
    if (context.networkFixMode == 2) {
        append("Warning: This domain is managed by Zevrin Enterprise Manager (ZVEM) and network "
               "configuration issues are detected on this domain. TAVU will fix the issues during "
               "firmware update which may result in temporary network outage.");
    }
    return 0;
}
