// An update run without peers: a context of one enclosure whose modules are
// described by the test, the engine's hooks replaced by fakes that record
// what the run asked of them, a clock that records every pause and lets it
// pass quickly, and a scratch directory as the run's current directory.
#pragma once

#include "Platform/Clock.h"
#include "ProcessServices.h"
#include "TavuContext.h"
#include "TavuLog.h"
#include "TempDir.h"
#include "Enclosure/BayRefresh.h"
#include "Enclosure/ModuleIdentity.h"
#include "Update/EngineHooks.h"
#include "Update/ThreadStop.h"
#include "Update/UpdateRunStart.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavu::test {

// Records each pause and lets it pass in a fraction of a millisecond, so
// the run's threads still take turns. Its time may also run faster than real
// time (speed), for the waits that only end at a deadline.
class QuickClock final : public platform::Clock {
public:
    TimePoint now() override
    {
        const auto real = std::chrono::steady_clock::now();
        return origin_ + (real - origin_) * speed_.load();
    }
    void setSpeed(int speed) { speed_ = speed; }
    void sleepFor(Duration duration) override
    {
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            pauses_.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(duration));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    [[nodiscard]] std::size_t count(long ms)
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        std::size_t n = 0;
        for (const auto& pause : pauses_) {
            n += pause.count() == ms ? 1 : 0;
        }
        return n;
    }

private:
    const TimePoint origin_ = std::chrono::steady_clock::now();
    std::atomic<int> speed_{1};
    std::mutex mutex_;
    std::vector<std::chrono::milliseconds> pauses_;
};

// One module as a test describes it.
struct ModuleSketch {
    int bay = 1;
    int type = MODULE_TYPE_ZV_ENET;
    const char* version = "4.40 100";
    int okToUpgrade = 1;
};

inline constexpr const char* kSerial = "ENC0001";
inline constexpr const char* kEnetImage = "4.45 200";

class UpdateRunTest : public ::testing::Test {
protected:
    using Body = UpdateEngineHooks::ModuleThreadBody;

    void SetUp() override
    {
        saved_ = updateEngineHooks();
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        getLogger()->setPath(dir_.file("tavu.log"));
        installFakes();
    }
    void TearDown() override
    {
        if (context_ != nullptr && context_->monitorContext != nullptr &&
            context_->monitorContext->threadHandle.joinable()) {
            (void)context_->monitorContext->threadHandle.join();
        }
        context_.reset();
        releaseUpdateMutex();
        updateEngineHooks() = saved_;
        getLogger()->setPath("");
        std::filesystem::current_path(previousDir_);
    }

    // What the fakes saw, in order.
    std::vector<std::string> events()
    {
        const std::lock_guard<std::mutex> hold(eventsMutex_);
        return events_;
    }
    std::size_t countEvents(const std::string& name)
    {
        std::size_t n = 0;
        for (const std::string& each : events()) {
            n += each == name ? 1 : 0;
        }
        return n;
    }
    void clearEvents()
    {
        const std::lock_guard<std::mutex> hold(eventsMutex_);
        events_.clear();
    }
    void note(const std::string& event)
    {
        const std::lock_guard<std::mutex> hold(eventsMutex_);
        events_.push_back(event);
    }

    // A module thread that ends with `result` (0 success), writing as the
    // real ones do.
    static Body finishing(int result)
    {
        return [result](ModuleUpdateContext& module, const platform::WorkerThread&) {
            BayInfo_t* bay =
                module.enclosure->bays[static_cast<std::size_t>(module.bayNumber - 1)].get();
            (void)updateBay(*module.enclosure, [bay, result] {
                bay->imageApplied = result == 0;
                bay->update_result = result == 0 ? 0 : 1;
            });
            storeThreadResult(module, result);
        };
    }

