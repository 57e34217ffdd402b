// The Fibre Channel modules' update thread against the simulated enclosure
// of "enclosure8-domain" (domain manager in bay 1, its backup in bay 2, ZV-FC2
// in bays 3 and 4, ZV-FC in bay 7, ZV-FC3 in bay 8): the initialisation
// command reaches the module's blocks, the image is staged on the domain
// module the road names, that module's FTP account is read from its file,
// and the delivery receives the server, account, path and port the road
// settled. The deliveries themselves and the Ethernet modules' FTP service
// are recording stand-ins: this file tests the road up to its hand-over.
#include "FcUpdateLab.h"

#include "Enclosure/ModuleIdentity.h"
#include "EnetHooks.h"
#include "ModuleAccess/ModuleCommands.h"
#include "TavuErrors.h"
#include "Update/FcOrders.h"
#include "Update/FtpRunServer.h"

namespace tavu::test {
namespace {

namespace fs = std::filesystem;

// The first-generation FTP road from a refused staging copy through a
// delivery, the staging module's FTP service rule, and a later module
// that finds the image staged. One story: the image is staged once per
// process.
TEST_F(FcUpdateLab, ZvFcFetchesFromTheDomainManager)
{
    const ScopedFcDeliveryRoutines deliveries(recordingDeliveries());

    // The staging module refuses the copy: the module fails before any
    // delivery, its init command sent.
    refuseNextLogin(FarmModule{moduleAddress(1), ""});
    std::size_t from = journalMark();
    int result = runThread(7);
    EXPECT_NE(result, 0);
    const FcCommandBytes init = fcCommandBlockBytes(0, FC_INIT_VENDOR_INFO_BLOCKS);
    EXPECT_EQ(commandWrites(from, 7), std::vector<std::string>{lowerHex(init.data(), init.size())});
    EXPECT_TRUE(logged("[SIM10ENC:7] Vendor info blocks initialized successfully")) << log();
    EXPECT_TRUE(logged("Error: ZVFC image transfer to bay 7 failed")) << log();
    EXPECT_TRUE(logged("[SIM10ENC:7] FC image transfer failed")) << log();
    EXPECT_TRUE(logged("[SIM10ENC:7] ZVFC Firmware update failed. Firmware Version: 2.10 b210"))
        << log();
    EXPECT_TRUE(logged("[SIM10ENC:7] Firmware update failed.")) << log();
    EXPECT_TRUE(logged(formatText("ErrorCode :%d  Error :", result))) << log();
    EXPECT_EQ(bay(7).resultText.get(), "Firmware update failed");
    EXPECT_EQ(bay(7).update_result.load(), 1);
    EXPECT_EQ(bay(7).percent.load(), -1);
    EXPECT_TRUE(takeDeliveries().empty());
    EXPECT_TRUE(takeServiceCalls().empty());
    EXPECT_FALSE(onModule(1, kStagedFcImage));

    // Next time the copy goes through; the staging module's firmware calls
    // for its FTP service, which is off: it is switched on, and the module
    // is sent there with that module's own account.
    result = runThread(7);
    EXPECT_EQ(result, 0) << log();
    ASSERT_TRUE(onModule(1, kStagedFcImage));
    EXPECT_EQ(fileText(farmTreeFile(moduleAddress(1), kStagedFcImage)), "ZV-FC image bytes\n");
    EXPECT_EQ(takeServiceCalls(),
              (std::vector<std::pair<int, int>>{{1, ftpStatus}, {1, ftpEnable}}));
    EXPECT_TRUE(logged("[SIM10ENC:7] Enabled the ftp service on the ZV Enet module")) << log();
    std::vector<Delivery> handed = takeDeliveries();
    ASSERT_EQ(handed.size(), 1U);
    EXPECT_EQ(handed[0].road, "ftp");
    EXPECT_EQ(handed[0].bay, 7);
    EXPECT_EQ(handed[0].user, "stageftp");
    EXPECT_EQ(handed[0].password, "stage-secret");
    EXPECT_EQ(handed[0].server, moduleAddress(1));
    EXPECT_EQ(handed[0].path, kFcImage);
    EXPECT_EQ(handed[0].port, 21);
    EXPECT_TRUE(handed[0].generated);
    EXPECT_EQ(handed[0].progressAtCall, 5);
    EXPECT_EQ(bay(7).percent.load(), 100);
    EXPECT_EQ(bay(7).updateState.load(), UPDATE_STATE_ACTIVATING);
    EXPECT_EQ(bay(7).update_result.load(), 0);
    EXPECT_TRUE(logged("[SIM10ENC:7] Firmware update completed")) << log();
    // The account's password never reaches the log.
    EXPECT_FALSE(logged("stage-secret")) << log();

    // The staging module's service and its firmware decide whether it is
    // asked and switched; the image is not copied again (removed here, it
    // stays away).
    fs::remove(farmTreeFile(moduleAddress(1), kStagedFcImage));
    struct Case {
        const char* name;
        const char* stagingVersion;
        const char* moduleVersionText;
        int status;
        int statusResult;
        int enableResult;
        int result;
        std::vector<std::pair<int, int>> calls;
        const char* line; // "" none
    };
    const Case cases[] = {
        {"service answers 1",
         "4.45 x",
         "1.02 b100",
         1,
         0,
         0,
         0,
         {{1, ftpStatus}, {1, ftpEnable}},
         "Enabled the ftp service on the ZV Enet module"},
        {"service already on", "4.45 x", "1.02 b100", 2, 0, 0, 0, {{1, ftpStatus}}, ""},
        {"staging firmware below 4.10", "4.05 x", "1.02 b100", 0, 0, 0, 0, {}, ""},
        {"staging firmware 4.10",
         "4.10 x",
         "1.02 b100",
         0,
         0,
         0,
         0,
         {{1, ftpStatus}, {1, ftpEnable}},
         "Enabled the ftp service on the ZV Enet module"},
        {"module's version text from 2.0", "4.45 x", "2.00 b100", 0, 0, 0, 0, {}, ""},
        {"query fails",
         "4.45 x",
         "1.02 b100",
         0,
         52,
         0,
         52,
         {{1, ftpStatus}},
         "[SIM10ENC:7] Failed to check the ftp status"},
        {"enable fails",
         "4.45 x",
         "1.02 b100",
         0,
         0,
         1,
         1,
         {{1, ftpStatus}, {1, ftpEnable}},
         "[SIM10ENC:7] Failed to enabled the ftp service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(logPath_);
        bay(1).firmwareVersion = c.stagingVersion;
        bay(7).firmwareVersion = c.moduleVersionText;
        serviceStatus_ = c.status;
        statusResult_ = c.statusResult;
        enableResult_ = c.enableResult;
        EXPECT_EQ(runThread(7), c.result) << log();
        EXPECT_EQ(takeServiceCalls(), c.calls);
        if (*c.line != '\0') {
            EXPECT_TRUE(logged(c.line)) << log();
        }
        EXPECT_EQ(takeDeliveries().size(), c.result == 0 ? 1U : 0U);
        EXPECT_FALSE(onModule(1, kStagedFcImage));
    }
}

// The second generation: two ZV-FC2 modules stage one image directory on
// the powered backup, whose account file names no password, so both are
// sent to this host's FTP server; a ZV-FC3 and a ZV-FC2 from 1.1 are copied
// to; without a powered backup nothing is staged.
TEST_F(FcUpdateLab, SecondGenerationRoads)
{
    const ScopedFcDeliveryRoutines deliveries(recordingDeliveries());
    writeAccount(2, "user=backupftp\npassword=\n");
    const std::size_t from = journalMark();
    (void)clock_->take();
    auto third = contextFor(3);
    auto fourth = contextFor(4);
    std::thread a([&third] { (void)zvfcUpdateFwThread(third.get()); });
    std::thread b([&fourth] { (void)zvfcUpdateFwThread(fourth.get()); });
    a.join();
    b.join();
    EXPECT_EQ(third->result.load(), 0) << log();
    EXPECT_EQ(fourth->result.load(), 0) << log();
    const Fc2CommandBytes init = fc2CommandBlockBytes(0, FC_INIT_VENDOR_INFO_BLOCKS);
    for (const int number : {3, 4}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(commandWrites(from, number),
                  std::vector<std::string>{lowerHex(init.data(), init.size())});
        EXPECT_TRUE(bay(number).imageApplied);
        EXPECT_EQ(bay(number).updateState.load(), UPDATE_STATE_ACTIVATING);
        EXPECT_EQ(bay(number).percent.load(), 100);
    }
    EXPECT_EQ(countOf(clock_->take(), 2000), 2U);
    // Staged once, on the backup only, though both asked.
    EXPECT_TRUE(onModule(2, kStagedFc2Image));
    EXPECT_FALSE(onModule(1, kStagedFc2Image));
    EXPECT_EQ(farmUploadsOf(moduleAddress(2), kStagedFc2Image), 1U);
    std::vector<Delivery> handed = takeDeliveries();
    ASSERT_EQ(handed.size(), 2U);
    for (const Delivery& d : handed) {
        SCOPED_TRACE(d.bay);
        EXPECT_EQ(d.road, "ftp2");
        EXPECT_EQ(d.user, "zvfcuser");
        EXPECT_EQ(d.password, kRunPassword);
        EXPECT_NE(d.server, moduleAddress(2));
        EXPECT_EQ(d.server.rfind("127.", 0), 0U) << d.server;
        EXPECT_EQ(d.path, "zvfc2");
        EXPECT_EQ(d.port, kGeneratedPort);
        EXPECT_TRUE(d.generated);
        EXPECT_EQ(d.progressAtCall, 0);
    }
    // Both modules fetch the image directory from this host, which knows
    // their addresses.
    EXPECT_EQ(takeOfferedImages(), (std::vector<std::string>{"zvfc2", "zvfc2"}));
    EXPECT_EQ(takeOfferedModules(), (std::vector<std::string>{moduleAddress(3), moduleAddress(4)}));
    // The backup's firmware calls for its service, for modules below 1.1.
    EXPECT_EQ(takeServiceCalls(),
              (std::vector<std::pair<int, int>>{
                  {2, ftpStatus}, {2, ftpEnable}, {2, ftpStatus}, {2, ftpEnable}}));

    // The copy roads take no staging module and no account.
    struct Case {
        int bay;
        const char* revision;
        const char* road;
    };
    const Case copies[] = {
        {8, "1.02", "scp"}, {8, "0.50", "scp"}, {3, "1.10", "scp"}, {3, "1.09", "ftp2"}};
    for (const Case& c : copies) {
        SCOPED_TRACE(std::to_string(c.bay) + " " + c.revision);
        setInstalled(c.bay, c.revision);
        EXPECT_EQ(runThread(c.bay), 0) << log();
        handed = takeDeliveries();
        ASSERT_EQ(handed.size(), 1U);
        EXPECT_EQ(handed[0].road, c.road);
        EXPECT_EQ(handed[0].bay, c.bay);
        (void)takeServiceCalls();
    }

    // A backup that is not powered on stages nothing when ZV-FC modules
    // take part: this host serves the image.
    bay(2).powerState = powerOff;
    setInstalled(4, "1.04");
    fs::remove(logPath_);
    EXPECT_EQ(runThread(4), 0) << log();
    EXPECT_TRUE(logged("Failed to identify the module for FC staging")) << log();
    EXPECT_TRUE(logged("ErrorCode :1  Error :The operation failed")) << log();
    handed = takeDeliveries();
    ASSERT_EQ(handed.size(), 1U);
    EXPECT_EQ(handed[0].user, "zvfcuser");
    EXPECT_EQ(handed[0].port, kGeneratedPort);
    EXPECT_TRUE(takeServiceCalls().empty());
}

// Roads that end early, and a delivery that fails.
TEST_F(FcUpdateLab, FailuresOfTheRoad)
{
    // The module refuses the copy road's login: it fails, never reported
    // updated.
    setInstalled(7, "2.0");
    control({{"command", "moduleFault"}, {"kind", "refuseLogin"}, {"address", "127.0.10.17"}});
    EXPECT_NE(runThread(7), 0);
    EXPECT_TRUE(logged("SFTP create failed")) << log();
    EXPECT_TRUE(logged("[SIM10ENC:7] ZVFC Firmware update failed. Firmware Version: 2.10 b210"))
        << log();
    EXPECT_EQ(bay(7).resultText.get(), "Firmware update failed");
    EXPECT_EQ(bay(7).update_result.load(), 1);
    EXPECT_EQ(bay(7).percent.load(), -1);
    EXPECT_EQ(bay(7).updateState.load(), UPDATE_STATE_NONE);
    EXPECT_FALSE(onModule(1, kStagedFcImage));

    // A package without the ZV-FC2 image that the failure line names.
    images_.erase(images_.begin() + 1);
    fs::remove(logPath_);
    control({{"command", "moduleFault"}, {"kind", "refuseLogin"}, {"address", "127.0.10.18"}});
    EXPECT_NE(runThread(8), 0);
    EXPECT_TRUE(logged("SCP create failed")) << log();
    EXPECT_TRUE(
        logged("[SIM10ENC:8] ZVFC2 Firmware update failed. The package holds no ZVFC2 image"))
        << log();
    EXPECT_FALSE(bay(8).imageApplied);

    const ScopedFcDeliveryRoutines deliveries(recordingDeliveries(0));
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int result;
        const char* line;
    };
    const Case cases[] = {
        {"the initialisation cannot be written",
         [] { failBaywardCalls("setInterconnectTrayVendorInfoBlock", 1); }, -1,
         "[SIM10ENC:7] Failed to initialize the vendor info blocks"},
        {"no primary enclosure", [this] { enclosure_->primary = false; }, 1,
         "Failed to get primary enclosure"},
        {"the staging account cannot be read",
         [] { fs::remove(farmTreeFile(moduleAddress(1), kCredentialFile)); }, -1,
         "Failed to get FTP Credentials"},
    };
    setInstalled(7, "1.02");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(logPath_);
        c.arrange();
        const int result = runThread(7);
        if (c.result >= 0) {
            EXPECT_EQ(result, c.result);
        } else {
            EXPECT_NE(result, 0);
        }
        EXPECT_TRUE(logged(c.line)) << log();
        EXPECT_EQ(bay(7).resultText.get(), "Firmware update failed");
        EXPECT_EQ(bay(7).percent.load(), -1);
        EXPECT_TRUE(takeDeliveries().empty());
        enclosure_->primary = true;
        writeAccount(1, "user=stageftp\npassword=stage-secret\n");
    }

