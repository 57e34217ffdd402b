/*
 * Questions the domain manager about its lock state, the user's rights, missing or incompatible
 * modules, FIPS and stacking links, and stores the answers in the run's context, its bays or the
 * caller's records. Most checks start with primaryManager, which finds the address to ask.
 * checkZvemMode has to run before checkZvmUserPrivileges, which decides by the mode it left in the
 * context. Failures come back as codes, usually at the first one, and what was stored before that
 * stays stored.
 */
#include "Enclosure/DomainChecks.h"

#include "Enclosure/EnclosureInventory.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "ModuleModels.h"
#include "Package/PackagePolicy.h"
#include "StringUtil.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <algorithm>
#include <cctype>
#include <strings.h>
#include "EnclosureRecords.h"
#include "TavuErrors.h"

namespace {

constexpr int resultZvmLocked = 95;
constexpr int resultNotLocked = 96;
constexpr int resultFirmwareMaintenance = 97;
// Returned once all bays have been looked at, and not at the first module that fails.
constexpr int resultFipsNotSet = 240;
// Domain-manager firmware from which a refused privileges question is no
// longer final, and below which the configuration backup needs the domain
// role.
constexpr double privilegesRefusalFirmware = 4.00;
constexpr double configBackupFirmware = 3.70;
// Up to this firmware the missing modules are asked enclosure by enclosure.
constexpr double perEnclosureMissingFirmware = 3.3;
constexpr int domainEnclosurePositions = 4;

// Copies the text up to its first zero byte into a new buffer, so that each call gets its own and
// the original stays usable for the next question.
SecureBuffer copyOf(const SecureBuffer& secret)
{
    return SecureBuffer(secret.c_str());
}

// The primary enclosure and its domain manager's address; false (logged
// with `addressFailure`) when either is missing, with the code in `result`.
bool primaryManager(TavuContext& context, const char* addressFailure, std::string& address,
                    int& result, int noPrimaryResult = TAVU_NO_PRIMARY_ENCLOSURE,
                    int noAddressResult = -1)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary == nullptr) {
        TAVU_LOG(noPrimaryResult == TAVU_NO_PRIMARY_ENCLOSURE ? "Unable to find Primary Enclosure"
                                                             : "Failed to get primary enclosure");
        // The caller's code also selects the message above: anything other than
        // TAVU_NO_PRIMARY_ENCLOSURE gets the second wording.
        result = noPrimaryResult;
        return false;
    }
    if (const int code = getPrimaryZvmAddress(*primary, address); code != 0) {
        TAVU_LOG("%s", addressFailure);
        // A negative noAddressResult, the default, hands on the lookup's own code; any other value
        // replaces it. checkMissingUnsupportedModule uses this to turn both failures into
        // TAVU_FAILED.
        result = noAddressResult < 0 ? code : noAddressResult;
        return false;
    }
    return true;
}

// A failure here is only logged, because the caller has already settled the mode and returns 0
// either way.
void askZvemMaintenanceMode(TavuContext& context, const std::string& address)
{
    if (fw_zvm_get_ZvemMaintenanceMode(address, context.zvmUser, context.zvemFirmwareMode,
                                       copyOf(context.zvmPassword)) != 0) {
        TAVU_LOG("Error in getting ZV Domain Group Firmware Mode");
    }
}

// The enclosure position an "encN" id names; -1 when it names none.
int enclosurePosition(const std::string& enclosureId)
{
    // The length limit leaves one to three digits, so the number is at most 999 and cannot
    // overflow. "enc" alone and "enc1234" are refused.
    if (enclosureId.rfind("enc", 0) != 0 || enclosureId.size() == 3 || enclosureId.size() > 6) {
        return -1;
    }
    int position = 0;
    for (std::size_t i = 3; i < enclosureId.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(enclosureId[i])) == 0) {
            return -1;
        }
        // For "enc12" the position goes from 0 to 1 and then to 1 * 10 + 2 = 12.
        position = position * 10 + (enclosureId[i] - '0');
    }
    return position;
}

