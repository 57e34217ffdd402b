// The module threads and the monitor of a run, with fake thread bodies and
// fake module polls: what is waited for, when a thread is stopped, what
// each bay is left with, and which activation runs.
#include "Enclosure/ModuleIdentity.h"
#include "ModuleAccess/SshSocket.h"
#include "PeerTimeouts.h"
#include "Update/ModuleThreads.h"
#include "Update/PairImageGate.h"
#include "UpdateRunFixture.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavu::test {
namespace {

// Each bay's record after the run: its result copied into the bay.
TEST_F(UpdateRunTest, WaitsForEveryThreadAndLeavesEachResultInItsBay)
{
    makeContext({{1},
                 {2},
                 {3, MODULE_TYPE_ZV_FC, "1.40 1"},
                 {4, MODULE_TYPE_ZV_ENET, "4.45 200"},
                 {5, MODULE_TYPE_ZV_ENET, "4.40 1", 0},
                 {6, MODULE_TYPE_NONE, ""}});
    std::atomic<bool> release{false};
    // Bay 2 ends only once the test lets it: the monitor must wait for it.
    bodies_[2] = [&release](ModuleUpdateContext& module, const platform::WorkerThread& self) {
        while (!release.load() && !self.stopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        finishing(0)(module, self);
    };
    bodies_[3] = finishing(1);
    const UpdateOptions options;
    ASSERT_EQ(tavuStartFwUpdate(context_.get(), options, "package.bin", ids({1, 2, 3, 4, 5, 6})),
              0);
    EXPECT_EQ(context_->updatePhase.load(), 2);
    EXPECT_EQ(context_->startedModules, ids({1, 2, 3}));
    // Polled while it runs, never finished while it runs.
    for (int i = 0; i < 10000 && countEvents("poll 2") < 3 && !context_->updateFinished.load();
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(countEvents("poll 2"), 3U);
    EXPECT_FALSE(context_->updateFinished.load());
    EXPECT_EQ(countEvents("activate enet"), 0U);
    release = true;
    waitForMonitor();

    const struct {
        int bay;
        int updateResult;
        int threadStatus;
        const char* text;
    } expected[] = {
        // Updated, but nothing activated them (the primary domain manager's
        // bay is unknown, so no Ethernet activation ran): no success.
        {1, 0, 1, "Update needed (newer firmware version)"},
        {2, 0, 1, "Update needed (newer firmware version)"},
        {3, 1, 1, "Update needed (newer firmware version)"},
        {4, -1, 1, "No update needed (same version)"},
        {5, -1, 1, "Update needed (newer firmware version)"},
        {6, -1, 1, "The specified firmware package does not support the module"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.bay);
        EXPECT_EQ(bay(e.bay).update_result.load(), e.updateResult);
        EXPECT_EQ(bay(e.bay).updateThreadStatus.load(), e.threadStatus);
        EXPECT_EQ(bay(e.bay).resultText.get(), e.text);
        EXPECT_EQ(bay(e.bay).updateContext, nullptr);
    }
    EXPECT_EQ(countEvents("thread 4") + countEvents("thread 5") + countEvents("thread 6"), 0U);
    EXPECT_TRUE(logged("[ENC0001:6] Unknown module type: 8"));
    EXPECT_EQ(bay(2).percent.load(), 40);
    EXPECT_TRUE(logged("[ENC0001:2] Bay Progress: 40% completed"));
    EXPECT_TRUE(context_->enclosures.front()->progressReported.load());
    // Module 3 failed: both activations still run, the run fails.
    EXPECT_EQ(countEvents("activate enet"), 0U); // primaryZvmIndex unknown
    EXPECT_EQ(countEvents("activate fc"), 1U);
    EXPECT_TRUE(logged("Firmware update failed on one or more modules"));
    EXPECT_TRUE(context_->updateFinished.load());
    EXPECT_FALSE(lockFilePresent());
    // Two one-second pauses per visit of a bay that is waited for.
    EXPECT_EQ(clock_.count(1000) % 2, 0U);
}

// The sixth failed poll of a module stops its thread; the bay reads as lost.
TEST_F(UpdateRunTest, ThreadStoppedAtTheSixthFailedPoll)
{
    makeContext({{1}, {2}});
    context_->enclosures.front()->primaryModuleIndex = 0;
    failingPolls_ = true;
    std::atomic<bool> stopSeen{false};
    std::atomic<bool> lateWordWritten{true};
    bodies_[1] = [&stopSeen, &lateWordWritten](ModuleUpdateContext& module,
                                               const platform::WorkerThread& self) {
        while (!self.stopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stopSeen = true;
        // A late word from a stopped thread does not count.
        BayInfo_t& bay = *module.enclosure->bays[0];
        lateWordWritten = updateBay(*module.enclosure, [&bay] {
            bay.imageApplied = true;
            bay.update_result = 0;
            bay.resultText.set("Firmware update completed");
        });
        storeThreadResult(module, 0);
    };
    ASSERT_EQ(run(ids({1, 2})), 0);
    EXPECT_TRUE(stopSeen.load());
    EXPECT_FALSE(lateWordWritten.load());
    EXPECT_TRUE(logged("[ENC0001:1] The module's thread has stopped"));
    EXPECT_EQ(countEvents("poll 1"), 6U);
    EXPECT_EQ(loggedTimes("[ENC0001:1] Failed to connect to this bay more than 5 times. "
                          "Killing thread."),
              1U);
    EXPECT_EQ(bay(1).update_result.load(), 1);
    EXPECT_EQ(bay(1).updateThreadStatus.load(), 1);
    EXPECT_FALSE(bay(1).imageApplied);
    EXPECT_EQ(bay(1).resultText.get(), "Lost communication with module");
    // The run goes on: bay 2 is waited for and activation runs.
    EXPECT_EQ(bay(2).updateThreadStatus.load(), 0);
    EXPECT_EQ(countEvents("activate enet"), 1U);
    EXPECT_EQ(pendingAtActivation_, std::vector<int>{2});
    EXPECT_EQ(countEvents("activate fc"), 1U);
    EXPECT_TRUE(logged("Firmware update failed on one or more modules"));
}

// Bays are waited for in order, and the pair's first module waits at the
// gate for its partner's image: a partner that stopped answering must still
// be polled, and stopped at its sixth failed poll, so that the waiting
// module goes on without its image and the run ends. Bay 1 is the one
// waited for here; bay 2 hangs until stopped (or, should the monitor never
// look at it, gives up by itself after a while so the test ends failing).
TEST_F(UpdateRunTest, APartnerThatStopsAnsweringIsStoppedWhileTheOtherWaitsForItsImage)
{
    makeContext({{1}, {2}});
    EnclosureInfo_t& enclosure = *context_->enclosures.front();
    enclosure.zvMode = 1;
    enclosure.primaryModuleIndex = 0;
    enclosure.backupModuleIndex = 1;
    failingPollBays_ = {2};
    std::atomic<int> gateAnswer{-1};
    bodies_[1] = [&gateAnswer](ModuleUpdateContext& module, const platform::WorkerThread& self) {
        ASSERT_NE(module.pairImages, nullptr);
        gateAnswer = module.pairImages->arrived(makeModuleId(kSerial, 1)) ? 1 : 0;
        finishing(gateAnswer.load() == 1 ? 0 : 1)(module, self);
    };
    bodies_[2] = [](ModuleUpdateContext& module, const platform::WorkerThread& self) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!self.stopRequested() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!self.stopRequested()) {
            module.pairImages->ended(makeModuleId(kSerial, 2));
            finishing(1)(module, self);
        }
    };
    ASSERT_EQ(run(ids({1, 2})), 0);
    EXPECT_EQ(loggedTimes("[ENC0001:2] Failed to connect to this bay more than 5 times. "
                          "Killing thread."),
              1U);
    EXPECT_EQ(countEvents("poll 2"), 6U);
    EXPECT_EQ(bay(2).resultText.get(), "Lost communication with module");
    // Bay 1 took no image: its partner's never came.
    EXPECT_EQ(gateAnswer.load(), 0);
    EXPECT_EQ(bay(1).update_result.load(), 1);
    EXPECT_TRUE(logged("Firmware update failed on one or more modules"));
}

// A loopback listener whose connections the kernel completes and nobody
// ever writes to: a module that went silent in the middle of a session.
class SilentModule {
public:
    SilentModule()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(fd_, 4) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = std::to_string(ntohs(address.sin_port));
        }
    }
    ~SilentModule()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    SilentModule(const SilentModule&) = delete;
    SilentModule& operator=(const SilentModule&) = delete;

