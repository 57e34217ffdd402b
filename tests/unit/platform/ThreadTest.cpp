/*
 * Checks thread and process ids, and that CriticalSection lets its owner in again but keeps others
 * out.
 */
#include "Platform/Thread.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

namespace tavu::platform {
namespace {

TEST(ThreadTest, ThreadIdsDifferBetweenThreadsAndMainIsProcessId)
{
    const std::uint32_t mine = currentThreadId();
    std::uint32_t other = 0;
    std::thread worker([&other] { other = currentThreadId(); });
    worker.join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(mine, other);
    EXPECT_EQ(currentProcessId(), static_cast<std::uint32_t>(::getpid()));
}

TEST(ThreadTest, CriticalSectionIsReentrantForItsOwner)
{
    CriticalSection section;
    section.enter();
    ASSERT_TRUE(section.tryEnter()) << "the owner must be able to enter again";
    bool otherGotIn = true;
    // Tried from another thread, because the owner would simply get in again.
    std::thread worker([&section, &otherGotIn] { otherGotIn = section.tryEnter(); });
    worker.join();
    EXPECT_FALSE(otherGotIn);
    // Two entries need two leaves before another thread can enter.
    section.leave();
    section.leave();
    std::thread after([&section, &otherGotIn] {
        otherGotIn = section.tryEnter();
        if (otherGotIn) {
            // The thread that entered must also leave, before it ends.
            section.leave();
        }
    });
    after.join();
    EXPECT_TRUE(otherGotIn);
}

} // namespace
} // namespace tavu::platform
