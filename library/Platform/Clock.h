// The one seam through which every wait, poll and retry pause of tavu goes.
//
// Code never calls sleep or reads a clock directly: it asks clock(). Tests
// install a fake through ScopedClock; a test build (TAVU_TEST_TIME_SCALE)
// may also stretch or shrink real time from the environment variable of the
// same name. The product takes no setting from the environment.
//
// Two kinds of wait go through the seam. What the program decides to wait
// (a pause, a poll interval, a retry pause, a wait the procedure mandates)
// is measured as it stands, and a test build's scale shortens it. A limit
// on a peer (a connect, a TLS or SSH start-up, a read, a command's
// completion) is the time the peer is granted to answer: no scale may
// shorten it, or a slow but sound peer (a loaded machine, a sanitizer)
// would count as a dead one. Such a limit is measured as peerLimit(limit).
#pragma once

#include <chrono>
#include <cstdint>

namespace tavu::platform {

class Clock {
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    // Monotonic time, for deadlines.
    [[nodiscard]] virtual TimePoint now() = 0;
    // Blocks the calling thread for the given time. The real clock ends the
    // pause early for a worker thread asked to stop (WorkerThread.h).
    virtual void sleepFor(Duration duration) = 0;
};

// The clock in force for the process.
[[nodiscard]] Clock& clock();

// Convenience: clock().sleepFor in milliseconds.
void sleepMs(std::uint32_t delayMs);

// Installs a clock for the lifetime of the object and restores the previous
// one afterwards. Not thread-safe: install before threads start.
class ScopedClock {
public:
    explicit ScopedClock(Clock& replacement);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

// The factor by which the real clock divides every wait: 1 in the product;
// in a test build, TAVU_TEST_TIME_SCALE when it holds a number > 0.
[[nodiscard]] double timeScale();

// The span on the clock seam that lasts `limit` of real time, for a limit
// on a peer: deadline = clock().now() + peerLimit(limit). It is `limit`
// itself in the product and wherever the scale is 1.
[[nodiscard]] Clock::Duration peerLimit(Clock::Duration limit);

} // namespace tavu::platform
