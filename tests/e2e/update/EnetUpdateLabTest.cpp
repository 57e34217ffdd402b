// The update thread of an Ethernet module against the module farm: its full
// road (image and descriptor copied, "apply.update" run and checked, the
// markers left on the module, the bay handed over to activation, the new
// firmware taken at the next restart), the preparation of the domain-manager
// pair, and every road on which it stops, with its code and texts.
#include "Enclosure/UpdateMarkers.h"
#include "EnetLab.h"
#include "EnetServices.h"
#include "EnetUpdateThread.h"
#include "Package/PackageDescription.h"
#include "Platform/WorkerThread.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace tavu::test {
namespace {

// The version and the build are repeated as literals in the PackageDesc.xml text that SetUp
// writes, so a change here has to be made there too. A module's firmwareVersion holds both with
// one space between them: the old text is "4.45 2025-06-30", and the "same version" case builds
// "4.50 2026-02-01" from these two constants.
constexpr const char* kNewVersion = "4.50";
constexpr const char* kNewBuild = "2026-02-01";
constexpr const char* kOldVersionText = "4.45 2025-06-30";
// Order matters: index 0 is the ZV-G2ENET image and index 1 the ZV-ENETFCOE image, and both
// packageImages and prepareBays pick by that index.
const char* const kImages[] = {"zvg2enet.img", "zvenetfcoe.img"};
// The words follow the update's progress, not the alphabet. markers() reports in this order, so an
// expected list written in another order fails even when the same markers are present.
const char* const kMarkerWords[] = {"checkpoint", "slave",    "staging",
                                    "staged",     "updating", "updated"};

// What a loaded package gives the engine: one image per Ethernet type of the
// scenario, named as the files in the work directory.
std::vector<ImageInfo> packageImages()
{
    std::vector<ImageInfo> images(2);
    images[0].moduleType = MODULE_TYPE_ZV_G2ENET;
    images[0].imageLocation = kImages[0];
    images[1].moduleType = MODULE_TYPE_ZV_ENETFCOE;
    images[1].imageLocation = kImages[1];
    for (ImageInfo& image : images) {
        image.version = kNewVersion;
        image.build = kNewBuild;
    }
    return images;
}

// Fixture that drives zvenetUpdateFwThread directly, without the engine's run around it. Contexts
// made by contextFor point into images_, options_ and the current enclosure_, so they must not be
// used after the fixture ends or after enclosure_ is replaced.
class EnetUpdateLab : public EnetLabTest {
protected:
    void SetUp() override
    {
        EnetLabTest::SetUp();
        // The package's members in a work directory of their own, which the
        // copy takes them from.
        workDirectory_ = labEnvironment("TAVU_SIM_DIR") + "/work-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(workDirectory_);
        // Saved before the change below, because the current directory belongs to the whole
        // process and TearDown has to put it back for the tests that follow.
        previousDirectory_ = std::filesystem::current_path();
        // The image locations are bare file names, so they resolve against the current directory.
        std::filesystem::current_path(workDirectory_);
        for (const char* image : kImages) {
            // Each file's content carries its own name, so the comparison of the delivered file in
            // FullRoadOnTwoModulesAtOnce would also catch the wrong image being copied. The
            // temporary stream closes at the end of the statement, which puts the bytes on disk.
            std::ofstream(image) << "image bytes of " << image << '\n';
        }
        std::ofstream("PackageDesc.xml")
            << "<PackageDesc><Images>"
               "<Image><ImageType>ZV-G2ENET</ImageType><ImageLocation>zvg2enet.img"
               "</ImageLocation><Version><VersionID>4.50</VersionID><BuildID>2026-02-01"
               "</BuildID></Version></Image>"
               "<Image><ImageType>ZV-ENETFCOE</ImageType><ImageLocation>zvenetfcoe.img"
               "</ImageLocation><Version><VersionID>4.50</VersionID><BuildID>2026-02-01"
               "</BuildID></Version></Image>"
               "</Images></PackageDesc>";
        images_ = packageImages();
        prepareBays();
        setState("/moduleTimes/applyUpdateMs", 2000);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previousDirectory_);
        EnetLabTest::TearDown();
    }

