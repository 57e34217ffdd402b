/*
 * Builds the record of one enclosure in two passes over its Bayward session. identifyEnclosure
 * must come first, because it sets the type, the endpoint kind and the bayCount that
 * fillEnclosureTrayInfo loops over. Each bay then goes through fillBayInfo: tray status, tray name
 * and part number, module type from the part number, and last the module's own report. A failure
 * is kept in the bay's record as moduleInfoAvailable 0 and a resultText, so one bad bay does not
 * stop the others.
 */
#include "Enclosure/EnclosureInventory.h"

#include "BwWrap.h"
#include "Enclosure/BayPosition.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/ModuleInformation.h"
#include "Enclosure/PeerFields.h"
#include "ModuleModels.h"
#include "Platform/Clock.h"
#include "StringUtil.h"
#include "TavuLog.h"

#include <array>
#include <new>
#include "EnclosureRecords.h"
#include "TavuErrors.h"

namespace {

// Accepted as healthy alongside opStatusOk wherever the operational status is tested here.
constexpr int opStatusOther = 1;
constexpr int opStatusOk = 2;
constexpr int largeBayCount = 8;
constexpr int smallBayCount = 4;

// Indexed directly by the presence value, so the order is fixed: 3 gives "PRESENT". Entry 1
// doubles as the fallback in presenceName.
constexpr std::array<const char*, 5> presenceNames = {"ERROR", "UNKNOWN", "ABSENT", "PRESENT",
                                                      "SUBSUMED"};

bool namesFit(const std::string& productName, const std::string& serialNumber,
              const std::string& name)
{
    // The serial number is the first half of every ModuleId: no ':' in it.
    return fitsTextField(productName) && fitsTextField(name) && fitsTextField(serialNumber) &&
           serialNumber.find(':') == std::string::npos;
}

int readRackManagerBays(EnclosureInfo_t& enclosure)
{
    int count = 0;
    int result = fw_bw_get_InterconnectTrayBays(enclosure.bwSession.get(), count);
    // bayCount later drives the loop that fills the bay slots, so a count outside 0 to
    // maxInterconnectBays must not reach the record. Zero is accepted and simply means that no bay
    // is read.
    if (result == 0 && (count < 0 || count > maxInterconnectBays)) {
        TAVU_LOG("The target reports %d interconnect bays", count);
        result = TAVU_FAILED;
    }
    if (result != 0) {
        TAVU_LOG("Failed to get the number of trays supported by target");
        return result;
    }
    enclosure.bayCount = count;
    return 0;
}

bool readTrayStatus(bw_info_t* session, BayInfo_t& bay)
{
    // A bay that never answers costs 30 calls and 29 pauses, so at least 29 seconds, and
    // fillEnclosureTrayInfo reads bays one after another.
    for (int attempt = 1; attempt <= trayStatusAttempts; ++attempt) {
        TrayStatus status;
        if (fw_bw_get_interconnectTrayStatus(session, bay.bayNumber, &status) == 0) {
            bay.presence = status.presence;
            bay.operationalStatus = status.operationalStatus;
            bay.powerState = status.power;
            return true;
        }
        bay.resultText.set("Unable to get module information");
        TAVU_LOG("fw_bw_get_interconnectTrayStatus failed, trying again");
        // No pause follows the last attempt, since nothing is left to wait for.
        if (attempt < trayStatusAttempts) {
            tavu::platform::sleepMs(trayStatusRetryDelayMs);
        }
    }
    return false;
}

bool readTrayInfo(bw_info_t* session, BayInfo_t& bay)
{
    int trayType = 0;
    std::string name;
    std::string partNumber;
    const int result =
        fw_bw_get_InterconnectTrayInfo(session, bay.bayNumber, trayType, name, partNumber);
    // Name and part number are stored together or not at all. One that does not fit its field
    // makes the bay count as unread, just like a failed call. The tray type is not kept;
    // fillBayInfo derives the module type from the part number.
    if (result == 0 && (!fitsTextField(name) || !fitsTextField(partNumber))) {
        TAVU_LOG("Bay %d: the module's name or part number does not fit its field", bay.bayNumber);
    } else if (result == 0) {
        bay.moduleName = std::move(name);
        bay.partNumber = std::move(partNumber);
        return true;
    }
    bay.resultText.set("Unable to get module information");
    TAVU_LOG("fw_getTrayType failed");
    return false;
}

void readVlanId(EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    bw_info_t* session = enclosure.bwSession.get();
    // Without VLAN enabled on the session the bay is not asked, and its VLAN fields stay as they
    // were.
    if (session->vlanEnabled.load() != 1) {
        return;
    }
    int vlanId = 0;
    bool tagged = false;
    // A missing VLAN id is only logged; it does not make the bay or its module unreadable.
    if (fw_bw_get_TrayVlanId(session, bay.bayNumber, vlanId, tagged) != 0) {
        TAVU_LOG("[%s:%d] %s", enclosure.serialNumber.c_str(), bay.bayNumber,
                 "Error: Could not retrieve vlan id");
        return;
    }
    bay.vlanId = vlanId;
    bay.vlanIdPresent = tagged;
}

// Step of fillBayInfo: what the module itself reports. 0 or the reading's code.
int readModule(EnclosureInfo_t& enclosure, BayInfo_t& bay, bool readCheckpoint)
{
    if (isFcModuleType(bay.moduleType)) {
        readVlanId(enclosure, bay);
        const int result = fillFcTrayInfo(enclosure, bay);
        if (result != 0) {
            TAVU_LOG("fillFcTrayInfo failed");
        }
        return result;
    }
    if (isEnetModuleType(bay.moduleType)) {
        readVlanId(enclosure, bay);
        const int result = fillEnetTrayInfo(enclosure, bay, readCheckpoint);
        if (result != 0) {
            TAVU_LOG("fillEnetTrayinfo failed");
        }
        return result;
    }
    // A module that is neither Fibre Channel nor Ethernet has nothing to report itself. It counts
    // as success, so its record keeps just the Bayward's data.
    return 0;
}

} // namespace

