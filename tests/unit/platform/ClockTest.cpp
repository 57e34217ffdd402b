/*
 * Checks that clock() and sleepMs() follow whichever Clock is installed, a fake or the real one.
 */
#include "Platform/Clock.h"
#include "FakeClock.h"

#include <gtest/gtest.h>

namespace tavu::platform {
namespace {

TEST(ClockTest, ScopedClockRoutesWaitsAndRestoresTheRealClock)
{
    Clock* before = &clock();
    {
        FakeClock fake;
        // Declared after fake and so destroyed first: the real clock is back before fake goes
        // away.
        ScopedClock scope(fake);
        EXPECT_EQ(&clock(), &fake);
        sleepMs(1500);
        sleepMs(500);
        EXPECT_EQ(fake.slept, std::chrono::seconds(2));
    }
    EXPECT_EQ(&clock(), before);
}

TEST(ClockTest, RealClockSleepsAtLeastTheScaledTime)
{
    const auto start = std::chrono::steady_clock::now();
    sleepMs(20);
    const auto realElapsed = std::chrono::steady_clock::now() - start;
    // With a time scale of 10, the 20 ms wait must take at least 2 ms.
    EXPECT_GE(realElapsed, std::chrono::duration_cast<Clock::Duration>(
                               std::chrono::duration<double>(0.020 / timeScale())));
}

TEST(ClockTest, RealClockIsMonotonic)
{
    const auto first = clock().now();
    const auto second = clock().now();
    EXPECT_LE(first, second);
}

} // namespace
} // namespace tavu::platform