    // Every bay as the run's checks left it: upgradable, an older version
    // than the package's, its image named; no files of an earlier update on
    // the Ethernet modules.
    void prepareBays()
    {
        // Resets only the fields set here and the update files. imageApplied, updateState,
        // resultText, zvmMode and configArchiveTime keep what an earlier run on the same enclosure
        // left, so a test that depends on them sets them itself.
        for (int number = 1; number <= 8; ++number) {
            BayInfo_t& module = bay(number);
            module.okToUpgrade = 1;
            module.firmwareVersion = kOldVersionText;
            // Any type other than ZV-G2ENET gets zvenetfcoe.img, whether or not the module is an
            // Ethernet one.
            module.packageImageName =
                module.moduleType == MODULE_TYPE_ZV_G2ENET ? kImages[0] : kImages[1];
            if (isEthernetModuleType(module.moduleType)) {
                clearModuleFiles(number);
            }
        }
    }

    // A record as startModuleUpdates leaves it for the bay's thread: lock
    // taken on the thread's behalf, update_result -1.
    std::unique_ptr<ModuleUpdateContext> contextFor(int number)
    {
        auto context = std::make_unique<ModuleUpdateContext>();
        context->bayNumber = number;
        context->enclosure = enclosure_.get();
        // A pointer to the fixture's member, as with options below: a change to options_ made
        // after this call still reaches the thread.
        context->packageImages = &images_;
        context->enclosures = enclosures_;
        context->options = &options_;
        // Taken here so that the tryTake after the run means something: it can succeed only
        // because the thread's body gave the lock up.
        EXPECT_TRUE(context->lock.takeForThread());
        context->running = 1;
        // A number outside 1 to 8 or an empty bay is skipped, since there is no record to mark.
        // The -1 lets tests tell a bay the thread never recorded a result for from one that ended
        // with 0 (success) or 1 (failure).
        if (number >= 1 && number <= 8 && enclosure_->bays[number - 1] != nullptr) {
            bay(number).update_result = -1;
        }
        return context;
    }
    // Runs the thread's body on this thread; the lock must be free after it.
    int runThread(ModuleUpdateContext& context)
    {
        // The code has to arrive both ways, as the return value and in context.result, because a
        // caller that starts a real thread reads only the latter.
        const int result = zvenetUpdateFwThread(&context);
        EXPECT_EQ(context.result.load(), result);
        EXPECT_TRUE(context.lock.tryTake()) << "the thread did not give its lock up";
        return result;
    }

    // Works on the module's files through the farm's tree on disk. Removing a file that is not
    // there is no error, so this can run on a module that was never updated. The configuration
    // archive under /images/archives is left alone.
    static void clearModuleFiles(int number)
    {
        for (const char* word : kMarkerWords) {
            std::filesystem::remove(treePath(number, std::string("/tmp/fwupdate-") + word));
        }
        for (const char* image : kImages) {
            std::filesystem::remove(treePath(number, std::string("/tmp/update.firmware/") + image));
        }
        // Both queued files have to go: a signature override file left by an earlier run would
        // make the check for its absence in FullRoadOnTwoModulesAtOnce fail.
        std::filesystem::remove(treePath(number, "/tmp/queued.firmware/PackageDesc.xml"));
        std::filesystem::remove(
            treePath(number, "/tmp/queued.firmware/overrideFirmwareSignatures"));
    }
    // The markers on the module in `bay`, in kMarkerWords order.
    static std::vector<std::string> markers(int number)
    {
        std::vector<std::string> found;
        for (const char* word : kMarkerWords) {
            if (existsOnModule(number, std::string("/tmp/fwupdate-") + word)) {
                found.emplace_back(word);
            }
        }
        return found;
    }

    std::vector<ImageInfo> images_;
    UpdateOptions options_;
    std::string workDirectory_;
    std::filesystem::path previousDirectory_;
};

