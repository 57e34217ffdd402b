// Whether the domain could go back to the firmware it ran before the last
// update: read from the configuration copy that update left on the module.
#include "Enclosure/BayAddressing.h"
#include "Enclosure/BayPosition.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/ZvmConfigRepair.h"
#include "ModuleAccess/TavuSftp.h"
#include "Operations/DomainInformation.h"
#include "StringUtil.h"
#include "TavuContext.h"
#include "TavuLog.h"
#include "EnclosureRecords.h"

namespace {

constexpr double rollbackFirmware = 3.7;

bool copyReadable(const BayInfo_t* bay)
{
    return bay != nullptr && bay->powerState == powerOn && bay->moduleInfoAvailable != 0;
}

} // namespace

int readPairRollbackCopy(EnclosureInfo_t& primary, std::string& version, std::string& serial,
                         std::string& third)
{
    version.clear();
    serial.clear();
    third.clear();
    const BayInfo_t* primaryBay = primaryModuleBay(primary);
    const BayInfo_t* backupBay = backupModuleBay(primary);
    const bool backupPresent = backupBay != nullptr && isModulePresent(backupBay);
    // The backup first when the primary does not sit in a lower bay, else
    // the primary. After a rollback whose lower module made its copy active
    // while the primary stayed in the higher bay (the roles swapped, that
    // module back on the firmware it ran), the backup keeps no copy any
    // more and the primary still keeps the one that takes it back: the
    // primary is read then. A primary in the lower bay that keeps none
    // needs no copy of its backup's.
    const BayInfo_t* first = primaryBay;
    const BayInfo_t* partner = nullptr;
    if (primary.primaryModuleIndex >= primary.backupModuleIndex && backupPresent) {
        first = backupBay;
        partner = primaryBay;
    }
    // A module that cannot say what it keeps moves nothing: its partner is
    // read only once it said that it keeps no copy.
    if (!copyReadable(first)) {
        return TavuSftp::nothingMatched;
    }
    const int result = getRollbackConfigFileName(*first, version, serial, third);
    if (result != TavuSftp::nothingMatched || partner == first || !copyReadable(partner)) {
        return result;
    }
    const int partnerResult = getRollbackConfigFileName(*partner, version, serial, third);
    if (partnerResult != 0 && partnerResult != TavuSftp::nothingMatched) {
        // What the partner keeps could not be read: no rollback rests on it.
        TAVU_LOG("The rollback copy kept on %s could not be read", partner->moduleAddress.c_str());
        return TavuSftp::nothingMatched;
    }
    if (partnerResult == 0) {
        TAVU_LOG("The rollback copy is kept on %s", partner->moduleAddress.c_str());
    }
    return partnerResult;
}

namespace {

bool subordinateBelowPrimary(EnclosureInfo_t& primary, int primaryBayNumber)
{
    for (int bayNumber = 1; bayNumber < primaryBayNumber; ++bayNumber) {
        const BayInfo_t* bay = bayByNumber(primary, bayNumber);
        if (bay != nullptr && bay->presence == presencePresent &&
            isEnetModuleType(bay->moduleType) && bay->zvmMode == ZVM_MODE_SLAVE) {
            return true;
        }
    }
    return false;
}

// The rules under which a rollback copy still cannot be used.
void applyRollbackRules(TavuContext& context, EnclosureInfo_t& primary, std::string& version)
{
    const BayInfo_t* primaryBay = primaryModuleBay(primary);
    const BayInfo_t* backupBay = backupModuleBay(primary);
    const int zvem = context.zvemMode;
    if (!version.empty() && (zvem == ZVEM_LOCKED_MAINTAINED || zvem == ZVEM_FIRMWARE_MAINTENANCE ||
                             zvem == ZVEM_NOT_DETERMINED)) {
        TAVU_LOG("ZVM is under ZVEM Locked state or ZVEM Firmware maintenance mode. Rollback will "
                 "not be supported");
        version.clear();
    }
    if (!version.empty() &&
        (primaryBay == nullptr || toDouble(primaryBay->firmwareRevision) < rollbackFirmware)) {
        TAVU_LOG("Current version of ZVM does not support rollback");
        version.clear();
    }
    if (!version.empty() && primaryBay->bayNumber % 2 == 0 &&
        (backupBay == nullptr || !isModulePresent(backupBay))) {
        TAVU_LOG("Primary module is in the even bay and there is no presence of Backup module. "
                 "Rollback will not be supported");
        version.clear();
    }
    if (!version.empty() && subordinateBelowPrimary(primary, primaryBay->bayNumber)) {
        TAVU_LOG("Subordinate modules are present in bays lower than primary ZVM. Rollback will "
                 "not be supported");
        version.clear();
    }
    if (!version.empty() && !context.asideBesideActive.empty()) {
        TAVU_LOG("A module of the pair keeps a configuration archive from a rollback that did not "
                 "finish beside its active archive. Rollback will not be supported");
        version.clear();
    }
}

} // namespace

int analyseRollback(DomainInfo& info, TavuContext& context, EnclosureInfo_t& primary)
{
    bool serversOn = false;
    if (const int result = getServerPowerStatus(context, serversOn); result != 0) {
        TAVU_LOG("Error in getting server power status");
        return result;
    }
    std::string version;
    std::string serial;
    std::string safeMode;
    const int result = readPairRollbackCopy(primary, version, serial, safeMode);
    // A module that keeps no copy was never updated: no rollback, no
    // failure.
    if (result != 0 && result != TavuSftp::nothingMatched) {
        TAVU_LOG("Failed to get the Version and Enc serial number from backedup zvmConfig "
                 "file from Primary Module");
        return result;
    }
    info.rollbackVersion = version;
    context.rollbackVersion = version;
    if (!version.empty() && serial == primary.serialNumber && equalsIgnoreCase(safeMode, "NO_SAFE") &&
        serversOn) {
        TAVU_LOG("Rollback downgrade will not be supported. Presence of PoweredON servers and "
                 "server profile migration after upgrade will not allow downgrade");
        version.clear();
    }
    applyRollbackRules(context, primary, version);
    info.rollbackVersion = version;
    if (!version.empty()) {
        info.rollbackPossible = true;
        context.rollbackPossible = true;
    }
    return 0;
}