int collectMissingModules(TavuContext& context, const std::string& address,
                          std::vector<ZvmModuleInfo>& records)
{
    std::string version;
    if (const int result = fw_zvm_get_FirmwareVersion(address, version); result != 0) {
        TAVU_LOG("Error in getting ZVM version");
        return result;
    }
    // The comparison is strict: firmware 3.3 still takes the loop below, while 3.31 gets the
    // single question for the whole domain.
    if (toDouble(version) > perEnclosureMissingFirmware) {
        return fw_zvm_get_ManagedModules(address, context.zvmUser, records,
                                         copyOf(context.zvmPassword));
    }
    for (int position = 0; position < domainEnclosurePositions; ++position) {
        // The list needs a slot for each of the four positions. An enclosure that is absent is a
        // null slot, which is skipped, whereas a shorter list ends the collection with an error.
        if (static_cast<std::size_t>(position) >= context.enclosures.size()) {
            TAVU_LOG("Invalid enclosure Index %d", position + 1);
            return TAVU_INVALID_PARAMETER;
        }
        const EnclosureInfo_t* enclosure =
            context.enclosures[static_cast<std::size_t>(position)].get();
        if (enclosure == nullptr || enclosure->bayCount == 0) {
            continue;
        }
        if (const int result = fw_zvm_get_FcModules(address, context.zvmUser, position, records,
                                                    copyOf(context.zvmPassword));
            result != 0) {
            TAVU_LOG("Error in getting Missing Module by ShowEnlosure");
            return result;
        }
    }
    return 0;
}

void copyToModuleList(const ZvmModuleInfo& record, std::vector<ModuleInfo>& modules)
{
    for (ModuleInfo& module : modules) {
        // Updates every entry that matches in both module id and bay. No entry is added, so a
        // record without a match leaves the list as it was.
        if (module.moduleId == record.moduleId && module.bay == record.bay) {
            module.bay = record.bay;
            module.partNumber = record.partNumber;
            module.moduleName = record.productName;
            module.currentFirmware.build = record.firmwareVersion;
            module.enclosureSerial = record.enclosureSerial;
        }
    }
}

// One missing module. 0, or 4 when its enclosure is not in the list.
int markMissingModule(TavuContext& context, const ZvmModuleInfo& record,
                      std::vector<ModuleInfo>& modules)
{
    // The position counts from 0 and indexes the enclosure list directly, so "enc0" is the first
    // entry; the log adds 1.
    const int position = enclosurePosition(record.enclosureId);
    if (position < 0 || static_cast<std::size_t>(position) >= context.enclosures.size() ||
        context.enclosures[static_cast<std::size_t>(position)] == nullptr) {
        TAVU_LOG("Invalid enclosure Index %d", position + 1);
        return TAVU_INVALID_PARAMETER;
    }
    EnclosureInfo_t& enclosure = *context.enclosures[static_cast<std::size_t>(position)];
    // A bay the enclosure does not have is an unknown module: skipped.
    if (record.bay < 1 || record.bay > std::min(enclosure.bayCount, maxInterconnectBays) ||
        enclosure.bays[static_cast<std::size_t>(record.bay - 1)] == nullptr) {
        return 0;
    }
    BayInfo_t& bay = *enclosure.bays[static_cast<std::size_t>(record.bay - 1)];
    // The part number from the record is stored first, as the type lookup on the next line reads
    // it from the bay.
    bay.partNumber = record.partNumber;
    bay.moduleType = lookupModuleType(bay.partNumber);
    checkModuleSupported(bay);
    // A module the application does not support is left out: it is neither marked missing nor
    // copied to the module list.
    if (bay.applicationSupportsModule != 1) {
        return 0;
    }
    // Without a package the bay is compared with an empty image list.
    static const std::vector<ImageInfo> noImages;
    (void)checkImageVersion(bay, context.package ? context.package->components : noImages);
    if (bay.packageSupportsModule != 1) {
        TAVU_LOG("Bay %d is missing from ZV domain which was configured earlier. And this ZV "
                 "module is not supported by Package",
                 record.bay);
        bay.missingModule = true;
    }
    // Reached whether or not the package supports the module; only the missing mark above depends
    // on that.
    copyToModuleList(record, modules);
    return 0;
}

} // namespace

