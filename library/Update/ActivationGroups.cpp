#include "ActivationGroups.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/EnclosureInventory.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/PreviousUpdate.h"
#include "EnclosureRecords.h"
#include "EngineLog.h"
#include "EnetActivation.h"
#include "FcActivation.h"
#include "Platform/Clock.h"
#include "Platform/Result.h"
#include "TavuLog.h"
#include "Update/ThreadStop.h"
#include "Update/UpdateContext.h"

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr std::uint32_t lockPollPauseMs = 1000;
constexpr std::uint32_t nextMemberPauseMs = 5000;

ActivationBodies& bodiesInForce()
{
    static ActivationBodies bodies{zvenetActivationBody, zvfcActivationBody};
    return bodies;
}

ActivationLockGivenUp& lockGivenUpInForce()
{
    static ActivationLockGivenUp seam;
    return seam;
}

bool kindAdmits(int moduleKind, int moduleType)
{
    return moduleKind == activationKindEnet
               ? isEnetModuleType(moduleType)
               : moduleKind == activationKindFc && isFcModuleType(moduleType);
}

using Member = ActivationGroupMember;

// The group's members in walk order: enclosures as listed, bays ascending.
std::vector<Member> findMembers(const UpdateMonitorContext& monitor,
                                const std::vector<std::string>& selectionList, int moduleKind)
{
    std::vector<Member> members;
    for (EnclosureInfo_t* enclosure : monitor.enclosures) {
        TAVU_ASSERT(enclosure != nullptr);
        const int bayCount = std::min(enclosure->bayCount, maxInterconnectBays);
        for (int bayNumber = 1; bayNumber <= bayCount; ++bayNumber) {
            const std::string moduleId = makeModuleId(enclosure->serialNumber, bayNumber);
            if (!isModuleSelected(moduleId, selectionList)) {
                continue;
            }
            BayInfo_t* bay = bayByNumber(*enclosure, bayNumber);
            if (bay == nullptr || !kindAdmits(moduleKind, bay->moduleType) ||
                bay->okToUpgrade == 0 || !(bay->imageApplied || bay->rebooted)) {
                continue;
            }
            // Every bay of a run has its record from the start of the run.
            TAVU_ASSERT(bay->updateContext != nullptr);
            members.push_back({enclosure, bay, bayNumber, bay->updateContext.get()});
        }
    }
    return members;
}

// The members the run's last start found, when it started this selection
// of this kind; false otherwise. Either way the started group is taken.
bool takeStartedGroup(UpdateMonitorContext& monitor, const std::vector<std::string>& selection,
                      int moduleKind, std::vector<Member>& members)
{
    StartedActivationGroup& started = monitor.startedGroup;
    const bool same =
        started.pending && started.selection == selection && started.moduleKind == moduleKind;
    if (same) {
        members = std::move(started.members);
    }
    started = StartedActivationGroup{};
    return same;
}

// A fresh module lock: an earlier thread of the module (its update thread, or
// an earlier activation) has ended by now, and its waiter has joined it; one
// still joinable is joined first.
void resetModuleLock(ModuleUpdateContext& context)
{
    if (context.threadHandle.joinable()) {
        (void)context.threadHandle.join();
    }
    context.lock.releaseWaiter();
    context.lock.releaseThread();
}

// Starts the member's thread, which takes the module lock as its first step;
// returns once it holds it, so a waiter can never find the lock free before
// the thread has run. The thread keeps its record and the run's data alive
// while it runs; the group's wait joins it (joinMember), so the bay's hold on
// the record outlasts the thread's.
void startMemberThread(const Member& member, const ActivationBody& body,
                       const std::shared_ptr<UpdateRunData>& run)
{
    const std::shared_ptr<ModuleUpdateContext> context = member.bay->updateContext;
    auto holding = std::make_shared<std::promise<void>>();
    std::future<void> held = holding->get_future();
    int error = 0;
    const int started = context->threadHandle.start(
        [context, run, body, lockGivenUp = lockGivenUpInForce(),
         holding](tavu::platform::WorkerThread&) {
            const bool taken = context->lock.takeForThread();
            TAVU_ASSERT(taken);
            holding->set_value();
            body(*context);
            context->lock.releaseOwn();
            if (lockGivenUp) {
                lockGivenUp(*context);
            }
        },
        error);
    if (started != tavu::platform::kOk) {
        TAVU_LOG("Failed to start activation thread! errno = %d", error);
        // Nothing will activate the module or store its result.
        context->result = 1;
        return;
    }
    context->threadId = context->threadHandle.threadId();
    held.wait();
}