    void installFakes()
    {
        UpdateEngineHooks& hooks = updateEngineHooks();
        auto dispatch = [this](ModuleUpdateContext& module, const platform::WorkerThread& self) {
            note("thread " + std::to_string(module.bayNumber));
            const auto found = bodies_.find(module.bayNumber);
            (found != bodies_.end() ? found->second : finishing(0))(module, self);
        };
        hooks.zvenetUpdateFwThread = dispatch;
        hooks.zvfcUpdateFwThread = dispatch;
        hooks.controlEnetFtpService = [this](BayInfo_t& bay, int operation, int& exitStatus) {
            note("ftp " + std::to_string(operation) + " bay " + std::to_string(bay.bayNumber));
            exitStatus = 0;
            return ftpEnableResult_;
        };
        hooks.deleteFcImagesFromEnetModules = [this](UpdateMonitorContext&) {
            note("delete images");
            return 0;
        };
        hooks.disableEnetFtpServices = [this](UpdateMonitorContext&) {
            note("disable ftp");
            return disableResult_;
        };
        hooks.activateEnetModules = [this](UpdateMonitorContext& monitor) {
            note("activate enet");
            const EnclosureInfo_t* primary = monitor.enclosures.front();
            activationPercentSeen_ = primary->updatePercent.load();
            pendingAtActivation_.clear();
            for (const auto& each : primary->bays) {
                if (each != nullptr && each->imageApplied) {
                    pendingAtActivation_.push_back(each->bayNumber);
                }
            }
            phaseSeen_ = monitor.updatePhase->load();
            if (monitor.enetOrder == ACTIVATION_MANUAL) {
                leaveToTheOperator(monitor, isEnetModuleType);
            } else {
                activateWaiting(monitor, isEnetModuleType, enetActivated_);
            }
            return enetActivation_;
        };
        hooks.activateFcModules = [this](UpdateMonitorContext& monitor) {
            note("activate fc");
            if (monitor.fcOrder == ACTIVATION_MANUAL) {
                leaveToTheOperator(monitor, isFcModuleType);
            } else {
                activateWaiting(monitor, isFcModuleType, fcActivated_);
            }
            return fcActivation_;
        };
        hooks.getModuleUpdateProgress = [this](BayInfo_t& bay, int& progress) {
            note("poll " + std::to_string(bay.bayNumber));
            if (failingPolls_ || failingPollBays_.count(bay.bayNumber) != 0) {
                ++bay.failedAttempts;
                progress = -1;
                return 52;
            }
            progress = 40;
            return 0;
        };
        hooks.getEnclosureUpdatePercent = [this](EnclosureInfo_t&, int& percent) {
            note("enclosure poll");
            percent = 30;
        };
        hooks.startFtpServer = [this](TavuContext& context, unsigned& threadId) {
            note("ftp server " + std::string(context.useGeneratedFtpPort ? "generated" : "21"));
            threadId = 77;
            return 0;
        };
        hooks.isAdminOrPowerUser = [this] { return admin_; };
    }

    // What a driver does to the modules of its kind that wait for
    // activation: with `outcome` >= 0 each is restarted and stores it as its
    // result; with -1 none is touched.
    static void activateWaiting(UpdateMonitorContext& monitor, bool (*kind)(int), int outcome)
    {
        if (outcome < 0) {
            return;
        }
        for (EnclosureInfo_t* enclosure : monitor.enclosures) {
            for (const auto& each : enclosure->bays) {
                if (each == nullptr || !kind(each->moduleType) || !each->imageApplied) {
                    continue;
                }
                const auto hold = writeBays(*enclosure);
                each->imageApplied = false;
                each->rebooted = true;
                each->updateContext->result = outcome;
            }
        }
    }

    // The manual order restarts nothing: its modules' results are cleared
    // for the operator, type by type.
    static void leaveToTheOperator(UpdateMonitorContext& monitor, bool (*kind)(int))
    {
        for (int type = MODULE_TYPE_ZV_ENET; type < MODULE_TYPE_NONE; ++type) {
            if (kind(type)) {
                clearModuleResults(monitor.enclosures, type);
            }
        }
    }

