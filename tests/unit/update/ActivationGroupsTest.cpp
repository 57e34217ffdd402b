// Activation groups with fake activation bodies and a fake clock: who is a
// member, what a started thread finds in its context, that a thread holds its
// module lock before the start returns, and that the wait waits for every
// member, reads the result the thread stored and reports failures.
#include "ActivationGroups.h"
#include "FcOrders.h"

#include "EnclosureFixtures.h"
#include "Platform/Clock.h"
#include "Update/UpdateContext.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

using namespace tavu::test;
using tavu::platform::Clock;

namespace {

using namespace std::chrono_literals;

// Counts the monitor's pauses without spending them; each pause lets the
// activation threads run a little. `onSleep` sees the number of the pause.
class PauseClock final : public Clock {
public:
    TimePoint now() override { return now_; }
    void sleepFor(Duration duration) override
    {
        slept += duration;
        lengths.push_back(duration);
        now_ += duration;
        ++pauses;
        if (onSleep) {
            onSleep(pauses);
        }
        std::this_thread::sleep_for(100us);
    }
    Duration slept{};
    std::vector<Duration> lengths; // of each pause, in order
    int pauses = 0;
    std::function<void(int)> onSleep;

private:
    TimePoint now_{};
};

// A bay awaiting activation that every filter admits.
void makeMember(BayInfo_t& bay)
{
    bay.okToUpgrade = 1;
    bay.imageApplied = true;
    bay.moduleInfoAvailable = 1;
    bay.powerState = 2;
    bay.operationalStatus = 2;
    bay.updateContext = std::make_unique<ModuleUpdateContext>();
}

// Records which bodies ran and stores the result the test gives a bay.
class FakeBodies {
public:
    ActivationBodies bodies()
    {
        return {[this](ModuleUpdateContext& c) { run(c, "enet"); },
                [this](ModuleUpdateContext& c) { run(c, "fc"); }};
    }
    void setResult(int bayNumber, int result) { results_[bayNumber] = result; }
    [[nodiscard]] std::vector<std::string> calls() const
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        return calls_;
    }

private:
    void run(ModuleUpdateContext& context, const char* kind)
    {
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            calls_.push_back(std::string(kind) + " " + context.enclosure->serialNumber + ":" +
                             std::to_string(context.bayNumber));
        }
        const auto it = results_.find(context.bayNumber);
        context.result = it == results_.end() ? 0 : it->second;
    }

    std::map<int, int> results_; // written before the threads start
    mutable std::mutex mutex_;
    std::vector<std::string> calls_; // guarded by mutex_
};

class ActivationGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        monitor_.bwAddress = "127.0.10.2";
        monitor_.enclosures = {first_.get(), second_.get()};
    }
    static BayInfo_t& record(EnclosureInfo_t& enclosure, int bayNumber)
    {
        return *enclosure.bays[static_cast<std::size_t>(bayNumber - 1)];
    }
    ModuleUpdateContext& context(EnclosureInfo_t& enclosure, int bayNumber)
    {
        return *record(enclosure, bayNumber).updateContext;
    }
    // Until every member's thread has given up its lock.
    static void awaitFinished(const std::vector<ModuleUpdateContext*>& contexts)
    {
        for (ModuleUpdateContext* c : contexts) {
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (c->lock.holder() != ModuleLock::Holder::none &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(1ms);
            }
            ASSERT_EQ(c->lock.holder(), ModuleLock::Holder::none);
        }
    }

    CapturedLog log_;
    PauseClock clock_;
    tavu::platform::ScopedClock installed_{clock_};
    FakeBodies fake_;
    std::unique_ptr<EnclosureInfo_t> first_ = makeEnclosure(
        "ABC1234", 8, {bay(1), bay(2), bay(3, MODULE_TYPE_ZV_FC2), bay(4), bay(5), bay(6), bay(8)});
    std::unique_ptr<EnclosureInfo_t> second_ = makeEnclosure("XYZ9", 4, {bay(1)});
    UpdateMonitorContext monitor_;
};

} // namespace