    // Without a known domain-manager pair nothing is staged: this host
    // serves the image with its own account, at the run's port.
    enclosure_->primaryModuleIndex = -1;
    (void)takeServiceCalls();
    EXPECT_EQ(runThread(7), 0) << log();
    const std::vector<Delivery> handed = takeDeliveries();
    ASSERT_EQ(handed.size(), 1U);
    EXPECT_EQ(handed[0].user, "zvfcuser");
    EXPECT_EQ(handed[0].password, kRunPassword);
    EXPECT_EQ(handed[0].port, kGeneratedPort);
    EXPECT_EQ(handed[0].path, kFcImage);
    EXPECT_TRUE(takeServiceCalls().empty());
    EXPECT_EQ(takeOfferedImages(), std::vector<std::string>{kFcImage});
    EXPECT_EQ(takeOfferedModules(), std::vector<std::string>{moduleAddress(7)});

    // This host's server is not running: the module is not sent to it.
    localServerResult_ = TAVU_FTP_SERVER_NOT_READY;
    fs::remove(logPath_);
    EXPECT_EQ(runThread(7), TAVU_FTP_SERVER_NOT_READY);
    EXPECT_TRUE(logged("[SIM10ENC:7] This host's FTP server cannot serve the image")) << log();
    EXPECT_EQ(bay(7).resultText.get(), "Firmware update failed");
    EXPECT_TRUE(takeDeliveries().empty());
}

// With the Ethernet modules' own FTP service control, the staging module's
// service is found off and switched on through its command line. (After the
// story above: it finds the image staged.)
TEST_F(FcUpdateLab, StagingModuleServiceSwitchedOnItsCommandLine)
{
    const ScopedFcDeliveryRoutines deliveries(recordingDeliveries());
    plugEnetUpdateSteps(updateEngineHooks());
    setState("/enclosures/0/modules/0/cli/ftpStatus", 0);
    const std::size_t mark = commands(1).size();
    EXPECT_EQ(runThread(7), 0) << log();
    EXPECT_EQ(moduleCli(1).value("ftpStatus", -1), 2);
    const std::vector<std::string> ran = commandsSince(1, mark);
    EXPECT_TRUE(ranCommandContaining(ran, "ftpctl -s")) << ::testing::PrintToString(ran);
    EXPECT_TRUE(ranCommandContaining(ran, "ftpctl -e")) << ::testing::PrintToString(ran);
    ASSERT_EQ(takeDeliveries().size(), 1U);

    // Once on, it is asked and left alone.
    const std::size_t again = commands(1).size();
    EXPECT_EQ(runThread(7), 0) << log();
    EXPECT_EQ(commandsSince(1, again), std::vector<std::string>{"ftpctl -s"});
}

// The real roads in one run: a ZV-FC below 2.0 whose staging module offers no
// account falls back to this host, whose FTP server the run had not started:
// its road starts it, on a generated port, and the module fetches the image
// from it with a real client; a ZV-FC3 takes its image by SCP as the account
// it reports. Both are then activated in parallel: reset, away, back on the
// package's version and build.
TEST_F(FcUpdateLab, RealRoadsThenParallelActivation)
{
    const std::string fc3Image = "zvfc3.img";
    std::ofstream(fc3Image) << "ZV-FC3 image bytes\n";
    bay(8).packageImageName = fc3Image;
    images_[2].imageLocation = fc3Image;
    writeAccount(1, "user=stageftp\n"); // no password: this host serves
    const std::string work = fs::current_path().string();
    for (const int number : {7, 8}) {
        control({{"command", "ferlo"},
                 {"enclosure", 0},
                 {"bay", number},
                 {"restart", true},
                 {"expectedImage", work + "/" + bay(number).packageImageName},
                 {"newRevision", "2.10"},
                 {"newBuild", "b210"}});
    }

    TavuContext run;
    run.ftpPortFirst = 30500;
    run.ftpPortLast = 30599;
    auto server = std::make_shared<FtpRunServer>(run);
    ASSERT_FALSE(server->started());
    std::unique_ptr<ModuleUpdateContext> contexts[2];
    int results[2] = {-1, -1};
    std::thread threads[2];
    const int bays[2] = {7, 8};
    for (int i = 0; i < 2; ++i) {
        contexts[i] = contextFor(bays[i]);
        contexts[i]->ftpServer = server;
        contexts[i]->ftpPort = -1; // what the run knew before the server started
        contexts[i]->generatedFtpPort = false;
        threads[i] = std::thread(
            [&results, &contexts, i] { results[i] = zvfcUpdateFwThread(contexts[i].get()); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(results[0], 0) << log();
    EXPECT_EQ(results[1], 0) << log();
    ASSERT_TRUE(server->started());
    EXPECT_TRUE(server->generatedPort());
    EXPECT_GE(server->port(), 30500);
    EXPECT_LE(server->port(), 30599);
    const nlohmann::json fc = control({{"command", "ferlo"}, {"enclosure", 0}, {"bay", 7}})["module"];
    EXPECT_EQ(fc["lastFetchStatus"], 0);
    EXPECT_EQ(fc["update"], "staged");
    EXPECT_NE(fc["lastFetchUrl"].get<std::string>().find(":" + std::to_string(server->port()) +
                                                          "/zvfc.img"),
              std::string::npos)
        << fc["lastFetchUrl"];
    const nlohmann::json fc3 =
        control({{"command", "ferlo"}, {"enclosure", 0}, {"bay", 8}})["module"];
    EXPECT_EQ(fc3["copiedImageCheck"], "ok");
    for (const int number : {7, 8}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(bay(number).imageApplied);
        EXPECT_EQ(bay(number).percent.load(), 100);
        EXPECT_EQ(bay(number).updateState.load(), UPDATE_STATE_ACTIVATING);
    }
    ASSERT_FALSE(offeredPassword().empty());
    EXPECT_FALSE(logged(offeredPassword())) << "the FTP password reached the log";
    EXPECT_FALSE(logged("fc-copy-pass")) << "the copy password reached the log";

    // Activation: one group, both at once.
    for (int i = 0; i < 2; ++i) {
        bay(bays[i]).updateContext = std::move(contexts[i]);
    }
    UpdateMonitorContext monitor;
    monitor.enclosures = enclosures_;
    monitor.bwAddress = kActiveBayward;
    enclosure_->updatePercent = 0;
    EXPECT_EQ(activateFcParallel(monitor), 0) << log();
    for (const int number : {7, 8}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(bay(number).firmwareVersion, "2.10 b210");
        EXPECT_TRUE(bay(number).rebooted.load());
        EXPECT_FALSE(bay(number).imageApplied);
        EXPECT_EQ(bay(number).update_result.load(), 0);
        EXPECT_EQ(bay(number).percent.load(), 100);
        EXPECT_EQ(bay(number).updateContext->result.load(), 0);
    }
    EXPECT_EQ(enclosure_->updatePercent.load(), 100);
    EXPECT_TRUE(logged("Activate Progress: 75% completed"));
    EXPECT_TRUE(logged("SUCCESS: Firmware updated on FC module. Version: 2.10 b210")) << log();
    EXPECT_TRUE(logged("SUCCESS: Firmware updated on FC2 module bay 8. Version: 2.10 b210"));
    EXPECT_EQ(control({{"command", "ferlo"}, {"enclosure", 0}, {"bay", 7}})["module"]["resets"], 1);
}

} // namespace
} // namespace tavu::test
