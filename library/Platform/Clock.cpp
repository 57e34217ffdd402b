#include "Platform/Clock.h"

#include "Platform/WorkerThread.h"

#include <atomic>

#ifdef TAVU_TEST_TIME_SCALE
#include "Platform/PauseAccount.h"

#include <cstdlib>
#include <string>
#endif

namespace tavu::platform {
namespace {

double readScale()
{
#ifdef TAVU_TEST_TIME_SCALE
    const char* text = std::getenv("TAVU_TEST_TIME_SCALE");
    if (text == nullptr || *text == '\0') {
        return 1.0;
    }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0.0)) {
        return 1.0;
    }
    return value;
#else
    return 1.0;
#endif
}

#ifdef TAVU_TEST_TIME_SCALE
// Marks the calling thread as pausing while it lives (the benchmarks'
// account of idle time, PauseAccount.h).
class PauseSpan {
public:
    PauseSpan()
    {
        countThreadInPauses();
        processPauses().pauseBegins(std::chrono::steady_clock::now());
    }
    ~PauseSpan() { processPauses().pauseEnds(std::chrono::steady_clock::now()); }
    PauseSpan(const PauseSpan&) = delete;
    PauseSpan& operator=(const PauseSpan&) = delete;
};
#endif

// Real time, divided by the scale: with a scale of 100 a wait of ten seconds
// takes a tenth of a second and now() advances a hundred times faster, so
// deadline loops stay consistent with their pauses.
class RealClock final : public Clock {
public:
    RealClock() : scale_(readScale()), origin_(std::chrono::steady_clock::now()) {}

    TimePoint now() override
    {
#ifdef TAVU_TEST_TIME_SCALE
        countThreadInPauses();
#endif
        const auto real = std::chrono::steady_clock::now();
        if (scale_ == 1.0) {
            return real;
        }
        const auto elapsed = std::chrono::duration<double>(real - origin_) * scale_;
        return origin_ + std::chrono::duration_cast<Duration>(elapsed);
    }

    void sleepFor(Duration duration) override
    {
        if (duration <= Duration::zero()) {
            return;
        }
#ifdef TAVU_TEST_TIME_SCALE
        const PauseSpan pausing;
#endif
        // A worker thread asked to stop has nothing left to wait for.
        if (scale_ == 1.0) {
            sleepUnlessStopped(duration);
            return;
        }
        sleepUnlessStopped(
            std::chrono::duration_cast<Duration>(std::chrono::duration<double>(duration) / scale_));
    }

    double scale() const { return scale_; }

private:
    const double scale_;
    const TimePoint origin_;
};

RealClock& realClock()
{
    static RealClock instance;
    return instance;
}

std::atomic<Clock*> currentClock{nullptr};

} // namespace

Clock& clock()
{
    Clock* installed = currentClock.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : realClock();
}

void sleepMs(std::uint32_t delayMs)
{
    clock().sleepFor(std::chrono::milliseconds(delayMs));
}

ScopedClock::ScopedClock(Clock& replacement) : previous_(currentClock.exchange(&replacement)) {}

ScopedClock::~ScopedClock()
{
    currentClock.store(previous_);
}

double timeScale()
{
    return realClock().scale();
}

Clock::Duration peerLimit(Clock::Duration limit)
{
    const double scale = timeScale();
    if (scale == 1.0 || limit <= Clock::Duration::zero()) {
        return limit;
    }
    // Saturates: a limit scaled past the clock's range is no limit at all.
    const double scaled = static_cast<double>(limit.count()) * scale;
    if (scaled >= static_cast<double>(Clock::Duration::max().count())) {
        return Clock::Duration::max();
    }
    return Clock::Duration(static_cast<Clock::Duration::rep>(scaled));
}

} // namespace tavu::platform
