#include "Platform/Thread.h"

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

void yieldThread() noexcept
{
    ::sched_yield();
}

} // namespace tavu::platform