TEST_F(ActivationGroups, MembersAreTheListedModulesAwaitingActivationOfTheKind)
{
    for (const int number : {1, 2, 3, 4, 5, 6, 8}) {
        makeMember(record(*first_, number));
    }
    makeMember(record(*second_, 1));
    record(*first_, 4).okToUpgrade = 0;
    record(*first_, 5).imageApplied = false;
    record(*first_, 6).imageApplied = false;
    record(*first_, 6).rebooted = true; // activated already: still a member
    record(*first_, 8).powerState = 3;  // a member, but not accessible
    // Bay 2 is not listed, bay 7 has no record; lower case selects.
    const std::vector<std::string> list = {"abc1234:1", "ABC1234:3", "ABC1234:4",
                                           "ABC1234:5", "ABC1234:6", "ABC1234:7",
                                           "ABC1234:8", "XYZ9:1",    "ABC1234:1"};
    const ScopedActivationBodies bodies(fake_.bodies());

    ASSERT_EQ(startModuleActivation(monitor_, list, activationKindEnet), 0);
    awaitFinished({&context(*first_, 1), &context(*first_, 6), &context(*second_, 1)});
    std::vector<std::string> calls = fake_.calls();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"enet ABC1234:1", "enet ABC1234:6", "enet XYZ9:1"}));
    for (auto [enclosure, number] :
         {std::pair{first_.get(), 1}, {first_.get(), 6}, {second_.get(), 1}}) {
        const ModuleUpdateContext& c = context(*enclosure, number);
        EXPECT_EQ(c.bayNumber, number);
        EXPECT_EQ(c.enclosure, enclosure);
        EXPECT_EQ(c.bwAddressText, "127.0.10.2");
        EXPECT_NE(c.threadId, 0U);
    }
    EXPECT_TRUE(log_.contains("[ABC1234:1] Activating Enet Module"));
    EXPECT_TRUE(log_.contains("[ABC1234:8] Skipping module activation"));
    const ModuleUpdateContext& skipped = context(*first_, 8);
    EXPECT_EQ(skipped.bayNumber, 0) << "a skipped member's context is not touched";
    EXPECT_TRUE(skipped.bwAddressText.empty());

    // The skipped member is waited for too, with the result its context holds.
    EXPECT_EQ(waitModuleActivation(monitor_, list, activationKindEnet), 1);
    EXPECT_TRUE(log_.contains("[ABC1234:8] Failed update with error 1"));
    EXPECT_EQ(clock_.slept, 4 * (2s + 5s)) << "four members, each found finished at once";

    // The Fibre Channel module of the list is the only member of kind 1.
    ASSERT_EQ(startModuleActivation(monitor_, list, activationKindFc), 0);
    EXPECT_EQ(waitModuleActivation(monitor_, list, activationKindFc), 0);
    EXPECT_EQ(fake_.calls().size(), 4U);
    EXPECT_EQ(fake_.calls().back(), "fc ABC1234:3");
    EXPECT_TRUE(log_.contains("[ABC1234:3] Activating FC Module"));
}

TEST_F(ActivationGroups, EmptySelectionStartsAndWaitsForNothing)
{
    makeMember(record(*first_, 1));
    const ScopedActivationBodies bodies(fake_.bodies());
    EXPECT_EQ(startModuleActivation(monitor_, {}, activationKindEnet), 0);
    EXPECT_EQ(waitModuleActivation(monitor_, {}, activationKindEnet), 0);
    EXPECT_TRUE(fake_.calls().empty());
    EXPECT_EQ(clock_.pauses, 0);
}

TEST_F(ActivationGroups, AFailedMemberIsReportedAndTheOthersAreStillWaitedFor)
{
    for (const int number : {1, 2, 3}) {
        makeMember(record(*first_, number));
    }
    record(*first_, 3).moduleType = MODULE_TYPE_ZV_ENET;
    fake_.setResult(2, 119);
    const std::vector<std::string> list = {"ABC1234:1", "ABC1234:2", "ABC1234:3"};
    const ScopedActivationBodies bodies(fake_.bodies());

    ASSERT_EQ(startModuleActivation(monitor_, list, activationKindEnet), 0);
    awaitFinished({&context(*first_, 1), &context(*first_, 2), &context(*first_, 3)});
    EXPECT_EQ(waitModuleActivation(monitor_, list, activationKindEnet), 1);
    EXPECT_TRUE(log_.contains("[ABC1234:2] Failed update with error 119"));
    EXPECT_FALSE(log_.contains("[ABC1234:1] Failed update"));
    EXPECT_FALSE(log_.contains("[ABC1234:3] Failed update"));
    EXPECT_EQ(clock_.slept, 3 * (2s + 5s));
    for (const int number : {1, 2, 3}) {
        EXPECT_EQ(context(*first_, number).lock.holder(), ModuleLock::Holder::none)
            << "the wait leaves every lock free";
    }
}

