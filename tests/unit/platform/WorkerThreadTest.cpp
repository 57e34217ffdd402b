/*
 * Runs bodies on a WorkerThread and checks what its owner can rely on: the thread id, joining,
 * cooperative stopping, letting go and starting again. Owner and body talk through atomics: a flag
 * such as go keeps the body at a known point while the owner checks, and results are read after
 * join() or a done flag. A body that spins on such a flag ends once the owner sets it, so the flag
 * must be set before the join or the test hangs.
 */
#include "Platform/WorkerThread.h"

#include "Platform/Clock.h"
#include "Platform/Result.h"
#include "Platform/Thread.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <gtest/gtest.h>
#include <signal.h>

namespace tavu::platform {
namespace {

TEST(WorkerThreadTest, IdIsKnownWhenStartReturns)
{
    std::atomic<std::uint32_t> seen{0};
    // Keeps the body running until the owner has read the id, so the id cannot come from a thread
    // that has already ended.
    std::atomic<bool> go{false};
    WorkerThread worker;
    EXPECT_EQ(worker.threadId(), 0u);
    // Starts at -1, so the 0 checked after start() must have been written by it.
    int error = -1;
    ASSERT_EQ(worker.start(
                  [&seen, &go](WorkerThread&) {
                      seen = currentThreadId();
                      while (!go) {
                          yieldThread();
                      }
                  },
                  error),
              kOk);
    EXPECT_EQ(error, 0);
    // Readable before the body has done anything the owner could wait for.
    const std::uint32_t id = worker.threadId();
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, currentThreadId());
    go = true;
    EXPECT_EQ(worker.join(), kOk);
    EXPECT_EQ(seen.load(), id);
    // The id stays readable after the join, when the thread itself no longer exists.
    EXPECT_EQ(worker.threadId(), id);
}

TEST(WorkerThreadTest, StopIsCooperative)
{
    WorkerThread worker;
    std::atomic<int> rounds{0};
    int error = 0;
    ASSERT_EQ(worker.start(
                  [&rounds](WorkerThread& self) {
                      // Nothing else ends this loop: requestStop() sets a request that the body
                      // has to ask for, and join() would otherwise wait forever.
                      while (!self.stopRequested()) {
                          ++rounds;
                          sleepMs(1);
                      }
                  },
                  error),
              kOk);
    EXPECT_FALSE(worker.stopRequested());
    worker.requestStop();
    EXPECT_TRUE(worker.stopRequested());
    EXPECT_EQ(worker.join(), kOk);
    EXPECT_FALSE(worker.joinable());
}

TEST(WorkerThreadTest, RefusesMisuse)
{
    WorkerThread worker;
    int error = 0;
    EXPECT_EQ(worker.join(), kInvalidArgument) << "never started";
    // Refusing an empty body leaves the object unstarted, so the start() below still succeeds.
    EXPECT_EQ(worker.start(WorkerThread::Body{}, error), kInvalidArgument);

    std::atomic<bool> go{false};
    std::atomic<int> selfJoin{-1};
    ASSERT_EQ(worker.start(
                  [&go, &selfJoin](WorkerThread& self) {
                      // A thread waiting for its own end would never get there, so join() has to
                      // refuse at once when the body itself calls it.
                      selfJoin = self.join();
                      while (!go) {
                          yieldThread();
                      }
                  },
                  error),
              kOk);
    // The flag go is still false, so the first body is certainly running when the second start is
    // tried.
    EXPECT_EQ(worker.start([](WorkerThread&) {}, error), kInvalidArgument) << "already running";
    go = true;
    EXPECT_EQ(worker.join(), kOk);
    EXPECT_EQ(selfJoin.load(), kInvalidArgument);
    EXPECT_EQ(worker.join(), kInvalidArgument) << "joined twice";

    // A finished thread's object can run the next one.
    ASSERT_EQ(worker.start([](WorkerThread&) {}, error), kOk);
    EXPECT_EQ(worker.join(), kOk);
}

TEST(WorkerThreadTest, OwnerGoingAwayWaitsForTheThread)
{
    // Declared outside the block so that it outlives the worker. Nobody calls join(); if the
    // destructor did not wait, the 20 ms pause would make it very likely that this is still false
    // at the check.
    std::atomic<bool> finished{false};
    {
        WorkerThread worker;
        int error = 0;
        ASSERT_EQ(worker.start(
                      [&finished](WorkerThread&) {
                          sleepMs(20);
                          finished = true;
                      },
                      error),
                  kOk);
    }
    EXPECT_TRUE(finished.load());
}

// One lock shared by the holder thread and the waiting case, reachable from a lambda that captures
// nothing. It is built on first use.
CriticalSection& heldLock()
{
    static CriticalSection lock;
    return lock;
}

// A stop request reaches the thread's waits: the real clock's pause, a lock
// waited for, the thread's own question; no other thread is affected.
TEST(WorkerThreadTest, StopEndsTheThreadsWaits)
{
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // Enters and leaves the lock on one thread and keeps it through all the cases, so the case
    // that waits for it cannot get it.
    std::thread holder([&held, &release] {
        heldLock().enter();
        held = true;
        while (!release.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        heldLock().leave();
    });
    // Without this wait the worker could reach the lock before the holder does and enter it.
    while (!held.load()) {
        yieldThread();
    }
    // An hour is far beyond the limits checked below, so a pause that ends in time was ended by
    // the stop request.
    const struct {
        const char* name;
        std::function<void()> wait;
    } cases[] = {
        {"a pause on the clock",
         [] { clock().sleepFor(std::chrono::hours(1)); }},
        {"a pause of real time", [] { sleepUnlessStopped(std::chrono::hours(1)); }},
        {"a lock another thread holds", [] { EXPECT_FALSE(heldLock().enterUnlessStopped()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkerThread worker;
        std::atomic<bool> waiting{false};
        std::atomic<bool> sawStop{false};
        int error = 0;
        const auto wait = c.wait;
        ASSERT_EQ(worker.start(
                      [&waiting, &sawStop, wait](WorkerThread&) {
                          // Set just before the wait begins, so the request may come shortly
                          // before the wait or in the middle of it. Either way the wait has to
                          // end.
                          waiting = true;
                          wait();
                          sawStop = currentThreadStopRequested();
                      },
                      error),
                  kOk);
        while (!waiting.load()) {
            yieldThread();
        }
        EXPECT_FALSE(currentThreadStopRequested());
        const auto asked = std::chrono::steady_clock::now();
        worker.requestStop();
        EXPECT_TRUE(worker.waitFinished(std::chrono::seconds(10)));
        // The 10 seconds above bound how long the test waits for the body to end; this is the
        // stricter limit it must meet.
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
        EXPECT_TRUE(sawStop.load());
        EXPECT_EQ(worker.join(), kOk);
    }
    // The holder leaves its loop on this flag, so it has to be set before the join.
    release = true;
    holder.join();
    // Off a worker thread a stop is nobody's: the pause is a pause.
    const auto before = std::chrono::steady_clock::now();
    sleepUnlessStopped(std::chrono::milliseconds(20));
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20));
}

// A thread that was let go runs on after its owner is gone and releases
// itself; what it uses it keeps alive on its own.
TEST(WorkerThreadTest, AbandonedThreadOutlivesItsOwner)
{
    // The body captures this pointer by value, so the number lives on with the thread after the
    // owner is gone. The flags go by reference, which holds because the test waits for done before
    // it returns.
    auto kept = std::make_shared<std::atomic<int>>(0);
    std::atomic<bool> go{false};
    std::atomic<bool> done{false};
    {
        auto owner = std::make_unique<WorkerThread>();
        int error = 0;
        ASSERT_EQ(owner->start(
                      [kept, &go, &done](WorkerThread&) {
                          while (!go.load()) {
                              yieldThread();
                          }
                          *kept = 7;
                          // The last thing the body touches, and written after the value: once the
                          // test sees it, 7 is in place and the local flags are no longer used.
                          done = true;
                      },
                      error),
                  kOk);
        // The body still spins on go, so the wait runs out after 20 ms and reports that the thread
        // has not finished.
        EXPECT_FALSE(owner->waitFinished(std::chrono::milliseconds(20)));
        EXPECT_EQ(owner->abandon(), kOk);
        EXPECT_FALSE(owner->joinable());
        EXPECT_EQ(owner->abandon(), kInvalidArgument);
        EXPECT_EQ(owner->join(), kInvalidArgument);
        // The owner goes without waiting for the thread.
    }
    // The owner's destructor has returned while the body still waits for go. Had it waited for the
    // thread, the test would hang here, since go is set afterwards.
    EXPECT_FALSE(done.load());
    go = true;
    while (!done.load()) {
        yieldThread();
    }
    EXPECT_EQ(kept->load(), 7);
}

TEST(WorkerThreadTest, InterruptIsBlockedInWorkers)
{
    std::atomic<int> blocked{-1};
    WorkerThread worker;
    int error = 0;
    ASSERT_EQ(worker.start(
                  [&blocked](WorkerThread&) {
                      // With no new mask given, pthread_sigmask() changes nothing and stores the
                      // calling thread's current mask, so this has to be asked inside the body.
                      sigset_t mask;
                      ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
                      blocked = ::sigismember(&mask, SIGINT);
                  },
                  error),
              kOk);
    EXPECT_EQ(worker.join(), kOk);
    EXPECT_EQ(blocked.load(), 1);
    // ... and the starting thread's own mask is left as it was.
    sigset_t mine;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &mine);
    // A new thread inherits the mask of the thread that creates it. If start() blocked SIGINT for
    // that purpose and did not restore it, this would be 1.
    EXPECT_EQ(::sigismember(&mine, SIGINT), 0);
}

TEST(WorkerThreadTest, WorkersHaveTheirOwnCrashStack)
{
    std::atomic<bool> hasStack{false};
    WorkerThread worker;
    int error = 0;
    ASSERT_EQ(worker.start(
                  [&hasStack](WorkerThread&) {
                      stack_t current{};
                      // An alternate signal stack belongs to one thread, so the body has to ask. A
                      // null first argument changes nothing and stores the current setting;
                      // SS_DISABLE there means that the thread has none.
                      hasStack = ::sigaltstack(nullptr, &current) == 0 &&
                                 (current.ss_flags & SS_DISABLE) == 0 && current.ss_size >= 65536;
                  },
                  error),
              kOk);
    EXPECT_EQ(worker.join(), kOk);
    EXPECT_TRUE(hasStack.load());
}

} // namespace
} // namespace tavu::platform