    // A context as the library leaves it before a run: one primary
    // enclosure of eight bays with the sketched modules, the package
    // loaded and verified, the domain manager initialised.
    TavuContext& makeContext(const std::vector<ModuleSketch>& modules)
    {
        context_ = std::make_unique<TavuContext>();
        TavuContext& context = *context_;
        context.bwAddress = "engine-run-unit-" + std::to_string(::getpid());
        context.zvmInitOk = true;
        context.packageLoaded = true;
        context.packageSignatureValid = true;
        context.package = std::make_unique<FirmwarePackageInfo>();
        for (const auto& [type, version, build] : {std::tuple{MODULE_TYPE_ZV_ENET, "4.45", "200"},
                                                   std::tuple{MODULE_TYPE_ZV_FC, "1.50", "300"},
                                                   std::tuple{MODULE_TYPE_ZV_FC2, "1.20", "400"}}) {
            PackageComponent image;
            image.moduleType = type;
            image.version = version;
            image.build = build;
            context.package->components.push_back(image);
        }
        auto enclosure = std::make_shared<EnclosureInfo_t>();
        enclosure->serialNumber = kSerial;
        enclosure->primary = true;
        enclosure->bayCount = 8;
        enclosure->bwSession.reset(new bw_info_t);
        enclosure->bwSession->endpointKind = BW_ENDPOINT_BAYWARD;
        enclosure->bwSession->bwVersion = "3.10";
        for (const ModuleSketch& sketch : modules) {
            auto bay = std::make_unique<BayInfo_t>();
            bay->bayNumber = sketch.bay;
            bay->moduleType = sketch.type;
            bay->firmwareVersion = sketch.version;
            bay->okToUpgrade = sketch.okToUpgrade;
            // No marker check of an earlier update: it needs the module.
            bay->previousUpdateComplete = 1;
            enclosure->bays[static_cast<std::size_t>(sketch.bay - 1)] = std::move(bay);
        }
        context.enclosures.push_back(std::move(enclosure));
        return context;
    }

    BayInfo_t& bay(int number)
    {
        return *context_->enclosures.front()->bays[static_cast<std::size_t>(number - 1)];
    }

    static std::vector<std::string> ids(std::initializer_list<int> bays)
    {
        return ids(std::vector<int>(bays));
    }
    static std::vector<std::string> ids(const std::vector<int>& bays)
    {
        std::vector<std::string> out;
        for (const int each : bays) {
            out.push_back(std::string(kSerial) + ":" + std::to_string(each));
        }
        return out;
    }

    // Starts the run and, when it started, waits for its monitor to end.
    int run(const std::vector<std::string>& moduleIds, const UpdateOptions& options = {})
    {
        const int r = tavuStartFwUpdate(context_.get(), options, "package.bin", moduleIds);
        if (r == 0) {
            waitForMonitor();
        }
        return r;
    }
    void waitForMonitor()
    {
        ASSERT_NE(context_->monitorContext, nullptr);
        EXPECT_EQ(context_->monitorContext->threadHandle.join(), 0);
    }

    [[nodiscard]] std::string log() const { return readFile(dir_.file("tavu.log")); }
    [[nodiscard]] bool logged(const std::string& text) const
    {
        return log().find(text) != std::string::npos;
    }
    [[nodiscard]] std::size_t loggedTimes(const std::string& text) const
    {
        const std::string all = log();
        std::size_t n = 0;
        for (std::size_t at = all.find(text); at != std::string::npos;
             at = all.find(text, at + 1)) {
            ++n;
        }
        return n;
    }
    [[nodiscard]] bool lockFilePresent() const
    {
        return std::filesystem::exists(dir_.path() / "lockfile.txt");
    }

    TempDir dir_;
    QuickClock clock_;
    platform::ScopedClock installed_{clock_};
    std::unique_ptr<TavuContext> context_;
    std::map<int, Body> bodies_;
    bool admin_ = false;
    bool failingPolls_ = false;
    // Only these bays' polls fail (set before the run).
    std::set<int> failingPollBays_;
    int ftpEnableResult_ = 0;
    int disableResult_ = 0;
    int enetActivation_ = 0;
    int fcActivation_ = 0;
    // The result each driver leaves in the modules it activates; -1: it
    // activates none.
    int enetActivated_ = 0;
    int fcActivated_ = 0;
    int activationPercentSeen_ = -1;
    int phaseSeen_ = -1;
    // The bays whose image waited for activation when the Enet driver ran.
    std::vector<int> pendingAtActivation_;

private:
    UpdateEngineHooks saved_;
    std::filesystem::path previousDir_;
    std::mutex eventsMutex_;
    std::vector<std::string> events_;
};

} // namespace tavu::test
