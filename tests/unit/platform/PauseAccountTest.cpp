/*
 * Checks how PauseAccount turns thread starts, ends and pauses into idle time. The first test
 * replays event tables against a fresh account with made-up time points, so its results are exact.
 * The second uses the account of the whole process, fed by real sleeps and a WorkerThread, and
 * therefore compares differences and bounds.
 */
#include "Platform/Clock.h"
#include "Platform/PauseAccount.h"
#include "Platform/WorkerThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace tavu::platform {
namespace {

using std::chrono::milliseconds;
using TimePoint = PauseAccount::TimePoint;

// One change of the account at a given millisecond.
struct Event {
    int atMs;
    enum Kind { start, end, pause, resume } kind;
};

// Events are replayed in the order listed, which is also their time order; idleMs is the idle time
// expected when asked at askedAtMs.
struct Case {
    const char* name;
    std::vector<Event> events;
    int askedAtMs;
    int idleMs;
};

TEST(PauseAccountTest, CountsOnlyTheTimeEveryCountedThreadPauses)
{
    // Time is idle while at least one thread is counted and all counted threads pause. With two
    // threads pausing from 10 to 30 and 15 to 40, both pause only from 15 to 20, which gives 5.
    // When the worker ends at 25, the other's pause counts from 25 to 60, which gives 35. A thread
    // started at 20 cuts a pause begun at 10 down to 10.
    const Case cases[] = {
        {"one thread's pause", {{0, Event::start}, {10, Event::pause}, {30, Event::resume}}, 50,
         20},
        {"a pause still running counts up to the question",
         {{0, Event::start}, {10, Event::pause}},
         25,
         15},
        {"two threads: only the overlap",
         {{0, Event::start},
          {0, Event::start},
          {10, Event::pause},
          {15, Event::pause},
          {20, Event::resume},
          {40, Event::resume}},
         50,
         5},
        {"a working thread keeps it all busy",
         {{0, Event::start}, {0, Event::start}, {10, Event::pause}, {60, Event::resume}},
         70,
         0},
        {"the worker ends, so the pause left is idle",
         {{0, Event::start},
          {0, Event::start},
          {10, Event::pause},
          {25, Event::end},
          {60, Event::resume}},
         70,
         35},
        {"a new thread ends the idle span",
         {{0, Event::start}, {10, Event::pause}, {20, Event::start}, {60, Event::resume}},
         70,
         10},
        {"no thread counted: nothing is idle", {}, 70, 0},
    };
    const TimePoint origin{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new account for each case keeps counts and idle time from carrying over.
        PauseAccount account;
        for (const Event& e : c.events) {
            const TimePoint at = origin + milliseconds(e.atMs);
            switch (e.kind) {
            case Event::start:
                account.threadStarted(at);
                break;
            case Event::end:
                account.threadEnded(at);
                break;
            case Event::pause:
                account.pauseBegins(at);
                break;
            case Event::resume:
                account.pauseEnds(at);
                break;
            }
        }
        EXPECT_EQ(account.idleTime(origin + milliseconds(c.askedAtMs)), milliseconds(c.idleMs));
    }
}

// The real clock feeds the process's account: a worker thread that works
// while another pauses leaves no idle time; once it has ended, the pause
// counts whole.
TEST(PauseAccountTest, RealClockPausesOfTheWholeProcess)
{
    // Without this the pauses of the test thread would not count, since idle time needs a counted
    // thread.
    countThreadInPauses();
    // Other code in the process may already have added idle time, so the checks below use the
    // growth from here.
    const auto before = processPausedTime();
    WorkerThread worker;
    int error = 0;
    ASSERT_EQ(worker.start(
                  [](WorkerThread& self) {
                      // Busy without the seam until asked to end.
                      while (!self.stopRequested()) {
                      }
                  },
                  error),
              0);
    clock().sleepFor(std::chrono::duration_cast<Clock::Duration>(milliseconds(40) * timeScale()));
    EXPECT_EQ(processPausedTime(), before);
    worker.requestStop();
    // The worker must be gone before the second sleep, or it would still count as busy and the
    // pause would add nothing.
    ASSERT_EQ(worker.join(), 0);
    // Taken around the whole sleep, so the steady clock's span is an upper bound for what the
    // account may count.
    const auto start = std::chrono::steady_clock::now();
    clock().sleepFor(std::chrono::duration_cast<Clock::Duration>(milliseconds(40) * timeScale()));
    const auto slept = std::chrono::steady_clock::now() - start;
    const auto counted = processPausedTime() - before;
    EXPECT_GE(counted, milliseconds(40));
    EXPECT_LE(counted, slept);
}

} // namespace
} // namespace tavu::platform