int identifyEnclosure(EnclosureInfo_t& enclosure)
{
    TAVU_ASSERT(enclosure.bwSession != nullptr);
    bw_info_t* session = enclosure.bwSession.get();
    std::string productName;
    std::string serialNumber;
    std::string name;
    int result = fw_bw_get_EnclosureName(session, productName, serialNumber, name);
    // Checked before the first assignment, so a name that does not fit leaves the enclosure's
    // record untouched.
    if (result == 0 && !namesFit(productName, serialNumber, name)) {
        TAVU_LOG("The enclosure's name, product name or serial number does not fit its field");
        result = TAVU_FAILED;
    }
    if (result != 0) {
        TAVU_LOG("Unable to get enclosure name");
        TAVU_LOG("fw_bw_get_EnclosureName failed");
        return result;
    }
    enclosure.productName = productName;
    enclosure.serialNumber = serialNumber;
    enclosure.name = name;
    // An unknown product name still returns 0, with bayCount and endpoint kind unchanged.
    // Rejecting such an enclosure is left to checkEnclosurePartNumber.
    enclosure.enclosureType = ENCLOSURE_TYPE_UNSUPPORTED;
    if (containsNoCase("tolk-l", productName)) {
        enclosure.enclosureType = ENCLOSURE_TYPE_LARGE;
        enclosure.bayCount = largeBayCount;
        session->endpointKind = BW_ENDPOINT_BAYWARD;
    } else if (containsNoCase("tolk-s", productName)) {
        enclosure.enclosureType = ENCLOSURE_TYPE_SMALL;
        enclosure.bayCount = smallBayCount;
        session->endpointKind = BW_ENDPOINT_BAYWARD;
    } else if (containsNoCase("Helmsor", productName)) {
        enclosure.enclosureType = ENCLOSURE_TYPE_RACK_MANAGER;
        session->endpointKind = BW_ENDPOINT_HELMSOR;
        // When this fails, the names, type and endpoint kind are already stored; only bayCount
        // keeps its old value.
        result = readRackManagerBays(enclosure);
    }
    TAVU_LOG("Target name: %s", productName.c_str());
    return result;
}

// Decides by enclosureType alone, so identifyEnclosure must have run; the part number only goes to
// the log.
bool checkEnclosurePartNumber(const EnclosureInfo_t& enclosure)
{
    switch (enclosure.enclosureType) {
    case ENCLOSURE_TYPE_LARGE:
    case ENCLOSURE_TYPE_SMALL:
    case ENCLOSURE_TYPE_RACK_MANAGER:
        return true;
    default:
        TAVU_LOG("This version of the application does not support the target enclosure");
        TAVU_LOG("Enclosure part number: %s", enclosure.partNumber.c_str());
        return false;
    }
}

const char* presenceName(int presence)
{
    if (presence < 0 || static_cast<std::size_t>(presence) >= presenceNames.size()) {
        return presenceNames[1];
    }
    return presenceNames[static_cast<std::size_t>(presence)];
}

void initBayInfo(BayInfo_t& bay, int bayNumber)
{
    bay.bayNumber = bayNumber;
    bay.moduleType = MODULE_TYPE_NONE;
    // Starts at 1 because checkModuleAccessible refuses a bay without it; fillBayInfo sets it to 0
    // when a reading fails or the bay holds no workable module.
    bay.moduleInfoAvailable = 1;
    bay.firmwareSupportedInEnclosure = 0;
    bay.packageSupportsModule = 0;
    bay.applicationSupportsModule = 0;
    bay.ftpPortUsable = 0;
    bay.okToUpgrade = 0;
}

