// The library ends while an update run still goes (the update action returned
// early): the run ends first, within its bound, and only then do the model,
// the package, the work directory and the log go. Under AddressSanitizer a
// thread of the run that touched a freed record would end the test.
#include "../records/ScratchRun.h"
#include "Enclosure/BayRefresh.h"
#include "Platform/Clock.h"
#include "TavuContext.h"
#include "TavuInit.h"
#include "TavuInterface.h"
#include "TavuLog.h"
#include "Update/EngineHooks.h"
#include "Update/UpdateRunStart.h"
#include "UpdateRunFixture.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace tavu::test {
namespace {

class RunTeardown : public records_test::ScratchRun {
protected:
    void SetUp() override
    {
        ScratchRun::SetUp();
        saved_ = updateEngineHooks();
        UpdateEngineHooks& hooks = updateEngineHooks();
        hooks.controlEnetFtpService = [](BayInfo_t&, int, int& exitStatus) {
            exitStatus = 0;
            return 0;
        };
        hooks.deleteFcImagesFromEnetModules = [](UpdateMonitorContext&) { return 0; };
        hooks.disableEnetFtpServices = [](UpdateMonitorContext&) { return 0; };
        hooks.activateEnetModules = [](UpdateMonitorContext&) { return 0; };
        hooks.activateFcModules = [](UpdateMonitorContext&) { return 0; };
        hooks.getModuleUpdateProgress = [](BayInfo_t&, int& progress) {
            progress = 10;
            return 0;
        };
        hooks.startFtpServer = [](TavuContext&, unsigned& threadId) {
            threadId = 1;
            return 0;
        };
        hooks.isAdminOrPowerUser = [] { return false; };
    }
    void TearDown() override
    {
        updateEngineHooks() = saved_;
        releaseUpdateMutex();
        ScratchRun::TearDown();
    }

    // The library as the update action leaves it at the run's start: one
    // enclosure of two Ethernet modules, the package loaded.
    static void prepare(TavuContext& context)
    {
        context.bwAddress = "engine-teardown-unit-" + std::to_string(::getpid());
        context.zvmInitOk = true;
        context.packageLoaded = true;
        context.packageSignatureValid = true;
        context.package = std::make_unique<FirmwarePackageInfo>();
        PackageComponent image;
        image.moduleType = MODULE_TYPE_ZV_ENET;
        image.version = "4.45";
        image.build = "200";
        context.package->components.push_back(image);
        EnclosureInfo_t& enclosure = *context.enclosures.front();
        enclosure.serialNumber = kSerial;
        enclosure.primary = true;
        enclosure.bayCount = 8;
        enclosure.bwSession.reset(new bw_info_t);
        enclosure.bwSession->endpointKind = BW_ENDPOINT_BAYWARD;
        enclosure.bwSession->bwVersion = "3.10";
        for (const int number : {1, 2}) {
            auto bay = std::make_unique<BayInfo_t>();
            bay->bayNumber = number;
            bay->moduleType = MODULE_TYPE_ZV_ENET;
            bay->firmwareVersion = "4.40 100";
            bay->partNumber = "P-000" + std::to_string(number);
            bay->okToUpgrade = 1;
            bay->previousUpdateComplete = 1;
            enclosure.bays[static_cast<std::size_t>(number - 1)] = std::move(bay);
        }
    }

    // Where each text first stands in the merged log; npos when missing.
    [[nodiscard]] std::size_t at(const std::string& text) const
    {
        return records_test::readFile(frontEndLog()).find(text);
    }

