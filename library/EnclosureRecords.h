// The library's model of an enclosure and its interconnect bays.
#pragma once

#include "BwWrap.h"
#include "ModuleModels.h"
#include "SecureBuffer.h"
#include "Update/UpdateContext.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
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

// One interconnect bay. The bay's update thread (and the monitor) write the
// progress fields, marked [progress], while the main thread polls them
// every few seconds: they are atomics, or a SharedText. Every other field is
// written before the bay's update thread starts, or only by that thread and
// read by others after it has ended.
struct BayInfo_t {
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
    SecureBuffer modulePassword;
    std::string partNumber;
    int firmwareSupportedInEnclosure = 0;
    int packageSupportsModule = 0;
    // The package image for this module, relative to the work directory.
    std::string packageImageName;
    int applicationSupportsModule = 0;
    int ftpPortUsable = 0;
    int okToUpgrade = 0;
    int moduleInfoAvailable = 0;
    bool toBeUpdated = false;
    bool imageApplied = false;
    // Set by the module's activation while the status poll reads it.
    std::atomic<bool> rebooted = false; // [progress]
    int checkpointValid = 0;
    std::int64_t configArchiveTime = 0;
    std::atomic<int> update_result = 0;      // [progress]
    std::atomic<int> updateThreadStatus = 1; // [progress]
    SharedText resultText;                   // [progress]
    int zvmMode = 0;
    int previousUpdateComplete = 0;
    std::atomic<int> percent = 0; // [progress]
    // SSH sessions that could not be opened while polling the module.
    std::atomic<int> failedAttempts = 0; // [progress]
    int hardResetRequired = 0;
    std::atomic<int> updateState = UPDATE_STATE_NONE; // [progress]
    int modelGeneration = 0;
    int discoveryGeneration = 0;
    bool generatedFtpPortSupported = false;
    bool vlanIdPresent = false;
    int vlanId = 0;
    bool createDomain = false;
    int altDiscoveryGeneration = 0;
    bool firmwareIncompatible = false;
    std::unique_ptr<ModuleUpdateContext> updateContext;
    bool missingModule = false;
    int ipv6AddressKind = 11;
    bool fipsBit = false;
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

    // Keeps a bay record that a fresh one has replaced in `bays` until the
    // enclosure goes: activation re-reads a module into a new record while
    // other threads of the run (a partner's activation, the monitor, the
    // status poll) may still hold the old one.
    void retireBay(std::unique_ptr<BayInfo_t> bay)
    {
        const std::lock_guard<std::mutex> hold(retiredMutex_);
        retiredBays_.push_back(std::move(bay));
    }

private:
    std::mutex retiredMutex_;
    std::vector<std::unique_ptr<BayInfo_t>> retiredBays_; // guarded by retiredMutex_
};
