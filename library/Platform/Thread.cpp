#include "Platform/Thread.h"

#include "Platform/WorkerThread.h"

#include <chrono>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tavu::platform {

std::uint32_t currentThreadId() noexcept
{
    return static_cast<std::uint32_t>(::gettid());
}

std::uint32_t currentProcessId() noexcept
{
    return static_cast<std::uint32_t>(::getpid());
}

bool CriticalSection::enterUnlessStopped()
{
    // A short pause between attempts: a waiting thread takes the lock within
    // it once the lock is free, and its stop request ends the pause at once.
    // (A timed lock would do without the pauses, but the thread sanitizer
    // does not follow the clock-based lock it is made of.)
    constexpr std::chrono::milliseconds retryPause{2};
    for (;;) {
        if (currentThreadStopRequested()) {
            return false;
        }
        if (mutex_.try_lock()) {
            return true;
        }
        sleepUnlessStopped(retryPause);
    }
}

unsigned availableCpuCount() noexcept
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) {
        return 1;
    }
    const int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<unsigned>(count) : 1U;
}

void yieldThread() noexcept
{
    ::sched_yield();
}

} // namespace tavu::platform
