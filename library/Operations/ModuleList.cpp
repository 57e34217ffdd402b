/*
 * Flattens the enclosure model into one list of plain records that covers the domain's bays.
 * getModuleList checks the session, reads the primary module's generation numbers once, and passes
 * them to getEnclosureModuleList for enclosure 0 and, in a multi-enclosure domain, for the further
 * ones. For each enclosure the bay records are read under the readBays hold, since an update run
 * can change them meanwhile. Model enumerations are turned into the record's own numbers on the
 * way.
 */
#include "Operations/ModuleList.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "Package/PackageImages.h"
#include "Operations/TavuOperations.h"
#include "TavuLog.h"
#include "EnclosureRecords.h"
#include "TavuErrors.h"

namespace {

constexpr int maxDomainEnclosures = 4;

// The numbers do not follow the order of an update's stages: transferring is 4, while updating is
// 2 and activating 3. A state without a case here gives 0.
int moduleUpdateState(int bayState)
{
    switch (bayState) {
    case UPDATE_STATE_TRANSFERRING: return 4;
    case UPDATE_STATE_UPDATING: return 2;
    case UPDATE_STATE_ACTIVATING: return 3;
    case UPDATE_STATE_SUCCESS: return 6;
    case UPDATE_STATE_FAILED: return 7;
    case UPDATE_STATE_NOT_ATTEMPTED: return 8;
    default: return 0;
    }
}

// moduleRecord depends on 0 and 1 being primary and backup, since it fills the checkpoint state
// for those two alone. A mode without a case gives 5.
int zvmRole(int zvmMode)
{
    switch (zvmMode) {
    case ZVM_MODE_SLAVE: return 2;
    case ZVM_MODE_AUTO: return 4;
    case ZVM_MODE_PRIMARY: return 0;
    case ZVM_MODE_BACKUP: return 1;
    case ZVM_MODE_UNINTEGRATED: return 3;
    default: return 5;
    }
}

// Gives 0 for a match and 1 for a mismatch. A bay generation below 1 counts as not known and gives
// 3 if the bay's firmware is marked incompatible, else 2. When no primary module was found the
// numbers in g are zero, so a bay with known generations gives 1.
int generationMatch(const BayInfo_t& bay, const ModelGenerationInfo& g)
{
    if (bay.modelGeneration < 1 || bay.discoveryGeneration < 1) {
        return bay.firmwareIncompatible ? 3 : 2;
    }
    // A nonzero alternative generation replaces the configuration's. With a bay discovery
    // generation of 7, an alternative of 0 needs a configuration value of 7; an alternative of 7
    // matches whatever the configuration holds; an alternative of 6 fails even if the
    // configuration says 7.
    const bool discoveryMatches =
        (bay.altDiscoveryGeneration == 0 &&
         g.configDiscoveryGeneration == bay.discoveryGeneration) ||
        bay.altDiscoveryGeneration == bay.discoveryGeneration;
    const bool matches = bay.modelGeneration == g.primaryModelGeneration &&
                         g.primaryModelGeneration == g.configModelGeneration && discoveryMatches;
    return matches ? 0 : 1;
}

// 1 when a primary module's partner bay holds a present, powered module of
// its type; 2 when it does not (or the partner bay is not known); 3 for
// every module that is not the primary.
int partnerState(const BayInfo_t& bay, const EnclosureInfo_t& enclosure)
{
    if (bay.zvmMode != ZVM_MODE_PRIMARY) {
        return 3;
    }
    const BayInfo_t* other =
        bayAt(enclosure, BayPosition::fromBayNumber(bay.bayNumber).partner());
    const bool paired = other != nullptr && other->presence == presencePresent &&
                        other->powerState == powerOn && other->moduleType == bay.moduleType;
    return paired ? 1 : 2;
}

// Reads the bay without taking the hold itself, so the caller must have it. Role, checkpoint and
// generation fields are set for Enet types alone; other modules keep the defaults of ModuleInfo.
ModuleInfo moduleRecord(const BayInfo_t& bay, const EnclosureInfo_t& enclosure,
                        const ModelGenerationInfo& generations)
{
    ModuleInfo module;
    module.moduleId = makeModuleId(enclosure.serialNumber, bay.bayNumber);
    module.bay = bay.bayNumber;
    module.moduleName = bay.moduleName;
    module.partNumber = bay.partNumber;
    module.moduleAddress = bay.moduleAddress;
    module.moduleType = bay.moduleType;
    module.vlanIdPresent = bay.vlanIdPresent;
    if (bay.vlanIdPresent) {
        module.vlanId = bay.vlanId;
    }
    FirmwareComponent firmware;
    (void)parseVersionText(bay.firmwareVersion, firmware);
    module.currentFirmware.version = firmware.version;
    module.currentFirmware.build = firmware.build;
    module.currentFirmware.major = firmware.major;
    module.currentFirmware.minor = firmware.minor;
    module.updateState = moduleUpdateState(bay.updateState.load());
    module.updatePercent = bay.percent.load();
    module.presence = bay.presence;
    module.powerState = bay.powerState;
    module.operationalStatus = bay.operationalStatus;
    module.chassisKind = bay.moduleType == MODULE_TYPE_ZV_RACK ? 1 : 0;
    module.enclosureSerial = enclosure.serialNumber;
    module.statusText = bay.resultText.get();
    module.rebooted = bay.rebooted;
    module.enclosureName = enclosure.name;
    module.partnerState = partnerState(bay, enclosure);
    if (isEnetModuleType(bay.moduleType)) {
        module.zvmRole = zvmRole(bay.zvmMode);
        if (module.zvmRole == 0 || module.zvmRole == 1) {
            // The sense is turned round: a valid checkpoint (1) is reported as 0, an invalid one
            // (0) as 1, and any other value as 2.
            module.checkpointState = bay.checkpointValid == 1 ? 0 : bay.checkpointValid == 0 ? 1 : 2;
        }
        module.generationMatch = generationMatch(bay, generations);
    }
    return module;
}

} // namespace

