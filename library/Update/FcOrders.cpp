// The Fibre Channel activation orders. Groups are lists of ModuleIds, in the
// order of the run's enclosure list and, within an enclosure, by bay.
#include "FcOrders.h"

#include "ActivationGroups.h"
#include "Enclosure/ModuleIdentity.h"
#include "EngineLog.h"
#include "ModuleModels.h"
#include "Platform/Clock.h"
#include "Platform/WorkerThread.h"
#include "TavuLog.h"
#include "Update/UpdateContext.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Returned by the parallel and odd-even orders before any group is built; the serial and manual
// orders look up no primary enclosure.
constexpr int fcoNoPrimaryEnclosure = 85;
// The parallel order reports 75 between starting its group and waiting for it, the odd-even order
// after the odd side and the delay, before the even group is started.
constexpr int fcoStartedProgress = 75;
constexpr int fcoDoneProgress = 100;
constexpr std::uint32_t fcoMsPerMinute = 60000;

enum class Side { all, odd, even };

// Takes a bay number counted from 1, which must lie within the enclosure's bay array; the callers
// keep to that by limiting their loops. A bay without a record answers false.
bool waitsForActivation(const EnclosureInfo_t& enclosure, int bayNumber)
{
    // The hold has to last until the return, because the record found below is read through a
    // plain pointer. It ends with this call, so the answer is a snapshot.
    const auto hold = readBays(enclosure);
    const BayInfo_t* bay = enclosure.bays[static_cast<std::size_t>(bayNumber - 1)].get();
    return bay != nullptr && bay->imageApplied && isFcModuleType(bay->moduleType);
}

// Collects the ids afresh on each call, so a group reflects the bays as they are when it is built.
// The list may come back empty and is still handed on as a group.
std::vector<std::string> waitingModules(const UpdateMonitorContext& monitor, Side side)
{
    std::vector<std::string> group;
    for (const EnclosureInfo_t* enclosure : monitor.enclosures) {
        if (enclosure == nullptr) {
            continue;
        }
        // The bay number becomes an array index in waitsForActivation, so a larger reported count
        // is cut to the size the program supports.
        const int bays = std::min(enclosure->bayCount, maxInterconnectBays);
        for (int number = 1; number <= bays; ++number) {
            const bool odd = number % 2 == 1;
            // Side::all passes both tests. With Side::odd and 8 bays, 1, 3, 5 and 7 go on; bay 4
            // is skipped because its remainder is 0.
            if ((side == Side::odd && !odd) || (side == Side::even && odd)) {
                continue;
            }
            if (waitsForActivation(*enclosure, number)) {
                group.push_back(makeModuleId(enclosure->serialNumber, number));
            }
        }
    }
    return group;
}

// The -wf delay; false when the monitor was asked to stop meanwhile (the
// run is ending: no further group is started).
bool sleepFcDelay(const UpdateMonitorContext& monitor)
{
    // With 2 minutes the thread sleeps 2 * 60000 = 120000 ms. Zero or a negative number skips the
    // sleep, but the stop request is still looked at below.
    if (monitor.fcWaitMinutes > 0) {
        tavu::platform::sleepMs(static_cast<std::uint32_t>(monitor.fcWaitMinutes) *
                                fcoMsPerMinute);
    }
    return !tavu::platform::currentThreadStopRequested();
}

// Progress of the whole activation is kept in the primary enclosure's record, which is why the
// orders that report it need that enclosure first.
void reportProgress(EnclosureInfo_t& primary, int percent)
{
    TAVU_LOG("Activate Progress: %d%% completed", percent);
    primary.updatePercent = percent;
}