TEST_F(ActivationGroups, TheThreadHoldsItsLockBeforeTheStartReturns)
{
    makeMember(record(*first_, 1));
    // The driver has reset the result: a lock found free too early would read
    // this 1 instead of the thread's 0.
    context(*first_, 1).result = 1;
    std::atomic<bool> open{false};
    const ScopedActivationBodies bodies({[&open](ModuleUpdateContext& c) {
                                             while (!open) {
                                                 std::this_thread::sleep_for(1ms);
                                             }
                                             c.result = 0;
                                         },
                                         {}});
    ASSERT_EQ(startModuleActivation(monitor_, {"ABC1234:1"}, activationKindEnet), 0);
    EXPECT_EQ(context(*first_, 1).lock.holder(), ModuleLock::Holder::thread);

    // The body ends during the fifth pause: the tries after the second and
    // the fourth find the lock held, the one after the sixth takes it.
    clock_.onSleep = [this, &open](int pause) {
        if (pause == 5) {
            open = true;
            awaitFinished({&context(*first_, 1)});
        }
    };
    EXPECT_EQ(waitModuleActivation(monitor_, {"ABC1234:1"}, activationKindEnet), 0);
    EXPECT_EQ(clock_.slept, 6s + 5s);
    EXPECT_FALSE(log_.contains("Failed update"));
}

// The wait joins each member's thread once it has taken the member's lock: no
// activation thread outlives the wait that owns it, and the thread's hold on
// the member's record goes before the bay's. The member's thread is held
// after it gave up its lock (the seam) until the wait holds that lock on two
// looks in a row, as it does while it joins the thread, or until the test's
// world is gone. A thread that the wait left running would, once let go, drop
// the last hold on the record and so destroy its own handle, neither joined
// nor let go: ThreadSanitizer reports that as a thread leak.
TEST_F(ActivationGroups, TheWaitJoinsEachMembersThreadBeforeItGoesOn)
{
    makeMember(record(*first_, 1));
    fake_.setResult(1, 0);
    const std::weak_ptr<ModuleUpdateContext> member = record(*first_, 1).updateContext;
    // Shared with the thread, which outlives this test when the wait lets it
    // go.
    const auto worldGone = std::make_shared<std::atomic<bool>>(false);
    const auto held = std::make_shared<std::atomic<bool>>(false);
    const ScopedActivationBodies bodies(fake_.bodies());
    const ScopedActivationLockGivenUp seam([worldGone, held](const ModuleUpdateContext& context) {
        *held = true;
        const auto limit = std::chrono::steady_clock::now() + 20s;
        int looks = 0;
        while (looks < 2 && !*worldGone && std::chrono::steady_clock::now() < limit) {
            looks = context.lock.holder() == ModuleLock::Holder::waiter ? looks + 1 : 0;
            std::this_thread::sleep_for(1ms);
        }
    });

    ASSERT_EQ(startModuleActivation(monitor_, {"ABC1234:1"}, activationKindEnet), 0);
    EXPECT_EQ(waitModuleActivation(monitor_, {"ABC1234:1"}, activationKindEnet), 0);
    EXPECT_TRUE(held->load()) << "the thread came through the seam";
    EXPECT_FALSE(context(*first_, 1).threadHandle.joinable())
        << "the wait returned without joining the member's thread";
    EXPECT_EQ(context(*first_, 1).lock.holder(), ModuleLock::Holder::none);

    // The world goes: the bay's hold on the record must be the last one.
    monitor_.enclosures.clear();
    first_.reset();
    EXPECT_TRUE(member.expired()) << "the member's thread still held its record";
    *worldGone = true;
    // A thread that the wait left running ends now, on its own, taking its
    // record and its own handle with it (the test has failed already).
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!member.expired() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
}

