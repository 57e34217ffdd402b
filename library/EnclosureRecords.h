// The library's model of an enclosure and its interconnect bays.
#pragma once

#include "BwWrap.h"
#include "ModuleModels.h"
#include "Platform/SharedLock.h"
#include "SecureBuffer.h"
#include "Update/UpdateContext.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

enum EnclosureType : int {
    ENCLOSURE_TYPE_LARGE = 0,        // 8 interconnect bays
    ENCLOSURE_TYPE_SMALL = 1,        // 4 interconnect bays
    ENCLOSURE_TYPE_RACK_MANAGER = 2, // bay count from the Bayward
    ENCLOSURE_TYPE_UNSUPPORTED = 3,
};

// Domain role of an Ethernet module.
enum ZvmMode : int {
    ZVM_MODE_SLAVE = 0,
    ZVM_MODE_AUTO = 1,
    ZVM_MODE_PRIMARY = 2,
    ZVM_MODE_BACKUP = 4,
    ZVM_MODE_UNINTEGRATED = 8,
};

enum UpdateState : int {
    UPDATE_STATE_NONE = 0,
    UPDATE_STATE_TRANSFERRING = 1,
    UPDATE_STATE_UPDATING = 2,
    UPDATE_STATE_ACTIVATING = 3,
    UPDATE_STATE_SUCCESS = 4,
    UPDATE_STATE_FAILED = 5,
    UPDATE_STATE_NOT_ATTEMPTED = 6,
};

inline constexpr int maxInterconnectBays = 8;

// A text that one thread writes while another reads it (a module's result
// text, written by its update thread while the run's summary or the status
// poll reads it). Each read is a whole copy of one written value.
class SharedText {
public:
    void set(std::string text)
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        text_ = std::move(text);
    }
    [[nodiscard]] std::string get() const
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        return text_;
    }

private:
    mutable std::mutex mutex_;
    std::string text_; // guarded by mutex_
};

// A bay's `presence` and `powerState`, as the Bayward reports them.
inline constexpr int presenceAbsent = 2;
inline constexpr int presencePresent = 3;
inline constexpr int powerOn = 2;
inline constexpr int powerOff = 3;

// What a reading of the module and of its bay on the Bayward fills in: the
// part of a bay record that re-reading a module replaces. Values that copy,
// so a reading can go into a local record first and be copied into the
// shared one in a single step (Enclosure/BayRefresh.h).
struct BayModuleValues {
    int moduleType = 0;
    int bayNumber = 0;
    std::string moduleName;
    // Version number without its build, e.g. "4.30".
    std::string firmwareRevision;
    std::string previousFirmwareRevision;
    // Version and build joined by a blank.
    std::string firmwareVersion;
    std::string previousFirmwareVersion;
    std::string altFirmwareVersion;
    std::string altFirmwareRevision;
    int presence = 1;
    int operationalStatus = 0;
    int powerState = 1;
    std::string moduleAddress;
    std::string partNumber;
    int ftpPortUsable = 0;
    int moduleInfoAvailable = 0;
    int checkpointValid = 0;
    std::int64_t configArchiveTime = 0;
    int zvmMode = 0;
    int previousUpdateComplete = 0;
    // Set when the last check for an unfinished update could not reach the
    // module: its previousUpdateComplete 0 then says nothing of its markers.
    bool previousUpdateUnreachable = false;
    int modelGeneration = 0;
    int discoveryGeneration = 0;
    bool generatedFtpPortSupported = false;
    bool vlanIdPresent = false;
    int vlanId = 0;
    bool createDomain = false;
    int altDiscoveryGeneration = 0;
    bool firmwareIncompatible = false;
    bool missingModule = false;
    int ipv6AddressKind = 11;
    bool fipsBit = false;
};

struct BayModuleState : BayModuleValues {
    SecureBuffer modulePassword;

    BayModuleState() = default;
    ~BayModuleState() = default;
    // A copy of the password goes with the rest: a local reading holds one
    // while it runs, wiped when it goes.
    BayModuleState(const BayModuleState& other) : BayModuleValues(other)
    {
        modulePassword.assign(other.modulePassword.c_str());
    }
    BayModuleState& operator=(const BayModuleState& other)
    {
        if (this != &other) {
            BayModuleValues::operator=(other);
            modulePassword.assign(other.modulePassword.c_str());
        }
        return *this;
    }
    BayModuleState(BayModuleState&&) = delete;
    BayModuleState& operator=(BayModuleState&&) = delete;
};