TEST_F(EnetUpdateLab, FullRoadOnTwoModulesAtOnce)
{
    // Two threads, as the run starts them, each waited for through its lock.
    std::vector<std::unique_ptr<ModuleUpdateContext>> contexts;
    for (const int number : {5, 6}) {
        contexts.push_back(contextFor(number));
        // The lambda captures this plain pointer by value. It stays valid when the vector grows,
        // because only the unique_ptr moves and not the context it owns.
        ModuleUpdateContext* context = contexts.back().get();
        int error = 0;
        ASSERT_EQ(
            context->threadHandle.start(
                [context](platform::WorkerThread&) { (void)zvenetUpdateFwThread(context); }, error),
            0);
    }
    for (const auto& context : contexts) {
        bool ended = false;
        // At most 600 polls of 50 ms, about 30 seconds of sleep for each bay. The lock becoming
        // free is the sign that the body has ended; the join comes only after that, so a hung
        // thread fails the assertion rather than blocking in join.
        for (int poll = 0; poll < 600 && !ended; ++poll) {
            ended = context->lock.tryTake();
            if (!ended) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        ASSERT_TRUE(ended) << "bay " << context->bayNumber;
        EXPECT_EQ(context->threadHandle.join(), 0);
        EXPECT_EQ(context->result.load(), 0);
    }
    for (const int number : {5, 6}) {
        SCOPED_TRACE("bay " + std::to_string(number));
        BayInfo_t& module = bay(number);
        EXPECT_EQ(module.update_result.load(), 0);
        // State and flag together are the handover: the thread leaves the bay in the activating
        // state with imageApplied set, and does not restart the module itself.
        EXPECT_EQ(module.updateState.load(), UPDATE_STATE_ACTIVATING);
        EXPECT_TRUE(module.imageApplied);
        // The verdict the thread's own check left for the report.
        EXPECT_EQ(module.resultText.get(), "Update needed (newer firmware version)");
        // "staging" and "updating" are passing markers, gone once "staged" and "updated" stand in
        // their place. There is no "checkpoint" because these bays are not part of the
        // domain-manager pair.
        EXPECT_EQ(markers(number), (std::vector<std::string>{"slave", "staged", "updated"}));
        EXPECT_EQ(fileText(treePath(number, "/tmp/update.firmware/zvenetfcoe.img")),
                  fileText(workDirectory_ + "/zvenetfcoe.img"));
        EXPECT_EQ(fileText(treePath(number, "/tmp/queued.firmware/PackageDesc.xml")),
                  fileText(workDirectory_ + "/PackageDesc.xml"));
        EXPECT_FALSE(existsOnModule(number, "/tmp/queued.firmware/overrideFirmwareSignatures"));
        EXPECT_TRUE(logged("[SIM10ENC:" + std::to_string(number) + "] Started firmware update"));
        EXPECT_TRUE(logged("[SIM10ENC:" + std::to_string(number) + "] Firmware update completed"));
    }
    EXPECT_TRUE(logged("Transferring images..."));
    EXPECT_FALSE(logged("Firmware update failed"));
    EXPECT_TRUE(ranCommandContaining(commands(5), "apply.update zvenetfcoe.img"));

    // The restart that activation does takes the module into the image the
    // thread delivered.
    ASSERT_EQ(rebootEnetModule(*enclosure_, bay(5)), 0);
    bool activated = false;
    // At most 200 polls of 50 ms, about 10 seconds of sleep.
    for (int poll = 0; poll < 200 && !activated; ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The farm's array counts from 0, so index 4 is bay 5.
        const nlohmann::json module = farmState()["enclosures"][0]["modules"][4];
        // A missing "away" field counts as still away, so an incomplete state cannot end the wait
        // early. The version is required as well, since a module that has not yet gone down is
        // also not away.
        activated = !module["cli"].value("away", true) && module["firmwareVersion"] == kNewVersion;
    }
    EXPECT_TRUE(activated);
    EXPECT_EQ(moduleCli(5).value("build", ""), kNewBuild);
}

TEST_F(EnetUpdateLab, ForceFlagsAndTheReportedProgress)
{
    // The signature override leaves its file; a monitor that has reported
    // progress silences the transfer line; a domain-manager role recorded
    // outside the primary's bay changes no role and leaves no checkpoint.
    options_.forceFlags = FORCE_UNSIGNED_PACKAGE;
    // Set before the run, because the transfer line is expected to be missing from the log at the
    // end.
    enclosure_->progressReported = true;
    bay(6).zvmMode = ZVM_MODE_PRIMARY;
    // Roles are read from bay 1, not from bay 6 whose record was altered: the checks below want
    // neither a role command on bay 6 nor a change in the real configuration.
    const nlohmann::json rolesBefore = moduleCli(1)["configZvmMode"];
    auto context = contextFor(6);
    EXPECT_EQ(runThread(*context), 0);
    EXPECT_TRUE(existsOnModule(6, "/tmp/queued.firmware/overrideFirmwareSignatures"));
    EXPECT_FALSE(logged("Transferring images..."));
    EXPECT_EQ(markers(6), (std::vector<std::string>{"slave", "staged", "updated"}));
    EXPECT_FALSE(ranCommandContaining(commands(6), "config_zvm_mode"));
    EXPECT_EQ(moduleCli(1)["configZvmMode"], rolesBefore);
}

TEST_F(EnetUpdateLab, StopsBeforeAnyMarker)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas can capture nothing and reach the enclosure and
        // context only through their parameters. In them bays[5] is bay 6, the bay under test.
        void (*arrange)(EnclosureInfo_t&, ModuleUpdateContext&);
        int result;
        const char* line;
        const char* resultText; // the bay's text afterwards; null: not checked
    };
    const Case cases[] = {
        {"no enclosure", [](EnclosureInfo_t&, ModuleUpdateContext& c) { c.enclosure = nullptr; }, 4,
         "Invalid enclosure pointer", nullptr},
        {"bay beyond the enclosure",
         [](EnclosureInfo_t& e, ModuleUpdateContext& c) {
             // Bay 5 with a count of 4 is the first number past the end, so the case tests the
             // limit itself. The log prefix therefore names bay 5, while the checks after the run
             // still look at bay 6.
             c.bayNumber = 5;
             e.bayCount = 4;
         },
         4, "[SIM10ENC:5] Invalid bay number", nullptr},
        {"module not powered",
         [](EnclosureInfo_t& e, ModuleUpdateContext&) { e.bays[5]->powerState = 1; }, 119,
         "[SIM10ENC:6] Module not present", "Module not powered on"},
        {"not upgradable",
         [](EnclosureInfo_t& e, ModuleUpdateContext&) { e.bays[5]->okToUpgrade = 0; }, 129,
         "[SIM10ENC:6] Module cannot be upgraded", ""},
        {"same version",
         [](EnclosureInfo_t& e, ModuleUpdateContext&) {
             // Gives "4.50 2026-02-01", equal to the package's version and build, so the thread's
             // own check finds nothing to do and returns 116.
             e.bays[5]->firmwareVersion = std::string(kNewVersion) + " " + kNewBuild;
         },
         116, "[SIM10ENC:6] Update is not Required", "No update needed (same version)"},
        {"no primary enclosure",
         [](EnclosureInfo_t& e, ModuleUpdateContext&) { e.primary = false; }, 85,
         "Unable to find Primary Enclosure", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new enclosure for each case, because the arrangements damage it (bay count, power
        // state, primary flag). enclosures_ must be pointed at the new one before contextFor hands
        // it out, and prepareBays must run again on the new records.
        enclosure_ = makeEnclosure();
        enclosures_ = {enclosure_.get()};
        prepareBays();
        // Without this, a line logged by an earlier case could satisfy or break the checks of this
        // one.
        std::filesystem::remove(logPath_);
        auto context = contextFor(6);
        // Runs after contextFor, since some cases overwrite fields that contextFor has just filled
        // in.
        c.arrange(*enclosure_, *context);
        EXPECT_EQ(runThread(*context), c.result);
        EXPECT_TRUE(logged(c.line)) << log();
        // These stops come before the thread records anything as its result, unlike the failures
        // in FailuresOnTheModule, which leave 1.
        EXPECT_EQ(bay(6).update_result.load(), -1) << "untouched";
        // Null skips the check, but an empty string does not: "not upgradable" expects the bay's
        // text to be empty.
        if (c.resultText != nullptr) {
            EXPECT_EQ(bay(6).resultText.get(), c.resultText);
        }
        EXPECT_TRUE(markers(6).empty());
        EXPECT_FALSE(logged("Started firmware update"));
    }
}

TEST_F(EnetUpdateLab, FailuresOnTheModule)
{
    struct Case {
        const char* name;
        void (*arrange)(BayInfo_t&);
        int result;
        const char* line;
        int updateState;
        std::vector<std::string> markers;
        // Shows how far the thread got: a failed transfer leaves the old flag true, while the
        // cases that reach "apply.update" find it cleared to false.
        bool imageAppliedAfter; // the flag was set before the run
    };
    const Case cases[] = {
        {"image missing in the work directory",
         [](BayInfo_t& module) { module.packageImageName = "missing.img"; },
         23,
         "transfer_imagefiles failed",
         UPDATE_STATE_TRANSFERRING,
         {"slave", "staging"},
         true},
        {"connection cut at apply.update",
         [](BayInfo_t&) {
             // The count of 1 limits the cut to one matching command, so the fault is used up
             // before the next case runs "apply.update" on the same module.
             control({{"command", "moduleFault"},
                      {"kind", "cut"},
                      {"address", moduleAddress(6)},
                      {"match", "apply.update"},
                      {"count", 1}});
         },
         50,
         "fw_exec_applyUpdate failed",
         UPDATE_STATE_UPDATING,
         {"slave", "staged", "updating"},
         false},
        {"apply.update exits 3",
         [](BayInfo_t&) { plantExit(6, "apply.update", 3); },
         128,
         "apply.update failed with return code 3",
         UPDATE_STATE_UPDATING,
         {"slave", "staged", "updating"},
         false},
        {"progress 99 after a clean apply",
         [](BayInfo_t&) {
             control({{"command", "moduleFault"},
                      {"kind", "value"},
                      {"address", moduleAddress(6)},
                      {"property", "update_progress"},
                      {"value", "99"},
                      {"count", 2}}); // the reads before and after the apply
         },
         1,
         "UPDATE_PROGRESS(99). It should be 100%",
         UPDATE_STATE_UPDATING,
         {"slave", "staged", "updating"},
         false},
        {"progress unreadable",
         [](BayInfo_t&) {
             control({{"command", "moduleFault"},
                      {"kind", "value"},
                      {"address", moduleAddress(6)},
                      {"property", "update_progress"},
                      {"reply", "garbage\n"},
                      {"count", 2}}); // the reads before and after the apply
         },
         47,
         "fw_get_cli_property failed",
         UPDATE_STATE_UPDATING,
         {"slave", "staged", "updating"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareBays();
        std::filesystem::remove(logPath_);
        BayInfo_t& module = bay(6);
        // Set to true so that a cleared flag can be told from one never touched. This field and
        // the two below are not reset by prepareBays and would otherwise carry over from the case
        // before.
        module.imageApplied = true;
        module.resultText.set("");
        module.updateState = UPDATE_STATE_NONE;
        // Must follow prepareBays, which would overwrite the "missing.img" name with the proper
        // image again.
        c.arrange(module);
        auto context = contextFor(6);
        EXPECT_EQ(runThread(*context), c.result);
        EXPECT_TRUE(logged(c.line)) << log();
        EXPECT_EQ(module.update_result.load(), 1);
        EXPECT_EQ(module.resultText.get(), "Firmware update failed");
        // The state stays at the step that failed and agrees with the markers: transferring goes
        // with "staging", updating with "staged" and "updating". Nothing is rolled back on the
        // module.
        EXPECT_EQ(module.updateState.load(), c.updateState);
        EXPECT_EQ(module.imageApplied, c.imageAppliedAfter);
        EXPECT_EQ(markers(6), c.markers);
        // This line is written when the attempt ends, failed or not, so it is no sign of success;
        // the failure line checked below is what tells them apart.
        EXPECT_TRUE(logged("[SIM10ENC:6] Firmware update completed"));
        EXPECT_TRUE(logged("ErrorCode :" + std::to_string(c.result) + "  Error :")) << log();
        // The text after "FW Version:" is the package's build, 2026-02-01, and not the module's
        // present version, 4.45 2025-06-30.
        EXPECT_TRUE(logged("[SIM10ENC:6] Firmware update failed, FW Version: 2026-02-01"));
        EXPECT_FALSE(logged("updating wrong module type"));
    }
}

TEST_F(EnetUpdateLab, DomainManagerPair)
{
    const char* archive = "/images/archives/zvmConfig.tgz";
    plantFile(1, archive, "primary archive");
    plantFile(2, archive, "backup archive");
    // The file's modification time in whole seconds since the system clock's epoch, the form
    // configArchiveTime is compared in. The conversion through to_sys is needed because the file
    // clock may count from another epoch.
    const auto stamp = [](int number, const char* path) {
        const auto time = std::filesystem::last_write_time(treePath(number, path));
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(
                std::chrono::file_clock::to_sys(time).time_since_epoch())
                .count());
    };
    {
        SCOPED_TRACE("checkpoint override: roles and time stamps stay");
        options_.forceFlags = FORCE_OVERRIDE_CHECKPOINT;
        // 7 is a stamp the freshly planted archive cannot have, so if the thread refreshed the
        // field it would show.
        bay(1).configArchiveTime = 7;
        auto context = contextFor(1);
        EXPECT_EQ(runThread(*context), 0);
        EXPECT_EQ(markers(1), (std::vector<std::string>{"slave", "staged", "updated"}));
        EXPECT_EQ(bay(1).configArchiveTime, 7);
        EXPECT_FALSE(ranCommandContaining(commands(1), "config_zvm_mode"));
        EXPECT_FALSE(logged("Checkpoint has been updated"));
        // The blocks share options_, so the override has to be cleared or the backup and primary
        // blocks below would run with it too.
        options_.forceFlags = 0;
    }
    {
        SCOPED_TRACE("backup: checkpoint marker and time stamp, no role change");
        prepareBays();
        // Differs from the archive's real time again, this time without the override: the thread
        // is expected to log the warning and store the real stamp.
        bay(2).configArchiveTime = 7;
        auto context = contextFor(2);
        EXPECT_EQ(runThread(*context), 0);
        EXPECT_EQ(markers(2),
                  (std::vector<std::string>{"checkpoint", "slave", "staged", "updated"}));
        EXPECT_EQ(bay(2).configArchiveTime, stamp(2, archive));
        EXPECT_TRUE(logged("Warning: Checkpoint has been updated since initialization. So "
                           "updating the saved timestamp of the checkpoint file."));
        EXPECT_FALSE(ranCommandContaining(commands(2), "config_zvm_mode"));
    }
    {
        SCOPED_TRACE("primary: the pair goes to slave first");
        prepareBays();
        // The backup block has just logged the checkpoint warning, which would break the check
        // below that it is absent.
        std::filesystem::remove(logPath_);
        // Equal to the archive's time beforehand, so the thread has nothing to refresh and must
        // not warn.
        bay(1).configArchiveTime = stamp(1, archive);
        auto context = contextFor(1);
        EXPECT_EQ(runThread(*context), 0);
        EXPECT_EQ(markers(1),
                  (std::vector<std::string>{"checkpoint", "slave", "staged", "updated"}));
        EXPECT_EQ(moduleCli(1)["configZvmMode"], "slave");
        // The run was for bay 1 only, yet bay 2 has to be slave as well: the role change covers
        // the pair.
        EXPECT_EQ(moduleCli(2)["configZvmMode"], "slave");
        EXPECT_FALSE(logged("Checkpoint has been updated")) << "the stamp did not change";
        EXPECT_TRUE(bay(1).imageApplied);
    }
    {
        SCOPED_TRACE("primary whose archive cannot be read: the stamp reads 0");
        prepareBays();
        std::filesystem::remove(treePath(1, archive));
        bay(1).configArchiveTime = 7;
        auto context = contextFor(1);
        EXPECT_EQ(runThread(*context), 0);
        // The old 7 is replaced by 0 rather than kept, and the unreadable archive does not stop
        // the update, which still returns 0.
        EXPECT_EQ(bay(1).configArchiveTime, 0);
    }
    {
        SCOPED_TRACE("the pair cannot be set to slave");
        prepareBays();
        std::filesystem::remove(logPath_);
        // Updating bay 1 depends on its partner: a refused login on bay 2 is enough to stop the
        // run with 127.
        refuseLogin(2); // the partner's role cannot be read
        auto context = contextFor(1);
        EXPECT_EQ(runThread(*context), 127);
        EXPECT_TRUE(logged("[SIM10ENC:1] Unable to configure")) << log();
        // The pair is prepared before the first marker is written, so this stop leaves neither a
        // marker nor a result. The check relies on prepareBays having removed the markers of the
        // blocks above.
        EXPECT_TRUE(markers(1).empty());
        EXPECT_EQ(bay(1).update_result.load(), -1);
    }
}

} // namespace
} // namespace tavu::test
