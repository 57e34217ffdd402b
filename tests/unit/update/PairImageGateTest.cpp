// The domain pair's images are applied together or not at all: each of the
// two update threads waits at the gate for the other's image, and a thread
// that ends (or is stopped) before the gate opened keeps both from going on.
#include "PairImageGate.h"

#include "Platform/Clock.h"
#include "Platform/WorkerThread.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace platform = tavu::platform;

// The gate's pauses pass in a millisecond, so a case takes no longer than
// its threads' work; a stop still ends the pause at once.
class ShortPauses final : public platform::Clock {
public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }
    void sleepFor(Duration) override { platform::sleepUnlessStopped(std::chrono::milliseconds(1)); }
};

constexpr const char* first = "ENC1:1";
constexpr const char* second = "ENC1:2";

// What the partner does while the first module waits at the gate (a thread
// that the run gives up ends at the gate the same way: ThreadStop.cpp).
enum class Partner { arrives, endsWithoutImage, notExpected };

struct GateCase {
    const char* name;
    Partner partner;
    bool firstGoesOn;
    bool partnerGoesOn;
};

// The first module arrives at the gate on a thread of its own; `result`
// becomes 1 when it goes on, 0 when it does not.
void startWaiting(PairImageGate& gate, std::atomic<int>& result, platform::WorkerThread& waiter)
{
    int error = 0;
    ASSERT_EQ(waiter.start([&gate, &result](
                               platform::WorkerThread&) { result = gate.arrived(first) ? 1 : 0; },
                           error),
              0);
}

} // namespace

TEST(PairImageGate, BothImagesOrNeither)
{
    ShortPauses pauses;
    const platform::ScopedClock installed(pauses);
    const GateCase cases[] = {
        {"the partner's image arrives later", Partner::arrives, true, true},
        {"the partner's update fails before its image arrived", Partner::endsWithoutImage, false,
         false},
        {"the partner takes no image in the run", Partner::notExpected, true, false},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        PairImageGate gate;
        gate.expect(first);
        if (c.partner != Partner::notExpected) {
            gate.expect(second);
        }
        std::atomic<int> firstResult = -1;
        platform::WorkerThread waiter;
        startWaiting(gate, firstResult, waiter);
        // The first module is at the gate, waiting, before its partner acts.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (c.partner != Partner::notExpected) {
            EXPECT_EQ(firstResult.load(), -1);
        }
        bool partnerGoesOn = false;
        switch (c.partner) {
        case Partner::arrives:
            partnerGoesOn = gate.arrived(second);
            break;
        case Partner::endsWithoutImage:
            gate.ended(second);
            break;
        case Partner::notExpected:
            break;
        }
        ASSERT_EQ(waiter.join(), 0);
        EXPECT_EQ(firstResult.load() == 1, c.firstGoesOn);
        EXPECT_EQ(partnerGoesOn, c.partnerGoesOn);
        // Both ends said after the gate's decision change nothing of it.
        gate.ended(first);
        gate.ended(second);
    }
}

// Both modules of the pair expected, the first one waiting at the gate.
class PairImageGateWaiting : public ::testing::Test {
protected:
    void SetUp() override
    {
        gate_.expect(first);
        gate_.expect(second);
        startWaiting(gate_, firstResult_, waiter_);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    ShortPauses pauses_;
    const platform::ScopedClock installed_{pauses_};
    PairImageGate gate_;
    std::atomic<int> firstResult_ = -1;
    // Last: destroying it joins the waiter before the gate goes.
    platform::WorkerThread waiter_;
};

// A module whose thread the run stops while it waits leaves without its
// image applied, and its partner, arriving after, takes none either: a stop
// must not leave one module of the pair with the new image alone.
TEST_F(PairImageGateWaiting, AStoppedWaiterKeepsItsPartnerFromGoingOn)
{
    waiter_.requestStop();
    ASSERT_EQ(waiter_.join(), 0);
    EXPECT_EQ(firstResult_.load(), 0);
    EXPECT_FALSE(gate_.arrived(second));
}

// Once both images arrived, the gate stays open: a module that ends after
// that (its apply failed) does not hold back the partner still on its way.
TEST_F(PairImageGateWaiting, OpenOnceBothArrived)
{
    EXPECT_TRUE(gate_.arrived(second));
    gate_.ended(second);
    ASSERT_EQ(waiter_.join(), 0);
    EXPECT_EQ(firstResult_.load(), 1);
    // A module outside the pair never waits.
    EXPECT_TRUE(gate_.arrived("ENC1:5"));
}
