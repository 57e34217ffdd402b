/*
 * Counts threads and pauses under one mutex and adds up the spans in which no counted thread was
 * working. The four event methods each adjust one count, then have changed() open or close the
 * span at the same time point. The free functions feed one process-wide account from the steady
 * clock.
 */
#include "Platform/PauseAccount.h"

namespace tavu::platform {

void PauseAccount::threadStarted(TimePoint now)
{
    const std::lock_guard hold(mutex_);
    ++threads_;
    changed(now);
}

void PauseAccount::threadEnded(TimePoint now)
{
    const std::lock_guard hold(mutex_);
    --threads_;
    changed(now);
}

void PauseAccount::pauseBegins(TimePoint now)
{
    const std::lock_guard hold(mutex_);
    ++pausing_;
    changed(now);
}

void PauseAccount::pauseEnds(TimePoint now)
{
    const std::lock_guard hold(mutex_);
    --pausing_;
    changed(now);
}

PauseAccount::Duration PauseAccount::idleTime(TimePoint now)
{
    const std::lock_guard hold(mutex_);
    return idle_ ? idleTotal_ + (now - idleSince_) : idleTotal_;
}

void PauseAccount::changed(TimePoint now)
{
    // With two threads, the first pause gives 1 >= 2, not idle; the second opens the span. Zero
    // threads is not idle, so the last thread's end closes an open span.
    const bool idle = threads_ > 0 && pausing_ >= threads_;
    if (idle && !idle_) {
        idleSince_ = now;
    } else if (!idle && idle_) {
        idleTotal_ += now - idleSince_;
    }
    idle_ = idle;
}

namespace {

// Ends the thread's count when the thread ends.
struct CountedThread {
    bool counted = false;
    ~CountedThread()
    {
        if (counted) {
            processPauses().threadEnded(std::chrono::steady_clock::now());
        }
    }
};

thread_local CountedThread countedThread;

} // namespace

PauseAccount& processPauses()
{
    // Never destroyed: threads still end (and are counted out) while the
    // process exits.
    static PauseAccount* const account = new PauseAccount;
    return *account;
}

void countThreadInPauses()
{
    if (!countedThread.counted) {
        // Set before the start is reported, so the destructor takes out only threads that were
        // counted.
        countedThread.counted = true;
        processPauses().threadStarted(std::chrono::steady_clock::now());
    }
}

std::chrono::steady_clock::duration processPausedTime()
{
    return processPauses().idleTime(std::chrono::steady_clock::now());
}

} // namespace tavu::platform