// Works out the mode from three answers: whether an external manager is in charge, whether the
// user's permissions are accepted, and, when they are refused, the firmware update mode. The
// external manager's answer is fetched first but counts only when the permissions are accepted.
int checkZvemMode(TavuContext& context)
{
    std::string address;
    int failure = 0;
    if (!primaryManager(context, "Error in getting ZVM IP", address, failure)) {
        return failure;
    }
    bool managed = false;
    if (const int result =
            fw_zvm_get_ExternalManager(context.externalManager, address, context.zvmUser, managed,
                                       copyOf(context.zvmPassword));
        result != 0) {
        TAVU_LOG("Error in getting ExternalManagerInfo");
        return result;
    }
    const int permissions =
        fw_zvm_checkUserPermissions(address, context.zvmUser, copyOf(context.zvmPassword));
    // A refusal need not be the user's fault, since a locked domain also refuses, so the update
    // mode is asked to tell the cases apart. When that answer is 0 or 96 the function returns 0
    // and leaves zvemMode as it was.
    if (permissions == TAVU_NO_PRIVILEGES) {
        const int mode =
            fw_zvm_get_FirmwareUpdateMode(address, context.zvmUser, copyOf(context.zvmPassword));
        if (mode == resultZvmLocked) {
            TAVU_LOG("ZVM is Locked and Maintained by ZVEM");
            context.zvemMode = ZVEM_LOCKED_MAINTAINED;
            // The locked mode is recorded and still returned as a non-zero code, unlike the
            // maintenance modes below, which return 0.
            return resultZvmLocked;
        }
        if (mode == resultFirmwareMaintenance) {
            TAVU_LOG("ZVM is under ZVEM Firmware Maintenance mode");
            context.zvemMode = ZVEM_FIRMWARE_MAINTENANCE;
            askZvemMaintenanceMode(context, address);
            return 0;
        }
        // The domain is not locked: the user's rights are checked later.
        return mode == 0 || mode == resultNotLocked ? 0 : TAVU_NO_PRIVILEGES;
    }
    // Other permission failures are folded into TAVU_FAILED; the original code is not passed on.
    if (permissions != 0) {
        TAVU_LOG("Error in getting user privilege");
        return TAVU_FAILED;
    }
    if (managed) {
        TAVU_LOG("ZVM is in domain maintenance mode");
        context.zvemMode = ZVEM_DOMAIN_MAINTENANCE;
        askZvemMaintenanceMode(context, address);
        return 0;
    }
    TAVU_LOG("ZVM is in Unlocked mode");
    context.zvemMode = ZVEM_UNLOCKED;
    return 0;
}

// Works in two steps: it first settles domain privileges and roles by a route that depends on
// zvemMode, then asks which operations those roles allow. Both zvemMode and zvmVersion must be
// filled in beforehand. The three "allowed" fields are written only when the result is 0.
int checkZvmUserPrivileges(TavuContext& context, const std::string& zvmAddress,
                           const std::string& user, SecureBuffer password)
{
    const bool lockedOrMaintained =
        context.zvemMode == ZVEM_LOCKED_MAINTAINED || context.zvemMode == ZVEM_FIRMWARE_MAINTENANCE;
    std::vector<std::string> roles;
    if (lockedOrMaintained) {
        const int privileges = fw_zvm_get_UserPrivileges(zvmAddress, user, copyOf(password));
        if (privileges == 0) {
            // In locked mode a positive answer leaves hasDomainPrivileges unchanged, which matters
            // for the fallback further down.
            if (context.zvemMode == ZVEM_FIRMWARE_MAINTENANCE) {
                TAVU_LOG("User has domain privileges");
                context.hasDomainPrivileges = true;
            }
        } else if (privileges == TAVU_NO_PRIVILEGES) {
            // A refusal from firmware 3.75 ends the check here; one from 4.01 goes on to the
            // roles, which then decide.
            if (toDouble(context.zvmVersion) < privilegesRefusalFirmware) {
                TAVU_LOG("Insufficient permissions for ZVM user. Please supply a ZVM user with "
                         "Domain permissions.");
                return TAVU_NO_PRIVILEGES;
            }
        } else {
            TAVU_LOG("Failed to get the User Permission");
            return privileges;
        }
        if (const int result = fw_zvm_get_UserRoles(zvmAddress, user, copyOf(password), roles);
            result != 0) {
            TAVU_LOG("Failed to get the User Roles");
            return result;
        }
    } else if (fw_zvm_get_AccessLevel(zvmAddress, user, copyOf(password), roles) == 0) {
        // A failing access level question is not an error on this route. The flag is simply not
        // set, and the operations are still asked for.
        TAVU_LOG("User has domain privileges");
        context.hasDomainPrivileges = true;
    }
    bool firmwareUpdate = false;
    bool saveConfig = false;
    bool saveSupportInfo = false;
    // The password is moved into this call because it is the last use; a question added after it
    // would find the buffer emptied.
    const int result = fw_zvm_get_OperationPermissions(
        zvmAddress, user, std::move(password), firmwareUpdate, saveConfig, saveSupportInfo, roles);
    // A manager that does not know this question has its answers derived from the domain
    // privileges instead.
    if (result == TAVU_NOT_IMPLEMENTED) {
        const bool domain = context.hasDomainPrivileges;
        context.firmwareUpdateAllowed = domain;
        context.configBackupAllowed = domain;
        context.supportDumpAllowed = domain;
        if (context.zvemMode == ZVEM_LOCKED_MAINTAINED) {
            context.configBackupAllowed = true;
            context.supportDumpAllowed = true;
        }
        // Has to come after the locked case above, because it takes back the backup right granted
        // there. In locked mode at 3.60 the support dump stays allowed and the backup does not; at
        // 3.70 both are allowed.
        if (lockedOrMaintained && toDouble(context.zvmVersion) < configBackupFirmware) {
            context.configBackupAllowed = false;
        }
        return 0;
    }
    if (result != 0) {
        TAVU_LOG("Failed to get the User Permission");
        return result;
    }
    context.firmwareUpdateAllowed = firmwareUpdate;
    context.configBackupAllowed = saveConfig;
    context.supportDumpAllowed = saveSupportInfo;
    return 0;
}

