// A lock with a shared side for readers and an exclusive side for writers:
// many threads may read a record at once, a writer has it to itself.
//
// Neither side may be taken again by a thread that already holds either
// side: hold it only around copying values in or out, never around a call
// that could take it itself (or a network call).
#pragma once

#include <shared_mutex>

namespace tavu::platform {

class SharedLock {
public:
    SharedLock() = default;
    SharedLock(const SharedLock&) = delete;
    SharedLock& operator=(const SharedLock&) = delete;

    // Lockable and SharedLockable, so std::unique_lock and std::shared_lock
    // work with it.
    void lock() { mutex_.lock(); }
    [[nodiscard]] bool try_lock() { return mutex_.try_lock(); }
    void unlock() { mutex_.unlock(); }
    void lock_shared() { mutex_.lock_shared(); }
    [[nodiscard]] bool try_lock_shared() { return mutex_.try_lock_shared(); }
    void unlock_shared() { mutex_.unlock_shared(); }

private:
    std::shared_mutex mutex_;
};

} // namespace tavu::platform