    QuickClock clock_;
    platform::ScopedClock installed_{clock_};

private:
    UpdateEngineHooks saved_;
};

// Time that passes a hundred times faster than real time on the run's
// threads, and only five times faster on the one thread that ends the
// library. The monitor's bound for its threads (30 s) then passes in 0.3 s,
// while the library's end gives the monitor 12 s of real time to let its
// threads go and write the summary: at one speed for all, the monitor had
// what was left of 0.3 s, which a loaded machine can take from it.
class SplitClock final : public platform::Clock {
public:
    explicit SplitClock(std::thread::id slow) : slow_(slow) {}
    TimePoint now() override
    {
        const int speed = std::this_thread::get_id() == slow_ ? 5 : 100;
        return origin_ + (std::chrono::steady_clock::now() - origin_) * speed;
    }
    void sleepFor(Duration) override
    {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

private:
    const TimePoint origin_ = std::chrono::steady_clock::now();
    const std::thread::id slow_;
};

// What a module thread of the run keeps reading while it works: its bay,
// the run's options and package images.
std::size_t readWhatAThreadReads(const ModuleUpdateContext& module)
{
    const BayInfo_t& bay = *module.enclosure->bays[static_cast<std::size_t>(module.bayNumber - 1)];
    return bay.partNumber.size() + static_cast<std::size_t>(module.options->forceFlags) +
           module.packageImages->size();
}

TEST_F(RunTeardown, ARunStillGoingEndsBeforeWhatItUsesGoes)
{
    records_test::writeFile(frontEndLog(), "");
    std::atomic<int> running{0};
    std::atomic<int> stopped{0};
    std::atomic<std::size_t> seen{0};
    updateEngineHooks().zvenetUpdateFwThread = [&running, &stopped,
                                                &seen](ModuleUpdateContext& module,
                                                       const platform::WorkerThread& self) {
        ++running;
        while (!self.stopRequested()) {
            seen = readWhatAThreadReads(module);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        seen = readWhatAThreadReads(module);
        ++stopped;
    };
    const std::filesystem::path work = start() / processName();
    {
        TavuInterface interface;
        ASSERT_EQ(initializeLibrary(interface, ""), 0);
        prepare(*interface.context());
        ASSERT_EQ(tavuStartFwUpdate(interface.context(), UpdateOptions(), "package.bin",
                                    {std::string(kSerial) + ":1", std::string(kSerial) + ":2"}),
                  0)
            << records_test::readFile(getLogger()->getPath());
        while (running.load() < 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(std::filesystem::exists(work / "lockfile.txt"));
        // The update action returns here: the library ends with it.
    }
    EXPECT_EQ(stopped.load(), 2);
    EXPECT_GT(seen.load(), 0U);
    // The run ended, summary and all, before the log was closed.
    const std::size_t ending = at("Ending the update run that is still going");
    const std::size_t ended = at("The update run was ended before it completed");
    const std::size_t summary = at("Firmware update failed on one or more modules");
    ASSERT_NE(ending, std::string::npos) << records_test::readFile(frontEndLog());
    ASSERT_NE(ended, std::string::npos);
    ASSERT_NE(summary, std::string::npos);
    EXPECT_LT(ending, ended);
    EXPECT_LT(ended, summary);
    EXPECT_EQ(at("left to end by itself"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(work));
    EXPECT_FALSE(mutexExists("engine-teardown-unit-" + std::to_string(::getpid())));
}

// A thread of the run that does not stop in time is let go; the library
// still ends, and the thread, when it finally goes on, finds what it uses.
TEST_F(RunTeardown, AThreadLetGoKeepsWhatItUses)
{
    records_test::writeFile(frontEndLog(), "");
    // This thread ends the library.
    SplitClock split(std::this_thread::get_id());
    const platform::ScopedClock installed(split);
    std::atomic<int> running{0};
    std::atomic<bool> goOn{false};
    std::atomic<int> ended{0};
    std::atomic<std::size_t> seen{0};
    updateEngineHooks().zvenetUpdateFwThread = [&running, &goOn, &ended,
                                                &seen](ModuleUpdateContext& module,
                                                       const platform::WorkerThread& self) {
        ++running;
        while (!self.stopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Stuck where no stop reaches it.
        while (!goOn.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        seen = readWhatAThreadReads(module);
        const BayInfo_t& bay =
            *module.enclosure->bays[static_cast<std::size_t>(module.bayNumber - 1)];
        (void)updateBay(*module.enclosure, [] {});
        TAVU_LOG("late word of bay %d", bay.bayNumber);
        ++ended;
    };
    {
        TavuInterface interface;
        ASSERT_EQ(initializeLibrary(interface, ""), 0);
        prepare(*interface.context());
        ASSERT_EQ(tavuStartFwUpdate(interface.context(), UpdateOptions(), "package.bin",
                                    {std::string(kSerial) + ":1", std::string(kSerial) + ":2"}),
                  0)
            << records_test::readFile(getLogger()->getPath());
        while (running.load() < 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_EQ(ended.load(), 0);
    EXPECT_NE(at("The module's thread did not stop within 30 s"), std::string::npos)
        << records_test::readFile(frontEndLog());
    EXPECT_NE(at("Firmware update failed on one or more modules"), std::string::npos);
    goOn = true;
    for (int i = 0; i < 10000 && ended.load() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(ended.load(), 2);
    EXPECT_GT(seen.load(), 0U);
    EXPECT_EQ(at("late word"), std::string::npos);
}

} // namespace
} // namespace tavu::test