// Asks once for each bay that is present and powered on. The first failing question ends the whole
// pass, so bays handled before it hold new answers and later ones keep their old value.
int getFirmwareIncompatibleStatus(TavuContext& context)
{
    std::string address;
    int failure = 0;
    if (!primaryManager(context, "Error in getting Primary ZVM IP", address, failure)) {
        return failure;
    }
    for (std::size_t position = 0; position < context.enclosures.size(); ++position) {
        EnclosureInfo_t* enclosure = context.enclosures[position].get();
        if (enclosure == nullptr) {
            continue;
        }
        // bayCount is capped at the size the bay arrays are used with, so a larger reported count
        // cannot index past it.
        const int last = std::min(enclosure->bayCount, maxInterconnectBays);
        for (int index = 0; index < last; ++index) {
            BayInfo_t* bay = enclosure->bays[static_cast<std::size_t>(index)].get();
            if (bay == nullptr || bay->presence != presencePresent || bay->powerState != powerOn) {
                continue;
            }
            bool incompatible = false;
            // The enclosure position is passed counting from 0 and the bay counting from 1, so the
            // first bay of the first enclosure is asked for as 0 and 1.
            const int result = fw_zvm_get_FirmwareIncompatibleStatus(
                address, context.zvmUser, static_cast<int>(position), index + 1, incompatible,
                copyOf(context.zvmPassword));
            if (result != 0) {
                TAVU_LOG("Error in getting the FirmwareIncompatible status");
                TAVU_LOG("ErrorCode :%d  Error :%s", result, tavuErrorText(result).c_str());
                return result;
            }
            bay->firmwareIncompatible = incompatible;
        }
    }
    return 0;
}

int checkMissingUnsupportedModule(TavuContext& context, std::vector<ModuleInfo>& modules)
{
    // Outside a domain there is no configured set of modules to miss, so nothing is asked and the
    // result is 0.
    if (!context.inZvDomain) {
        return 0;
    }
    std::string address;
    int failure = 0;
    if (!primaryManager(context, "Error in getting the ZVM ipAddress", address, failure,
                        TAVU_FAILED, TAVU_FAILED)) {
        return failure;
    }
    std::vector<ZvmModuleInfo> records;
    if (const int result = collectMissingModules(context, address, records); result != 0) {
        TAVU_LOG("Error in getting Missing Module");
        return result;
    }
    for (const ZvmModuleInfo& record : records) {
        // The collected records can also describe modules that are not missing; those are passed
        // over.
        if (!record.missing) {
            continue;
        }
        // A record with an unusable enclosure id stops the pass; marks made for earlier records
        // remain.
        if (const int result = markMissingModule(context, record, modules); result != 0) {
            return result;
        }
    }
    return 0;
}