// Needs the part number, so it is meaningful only after the tray info has been read.
void checkModuleSupported(BayInfo_t& bay)
{
    bay.applicationSupportsModule = lookupModuleType(bay.partNumber) != MODULE_TYPE_NONE ? 1 : 0;
}

bool checkModuleAccessible(BayInfo_t* bay, unsigned updateFlags)
{
    if (bay == nullptr) {
        TAVU_LOG("%s is null!!\n", "bay");
        return false;
    }
    // The first failing test gives the reason, in the order presence, power, health, contact. The
    // force flag skips the health test alone: with 0x20 set, a powered-off module is still
    // refused. On success resultText is left as it was.
    const char* reason = nullptr;
    if (bay->presence != presencePresent) {
        TAVU_LOG("Module not present in bay %d", bay->bayNumber);
        reason = "Module not present";
    } else if (bay->powerState != powerOn) {
        TAVU_LOG("Module in bay %d is not powered on", bay->bayNumber);
        reason = "Module not powered on";
    } else if (bay->operationalStatus != opStatusOk && bay->operationalStatus != opStatusOther &&
               (updateFlags & updateFlagForceHealth) == 0) {
        TAVU_LOG("Module in bay %d is not operational", bay->bayNumber);
        reason = "Module not operational";
    } else if (bay->moduleInfoAvailable != 1) {
        TAVU_LOG("contactOk is FALSE for bay %d", bay->bayNumber);
        reason = "Module inaccessible";
    }
    if (reason == nullptr) {
        return true;
    }
    bay->resultText.set(reason);
    return false;
}

BayInfo_t* fillBayInfo(EnclosureInfo_t& enclosure, int bayNumber, bool readCheckpoint)
{
    TAVU_ASSERT(enclosure.bwSession != nullptr);
    const BayPosition position = BayPosition::fromBayNumber(bayNumber);
    TAVU_ASSERT(position.valid());
    auto& slot = enclosure.bays[static_cast<std::size_t>(position.index())];
    // The slot gives up its old record here, so a pointer taken from it earlier must not be used
    // afterwards. The slot keeps ownership of the new record; callers only borrow the returned
    // pointer.
    slot.reset(new (std::nothrow) BayInfo_t);
    if (slot == nullptr) {
        TAVU_LOG("malloc failed");
        return nullptr;
    }
    BayInfo_t& bay = *slot;
    initBayInfo(bay, bayNumber);
    bw_info_t* session = enclosure.bwSession.get();
    if (!readTrayStatus(session, bay) || !readTrayInfo(session, bay)) {
        bay.moduleInfoAvailable = 0;
        return nullptr;
    }
    // Must precede readModule, which picks the Fibre Channel or Ethernet reading by this type.
    bay.moduleType = lookupModuleType(bay.partNumber);
    // Only a module that is there and powered is read in spite of an odd
    // operational status; an empty or switched-off bay never is, whatever
    // status the Bayward gives it.
    const bool thereAndPowered = bay.presence == presencePresent && bay.powerState == powerOn;
    // moduleInfoAvailable is still 1 here, so a present, powered module can only have failed the
    // health test. Present, powered and status 3 therefore goes on to readModule, while an absent
    // bay with status 3 stops here.
    if (!checkModuleAccessible(&bay, 0) &&
        (!thereAndPowered || bay.operationalStatus == opStatusOk ||
         bay.operationalStatus == opStatusOther)) {
        // Replaces the reason checkModuleAccessible has just written: a switched-off module ends
        // up with "PRESENT", not "Module not powered on".
        bay.resultText.set(presenceName(bay.presence));
        bay.moduleInfoAvailable = 0;
        return &bay;
    }
    if (readModule(enclosure, bay, readCheckpoint) != 0) {
        bay.moduleInfoAvailable = 0;
        // Null tells the caller of the failure, but the record stays in its slot with what the
        // Bayward reported.
        return nullptr;
    }
    return &bay;
}

int fillEnclosureTrayInfo(EnclosureInfo_t& enclosure, bool readCheckpoint)
{
    TAVU_ASSERT(enclosure.bwSession != nullptr);
    // Asked before the bays because readVlanId consults the session's VLAN setting. The code is
    // held until the end, so a failure here does not keep the bays from being read.
    const int result = fw_bw_get_VlanInfo(enclosure.bwSession.get());
    for (int bayNumber = 1; bayNumber <= enclosure.bayCount; ++bayNumber) {
        if (fillBayInfo(enclosure, bayNumber, readCheckpoint) == nullptr) {
            TAVU_LOG("[%s:%d] %s", enclosure.serialNumber.c_str(), bayNumber,
                     "Failed to get the Enclosure tray Info");
        }
    }
    return result;
}