// Waits for the member's thread to end: true once its lock was taken. False
// when the monitor is asked to stop, or the member outlasts
// activationThreadLimit: the thread is then stopped with the module marked
// lost (the caller ends it).
bool awaitMember(const Member& entry)
{
    ModuleLock& lock = entry.context->lock;
    const auto limit = tavu::platform::clock().now() + activationThreadLimit;
    do {
        if (tavu::platform::currentThreadStopRequested()) {
            return false;
        }
        if (tavu::platform::clock().now() >= limit) {
            logBay(*entry.enclosure, entry.bayNumber,
                   formatText("Activation did not end within %d minutes",
                              static_cast<int>(
                                  std::chrono::duration_cast<std::chrono::minutes>(
                                      activationThreadLimit)
                                      .count())));
            return false;
        }
        tavu::platform::sleepMs(lockPollPauseMs);
        tavu::platform::sleepMs(lockPollPauseMs);
    } while (!lock.tryTake());
    return true;
}

// The thread of a member whose lock the wait has just taken: it has stored its
// result and given the lock up, and only leaves now. It is joined before the
// wait goes on, so that no activation thread outlives the wait that owns it
// and the thread's hold on the member's record goes before the bay's: a
// record let go on its own thread would take the thread's handle with it,
// neither joined nor let go. A member that the start skipped has no thread of
// this group; an earlier thread of the module still joinable has ended as
// well (its lock was free).
void joinMember(const Member& entry)
{
    tavu::platform::WorkerThread& thread = entry.context->threadHandle;
    if (thread.joinable()) {
        (void)thread.join();
    }
}

void stopMember(const Member& entry)
{
    if (entry.context->lock.tryTake()) {
        // It ended after all: its result stands.
        entry.context->lock.releaseWaiter();
        return;
    }
    markModuleLost(*entry.enclosure, *entry.bay, *entry.context);
}

} // namespace

const ActivationBodies& activationBodies()
{
    return bodiesInForce();
}

ScopedActivationBodies::ScopedActivationBodies(ActivationBodies bodies)
    : previous_(std::exchange(bodiesInForce(), std::move(bodies)))
{
}

ScopedActivationBodies::~ScopedActivationBodies()
{
    bodiesInForce() = std::move(previous_);
}

ScopedActivationLockGivenUp::ScopedActivationLockGivenUp(ActivationLockGivenUp seam)
    : previous_(std::exchange(lockGivenUpInForce(), std::move(seam)))
{
}

ScopedActivationLockGivenUp::~ScopedActivationLockGivenUp()
{
    lockGivenUpInForce() = std::move(previous_);
}

int startModuleActivation(UpdateMonitorContext& monitor,
                          const std::vector<std::string>& selectionList, int moduleKind)
{
    const std::vector<Member> members = findMembers(monitor, selectionList, moduleKind);
    monitor.startedGroup = StartedActivationGroup{true, selectionList, moduleKind, members};
    const ActivationBodies& bodies = activationBodies();
    for (const Member& member : members) {
        if (!checkModuleAccessible(member.bay, static_cast<unsigned>(monitor.forceFlags))) {
            logBay(*member.enclosure, member.bayNumber, "Skipping module activation");
            continue;
        }
        ModuleUpdateContext& context = *member.context;
        resetModuleLock(context);
        context.bayNumber = member.bayNumber;
        context.enclosure = member.enclosure;
        context.bwAddressText = monitor.bwAddress;
        const bool enet = moduleKind == activationKindEnet;
        logBay(*member.enclosure, member.bayNumber,
               enet ? "Activating Enet Module" : "Activating FC Module");
        startMemberThread(member, enet ? bodies.enet : bodies.fc, monitor.run);
    }
    return 0;
}

int waitModuleActivation(UpdateMonitorContext& monitor,
                         const std::vector<std::string>& selectionList, int moduleKind)
{
    std::vector<Member> entries;
    if (!takeStartedGroup(monitor, selectionList, moduleKind, entries)) {
        // No group was started for this selection: no activation thread of it
        // runs, and the bays can be walked.
        entries = findMembers(monitor, selectionList, moduleKind);
    }
    int failed = 0;
    for (std::size_t at = 0; at < entries.size(); ++at) {
        const Member& entry = entries[at];
        const bool ended = awaitMember(entry);
        if (!ended) {
            // The members not yet waited for are stopped too when the whole
            // run ends; all of them get one bound together.
            const bool ending = tavu::platform::currentThreadStopRequested();
            const std::size_t last = ending ? entries.size() : at + 1;
            for (std::size_t each = at; each < last; ++each) {
                stopMember(entries[each]);
            }
            const auto deadline = threadStopDeadline();
            for (std::size_t each = at; each < last; ++each) {
                (void)endStoppedThread(*entries[each].enclosure, entries[each].bayNumber,
                                       *entries[each].context, deadline);
            }
            if (ending) {
                return 1;
            }
        }
        if (const int result = entry.context->result; result != 0) {
            const std::string text = formatText("Failed update with error %d", result);
            logBay(*entry.enclosure, entry.bayNumber, text);
            failed = 1;
        }
        if (ended) {
            joinMember(entry);
            entry.context->lock.releaseWaiter();
        }
        tavu::platform::sleepMs(nextMemberPauseMs);
    }
    return failed;
}
