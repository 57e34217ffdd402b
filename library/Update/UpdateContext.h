// The records of an update run: one per module thread and one for the
// monitor of the run. The update engine fills and reads them; the library
// frame only gives every bay its slot and the context its monitor slot, and
// frees them.
#pragma once

#include "ApiRecords.h"
#include "Platform/WorkerThread.h"
#include "SecureBuffer.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct EnclosureInfo_t;
class FtpRunServer;

// Tells whether a module's thread still runs. It is taken on the thread's
// behalf before the thread starts (or by the thread itself), and given up by
// the thread when it ends; the waiters (the monitor, the activation waits)
// only test it without blocking. Any thread may give it up, which a mutex
// owned by the starting thread would not allow.
//
// The holder is remembered: a thread that ends late, after a waiter gave its
// hold up on its behalf and took the lock itself, cannot free the waiter's
// hold, and a lock that was never taken is never given up.
class ModuleLock {
public:
    enum class Holder { none, thread, waiter };

    ModuleLock() = default;
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;

    // Takes the lock for the module's thread; false when it is held.
    [[nodiscard]] bool takeForThread() { return take(Holder::thread); }
    // A waiter's test without blocking: true when the lock was free (the
    // thread has ended and stored its result) and is now held by the waiter.
    [[nodiscard]] bool tryTake() { return take(Holder::waiter); }
    // Gives up the thread's hold: by the thread when it ends, or by a waiter
    // on the behalf of a thread that it stopped. No effect unless the thread
    // holds it.
    void releaseThread() { release(Holder::thread); }
    // Gives up a waiter's hold taken by tryTake.
    void releaseWaiter() { release(Holder::waiter); }

    [[nodiscard]] Holder holder() const
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        return holder_;
    }

private:
    bool take(Holder who)
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (holder_ != Holder::none) {
            return false;
        }
        holder_ = who;
        return true;
    }
    void release(Holder who)
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (holder_ == who) {
            holder_ = Holder::none;
        }
    }

    mutable std::mutex mutex_;
    Holder holder_ = Holder::none; // guarded by mutex_
};

// One module's update or activation thread. One per bay and run, pointed to
// by the bay's updateContext; the monitor frees it at the end of the run.
// Fields are written before the thread starts and read by it, except where
// a field says otherwise.
struct ModuleUpdateContext {
    int bayNumber = 0;
    EnclosureInfo_t* enclosure = nullptr;
    ModuleLock lock;
    // Declared after lock: destroying the record joins a thread that still
    // runs before its lock goes away.
    tavu::platform::WorkerThread threadHandle;
    std::uint32_t threadId = 0;
    // The module's result code: 1 until the thread stores its own. Written
    // by the thread and by the monitor when it stops the thread.
    std::atomic<int> result = 1;
    // 1 once the lock was taken for a thread about to start; never cleared.
    int running = 0;
    // The loaded package's images; not owned.
    const std::vector<PackageComponent>* packageImages = nullptr;
    // The Bayward address for an activation thread; empty while updating.
    std::string bwAddressText;
    std::vector<EnclosureInfo_t*> enclosures;
    const UpdateOptions* options = nullptr;
    // The program's FTP server listens on the generated port.
    bool generatedFtpPort = false;
    int ftpPort = 0;
    // The run's FTP server handle, for a road that falls back to this host;
    // shared, so an abandoned thread keeps it alive. Null in a record that
    // no run filled.
    std::shared_ptr<FtpRunServer> ftpServer;
    // A ZV-FC module, a ZV-FC2 module takes part in the run.
    bool zvFcSelected = false;
    bool zvFc2Selected = false;
};

// The monitor of one update run; owned by the context's monitorContext until
// the library's clean-up.
struct UpdateMonitorContext {
    tavu::platform::WorkerThread threadHandle;
    std::uint32_t threadId = 0;
    int targetKind = 2;
    bool multiEnclosure = false;
    // "lockfile.txt", closed by the run's summary.
    std::FILE* lockFile = nullptr;
    // The context's flag that ends the front end's status poll.
    std::atomic<bool>* runFinished = nullptr;
    std::string bwAddress;
    std::string domainUser;
    SecureBuffer domainPassword;
    int forceFlags = 0;
    int enetWaitMinutes = 0;
    int fcWaitMinutes = 0;
    int enetOrder = ACTIVATION_ODD_EVEN;
    int fcOrder = ACTIVATION_SERIAL;
    std::vector<std::string> moduleIds;
    std::atomic<int>* updatePhase = nullptr;
    std::vector<EnclosureInfo_t*> enclosures;
    bool downgradePresent = false;
    bool rollbackDowngrade = false;
    bool zvDomain = false;
    bool storeForRollback = false;
    // The primary and the backup domain-manager module stage Fibre Channel
    // images and must keep their FTP service on.
    bool fcStagingOnPrimary = false;
    bool fcStagingOnBackup = false;
    bool fipsMode = false;
    int repairMode430 = 0;
    SecureBuffer backupPassword;
};