int populateFipsInfo(TavuContext& context)
{
    // When the run is not in FIPS mode the modules are not questioned at all.
    if (!context.fipsMode) {
        return 0;
    }
    std::string address;
    int failure = 0;
    if (!primaryManager(context, "Error in getting ZVM IP", address, failure)) {
        return failure;
    }
    if (const int result = getModulesFipsMode(context, address); result != 0) {
        TAVU_LOG("Failed to get the module FIPS mode");
        return result;
    }
    return 0;
}

int getModulesFipsMode(TavuContext& context, const std::string& zvmAddress)
{
    std::vector<ZvmModuleFips> records;
    // One question fetches the records of all modules; the loops below only match them to the
    // bays.
    if (const int result = fw_zvm_get_ModuleFipsModes(zvmAddress, context.zvmUser, records,
                                                      copyOf(context.zvmPassword));
        result != 0) {
        TAVU_LOG("Failed to get the fips mode");
        return result;
    }
    // Starts true and is only ever cleared, so a single failing module decides the result, while
    // the remaining bays are still checked and logged.
    bool allSet = true;
    for (const auto& enclosure : context.enclosures) {
        if (enclosure == nullptr) {
            continue;
        }
        const int last = std::min(enclosure->bayCount, maxInterconnectBays);
        for (int index = 0; index < last; ++index) {
            (void)getModuleFipsMode(index, allSet, *enclosure, records);
        }
    }
    if (!allSet) {
        TAVU_LOG("FIPS bit is not set on one or more modules");
        return resultFipsNotSet;
    }
    return 0;
}

// Finds the record of one bay and clears allSet when its FIPS setting falls short. The verdict
// travels through allSet alone, as the return value is 0 on each path, which is why the caller can
// ignore it.
int getModuleFipsMode(int index, bool& allSet, const EnclosureInfo_t& enclosure,
                      const std::vector<ZvmModuleFips>& records)
{
    if (index < 0 || index >= maxInterconnectBays) {
        return 0;
    }
    const BayInfo_t* bay = enclosure.bays[static_cast<std::size_t>(index)].get();
    // Bays that are empty, powered off or without module information are not held against the
    // result.
    if (bay == nullptr || bay->moduleInfoAvailable != 1 || bay->powerState != powerOn) {
        return 0;
    }
    for (const ZvmModuleFips& record : records) {
        // The bay number alone is not unique across enclosures, so the serial number must match
        // too, ignoring case.
        if (record.bay != index + 1 ||
            ::strcasecmp(record.enclosureSerial.c_str(), enclosure.serialNumber.c_str()) != 0) {
            continue;
        }
        // An Ethernet module needs both its own FIPS bit and the domain's configured flag; with
        // the bit set but the flag clear it fails. An FC module is judged by the configured flag
        // alone.
        if (isEnetModuleType(bay->moduleType) && !(bay->fipsBit && record.fipsConfigured)) {
            allSet = false;
            TAVU_LOG("[%s:%d] %s", enclosure.serialNumber.c_str(), index + 1,
                     "FIPS bit is not set");
        } else if (isFcModuleType(bay->moduleType) && !record.fipsConfigured) {
            allSet = false;
            TAVU_LOG("[%s:%d] %s", enclosure.serialNumber.c_str(), index + 1,
                     "FIPS is not configured on this module");
        }
        // The first matching record settles the bay; later ones are not looked at.
        break;
    }
    return 0;
}

int getStackingLinks(DomainInfo& domain, const std::string& zvmAddress, const std::string& user,
                     SecureBuffer password)
{
    // Both answers are written straight into the domain record, the redundant flag through the
    // first argument and the connected one through the fourth. The returned code has to be checked
    // before either is used.
    const int result = fw_zvm_get_StackingLinks(domain.stackingRedundant, zvmAddress, user,
                                                domain.stackingConnected, std::move(password));
    if (result != 0) {
        TAVU_LOG("Failed to get the Stacking links");
    }
    return result;
}