// The Fibre Channel body in force is the module's own activation: a module
// that cannot be reached (no Bayward session) is never reported activated.
TEST_F(ActivationGroups, TheFibreChannelBodyInForceActivatesThroughTheModule)
{
    makeMember(record(*first_, 3));
    context(*first_, 3).result = 0; // as a successful update thread left it
    first_->bwSession.reset();
    ASSERT_EQ(startModuleActivation(monitor_, {"ABC1234:3"}, activationKindFc), 0);
    EXPECT_EQ(waitModuleActivation(monitor_, {"ABC1234:3"}, activationKindFc), 1);
    EXPECT_TRUE(log_.contains("BW pointer is NULL!"));
    EXPECT_TRUE(log_.contains("[ABC1234:3] Failed update with error 4"));
    EXPECT_EQ(record(*first_, 3).resultText.get(), "BW pointer is NULL");
    EXPECT_EQ(record(*first_, 3).update_result.load(), 1);
    EXPECT_EQ(record(*first_, 3).percent.load(), -1);
}

TEST_F(ActivationGroups, AModuleActivatedAgainGetsAFreshLockAndThread)
{
    makeMember(record(*first_, 1));
    fake_.setResult(1, 0);
    const ScopedActivationBodies bodies(fake_.bodies());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(startModuleActivation(monitor_, {"ABC1234:1"}, activationKindEnet), 0);
        EXPECT_EQ(waitModuleActivation(monitor_, {"ABC1234:1"}, activationKindEnet), 0);
    }
    EXPECT_EQ(fake_.calls().size(), 2U);
}

TEST_F(ActivationGroups, AWaitForAnotherSelectionThanTheStartedOneFindsItsOwnMembers)
{
    makeMember(record(*first_, 1));
    makeMember(record(*first_, 2));
    context(*first_, 2).result = 5; // no thread runs for bay 2: its context holds 5
    const ScopedActivationBodies bodies(fake_.bodies());
    ASSERT_EQ(startModuleActivation(monitor_, {"ABC1234:1"}, activationKindEnet), 0);
    EXPECT_EQ(waitModuleActivation(monitor_, {"ABC1234:2"}, activationKindEnet), 1);
    EXPECT_TRUE(log_.contains("[ABC1234:2] Failed update with error 5"));
    EXPECT_EQ(clock_.slept, 2s + 5s) << "one member";
    // No wait took bay 1's thread: the test joins it, as that wait would.
    EXPECT_EQ(context(*first_, 1).threadHandle.join(), 0);
}

// The hand-over from a group's start to its wait belongs to the run: a run
// that ended between the two leaves nothing to the next run, not even to one
// whose monitor record lies where the ended run's lay.
TEST_F(ActivationGroups, AWaitTakesOnlyWhatItsOwnRunStarted)
{
    makeMember(record(*first_, 1));
    const ScopedActivationBodies bodies(fake_.bodies());
    alignas(UpdateMonitorContext) std::byte storage[sizeof(UpdateMonitorContext)];
    auto* ended = new (storage) UpdateMonitorContext;
    ended->enclosures = {first_.get()};
    ASSERT_EQ(startModuleActivation(*ended, {"ABC1234:1"}, activationKindEnet), 0);
    // The ended run's wait never came: the test joins the thread it started.
    EXPECT_EQ(context(*first_, 1).threadHandle.join(), 0);
    ended->~UpdateMonitorContext();
    // The next run works on enclosure records of its own; no thread of it
    // ran for bay 1, whose context holds 7.
    first_ = makeEnclosure("ABC1234", 8, {bay(1)});
    makeMember(record(*first_, 1));
    context(*first_, 1).result = 7;
    auto* next = new (storage) UpdateMonitorContext;
    next->enclosures = {first_.get()};
    EXPECT_EQ(waitModuleActivation(*next, {"ABC1234:1"}, activationKindEnet), 1);
    EXPECT_TRUE(log_.contains("[ABC1234:1] Failed update with error 7"));
    next->~UpdateMonitorContext();
    EXPECT_EQ(fake_.calls(), (std::vector<std::string>{"enet ABC1234:1"}));
}

