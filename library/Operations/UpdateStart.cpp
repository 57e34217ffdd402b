/*
 * Starts an update run and answers the polls that follow it. updateFirmware turns the selection
 * into a list of module ids, keeps it in the context and hands it to the installed engine.
 * getUpdateStatus then joins that list with a freshly read module list by serial and bay, and
 * takes phase, percent and results from the context and the bay records. Once updateFinished is
 * set, the poll also adds the run's errors and warnings and settles the modules' final states.
 * beginUpdateAction has to come before the logins, because the domain's initialisation reads its
 * flag.
 */
#include "Operations/UpdateStart.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/UpdateProgress.h"
#include "StringTokenizer.h"
#include "StringUtil.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuInterface.h"
#include "TavuLog.h"

namespace {

constexpr int stateSuccess = 6;
constexpr int stateFailed = 7;
constexpr int stateNotAttempted = 8;

struct SplitId {
    std::string serial;
    std::string bayText;
};

SplitId splitId(const std::string& id)
{
    // An id is the enclosure serial and the bay number joined by a colon: "ABC:3" gives serial
    // "ABC" and bay text "3".
    StringTokenizer tokens(":", id);
    SplitId split;
    split.serial = tokens.nextToken();
    split.bayText = tokens.nextToken();
    return split;
}

int selectedPercent(const TavuContext& context, int current)
{
    long sum = 0;
    int count = 0;
    for (const std::string& id : context.selectedModuleIds) {
        const BayInfo_t* bay = findBayByModuleId(id, context.enclosures);
        if (bay == nullptr) {
            // An id whose bay is not found is left out of the count too, so it does not pull the
            // average down.
            continue;
        }
        // A negative percent counts as 0 but its module still counts: 40, -1 and 80 give 120 / 3 =
        // 40.
        sum += bay->percent.load() > 0 ? bay->percent.load() : 0;
        ++count;
    }
    // With no bay found the caller's previous percent is kept, which also avoids a division by
    // zero.
    return count == 0 ? current : static_cast<int>(sum / count);
}

// Every module of every enclosure of a multi-enclosure domain, in list and
// bay order: the run goes over all of them.
std::vector<std::string> everyModuleOfTheDomain(const TavuContext& context)
{
    std::vector<std::string> ids;
    for (const auto& enclosure : context.enclosures) {
        // The list may hold empty slots, and an enclosure without a serial could not give usable
        // module ids.
        if (enclosure == nullptr || enclosure->serialNumber.empty()) {
            continue;
        }
        for (int bayNumber = 1; bayNumber <= enclosure->bayCount; ++bayNumber) {
            // Tests for a bay record, not for a module in it, so the list can name bays that stand
            // empty.
            if (bayByNumber(*enclosure, bayNumber) != nullptr) {
                ids.push_back(makeModuleId(enclosure->serialNumber, bayNumber));
            }
        }
    }
    return ids;
}

void finalState(const TavuContext& context, ModuleInfo& module)
{
    const EnclosureInfo_t* enclosure =
        findEnclosureBySerial(context.enclosures, module.enclosureSerial);
    if (enclosure == nullptr) {
        return;
    }
    // Held until the function returns, so the bay's fields are read and its state written under
    // one hold.
    const auto hold = readBays(*enclosure);
    BayInfo_t* bay =
        findBayByModuleId(makeModuleId(module.enclosureSerial, module.bay), context.enclosures);
    // A module that was not cleared for the upgrade keeps the state the module list gave it.
    if (bay == nullptr || bay->okToUpgrade == 0) {
        return;
    }
    // A result of -1 means that none was recorded for this bay. Any other value only shows that
    // there is one; success or failure comes from updateThreadStatus, so update_result 0 with
    // thread status 5 is reported as failed.
    if (bay->update_result.load() != -1) {
        const bool failed = bay->updateThreadStatus.load() != 0;
        module.updateState = failed ? stateFailed : stateSuccess;
        module.statusText = failed ? "Update Failed" : "Success";
        // The bay record gets the same outcome as the caller's copy, since the module list is read
        // anew at the next poll.
        bay->updateState = failed ? UPDATE_STATE_FAILED : UPDATE_STATE_SUCCESS;
        TAVU_LOG("[%s:%d] Update Status: update_result= %d, updateThreadStatus= %d, "
                 "updateState= %d",
                 module.enclosureSerial.c_str(), module.bay, bay->update_result.load(),
                 bay->updateThreadStatus.load(), module.updateState);
    } else if (context.multiEnclosure && !bay->toBeUpdated) {
        // The run goes over every module of the domain and leaves out those
        // that already run the package's firmware: nothing was to be done.
        return;
    } else if (isModulePresent(bay) && bay->applicationSupportsModule != 0) {
        module.updateState = stateNotAttempted;
        module.statusText = "Not Attempted";
        bay->updateState = UPDATE_STATE_NOT_ATTEMPTED;
    }
}

} // namespace

UpdateEngineStart& updateEngineStart()
{
    // The product installs the engine when it starts the library; a start
    // without it is a programming error, never a run that seems to go.
    static UpdateEngineStart start = [](TavuContext&, const std::vector<std::string>&,
                                        const std::string&, const UpdateOptions&) -> int {
        TAVU_LOG("An update was asked for before the update engine was installed");
        tavuFatalAssert(sourceBaseName(__FILE__), __LINE__);
    };
    // Returned by reference so that the product can assign its engine to it; later starts then
    // call that engine.
    return start;
}

