/*
 * Holds the threads of modules registered with expect until their images may be applied together
 * or not at all. Each thread reports through arrived, which blocks and polls until every member
 * has arrived or one has ended. Either outcome is final: an open gate ignores later ended calls,
 * and a member that ended before the opening keeps it shut. The private helpers take no lock, so
 * their callers must hold mutex_.
 */
#include "PairImageGate.h"

#include "Platform/Clock.h"
#include "Platform/WorkerThread.h"

#include <algorithm>

namespace {

// How often a waiting module looks whether its partner's image arrived:
// a transfer takes seconds, and the pause is the test build's to scale.
constexpr std::uint32_t pairPollMs = 250;

} // namespace

void PairImageGate::expect(const std::string& moduleId)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    // A second entry for the same id would stay pending for good, as find returns the first, and
    // the gate could never open.
    if (find(moduleId) == nullptr) {
        members_.push_back(Member{moduleId, State::pending});
    }
}

PairImageGate::Member* PairImageGate::find(const std::string& moduleId)
{
    const auto found = std::find_if(members_.begin(), members_.end(),
                                    [&](const Member& m) { return m.moduleId == moduleId; });
    // Points into members_, which a later push_back may move: use it only under the lock it was
    // found under.
    return found != members_.end() ? &*found : nullptr;
}

bool PairImageGate::allArrived() const
{
    return std::all_of(members_.begin(), members_.end(),
                       [](const Member& m) { return m.state == State::arrived; });
}

bool PairImageGate::anyEnded() const
{
    return std::any_of(members_.begin(), members_.end(),
                       [](const Member& m) { return m.state == State::ended; });
}

bool PairImageGate::arrived(const std::string& moduleId)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        Member* self = find(moduleId);
        if (self == nullptr) {
            return true;
        }
        // A member already ended stays ended, so an image that comes in late cannot open the gate.
        if (self->state == State::pending) {
            self->state = State::arrived;
        }
    }
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // open_ is tested first: the thread that opens the gate may finish and call ended
            // while its partner still sleeps, and the partner must get true as well.
            if (open_ || (!anyEnded() && allArrived())) {
                open_ = true;
                return true;
            }
            if (anyEnded() || tavu::platform::currentThreadStopRequested()) {
                // Left before the gate opened: the partner takes no image
                // either.
                find(moduleId)->state = State::ended;
                return false;
            }
        }
        tavu::platform::sleepMs(pairPollMs);
    }
}

void PairImageGate::ended(const std::string& moduleId)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (Member* self = find(moduleId); self != nullptr && !open_) {
        self->state = State::ended;
    }
}

std::vector<std::string> PairImageGate::awaitedBy(const std::string& moduleId)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> awaited;
    const Member* self = find(moduleId);
    if (self == nullptr || self->state != State::arrived || open_ || anyEnded()) {
        return awaited;
    }
    for (const Member& member : members_) {
        if (member.state == State::pending) {
            awaited.push_back(member.moduleId);
        }
    }
    return awaited;
}