// Appends without clearing, so getModuleList can gather several enclosures in one vector. A failed
// lookup returns before anything is added.
int getEnclosureModuleList(std::vector<ModuleInfo>& modules, TavuContext& context, int index,
                           const ModelGenerationInfo& generations)
{
    EnclosureInfo_t* enclosure = nullptr;
    if (const int result = getEnclosure(&context, index, enclosure); result != 0) {
        return result;
    }
    if (enclosure == nullptr) {
        return 0;
    }
    // An update run may be writing these records.
    const auto hold = readBays(*enclosure);
    for (int bayNumber = 1; bayNumber <= enclosure->bayCount; ++bayNumber) {
        const BayInfo_t* bay = bayByNumber(*enclosure, bayNumber);
        if (bay == nullptr) {
            // A bay that was never read is listed as nothing known about it.
            ModuleInfo unknown;
            unknown.moduleId = makeModuleId(enclosure->serialNumber, bayNumber);
            unknown.bay = bayNumber;
            unknown.enclosureSerial = enclosure->serialNumber;
            unknown.enclosureName = enclosure->name;
            unknown.chassisKind = 0;
            unknown.presence = 1;
            unknown.partnerState = 3;
            modules.push_back(unknown);
            continue;
        }
        modules.push_back(moduleRecord(*bay, *enclosure, generations));
    }
    return 0;
}

// Fills info from the first bay in primary mode and stops there. On both failures info is left as
// the caller passed it.
int getPrimaryModelGenerationInfo(ModelGenerationInfo& info, TavuContext& context)
{
    EnclosureInfo_t* enclosure = getPrimaryEnclosure(context.enclosures);
    if (enclosure == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    const auto hold = readBays(*enclosure);
    for (int bayNumber = 1; bayNumber <= enclosure->bayCount; ++bayNumber) {
        const BayInfo_t* bay = bayByNumber(*enclosure, bayNumber);
        if (bay != nullptr && bay->zvmMode == ZVM_MODE_PRIMARY) {
            info.primaryModelGeneration = bay->modelGeneration;
            info.primaryDiscoveryGeneration = bay->discoveryGeneration;
            info.configModelGeneration = enclosure->configModelGeneration;
            info.configDiscoveryGeneration = enclosure->configDiscoveryGeneration;
            return 0;
        }
    }
    TAVU_LOG("getPrimaryModelGenerationInfo: could not find primary module");
    return 1;
}

// Only the session check can fail the call. An enclosure that cannot be read adds no records and
// the others are still listed.
int TavuOperations::getModuleList(std::vector<ModuleInfo>& modules)
{
    TavuContext* context = this->context();
    TAVU_ASSERT(context != nullptr);
    if (const int result = checkSession(*context); result != 0) {
        return result;
    }
    ModelGenerationInfo generations;
    if (context->inZvDomain) {
        (void)getPrimaryModelGenerationInfo(generations, *context);
    }
    (void)getEnclosureModuleList(modules, *context, 0, generations);
    if (context->multiEnclosure) {
        // Starts at 1 because enclosure 0 was listed above; the last index is 3.
        for (int index = 1; index < maxDomainEnclosures; ++index) {
            (void)getEnclosureModuleList(modules, *context, index, generations);
        }
    }
    return 0;
}
