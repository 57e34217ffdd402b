// Threads, ids and the re-entrant lock that the library's shared records use.
#pragma once

#include <cstdint>
#include <mutex>

namespace tavu::platform {

// The kernel's id of the calling thread (gettid), as written into log records
// and crash reports.
[[nodiscard]] std::uint32_t currentThreadId() noexcept;

// The id of this process.
[[nodiscard]] std::uint32_t currentProcessId() noexcept;

// A lock the owning thread may enter again while it holds it: the library
// takes its locks from nested calls (a logged failure inside a locked call).
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void enter() { mutex_.lock(); }
    [[nodiscard]] bool tryEnter() { return mutex_.try_lock(); }
    // Enters, waiting as long as another thread holds it, unless the calling
    // worker thread is asked to stop first: false then, without entering.
    [[nodiscard]] bool enterUnlessStopped();
    void leave() { mutex_.unlock(); }

    // BasicLockable, so std::lock_guard and std::unique_lock work.
    void lock() { enter(); }
    void unlock() { leave(); }
    [[nodiscard]] bool try_lock() { return tryEnter(); }

private:
    std::recursive_mutex mutex_;
};

// Gives up the rest of the calling thread's time slice.
void yieldThread() noexcept;

// The CPUs this process may run on (its affinity mask, so that a run held to
// a few CPUs uses only those); at least 1.
[[nodiscard]] unsigned availableCpuCount() noexcept;

} // namespace tavu::platform