// The Fibre Channel orders over ABC1234 (Fibre Channel modules in bays 1 to 4)
// and XYZ9 (one in bay 1): which modules each group holds, in which order the
// groups run, the -wf delay, the progress and the result.
TEST_F(ActivationGroups, FibreChannelOrders)
{
    enum Order { parallel, oddEven, serial, manual };
    const struct {
        const char* name;
        Order order;
        bool primary;
        int expected;
        std::vector<std::vector<std::string>> groups; // each group sorted
        int progress;                                 // -1: untouched
    } cases[] = {
        {"parallel", parallel, true, 1,
         {{"fc ABC1234:1", "fc ABC1234:2", "fc ABC1234:3", "fc ABC1234:4", "fc XYZ9:1"}}, 100},
        {"odd-even", oddEven, true, 1,
         {{"fc ABC1234:1", "fc ABC1234:3", "fc XYZ9:1"}, {"fc ABC1234:2", "fc ABC1234:4"}}, 100},
        {"serial", serial, true, 0,
         {{"fc ABC1234:1"}, {"fc ABC1234:2"}, {"fc ABC1234:3"}, {"fc ABC1234:4"}, {"fc XYZ9:1"}},
         -1},
        {"serial without a primary enclosure", serial, false, 0,
         {{"fc ABC1234:1"}, {"fc ABC1234:2"}, {"fc ABC1234:3"}, {"fc ABC1234:4"}, {"fc XYZ9:1"}},
         -1},
        {"parallel without a primary enclosure", parallel, false, 85, {}, -1},
        {"odd-even without a primary enclosure", oddEven, false, 85, {}, -1},
        {"manual", manual, true, 0, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        first_ = makeEnclosure("ABC1234", 8, {bay(1), bay(2), bay(3), bay(4), bay(5), bay(8)});
        second_ = makeEnclosure("XYZ9", 4, {bay(1)});
        monitor_.enclosures = {first_.get(), second_.get()};
        first_->primary = c.primary;
        first_->updatePercent = -1;
        const int types[] = {MODULE_TYPE_ZV_FC, MODULE_TYPE_ZV_FC2, MODULE_TYPE_ZV_FC3,
                             MODULE_TYPE_ZV_FC};
        for (int number = 1; number <= 4; ++number) {
            makeMember(record(*first_, number));
            record(*first_, number).moduleType = types[number - 1];
            context(*first_, number).result = 1;
        }
        makeMember(record(*first_, 5)); // an Ethernet module: in no group
        makeMember(record(*first_, 8));
        record(*first_, 8).moduleType = MODULE_TYPE_ZV_FC2;
        record(*first_, 8).imageApplied = false; // its update failed
        context(*first_, 8).result = 1;
        makeMember(record(*second_, 1));
        record(*second_, 1).moduleType = MODULE_TYPE_ZV_FC2;
        context(*second_, 1).result = 1;
        monitor_.fcWaitMinutes = 2;
        FakeBodies fake;
        fake.setResult(4, 1); // ABC1234:4 fails; XYZ9:1 comes after it
        const ScopedActivationBodies bodies(fake.bodies());
        clock_.slept = {};
        clock_.lengths.clear();

        int result = -1;
        switch (c.order) {
        case parallel:
            result = activateFcParallel(monitor_);
            break;
        case oddEven:
            result = activateFcOddEven(monitor_);
            break;
        case serial:
            result = activateFcSerial(monitor_);
            break;
        case manual:
            result = activateFcManual(monitor_);
            break;
        }
        EXPECT_EQ(result, c.expected);
        // Groups never overlap: each group's calls come before the next's.
        const std::vector<std::string> calls = fake.calls();
        std::size_t at = 0;
        for (const auto& group : c.groups) {
            ASSERT_LE(at + group.size(), calls.size());
            std::vector<std::string> got(calls.begin() + static_cast<std::ptrdiff_t>(at),
                                         calls.begin() +
                                             static_cast<std::ptrdiff_t>(at + group.size()));
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, group);
            at += group.size();
        }
        EXPECT_EQ(at, calls.size());
        EXPECT_EQ(first_->updatePercent.load(), c.progress);
        // The delay: once between the odd and even sides, after every
        // serial module; never in one parallel group. The waits for the
        // groups pause as well, as often as the threads take to finish (more
        // on a loaded machine), each for seconds: they are not counted here.
        const long delays = c.order == oddEven ? 1 : c.order == serial ? 5 : 0;
        if (c.expected != 85) {
            const auto& lengths = clock_.lengths;
            EXPECT_EQ(std::count_if(lengths.begin(), lengths.end(),
                                    [](Clock::Duration d) { return d >= std::chrono::minutes(1); }),
                      delays);
            EXPECT_EQ(std::count(lengths.begin(), lengths.end(), std::chrono::minutes(2)), delays);
        }
        if (c.order == manual) {
            EXPECT_EQ(context(*first_, 1).result.load(), 0);
            EXPECT_EQ(context(*second_, 1).result.load(), 0);
            EXPECT_EQ(context(*first_, 8).result.load(), 1) << "a failed update stays failed";
            EXPECT_TRUE(record(*first_, 1).imageApplied);
        }
    }
    EXPECT_TRUE(log_.contains("Activate Progress: 75% completed"));
    EXPECT_TRUE(log_.contains("[ABC1234:4] Failed to activate"));
    EXPECT_TRUE(log_.contains("Unable to find Primary Enclosure"));
    EXPECT_TRUE(log_.contains("ZV-FC Module Firmware Updates have been completed."));
}

