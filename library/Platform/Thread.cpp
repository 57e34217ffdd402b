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
    // How often a waiting thread looks at its stop request; the wait itself
    // ends as soon as the lock is free.
    constexpr std::chrono::milliseconds stopLook{100};
    while (!currentThreadStopRequested()) {
        if (mutex_.try_lock_for(stopLook)) {
            return true;
        }
    }
    return false;
}

void yieldThread() noexcept
{
    ::sched_yield();
}

} // namespace tavu::platform
