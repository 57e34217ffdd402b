// Test builds only (TAVU_TEST_TIME_SCALE): how much of a run's wall time the
// program spent doing nothing but the pauses of its clock seam, so that a
// benchmark can tell the time it worked (or waited for a peer) from the time
// it only waited because it decided to. The product has none of this.
//
// Several threads pause at once, and one thread's pause is no idle time
// while another thread works: the span counted is the real time during
// which every counted thread was inside a pause. A thread is counted from
// its start when it is a WorkerThread, else from its first use of the seam,
// until it ends. A thread that blocks outside the seam (a socket wait, a
// join) counts as working, so the figure errs towards less idle time.
#pragma once

#include <chrono>
#include <mutex>

namespace tavu::platform {

// The bookkeeping, on given time points so that it can be checked without
// waiting. Thread-safe.
class PauseAccount {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    void threadStarted(TimePoint now);
    void threadEnded(TimePoint now);
    void pauseBegins(TimePoint now);
    void pauseEnds(TimePoint now);
    // The idle time up to `now`, an idle span still open included.
    [[nodiscard]] Duration idleTime(TimePoint now);

private:
    // Opens or closes the idle span after a change of the counts.
    void changed(TimePoint now);

    std::mutex mutex_; // guards every field below
    int threads_ = 0;
    int pausing_ = 0;
    bool idle_ = false;
    TimePoint idleSince_{};
    Duration idleTotal_{};
};

// The process's account, fed by the real clock and WorkerThread.
[[nodiscard]] PauseAccount& processPauses();

// Counts the calling thread until it ends (once; later calls do nothing).
void countThreadInPauses();

// The process's idle time so far: the real time during which every counted
// thread was pausing.
[[nodiscard]] std::chrono::steady_clock::duration processPausedTime();

} // namespace tavu::platform
