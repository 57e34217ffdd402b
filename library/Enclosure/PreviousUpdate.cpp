#include "Enclosure/PreviousUpdate.h"

#include "Enclosure/UpdateMarkers.h"
#include "ModuleAccess/CliCommands.h"
#include "ModuleAccess/TavuSftp.h"
#include "Package/PackagePolicy.h"
#include "TavuLog.h"

#include <algorithm>
#include <strings.h>

namespace {

constexpr int resultNoSftpSession = 54;
constexpr int resultIncompleteUpdate = 134;

// The markers up to "updating" are left once the image is in place: a reset
// activates it. The later ones mean the transfer itself did not finish.
bool imageWasInPlace(std::string_view word)
{
    return word == "checkpoint" || word == "updated";
}

bool stillMayBeRunning(std::string_view word)
{
    return word != "checkpoint" && word != "updated";
}

void reportFinding(BayInfo_t& bay, std::string_view word)
{
    TAVU_LOG("\nPrevious firmware update process on the module in bay %d did not complete",
             bay.bayNumber);
    if (imageWasInPlace(word)) {
        TAVU_LOG("The module should be reset to activate the firmware.");
    }
    if (stillMayBeRunning(word)) {
        TAVU_LOG("or may be in progress. Please wait at least 20 minutes to ensure the update");
        TAVU_LOG("completes before attempting to reset the module.");
    }
    const bool activationPending = imageWasInPlace(word) || word == "updating";
    bay.resultText.set(activationPending
                           ? "The module firmware was not activated or is still in progress."
                           : "The module firmware update was not completed. Module reset needed.");
}

} // namespace

bool isModuleSelected(const std::string& moduleId, const std::vector<std::string>& selection)
{
    for (const std::string& entry : selection) {
        if (strcasecmp(entry.c_str(), moduleId.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

namespace {

// Over the context's owning list and the monitor's borrowed one alike.
template <typename List>
bool anyFcModuleSelected(const List& enclosures, const std::vector<std::string>& selection,
                         int fcType, bool allModules)
{
    if (fcType != MODULE_TYPE_ZV_FC && fcType != MODULE_TYPE_ZV_FC2) {
        return false;
    }
    for (const auto& enclosure : enclosures) {
        if (enclosure == nullptr) {
            continue;
        }
        const int bayCount = std::min(enclosure->bayCount, maxInterconnectBays);
        for (int bayNumber = 1; bayNumber <= bayCount; ++bayNumber) {
            const BayInfo_t* bay = enclosure->bays[static_cast<std::size_t>(bayNumber - 1)].get();
            if (bay == nullptr || bay->moduleType != fcType) {
                continue;
            }
            if (allModules ||
                isModuleSelected(makeModuleId(enclosure->serialNumber, bayNumber), selection)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool isFcModuleSelected(const OwnedEnclosureList& enclosures,
                        const std::vector<std::string>& selection, int fcType, bool allModules)
{
    return anyFcModuleSelected(enclosures, selection, fcType, allModules);
}

bool isFcModuleSelected(const EnclosureList& enclosures, const std::vector<std::string>& selection,
                        int fcType, bool allModules)
{
    return anyFcModuleSelected(enclosures, selection, fcType, allModules);
}

int checkIncompleteFwUpdate(BayInfo_t& bay, unsigned updateFlags)
{
    bay.previousUpdateUnreachable = false;
    if (!isPreviousUpdateCheckNeeded(bay, updateFlags)) {
        bay.previousUpdateComplete = 1;
        return 0;
    }
    bay.previousUpdateComplete = 0;
    TAVU_LOG("Checking state of any incompleted firmware updates.");
    TavuSftp sftp;
    if (sftp.createSession(bay.moduleAddress, cliModuleUser, bay.modulePassword) != 0) {
        TAVU_LOG("\nFailed to check for previous firmware updates.");
        bay.previousUpdateUnreachable = true;
        return resultNoSftpSession;
    }
    for (const std::string_view word : updateMarkerProbeOrder) {
        bool exists = false;
        // A marker the module would not show is not an absent one: taken as
        // absent, an unfinished update would pass for a finished one.
        if (lookUpUpdateMarker(sftp, std::string(word), exists) != 0) {
            TAVU_LOG("\nFailed to check for previous firmware updates.");
            bay.previousUpdateUnreachable = true;
            (void)sftp.shutdown();
            return resultNoSftpSession;
        }
        if (exists) {
            reportFinding(bay, word);
            (void)sftp.shutdown();
            return resultIncompleteUpdate;
        }
    }
    (void)sftp.shutdown();
    TAVU_LOG("No incomplete firmware updates detected.");
    bay.previousUpdateComplete = 1;
    return 0;
}

// Every module of the update is examined, also after a finding: each one's
// status is shown from its own markers, and the operator resets what is
// shown unfinished, which cuts the network of every blade behind it. A
// module left unchecked would still hold the 0 its record started with and
// be shown unfinished without a marker.
int checkAllModulesState(TavuContext& context, unsigned updateFlags,
                         const std::vector<std::string>& selection)
{
    int firstResult = 0;
    for (const auto& enclosure : context.enclosures) {
        const int bayCount =
            enclosure != nullptr ? std::min(enclosure->bayCount, maxInterconnectBays) : 0;
        for (int bayNumber = 1; bayNumber <= bayCount; ++bayNumber) {
            BayInfo_t* bay = enclosure->bays[static_cast<std::size_t>(bayNumber - 1)].get();
            if (bay == nullptr) {
                continue;
            }
            if (!context.multiEnclosure &&
                !isModuleSelected(makeModuleId(enclosure->serialNumber, bayNumber), selection)) {
                continue;
            }
            if (const int result = checkIncompleteFwUpdate(*bay, updateFlags); result != 0) {
                TAVU_LOG("[%s:%d] %s", enclosure->serialNumber.c_str(), bayNumber,
                         "Incomplete firmware update operation");
                if (firstResult == 0) {
                    firstResult = result;
                }
            }
        }
        if (!context.multiEnclosure) {
            break;
        }
    }
    return firstResult;
}
