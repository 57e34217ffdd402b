/*
 * Sends real signals to the test process and to forked children. With the watcher installed,
 * signals must arrive in a callback on another thread, which records them in Seen while the test
 * thread polls with waitForCount. What would kill the process or change its signal handling runs
 * in a child, and the test reads the wait status.
 */
#include "Platform/Signals.h"

#include "Platform/Clock.h"
#include "Platform/Result.h"
#include "Platform/Thread.h"
#include "ScratchDirectory.h"

#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tavu::platform {
namespace {

struct Seen {
    std::mutex lock; // guards the fields below
    std::vector<int> signals;
    std::vector<std::uint32_t> threads;
};

bool waitForCount(Seen& seen, std::size_t count)
{
    const auto deadline = clock().now() + std::chrono::seconds(10);
    while (clock().now() < deadline) {
        {
            // The guard's scope ends before the sleep, so the callback can take the lock in
            // between.
            std::lock_guard<std::mutex> guard(seen.lock);
            if (seen.signals.size() >= count) {
                return true;
            }
        }
        sleepMs(1);
    }
    // Ten seconds without enough signals make the wait fail instead of hanging the test.
    return false;
}

TEST(SignalsTest, InterruptReachesTheCallbackOnTheWatcherAndTheProcessLives)
{
    Seen seen;
    int error = -1;
    ASSERT_EQ(installInterruptWatcher(
                  [&seen](int number) {
                      std::lock_guard<std::mutex> guard(seen.lock);
                      seen.signals.push_back(number);
                      seen.threads.push_back(currentThreadId());
                  },
                  error),
              kOk);
    EXPECT_EQ(error, 0);
    // Only one watcher may be installed at a time; the first stays in place and handles the
    // signals below.
    EXPECT_EQ(installInterruptWatcher([](int) {}, error), kInvalidArgument);

    ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
    // Each signal is awaited before the next is sent, because a second SIGINT while one is pending
    // would merge with it and the count would fall short.
    ASSERT_TRUE(waitForCount(seen, 1));
    ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
    ASSERT_TRUE(waitForCount(seen, 2));
    // A termination request, a hang-up and the quit key are taken the same
    // way: each would otherwise end an update half done.
    std::size_t count = 2;
    for (const int number : {SIGTERM, SIGHUP, SIGQUIT}) {
        ASSERT_EQ(::kill(::getpid(), number), 0);
        ASSERT_TRUE(waitForCount(seen, ++count)) << number;
    }
    // The callback refers to seen, so the watcher must go before seen is destroyed.
    uninstallInterruptWatcher();

    std::lock_guard<std::mutex> guard(seen.lock);
    EXPECT_EQ(seen.signals, (std::vector<int>{SIGINT, SIGINT, SIGTERM, SIGHUP, SIGQUIT}));
    EXPECT_NE(seen.threads.at(0), currentThreadId()) << "the callback runs on the watcher";

    // The mask is back, so the signals have their usual meaning again.
    sigset_t mask;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        EXPECT_EQ(::sigismember(&mask, number), 0) << number;
    }
}

TEST(SignalsTest, WatcherCanBeInstalledAgainAfterUninstall)
{
    int error = 0;
    // An empty callback is refused and installs nothing, so the uninstall that follows has nothing
    // to do.
    EXPECT_EQ(installInterruptWatcher(InterruptCallback{}, error), kInvalidArgument);
    uninstallInterruptWatcher(); // none installed: no effect
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Each round has its own record, which shows that the newly installed callback is the one
        // called.
        Seen seen;
        ASSERT_EQ(installInterruptWatcher(
                      [&seen](int number) {
                          std::lock_guard<std::mutex> guard(seen.lock);
                          seen.signals.push_back(number);
                      },
                      error),
                  kOk);
        ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
        EXPECT_TRUE(waitForCount(seen, 1));
        uninstallInterruptWatcher();
    }
}

TEST(SignalsTest, WithoutTheWatcherTheInterruptStillEndsTheProcess)
{
    // The default action kills the child inside raise; the exit after it is reached only if the
    // signal was blocked, ignored or handled.
    const test::ChildResult child = test::runInChild([] {
        (void)::raise(SIGINT);
        ::_exit(0);
    });
    ASSERT_TRUE(WIFSIGNALED(child.status));
    EXPECT_EQ(WTERMSIG(child.status), SIGINT);
}

TEST(SignalsTest, BrokenPipeIsAnErrorNotDeath)
{
    const test::ChildResult child = test::runInChild([] {
        // Set in the child, so the test process keeps its own handling of SIGPIPE.
        ignoreBrokenPipe();
        int fds[2];
        if (::pipe(fds) != 0) {
            ::_exit(2);
        }
        ::close(fds[0]);
        // No reader is left, so the write raises SIGPIPE; with that ignored it returns -1 with
        // EPIPE.
        const ssize_t written = ::write(fds[1], "x", 1);
        ::_exit(written == -1 && errno == EPIPE ? 0 : 1);
    });
    ASSERT_TRUE(WIFEXITED(child.status)) << "killed by signal " << WTERMSIG(child.status);
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
}

} // namespace
} // namespace tavu::platform
