/*
 * Gathers pending Ethernet modules into groups, runs a group or a single module through
 * activation, and paces the steps in between. pendingEnetModules filters bays by side, by
 * isPendingEnet and by the positions left out; its ModuleIds feed runEnetGroup, which starts and
 * waits in one call. activateEnetDirectly goes around the groups and blocks the calling thread on
 * the bay's own update context. The progress, delay and checkpoint helpers sit between such steps
 * and keep no state here: they work on the monitor and primary enclosure passed in.
 */
#include "EnetOrderSteps.h"

#include "ActivationGroups.h"
#include "BwWrap.h"
#include "Enclosure/Checkpoints.h"
#include "Enclosure/ModuleIdentity.h"
#include "EnetActivation.h"
#include "Platform/Clock.h"
#include "TavuLog.h"
#include "ZvmConfigSync.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint32_t enetDelayMsPerMinute = 60000;

bool isOnEnetSide(EnetSide side, BayPosition position)
{
    // Position 0 is bay 1, on the odd side.
    const bool odd = position.index() % 2 == 0;
    // The two booleans must agree: index 3 is bay 4, so odd is false, and with EnetSide::even the
    // comparison with EnetSide::odd is false too, a match.
    return side == EnetSide::all || (side == EnetSide::odd) == odd;
}

} // namespace

bool isPendingEnet(const BayInfo_t* bay)
{
    return bay != nullptr && bay->imageApplied && isEnetModuleType(bay->moduleType);
}

std::vector<std::string> pendingEnetModules(const UpdateMonitorContext& monitor, EnetSide side,
                                            const std::vector<BayPosition>& leftOut)
{
    std::vector<std::string> group;
    for (const EnclosureInfo_t* enclosure : monitor.enclosures) {
        if (enclosure == nullptr) {
            continue;
        }
        // Covers the scan of one enclosure and ends with the iteration, so the next enclosure is
        // read under its own hold.
        const auto hold = readBays(*enclosure);
        const int bayCount = std::min(enclosure->bayCount, maxInterconnectBays);
        for (int index = 0; index < bayCount; ++index) {
            const BayPosition position = BayPosition::fromIndex(index);
            if (!isOnEnetSide(side, position) || !isPendingEnet(bayAt(*enclosure, position))) {
                continue;
            }
            // A left-out position names no enclosure: bay 1 in leftOut is skipped in the primary
            // enclosure but still taken in another.
            if (enclosure->primary &&
                std::find(leftOut.begin(), leftOut.end(), position) != leftOut.end()) {
                continue;
            }
            group.push_back(makeModuleId(enclosure->serialNumber, position.bayNumber()));
        }
    }
    return group;
}

int runEnetGroup(UpdateMonitorContext& monitor, const std::vector<std::string>& group,
                 const char* startFailed, const char* waitFailed)
{
    if (startModuleActivation(monitor, group, activationKindEnet) != 0) {
        TAVU_LOG("%s", startFailed);
    }
    // Waited for even after a failed start, because some members may be running and the next step
    // must not overlap them.
    const int result = waitModuleActivation(monitor, group, activationKindEnet);
    if (result != 0) {
        TAVU_LOG("%s", waitFailed);
    }
    return result;
}

void reportEnetProgress(EnclosureInfo_t& primary, int percent)
{
    TAVU_LOG("Activate Progress: %d%% completed", percent);
    primary.updatePercent = percent;
}

void sleepEnetDelay(const UpdateMonitorContext& monitor)
{
    // Tested before the cast, which would turn a negative number of minutes into a huge unsigned
    // delay.
    if (monitor.enetWaitMinutes > 0) {
        tavu::platform::sleepMs(static_cast<std::uint32_t>(monitor.enetWaitMinutes) *
                                enetDelayMsPerMinute);
    }
}

int activateEnetDirectly(EnclosureInfo_t& enclosure, BayPosition position)
{
    BayInfo_t* bay = bayAt(enclosure, position);
    if (bay == nullptr) {
        TAVU_LOG("Invalid bay number: %d", position.bayNumber());
        return 1;
    }
    // Every bay record of a run has its record from the start of the run.
    TAVU_ASSERT(bay->updateContext != nullptr);
    // This shared copy keeps the context alive until the activation returns, even if the bay's own
    // pointer is replaced meanwhile.
    const std::shared_ptr<ModuleUpdateContext> context = bay->updateContext;
    context->bayNumber = position.bayNumber();
    context->enclosure = &enclosure;
    context->bwAddressText =
        enclosure.bwSession != nullptr ? bwAddress(enclosure.bwSession.get()) : std::string();
    return zvenetActivateFwThread(context.get());
}

int waitForEnetCheckpoint(const UpdateMonitorContext& monitor, EnclosureInfo_t& primary,
                          bool oddSideManaged)
{
    return waitForCheckpoint(enetCheckpointBudgetSeconds, primary.primaryModuleIndex,
                             monitor.enclosures, static_cast<unsigned>(monitor.forceFlags),
                             monitor.domainUser, oddSideManaged, monitor.domainPassword,
                             checkZvmConfigSync);
}

void logEnetAbortPair()
{
    TAVU_LOG("ZVM Configuration still not in sync!!!");
    TAVU_LOG("Aborting further activations as this would destroy the ZV Domain configuration.");
}
