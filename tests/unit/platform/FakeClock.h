#pragma once
// A clock whose time moves only when something sleeps on it, so that a wait
// of minutes passes at once and the tests can read what was slept.
#include "Platform/Clock.h"

namespace tavu::platform {

class FakeClock final : public Clock {
public:
    TimePoint now() override { return now_; }
    void sleepFor(Duration duration) override
    {
        slept += duration;
        now_ += duration;
    }
    Duration slept{};

private:
    TimePoint now_{};
};

} // namespace tavu::platform
