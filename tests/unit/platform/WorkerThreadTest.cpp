#include "Platform/WorkerThread.h"

#include "Platform/Clock.h"
#include "Platform/Result.h"
#include "Platform/Thread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <signal.h>

namespace tavu::platform {
namespace {

TEST(WorkerThreadTest, IdIsKnownWhenStartReturns)
{
    std::atomic<std::uint32_t> seen{0};
    std::atomic<bool> go{false};
    WorkerThread worker;
    EXPECT_EQ(worker.threadId(), 0u);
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
    EXPECT_EQ(worker.threadId(), id);
}

TEST(WorkerThreadTest, StopIsCooperative)
{
    WorkerThread worker;
    std::atomic<int> rounds{0};
    int error = 0;
    ASSERT_EQ(worker.start(
                  [&rounds](WorkerThread& self) {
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
    EXPECT_EQ(worker.start(WorkerThread::Body{}, error), kInvalidArgument);

    std::atomic<bool> go{false};
    std::atomic<int> selfJoin{-1};
    ASSERT_EQ(worker.start(
                  [&go, &selfJoin](WorkerThread& self) {
                      selfJoin = self.join();
                      while (!go) {
                          yieldThread();
                      }
                  },
                  error),
              kOk);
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

TEST(WorkerThreadTest, InterruptIsBlockedInWorkers)
{
    std::atomic<int> blocked{-1};
    WorkerThread worker;
    int error = 0;
    ASSERT_EQ(worker.start(
                  [&blocked](WorkerThread&) {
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