// One interconnect bay: what the module reports (BayModuleState), what the
// run decided about it, and its progress.
//
// Once an update run has started, the record is shared by the run's threads
// and the main thread's status poll. Its place in the enclosure's `bays` never
// changes during the run, and every write of a plain field holds the
// enclosure's baysLock exclusively (a module is re-read through
// Enclosure/BayRefresh.h); readers on other threads hold it shared. The
// fields marked [progress] are atomics, or a SharedText, so that a single
// value may also be read or written without the lock.
struct BayInfo_t : BayModuleState {
    int firmwareSupportedInEnclosure = 0;
    int packageSupportsModule = 0;
    // The package image for this module, relative to the work directory.
    std::string packageImageName;
    int applicationSupportsModule = 0;
    int okToUpgrade = 0;
    bool toBeUpdated = false;
    bool imageApplied = false;
    // The answer of its apply was lost and the module could not tell
    // whether it applied the image: its next reset may boot it.
    bool applyUnconfirmed = false;
    int hardResetRequired = 0;
    // Set by the module's activation while the status poll reads it.
    std::atomic<bool> rebooted = false;      // [progress]
    std::atomic<int> update_result = 0;      // [progress]
    std::atomic<int> updateThreadStatus = 1; // [progress]
    SharedText resultText;                   // [progress]
    std::atomic<int> percent = 0;            // [progress]
    // SSH sessions that could not be opened while polling the module.
    std::atomic<int> failedAttempts = 0;              // [progress]
    std::atomic<int> updateState = UPDATE_STATE_NONE; // [progress]
    // Shared with the module's thread, which keeps it while it runs.
    std::shared_ptr<ModuleUpdateContext> updateContext;
};

// One enclosure. Its bays and its Bayward session are owned here, so an
// enclosure that is dropped on any path releases them.
struct EnclosureInfo_t {
    std::string productName;
    std::string partNumber;
    int enclosureType = ENCLOSURE_TYPE_LARGE;
    bool primary = false;
    int bayCount = 0;
    int zvMode = 0;
    // Index = bay number - 1.
    std::array<std::unique_ptr<BayInfo_t>, maxInterconnectBays> bays;
    BwSessionPtr bwSession;
    // 2 while the module updates run, 3 from activation on. Written by the
    // update monitor while the main thread polls, as is updatePercent.
    std::atomic<int> runStage = 0;
    // Set by the update monitor once it has logged progress; read by the
    // update threads.
    std::atomic<bool> progressReported = false;
    std::atomic<int> updatePercent = 0;
    std::string serialNumber;
    std::string name;
    int configModelGeneration = 0;
    int configDiscoveryGeneration = 0;
    // Bay positions (bay number - 1) of the domain's primary and backup
    // modules; -1 when not known.
    int primaryModuleIndex = -1;
    int backupModuleIndex = -1;

    EnclosureInfo_t() = default;
    EnclosureInfo_t(const EnclosureInfo_t&) = delete;
    EnclosureInfo_t& operator=(const EnclosureInfo_t&) = delete;

    // Guards the slots of `bays` and the plain fields of their records
    // while an update run may be going: exclusive for every write, shared for
    // a read on a thread that does not write them (see BayInfo_t).
    mutable tavu::platform::SharedLock baysLock;
};

// The enclosure's bays held for reading on a thread that does not write them.
[[nodiscard]] inline std::shared_lock<tavu::platform::SharedLock>
readBays(const EnclosureInfo_t& enclosure)
{
    return std::shared_lock<tavu::platform::SharedLock>(enclosure.baysLock);
}

// The enclosure's bays held for writing.
[[nodiscard]] inline std::unique_lock<tavu::platform::SharedLock>
writeBays(const EnclosureInfo_t& enclosure)
{
    return std::unique_lock<tavu::platform::SharedLock>(enclosure.baysLock);
}