namespace {

// Time that passes an hour for every second the waiter pauses, so that a
// member can run for days of it. Once it passes `releaseAt` it lets no more
// time pass until `released()` answers true (bounded), so the waiter sees
// what the member did at that moment.
class FastForwardClock final : public Clock {
public:
    TimePoint now() override { return TimePoint(Duration(ticks_.load())); }
    void sleepFor(Duration duration) override
    {
        ticks_ += (duration * 3600).count();
        if (now() >= releaseAt && released) {
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (!released() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(1ms);
            }
        }
        std::this_thread::sleep_for(100us);
    }
    TimePoint releaseAt = TimePoint::max();
    std::function<bool()> released;

private:
    std::atomic<Duration::rep> ticks_{0};
};

} // namespace

// A ZV-FC2 activation may take as long as every count and pause of its steps
// allows (over thirty hours): its group waits for it and takes its own
// result. Only a member that runs on past that, and a margin, is stopped and
// reads as lost.
TEST_F(ActivationGroups, AMemberIsWaitedForAsLongAsItsActivationMayTake)
{
    const struct {
        const char* name;
        Clock::TimePoint endsAt; // on the fast clock
        bool lost;
        const char* logged;
        const char* resultText;
    } cases[] = {
        {"ends when every count is spent", Clock::TimePoint(fc2ActivationLongest), false,
         "[ABC1234:3] Failed update with error 131", ""},
        {"never ends", Clock::TimePoint::max(), true, "[ABC1234:3] Activation did not end within",
         "Lost communication with module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BayInfo_t& bay = record(*first_, 3);
        makeMember(bay);
        ModuleUpdateContext& member = *bay.updateContext;
        FastForwardClock fast;
        fast.releaseAt = c.endsAt;
        fast.released = [&member] { return member.lock.holder() == ModuleLock::Holder::none; };
        const tavu::platform::ScopedClock installed(fast);
        const auto body = [&fast, endsAt = c.endsAt](ModuleUpdateContext& context) {
            const auto limit = std::chrono::steady_clock::now() + 20s;
            while (fast.now() < endsAt && !tavu::platform::currentThreadStopRequested() &&
                   std::chrono::steady_clock::now() < limit) {
                std::this_thread::sleep_for(1ms);
            }
            context.result = 131; // the version never matched
        };
        const ScopedActivationBodies bodies({body, body});
        const std::vector<std::string> list = {"ABC1234:3"};

        ASSERT_EQ(startModuleActivation(monitor_, list, activationKindFc), 0);
        EXPECT_EQ(waitModuleActivation(monitor_, list, activationKindFc), 1);
        EXPECT_TRUE(log_.contains(c.logged));
        EXPECT_EQ(log_.contains("Activation did not end within"), c.lost);
        EXPECT_EQ(bay.resultText.get(), c.resultText);
        if (c.lost) {
            EXPECT_GE(fast.now(), Clock::TimePoint(activationThreadLimit));
        }
        awaitFinished({&member});
    }
}