    [[nodiscard]] const std::string& port() const { return port_; }

private:
    int fd_ = -1;
    std::string port_;
};

// Bay 1's thread, setting its partner to slave, reads bay 2 on a session
// that bay 2 left silent, after bay 2's own thread ended: the monitor waits
// for bay 1, which answers its polls, so only a poll of bay 2 beside it can
// see the wait. A partner that answers that poll is back (the silence of a
// moment ends at the next session), and the read is left to its own end; a
// partner that fails six polls has the read cut, and bay 1's thread goes on
// with a failed read, its module not taken for lost. Without the watch the
// read waits for its session's hour (here: the body's own give-up, 20 s,
// and the test fails).
TEST_F(UpdateRunTest, AThreadReadingAPartnerThatWentSilentIsWatchedThroughThePartner)
{
    const struct {
        const char* name;
        bool partnerAnswers;
    } cases[] = {{"partner answers", true}, {"partner silent", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearEvents();
        const std::string cutLine = "[ENC0001:1] Bay 2 does not answer: the module's thread no "
                                    "longer waits for its answer";
        const std::string lostLine = "[ENC0001:1] Failed to connect to this bay more than 5 times. "
                                     "Killing thread.";
        const std::size_t cutBefore = loggedTimes(cutLine);
        const std::size_t lostBefore = loggedTimes(lostLine);
        // A session open for longer than one socket wait is a wait on that
        // module; a short one here, so the watch comes within the test.
        const ScopedPeerTimeout socketWait(PeerTimeout::SshSocketWait,
                                           std::chrono::milliseconds(200));
        makeContext({{1}, {2}});
        EnclosureInfo_t& enclosure = *context_->enclosures.front();
        enclosure.zvMode = 1;
        enclosure.primaryModuleIndex = 0;
        enclosure.backupModuleIndex = 1;
        bay(1).moduleAddress = "127.0.0.2";
        bay(2).moduleAddress = "127.0.0.1";
        failingPollBays_.clear();
        if (!c.partnerAnswers) {
            failingPollBays_ = {2};
        }
        const SilentModule partner;
        ASSERT_FALSE(partner.port().empty());
        std::atomic<bool> cut{false};
        std::atomic<bool> connected{false};
        // Bay 2's thread met its module away and ended.
        bodies_[2] = finishing(1);
        const bool answers = c.partnerAnswers;
        bodies_[1] = [this, &partner, &cut, &connected, answers](
                         ModuleUpdateContext& module, const platform::WorkerThread& self) {
            const int fd = moduleaccess::connectSocket("127.0.0.1", partner.port().c_str(),
                                                       platform::peerLimit(std::chrono::seconds(5)));
            connected = fd >= 0;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // The partner that answers its polls is back: the read ends
            // with its answer once the monitor has asked it.
            while (fd >= 0 && !cut.load() && !self.stopRequested() &&
                   std::chrono::steady_clock::now() < giveUp &&
                   !(answers && countEvents("poll 2") >= 3)) {
                if (moduleaccess::waitSocketReady(fd, true, false, std::chrono::milliseconds(50))) {
                    char byte = 0;
                    cut = ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
                }
            }
            moduleaccess::closeSocket(fd);
            finishing(cut.load() ? 1 : 0)(module, self);
        };
        ASSERT_EQ(run(ids({1, 2})), 0);
        EXPECT_TRUE(connected.load());
        EXPECT_EQ(cut.load(), !c.partnerAnswers);
        // Polled beside bay 1 while the read waited (after its thread ended,
        // its own visit polls it once more).
        EXPECT_GE(countEvents("poll 2"), c.partnerAnswers ? 3U : 6U);
        EXPECT_EQ(loggedTimes(cutLine) - cutBefore, c.partnerAnswers ? 0U : 1U);
        // Bay 1 answered throughout: its record is its thread's.
        EXPECT_GT(countEvents("poll 1"), 0U);
        EXPECT_NE(bay(1).resultText.get(), "Lost communication with module");
        EXPECT_EQ(bay(1).update_result.load(), c.partnerAnswers ? 0 : 1);
        EXPECT_EQ(loggedTimes(lostLine), lostBefore);
    }
}

// A stopped thread that does not end in time is left behind: the run goes
// on without it and ends, the module reads as lost, and what the thread does
// later (writing, reading its records after the library let go of them)
// reaches nothing and harms nothing.
TEST_F(UpdateRunTest, AThreadThatDoesNotStopIsLeftBehind)
{
    makeContext({{1}, {2}});
    context_->enclosures.front()->primaryModuleIndex = 0;
    failingPolls_ = true;
    // The bound passes a thousand times faster than real time.
    clock_.setSpeed(1000);
    std::atomic<bool> stopSeen{false};
    std::atomic<bool> goOn{false};
    std::atomic<bool> lateWordWritten{true};
    std::atomic<bool> ended{false};
    std::string partNumberSeen;
    bodies_[1] = [&](ModuleUpdateContext& module, const platform::WorkerThread& self) {
        while (!self.stopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stopSeen = true;
        // Stuck where no stop reaches it, long past the bound.
        while (!goOn.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        BayInfo_t& bay = *module.enclosure->bays[0];
        partNumberSeen = bay.partNumber;
        lateWordWritten = updateBay(*module.enclosure, [&bay] {
            bay.imageApplied = true;
            bay.update_result = 0;
        });
        storeThreadResult(module, 0);
        ended = true;
    };
    bay(1).partNumber = "P-0001";
    ASSERT_EQ(run(ids({1, 2})), 0);
    EXPECT_TRUE(stopSeen.load());
    EXPECT_FALSE(ended.load());
    EXPECT_TRUE(logged("[ENC0001:1] The module's thread did not stop within 30 s; it is left to "
                       "end by itself"));
    EXPECT_EQ(bay(1).resultText.get(), "Lost communication with module");
    EXPECT_EQ(bay(1).updateThreadStatus.load(), 1);
    EXPECT_EQ(bay(2).updateThreadStatus.load(), 0);
    EXPECT_EQ(countEvents("activate enet"), 1U);
    EXPECT_TRUE(context_->updateFinished.load());
    // The library lets go of everything while the thread still runs.
    context_.reset();
    goOn = true;
    for (int i = 0; i < 10000 && !ended.load(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ended.load());
    EXPECT_FALSE(lateWordWritten.load());
    EXPECT_EQ(partNumberSeen, "P-0001");
}

// What each module's final result is, and what the run's outcome is, after
// the activation drivers have done what they do. A module is successful only
// when an activation stored that (or, under the manual order, its image
// waits for the operator); whatever skips or stops activation leaves a
// waiting module failed, and one failed module fails the run whatever the
// drivers answered.
TEST_F(UpdateRunTest, ResultRules)
{
    constexpr int none = -2; // the module is not part of the row
    const struct {
        const char* name;
        int enetOrder; // options' order indexes: 0 odd-even, 1 parallel,
        int fcOrder;   // 2 serial, 3 manual
        int primaryIndex;
        int enetReturns;
        int enetActivates; // result stored in the activated modules; -1 none
        int fcReturns;
        int fcActivates;
        bool failedUpdate; // bay 3: an Ethernet module whose update failed
        int enetFinal;     // bay 1, Ethernet
        int fcFinal;       // bay 2, ZV-FC2
        int failedFinal;   // bay 3
        bool succeeded;
    } cases[] = {
        {"parallel orders activate every module", 1, 1, 0, 0, 0, 0, 0, false, 0, 0, none, true},
        {"odd-even and serial: an Ethernet activation fails, its driver answers 0", 0, 2, 0, 0,
         119, 0, 0, false, 119, 0, none, false},
        {"the Ethernet driver stops activation: Fibre Channel not activated", 0, 2, 0, 1, 0, 0, 0,
         false, 0, 1, none, false},
        {"the Fibre Channel driver fails before activating", 0, 2, 0, 0, 0, 1, -1, false, 0, 1,
         none, false},
        {"the Fibre Channel driver answers 0 but activated nothing", 1, 1, 0, 0, 0, 0, -1, false,
         0, 1, none, false},
        {"no Ethernet activation: the domain manager's bay is unknown", 0, 2, -1, 0, 0, 0, 0,
         false, 1, 0, none, false},
        {"manual orders leave the images to the operator", 3, 3, 0, 0, 0, 0, 0, false, 0, 0, none,
         true},
        {"manual order with a failed update: it stays failed", 3, 3, 0, 0, 0, 0, 0, true, 0, 0,
         128, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir_.file("tavu.log"), "");
        clearEvents();
        std::vector<ModuleSketch> modules{{1}, {2, MODULE_TYPE_ZV_FC2, "1.10 1"}};
        std::vector<int> bays{1, 2};
        bodies_.clear();
        if (c.failedUpdate) {
            modules.push_back({3});
            bays.push_back(3);
            bodies_[3] = finishing(128);
        }
        makeContext(modules);
        context_->enclosures.front()->primaryModuleIndex = c.primaryIndex;
        enetActivation_ = c.enetReturns;
        enetActivated_ = c.enetActivates;
        fcActivation_ = c.fcReturns;
        fcActivated_ = c.fcActivates;
        UpdateOptions options;
        options.enetOrderOption = c.enetOrder;
        options.fcOrderOption = c.fcOrder;
        ASSERT_EQ(run(ids(bays), options), 0);
        EXPECT_EQ(bay(1).updateThreadStatus.load(), c.enetFinal);
        EXPECT_EQ(bay(2).updateThreadStatus.load(), c.fcFinal);
        if (c.failedUpdate) {
            EXPECT_EQ(bay(3).updateThreadStatus.load(), c.failedFinal);
        }
        EXPECT_EQ(logged("SUCCESS: All firmware update operations completed successfully"),
                  c.succeeded)
            << log();
        EXPECT_EQ(logged("Firmware update failed on one or more modules"), !c.succeeded);
        EXPECT_TRUE(context_->updateFinished.load());
        context_.reset();
    }
    enetActivated_ = 0;
    fcActivated_ = 0;
}

// Which activation runs, and what the run's outcome is.
TEST_F(UpdateRunTest, ActivationRoads)
{
    const struct {
        const char* name;
        int primaryIndex;
        int enet;
        int fc;
        std::vector<std::string> activations;
        const char* summary;
        int percentAfter;
    } cases[] = {
        {"both succeed",
         0,
         0,
         0,
         {"activate enet", "activate fc"},
         "SUCCESS: All firmware update operations completed successfully",
         100},
        {"Enet driver stops the run",
         0,
         1,
         0,
         {"activate enet"},
         "Firmware update failed on one or more modules",
         0},
        {"FC driver fails",
         0,
         0,
         1,
         {"activate enet", "activate fc"},
         "Firmware update failed on one or more modules",
         100},
        // The Ethernet module's image waits for an activation that never
        // came: the run did not succeed.
        {"no primary domain-manager bay",
         -1,
         0,
         0,
         {"activate fc"},
         "Firmware update failed on one or more modules",
         100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir_.file("tavu.log"), "");
        clearEvents();
        makeContext({{1}});
        context_->enclosures.front()->primaryModuleIndex = c.primaryIndex;
        enetActivation_ = c.enet;
        fcActivation_ = c.fc;
        activationPercentSeen_ = -1;
        ASSERT_EQ(run(ids({1})), 0);
        std::vector<std::string> activations;
        for (const std::string& each : events()) {
            if (each.rfind("activate", 0) == 0) {
                activations.push_back(each);
            }
        }
        EXPECT_EQ(activations, c.activations);
        EXPECT_TRUE(logged(c.summary)) << log();
        EXPECT_EQ(context_->enclosures.front()->updatePercent.load(), c.percentAfter);
        EXPECT_EQ(context_->enclosures.front()->runStage.load(), 3);
        EXPECT_EQ(context_->updatePhase.load(), 3);
        EXPECT_EQ(logged("Activate Progress: 50% completed"), c.enet == 0);
        EXPECT_EQ(logged("ZV Enet Activation Failed"), c.enet == 1);
        EXPECT_EQ(logged("ZV FC Activation Failed"), c.fc == 1);
        if (c.primaryIndex >= 0) {
            // The Enet driver starts at 0 percent in phase 3.
            EXPECT_EQ(activationPercentSeen_, 0);
            EXPECT_EQ(phaseSeen_, 3);
        }
        EXPECT_TRUE(context_->updateFinished.load());
        context_.reset();
    }
}

// The staging modules' FTP service is switched on at every visit of a bay,
// and only on the modules that stage images.
// A Fibre Channel module's thread writes its progress as its module reports
// it; the monitor's poll logs what it reads, and never stores a reading over
// the thread's.
TEST_F(UpdateRunTest, FibreChannelProgressIsTheThreadsOwn)
{
    makeContext({{1}, {2, MODULE_TYPE_ZV_FC2, "1.10 1"}});
    context_->enclosures.front()->primaryModuleIndex = 0;
    std::atomic<int> seen{-1};
    bodies_[2] = [this, &seen](ModuleUpdateContext& module, const platform::WorkerThread& self) {
        BayInfo_t& fcBay = *module.enclosure->bays[1];
        (void)updateBay(*module.enclosure, [&fcBay] { fcBay.percent = 70; });
        // Three polls of the monitor (each reads 40), in real time at most
        // ten seconds.
        for (int wait = 0; wait < 10000 && countEvents("poll 2") < 3; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        seen = fcBay.percent.load();
        finishing(0)(module, self);
    };
    ASSERT_EQ(run(ids({1, 2})), 0);
    EXPECT_GE(countEvents("poll 2"), 3U);
    EXPECT_EQ(seen.load(), 70);
    EXPECT_TRUE(logged("[ENC0001:2] Bay Progress: 40% completed"));
}

TEST_F(UpdateRunTest, StagingFtpServiceKeptOn)
{
    const struct {
        bool primary;
        bool backup;
        int enableResult;
    } cases[] = {{false, false, 0}, {true, false, 0}, {true, true, 0}, {false, true, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.primary) + std::to_string(c.backup));
        writeFile(dir_.file("tavu.log"), "");
        clearEvents();
        makeContext({{1}, {2}, {3, MODULE_TYPE_ZV_FC, "1.40 1"}});
        context_->enclosures.front()->primaryModuleIndex = 0;
        context_->enclosures.front()->backupModuleIndex = 1;
        bay(2).powerState = 2;
        context_->ftpOnPrimaryNeeded = c.primary;
        context_->ftpOnBackupNeeded = c.backup;
        ftpEnableResult_ = c.enableResult;
        ASSERT_EQ(run(ids({3})), 0);
        // One visit per bay of the enclosure that has a module, and one more
        // for each time the bay's thread was found running.
        const std::size_t visits = 3 + countEvents("poll 3") - 1;
        EXPECT_EQ(countEvents("ftp 0 bay 1"), c.primary ? visits : 0U);
        EXPECT_EQ(countEvents("ftp 0 bay 2"), c.backup ? visits : 0U);
        if (c.primary) {
            EXPECT_TRUE(
                logged("[ENC0001:1] Enabled the ftp service on the primary ZV Enet module"));
        }
        if (c.backup && c.enableResult != 0) {
            EXPECT_TRUE(
                logged("[ENC0001:2] Failed to enable ftp service on the backup ZV Enet module"));
        }
        EXPECT_EQ(countEvents("delete images"), 1U);
        EXPECT_EQ(countEvents("disable ftp"), 1U);
        context_.reset();
    }
}

// The switch-off of the staging FTP services fails: no activation, yet the
// run ends for the front end, its locks are given back, and an image that
// was not activated does not read as a success.
TEST_F(UpdateRunTest, FtpSwitchOffFailureEndsTheRunWithoutActivation)
{
    makeContext({{1}, {2}});
    context_->enclosures.front()->primaryModuleIndex = 0;
    disableResult_ = 50;
    ASSERT_EQ(run(ids({1})), 0);
    EXPECT_EQ(countEvents("activate enet") + countEvents("activate fc"), 0U);
    EXPECT_TRUE(logged("Failed to disable the ftp service on the ZV Enet Module"));
    EXPECT_FALSE(logged("Starting Activation"));
    EXPECT_TRUE(context_->updateFinished.load());
    EXPECT_FALSE(lockFilePresent());
    EXPECT_EQ(bay(1).update_result.load(), 0);
    EXPECT_EQ(bay(1).updateThreadStatus.load(), 1);
    EXPECT_EQ(bay(1).resultText.get(), "Firmware not activated");
    EXPECT_TRUE(logged("Firmware update failed on one or more modules"));
}

// With the version force a module whose version equals the package's is
// started, and the monitor waits for it like for any other: activation never
// restarts a module whose image is still on its way. A multi-enclosure run
// logs one start line and polls whole enclosures.
TEST_F(UpdateRunTest, ForcedModulesAndMultiEnclosureRuns)
{
    makeContext({{1, MODULE_TYPE_ZV_ENET, "4.45 200"}, {2}});
    context_->multiEnclosure = true;
    context_->enclosures.front()->primaryModuleIndex = 0;
    UpdateOptions options;
    options.forceFlags = 1;
    options.enetOrderOption = 1;
    options.fcOrderOption = 3;
    std::atomic<bool> release{false};
    bodies_[1] = [&release](ModuleUpdateContext& module, const platform::WorkerThread& self) {
        while (!release.load() && !self.stopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        finishing(0)(module, self);
    };
    ASSERT_EQ(tavuStartFwUpdate(context_.get(), options, "package.bin", {}), 0);
    for (int i = 0; i < 10000 && countEvents("enclosure poll") < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(countEvents("enclosure poll"), 3U);
    EXPECT_FALSE(context_->updateFinished.load());
    EXPECT_EQ(countEvents("activate enet") + countEvents("activate fc"), 0U);
    release = true;
    waitForMonitor();
    EXPECT_EQ(countEvents("thread 1"), 1U);
    EXPECT_EQ(countEvents("thread 2"), 1U);
    EXPECT_EQ(loggedTimes("update fw for multi-enclosure domain"), 1U);
    EXPECT_FALSE(logged("Firmware update started"));
    EXPECT_EQ(countEvents("poll 1") + countEvents("poll 2"), 0U);
    EXPECT_GE(countEvents("enclosure poll"), 1U);
    EXPECT_TRUE(logged("[ENC0001] Enclosure Progress: 30% completed"));
    const UpdateMonitorContext& monitor = *context_->monitorContext;
    EXPECT_EQ(monitor.enetOrder, ACTIVATION_PARALLEL);
    EXPECT_EQ(monitor.fcOrder, ACTIVATION_MANUAL);
    EXPECT_EQ(bay(1).updateThreadStatus.load(), 0);
}

// A later run's monitor takes the place of the last run's in the context, and
// the last run's monitor thread is joined then: its record, which the thread
// holds to its very end, never goes with that thread (a thread that destroys
// its own handle is neither joined nor let go, which ThreadSanitizer reports
// as a thread leak). The first monitor's thread is held at its end (the seam)
// until the second monitor has come to its own.
TEST_F(UpdateRunTest, ALaterRunJoinsTheLastRunsMonitor)
{
    makeContext({{1}});
    // Shared with the monitor threads, which outlive this test when one is
    // left running.
    const auto ends = std::make_shared<std::atomic<int>>(0);
    updateEngineHooks().monitorEnded = [ends](const UpdateMonitorContext&) {
        if (++*ends == 1) {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (ends->load() < 2 && std::chrono::steady_clock::now() < limit) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    };
    ASSERT_EQ(tavuStartFwUpdate(context_.get(), UpdateOptions(), "package.bin", ids({1})), 0);
    const std::weak_ptr<UpdateMonitorContext> first = context_->monitorContext;
    for (int i = 0; i < 20000 && !context_->updateFinished.load(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(context_->updateFinished.load());
    EXPECT_FALSE(lockFilePresent()) << "the first run's summary is written";

    ASSERT_EQ(tavuStartFwUpdate(context_.get(), UpdateOptions(), "package.bin", ids({1})), 0);
    EXPECT_TRUE(first.expired())
        << "the first run's monitor was not joined when the second one took its place";
    waitForMonitor();
    EXPECT_EQ(ends->load(), 2);
    EXPECT_EQ(countEvents("thread 1"), 2U);
}

// The summary closes and removes the lock file and gives back the lock.
TEST_F(UpdateRunTest, SummaryReleasesTheRunLocks)
{
    for (const int result : {0, 140}) {
        SCOPED_TRACE(result);
        writeFile(dir_.file("tavu.log"), "");
        const std::string address = "engine-run-summary-" + std::to_string(::getpid());
        ASSERT_TRUE(acquireUpdateMutex(address));
        std::FILE* lockFile = std::fopen("lockfile.txt", "w");
        ASSERT_NE(lockFile, nullptr);
        EXPECT_EQ(reportUpdateSummary(result, lockFile), result);
        EXPECT_EQ(lockFile, nullptr);
        EXPECT_FALSE(lockFilePresent());
        EXPECT_FALSE(mutexExists(address));
        EXPECT_TRUE(logged(result == 0
                               ? "SUCCESS: All firmware update operations completed successfully"
                               : "Firmware update failed on one or more modules"));
    }
}

} // namespace
} // namespace tavu::test