// Starts a group and waits for it, with the order's failure lines.
int runGroup(UpdateMonitorContext& monitor, const std::vector<std::string>& group,
             const char* startFailed, const char* waitFailed, EnclosureInfo_t* primary = nullptr)
{
    // A failed start is only logged: other modules of the group may have started, and they must
    // still be waited for. The start's code does not reach the caller.
    if (startModuleActivation(monitor, group, activationKindFc) != 0) {
        TAVU_LOG("%s", startFailed);
    }
    // Only the parallel order passes an enclosure here; the odd-even order reports its own 75 and
    // leaves this null.
    if (primary != nullptr) {
        reportProgress(*primary, fcoStartedProgress);
    }
    // The wait alone decides the group's result.
    const int result = waitModuleActivation(monitor, group, activationKindFc);
    if (result != 0) {
        TAVU_LOG("%s", waitFailed);
    }
    return result;
}

} // namespace

int activateFcParallel(UpdateMonitorContext& monitor)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(monitor.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return fcoNoPrimaryEnclosure;
    }
    const int result = runGroup(monitor, waitingModules(monitor, Side::all),
                                "Failed to start activation of some of the FC modules",
                                "Failed to activate some of the FC modules", primary);
    // Reported after a failed group too: 100 means the order has ended, and success is told by the
    // result only.
    reportProgress(*primary, fcoDoneProgress);
    return result;
}

int activateFcOddEven(UpdateMonitorContext& monitor)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(monitor.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return fcoNoPrimaryEnclosure;
    }
    // The odd side's outcome is logged; the even side runs whatever it was.
    (void)runGroup(monitor, waitingModules(monitor, Side::odd),
                   "Failed to start activation of some of the FC modules in Odd side",
                   "Failed to activate some of the FC modules in Odd side");
    // A stop during the delay returns 1 with the even bays not started and the progress not yet
    // moved to 75.
    if (!sleepFcDelay(monitor)) {
        return 1;
    }
    reportProgress(*primary, fcoStartedProgress);
    // The even list is built only now, after the odd group has ended and the delay has passed.
    const int result = runGroup(monitor, waitingModules(monitor, Side::even),
                                "Failed to start activation of some of the FC modules in Even side",
                                "Failed to activate some of the FC modules in Even side");
    reportProgress(*primary, fcoDoneProgress);
    return result;
}

int activateFcSerial(UpdateMonitorContext& monitor)
{
    // Each module overwrites this value, so if bay 1 fails and bay 2 then succeeds the result is
    // 0. With no waiting module it stays 0.
    int result = 0;
    for (EnclosureInfo_t* enclosure : monitor.enclosures) {
        if (enclosure == nullptr) {
            continue;
        }
        const int bays = std::min(enclosure->bayCount, maxInterconnectBays);
        for (int number = 1; number <= bays; ++number) {
            if (!waitsForActivation(*enclosure, number)) {
                continue;
            }
            // A group of one makes the wait below cover just this module, so the next one starts
            // only after it has ended.
            const std::vector<std::string> group{makeModuleId(enclosure->serialNumber, number)};
            result = startModuleActivation(monitor, group, activationKindFc);
            // A module that did not start has nothing to wait for, so both the wait and the delay
            // are skipped for it.
            if (result != 0) {
                logBay(*enclosure, number, "Failed to start activation");
                continue;
            }
            result = waitModuleActivation(monitor, group, activationKindFc);
            if (result != 0) {
                logBay(*enclosure, number, "Failed to activate");
            }
            // The delay also follows a failed activation. A stop returns 1 even when the modules
            // so far succeeded.
            if (!sleepFcDelay(monitor)) {
                return 1;
            }
        }
    }
    return result;
}

int activateFcManual(UpdateMonitorContext& monitor)
{
    // The results are cleared one module type at a time, for the same three types the other orders
    // would activate.
    for (const int type : {MODULE_TYPE_ZV_FC, MODULE_TYPE_ZV_FC2, MODULE_TYPE_ZV_FC3}) {
        clearModuleResults(monitor.enclosures, type);
    }
    TAVU_LOG("ZV-FC Module Firmware Updates have been completed. Please refer to the users guide "
             "for activation steps.");
    return 0;
}