void beginUpdateAction(TavuInterface& iface)
{
    TavuContext* context = iface.context();
    TAVU_ASSERT(context != nullptr);
    context->updateAction = true;
}

int updateFirmware(const std::vector<std::string>& moduleIds, TavuInterface& iface,
                   const UpdateOptions* options, std::string packagePath)
{
    TavuContext* const context = iface.context();
    if (context == nullptr) {
        return TAVU_FAILED;
    }
    if (const int r = checkSession(*context); r != 0) {
        return r;
    }
    // An empty selection is refused even for a multi-enclosure domain, although the ids in it are
    // not used there.
    if (moduleIds.empty() || packagePath.empty() || options == nullptr) {
        return 4;
    }
    std::vector<std::string> ids;
    if (context->multiEnclosure) {
        TAVU_LOG("It is a multi-enclosure domain, will update all the modules in the domain");
        ids = everyModuleOfTheDomain(*context);
    } else {
        std::string firstSerial;
        for (const std::string& id : moduleIds) {
            const SplitId split = splitId(id);
            const int bay = toInt(split.bayText);
            // The bay is checked before the serial: with "A:1" selected, "B:9" gives 133 and "B:2"
            // gives 138. Either return leaves the context's previous selection in place.
            if (bay < 1 || bay > maxInterconnectBays) {
                return 133;
            }
            ids.push_back(id);
            if (firstSerial.empty()) {
                firstSerial = split.serial;
            } else if (split.serial != firstSerial) {
                return 138;
            }
        }
    }
    // What the status poll follows: the modules of the run, whatever the
    // engine's start answers.
    context->selectedModuleIds = ids;
    // The list is stored before this call because the engine returns while its threads are still
    // running, and a poll may come at once.
    return updateEngineStart()(*context, ids, packagePath, *options);
}

int getUpdateStatus(TavuInterface& iface, UpdateStatus& status)
{
    TavuContext* const context = iface.context();
    if (context == nullptr) {
        return TAVU_FAILED;
    }
    if (const int r = checkSession(*context); r != 0) {
        return r;
    }
    status.phase = context->updatePhase.load();
    // Averaged over the enclosures that exist: the empty slots of the list
    // would otherwise hold the run's percent down.
    status.percent = context->multiEnclosure ? averageEnclosureUpdatePercent(context->enclosures)
                                             : selectedPercent(*context, status.percent);
    // In this phase the primary enclosure's own percent replaces the average computed above.
    if (status.phase == 3) {
        const EnclosureInfo_t* primary = getPrimaryEnclosure(context->enclosures);
        if (primary == nullptr) {
            TAVU_LOG("Unable to find Primary Enclosure");
            return 85;
        }
        status.percent = primary->updatePercent.load();
    }
    // Emptied before the list is read, so a failed read leaves no modules from the previous poll,
    // though phase and percent are already new.
    status.modules.clear();
    std::vector<ModuleInfo> all;
    if (const int r = iface.getModuleList(all); r != 0) {
        TAVU_LOG("getUpdateStatus: getModuleList failed");
        return r;
    }
    for (const std::string& id : context->selectedModuleIds) {
        const SplitId split = splitId(id);
        bool found = false;
        for (const ModuleInfo& module : all) {
            if (module.enclosureSerial == split.serial &&
                module.bay == static_cast<int>(toUnsigned(split.bayText))) {
                status.modules.push_back(module);
                found = true;
            }
        }
        // During the run a module missing from the list is just left out of this poll; a result is
        // invented for it only after the end.
        if (!found && context->updateFinished.load()) {
            // A selected module that the list no longer shows was not
            // updated: it must not vanish from the results.
            ModuleInfo missing;
            missing.moduleId = id;
            missing.enclosureSerial = split.serial;
            missing.bay = static_cast<int>(toUnsigned(split.bayText));
            // Shown in the layout of the other modules (an enclosure's when
            // there are none): an unknown kind would blank the result tables.
            missing.chassisKind = all.empty() ? 0 : all.front().chassisKind;
            missing.updateState = stateNotAttempted;
            missing.statusText = "Not Attempted";
            status.modules.push_back(missing);
        }
    }
    if (context->updateFinished.load()) {
        // Replaces the phase read above, so a finished run reports 0 whatever phase the context
        // still holds.
        status.phase = 0;
        status.runErrors.clear();
        status.runErrorResult = 0;
        status.runWarnings.clear();
        // The run's messages are cleared first, so without a monitor context the record shows none
        // instead of an earlier poll's.
        if (context->monitorContext != nullptr) {
            status.runErrors = context->monitorContext->runErrors;
            status.runErrorResult = context->monitorContext->runErrorResult;
            status.runWarnings = context->monitorContext->runWarnings;
        }
        // The records added for missing modules pass through here as well, so a result stored in
        // the bay replaces their "Not Attempted".
        for (ModuleInfo& module : status.modules) {
            finalState(*context, module);
        }
    }
    return 0;
}
