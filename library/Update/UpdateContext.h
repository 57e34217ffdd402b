// The records of an update run: one per module thread and one for the
// monitor of the run. The update engine fills and reads them; the library
// frame only gives every bay its slot and the context its monitor slot, and
// frees them.
#pragma once

#include "ApiRecords.h"
#include "Platform/WorkerThread.h"
#include "SecureBuffer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct BayInfo_t;
struct EnclosureInfo_t;
class FtpRunServer;
class PairImageGate;
class PairRoles;
struct ModuleUpdateContext;

// How long a thread of an update run is given to end once it is asked to
// stop (its module went silent, or the run is ended early). Its waits notice
// the request within a fraction of a second; one stuck in a peer call it
// cannot leave early (a connect) is abandoned after this bound and runs on
// by itself on what it keeps alive. Real time in every build: the test
// build's time scale does not speed up a peer.
inline constexpr std::chrono::seconds threadStopBound{30};

// What an update run owns for as long as any of its threads runs: the
// enclosures it works on (the model stays alive for a thread that had to be
// abandoned, even after the library has let it go), the package images and
// the run's own copy of the options. Every thread of the run holds it.
struct UpdateRunData {
    std::vector<std::shared_ptr<EnclosureInfo_t>> enclosures;
    std::vector<PackageComponent> packageImages;
    // The backup password in it is wiped when the run ends.
    UpdateOptions options;
    // The domain-manager pair's way back to automatic roles (PairRoles.h).
    std::shared_ptr<PairRoles> pairRoles;
    // The pair's images applied together or not at all (PairImageGate.h).
    std::shared_ptr<PairImageGate> pairImages;
};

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
    // The module's thread gives its own hold up as it ends. A thread that was
    // asked to stop leaves that to whoever stopped it (who gives it up on its
    // behalf at once): by the time such a thread ends, the lock may be held
    // for the module's next thread.
    void releaseOwn()
    {
        if (!tavu::platform::currentThreadStopRequested()) {
            releaseThread();
        }
    }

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

// One module's update or activation thread. One per bay and run, held by
// the bay's updateContext and by the module's thread while it runs; the
// monitor lets go of it at the end of the run. Fields are written before the
// thread starts and read by it, except where a field says otherwise.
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
    // The run's package images (UpdateRunData); not owned.
    const std::vector<PackageComponent>* packageImages = nullptr;
    // The Bayward address for an activation thread; empty while updating.
    std::string bwAddressText;
    std::vector<EnclosureInfo_t*> enclosures;
    // The run's own options (UpdateRunData); not owned.
    const UpdateOptions* options = nullptr;
    // The program's FTP server listens on the generated port.
    bool generatedFtpPort = false;
    int ftpPort = 0;
    // The run's FTP server handle, for a road that falls back to this host;
    // shared, so an abandoned thread keeps it alive. Null in a record that
    // no run filled.
    std::shared_ptr<FtpRunServer> ftpServer;
    // The run's owner of the pair's automatic roles, armed by the thread
    // that sets the pair to slave; shared with the run. Null in a record
    // that no run filled.
    std::shared_ptr<PairRoles> pairRoles;
    // The run's gate of the pair's images, shared with the run; null in a
    // record that no run filled.
    std::shared_ptr<PairImageGate> pairImages;
    // A ZV-FC module, a ZV-FC2 module takes part in the run.
    bool zvFcSelected = false;
    bool zvFc2Selected = false;
};

// One member of an activation group as the group's start found it.
struct ActivationGroupMember {
    EnclosureInfo_t* enclosure = nullptr;
    BayInfo_t* bay = nullptr;
    int bayNumber = 0;
    ModuleUpdateContext* context = nullptr;
};

// The group that the run's last activation start began, until the wait for
// it takes it (ActivationGroups.h): the wait must not walk the bays again,
// whose activation flags the members' threads change meanwhile.
struct StartedActivationGroup {
    bool pending = false;
    std::vector<std::string> selection;
    int moduleKind = 0;
    std::vector<ActivationGroupMember> members;
};

// The monitor of one update run; held by the context's monitorContext until
// the library's clean-up, and by the monitor's thread while it runs.
struct UpdateMonitorContext {
    // What the run's threads keep alive; `enclosures` below lists the same.
    std::shared_ptr<UpdateRunData> run;
    // The library context, kept for a monitor that the library's end had to
    // let go: runFinished and updatePhase point into it.
    std::shared_ptr<void> libraryContext;
    tavu::platform::WorkerThread threadHandle;
    std::uint32_t threadId = 0;
    int targetKind = 2;
    bool multiEnclosure = false;
    // "lockfile.txt", closed and removed by the run's summary, and where it is.
    std::FILE* lockFile = nullptr;
    std::string lockFilePath = "lockfile.txt";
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
    // The run kept the pair's configuration for a later rollback
    // (storeRollbackConfig): the copies that also show the split an
    // upgrade leaves when one module of the pair restarts alone.
    bool rollbackCopyKept = false;
    // The primary and the backup domain-manager module stage Fibre Channel
    // images and must keep their FTP service on.
    bool fcStagingOnPrimary = false;
    bool fcStagingOnBackup = false;
    bool fipsMode = false;
    int repairMode430 = 0;
    SecureBuffer backupPassword;
    // What the run could not undo, one console line each without its
    // "ERROR: " prefix, and the result code of the first (0 without one);
    // what the operator is told without failing the run, without its
    // "WARNING: " prefix. Written by the monitor before it sets runFinished,
    // read by the status query after.
    std::vector<std::string> runErrors;
    int runErrorResult = 0;
    std::vector<std::string> runWarnings;
    // Written and read on the monitor's thread only, which starts and waits
    // for the run's activation groups.
    StartedActivationGroup startedGroup;
};
