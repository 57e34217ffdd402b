/*
 * Carries out two operator actions on interconnect modules: a power switch sent through the
 * enclosure's Bayward session, and a role change sent to the primary module itself. The power path
 * reads the bay afresh and judges presence and power state on that reading before it sends
 * anything. The reset path reads nothing anew: it picks its module from the records already in the
 * context, so the inventory must have been gathered first. Both return at the first step that
 * fails.
 */
#include "Enclosure/PowerReset.h"

#include "BwWrap.h"
#include "Enclosure/EnclosureInventory.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "ModuleAccess/CliCommands.h"
#include "Platform/Clock.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <algorithm>
#include "EnclosureRecords.h"
#include "TavuErrors.h"

namespace {

constexpr int resultSubordinateFailed = 214;
constexpr int resultAutoFailed = 215;
constexpr int resultSamePowerState = 233;
// The Bayward client's power modes.
constexpr int bwPowerModeOff = 1;
constexpr int bwPowerModeOn = 2;
constexpr int bwPowerModeCycle = 3;

void logBay(const EnclosureInfo_t& enclosure, int bayNumber, const char* text)
{
    TAVU_LOG("[%s:%d] %s", enclosure.serialNumber.c_str(), bayNumber, text);
}

// Translates the caller's numbering into the Bayward client's, which differs: MODULE_POWER_REBOOT
// is 5 here and goes out as 3. 0 is none of the client's modes, so it marks an unknown operation.
int bwPowerMode(int operation)
{
    switch (operation) {
    case MODULE_POWER_ON:
        return bwPowerModeOn;
    case MODULE_POWER_OFF:
        return bwPowerModeOff;
    case MODULE_POWER_REBOOT:
        return bwPowerModeCycle;
    default:
        return 0;
    }
}

} // namespace

int setModulePower(TavuContext& context, int bayNumber, int operation)
{
    if (bayNumber < 1 || bayNumber > maxInterconnectBays) {
        TAVU_LOG("Invalid bay number: %d", bayNumber);
        return TAVU_INVALID_PARAMETER;
    }
    const int mode = bwPowerMode(operation);
    if (mode == 0) {
        return TAVU_INVALID_PARAMETER;
    }
    EnclosureInfo_t* enclosure = nullptr;
    if (const int result = getEnclosure(&context, 0, enclosure); result != 0) {
        return result;
    }
    // A bay the enclosure does not have, or an enclosure without a session,
    // cannot be read.
    const BayInfo_t* bay = nullptr;
    // The earlier check covers only the fixed limit. In an enclosure with a bayCount of 4, bay 6
    // passes that one and stops here, leaving `bay` null.
    if (enclosure != nullptr && enclosure->bwSession != nullptr &&
        bayNumber <= enclosure->bayCount) {
        bay = fillBayInfo(*enclosure, bayNumber, enclosure->zvMode == 1);
    }
    if (bay == nullptr) {
        if (enclosure != nullptr) {
            logBay(*enclosure, bayNumber, "Failed to retrieve the module information.");
        }
        TAVU_LOG("ErrorCode :%d  Error :%s", TAVU_FAILED, tavuErrorText(TAVU_FAILED).c_str());
        return TAVU_FAILED;
    }
    if (bay->presence != presencePresent) {
        logBay(*enclosure, bayNumber, "Module not present");
        return TAVU_MODULE_NOT_PRESENT;
    }
    // Only on and off are compared with the present state; a reboot goes out whatever the power
    // state is.
    if (operation == MODULE_POWER_ON && bay->powerState == powerOn) {
        logBay(*enclosure, bayNumber, "The module is already powered on.");
        return resultSamePowerState;
    }
    if (operation == MODULE_POWER_OFF && bay->powerState == powerOff) {
        logBay(*enclosure, bayNumber, "The module is already powered off.");
        return resultSamePowerState;
    }
    return fw_bw_setInterconnectTrayPower(enclosure->bwSession.get(), bayNumber, mode);
}

int resetZvm(TavuContext& context)
{
    EnclosureInfo_t* enclosure = getPrimaryEnclosure(context.enclosures);
    if (enclosure == nullptr) {
        // Not a success: nothing was reset.
        TAVU_LOG("Unable to find Primary Enclosure");
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    const BayInfo_t* bay = nullptr;
    // The cap keeps the index inside the bays even if the enclosure reports more of them.
    const int last = std::min(enclosure->bayCount, maxInterconnectBays);
    for (int index = 0; index < last && bay == nullptr; ++index) {
        const BayInfo_t* candidate = enclosure->bays[static_cast<std::size_t>(index)].get();
        if (candidate != nullptr && isEnetModuleType(candidate->moduleType) &&
            candidate->zvmMode == ZVM_MODE_PRIMARY) {
            bay = candidate;
        }
    }
    if (bay == nullptr) {
        TAVU_LOG("Error: Primary ZVM not found");
        return TAVU_NO_PRIMARY_ZVM;
    }
    const int bayNumber = bay->bayNumber;
    // Checked before any role is touched, so a module that could not be read keeps the role it
    // has.
    if (bay->moduleInfoAvailable == 0) {
        logBay(*enclosure, bayNumber, "Unable to communicate");
        return TAVU_NO_MODULE_CONTACT;
    }
    logBay(*enclosure, bayNumber, "Setting to subordinate");
    if (fw_set_slave_mode(bay->moduleAddress, bay->modulePassword) != 0) {
        logBay(*enclosure, bayNumber, "Error: could not set to subordinate");
        return resultSubordinateFailed;
    }
    TAVU_LOG("Done");
    TAVU_LOG("Waiting 15 seconds...");
    // Blocks the calling thread for the whole pause.
    tavu::platform::sleepMs(zvmResetPauseMs);
    TAVU_LOG("Done");
    logBay(*enclosure, bayNumber, "Setting to auto");
    // A failure here differs from the one above: the subordinate role was already accepted, and
    // nothing in this function takes it back.
    if (fw_set_auto_mode(bay->moduleAddress, bay->modulePassword) != 0) {
        logBay(*enclosure, bayNumber, "Error: Could not set to auto");
        return resultAutoFailed;
    }
    TAVU_LOG("Done");
    logBay(*enclosure, bayNumber, "Reset complete");
    // The 90 seconds are only announced; the call returns at once, so 0 means both role changes
    // were accepted, not that the manager is ready.
    logBay(*enclosure, bayNumber,
           "Please wait 90 seconds for Zevrin Manager to complete initialization");
    return 0;
}
