// The Ethernet module services of the update engine against the module
// farm: the FTP service of one module and of the domain-manager pair, the
// restart on either road, and the removal of staged Fibre Channel images.
#include "EnetLab.h"
#include "EnetServices.h"
#include "ModuleAccess/ModuleCommands.h"

#include <chrono>
#include <thread>

namespace tavu::test {
namespace {

// Calls the engine's FTP, restart and clean-up functions directly and checks them against the
// simulated modules. A test first puts a bay or the farm into a known state, often plants a fault,
// makes the call, and then compares the return code, the farm's own record and the log. What a
// call sent is found by taking the length of the command list beforehand and reading on from
// there. Loops over case tables reuse one module, so state left by one round is the starting point
// of the next. Bays 1 and 2 serve as the primary and backup of the domain-manager pair.
class EnetServices : public EnetLabTest {
protected:
    void SetUp() override
    {
        EnetLabTest::SetUp();
        // The farm's module list counts from zero, so bay 6 is written at
        // "/enclosures/0/modules/5". State 0 is the service switched off, 2 is switched on.
        for (const int number : {1, 2, 5, 6}) {
            setState("/enclosures/0/modules/" + std::to_string(number - 1) + "/cli/ftpStatus", 0);
        }
        // Tests change enclosure_ and bay() after this point and expect calls made through
        // monitor_ to see it, so both must lead to the same objects.
        monitor_.enclosures = enclosures_;
    }
    // A missing field gives -1, which can be mistaken neither for off (0) nor for on (2).
    static int ftpState(int bay) { return moduleCli(bay).value("ftpStatus", -1); }
    // The count covers all removals the farm has recorded for the bay so far, so it is useful only
    // as a difference between two moments.
    static std::size_t sftpRemovals(int bay)
    {
        return farmSshEvents(moduleAddress(bay), {{"event", "sftp"}, {"operation", "remove"}})
            .size();
    }

    // The test framework builds a new fixture for each test, so staging flags and module ids set
    // in one test do not reach the next.
    UpdateMonitorContext monitor_;
};

TEST_F(EnetServices, FtpServiceOfOneModule)
{
    struct Case {
        const char* name;
        std::int32_t operation;
        const char* plantedMatch; // exit status forced on the next such command
        int plantedStatus;
        bool refuseLogin;
        // The function's own return: 0 when the command did its work, 1 when it was refused or the
        // operation is unknown, 52 when no session came about.
        int result;
        std::int32_t exitStatus; // -7: not written
        int serviceAfter;        // the farm's state of the service
        const char* logLine;     // logged on this road; empty: none expected
    };
    // The order matters, because bay 5 keeps its service state between cases: enabling leaves 2,
    // the query then reads 2, and disabling brings it to 0 for the rest. For a query the exit
    // status is the answer, so 1 still returns 0, while exit status 3 from enabling is a failure
    // and returns 1.
    const Case cases[] = {
        {"enable", ftpEnable, nullptr, 0, false, 0, 0, 2, ""},
        {"status on", ftpStatus, nullptr, 0, false, 0, 2, 2, ""},
        {"disable", ftpDisable, nullptr, 0, false, 0, 0, 0, ""},
        {"status off", ftpStatus, nullptr, 0, false, 0, 0, 0, ""},
        {"status answering 1", ftpStatus, "ftpctl -s", 1, false, 0, 1, 0, ""},
        {"enable refused", ftpEnable, "ftpctl -e -t 120", 3, false, 1, 3, 0,
         "ErrorCode :1  Error :The operation failed"},
        {"unknown operation", 3, nullptr, 0, false, 1, -7, 0, "Invalid Ftp Operation"},
        {"no session", ftpEnable, nullptr, 0, true, 52, -7, 0, "Unable to create session"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is dropped before each case, since the check that a line is absent would
        // otherwise trip over a line from an earlier case.
        std::filesystem::remove(logPath_);
        if (c.plantedMatch != nullptr) {
            plantExit(5, c.plantedMatch, c.plantedStatus);
        }
        if (c.refuseLogin) {
            refuseLogin(5);
        }
        // Set again in each round, so a call that fails before running a command is recognised by
        // the -7 it leaves behind.
        std::int32_t exitStatus = -7;
        EXPECT_EQ(controlEnetFtpService(bay(5), c.operation, exitStatus), c.result);
        EXPECT_EQ(exitStatus, c.exitStatus);
        EXPECT_EQ(ftpState(5), c.serviceAfter);
        if (*c.logLine != '\0') {
            EXPECT_TRUE(logged(c.logLine)) << log();
        }
        // The general failure line is expected exactly when the call failed with a session in
        // hand: "enable refused" returns 1 and logs it, "no session" returns 52 and does not.
        EXPECT_EQ(logged("Failed to check the FTP Status"), c.result != 0 && !c.refuseLogin)
            << log();
    }
    // The session's own failure is logged with its code beside the line.
    EXPECT_TRUE(logged("ErrorCode :55  Error :")) << log();
}

TEST_F(EnetServices, DisableOnTheDomainManagerPair)
{
    std::int32_t status = -1;
    // Both services are switched on first, so that a later state of 0 can only come from the
    // disabling.
    for (const int number : {1, 2}) {
        ASSERT_EQ(controlEnetFtpService(bay(number), ftpEnable, status), 0);
    }
    monitor_.fcStagingOnPrimary = true;
    monitor_.fcStagingOnBackup = true;
    const std::size_t primaryMark = commands(1).size();
    (void)clock_->take();
    EXPECT_EQ(disableEnetFtpServices(monitor_), 0);
    EXPECT_EQ(ftpState(1), 0);
    EXPECT_EQ(ftpState(2), 0);
    // Off first, then asked after the pause.
    EXPECT_EQ(commandsSince(1, primaryMark), (std::vector<std::string>{"ftpctl -d", "ftpctl -s"}));
    // One pause of 2000 ms for each module of the pair. The take() before the call emptied the
    // clock's record, so nothing from the enabling is counted.
    EXPECT_EQ(countOf(clock_->take(), 2000), 2U);
    EXPECT_FALSE(logged("Failed to disable")) << log();

    // A service that still answers on is logged, and the backup is done too.
    ASSERT_EQ(controlEnetFtpService(bay(2), ftpEnable, status), 0);
    // Bay 1 is already off; just its answer to the query is forced to 1. A non-zero answer is
    // logged as a failed disable but does not change the return value, and the backup, switched on
    // again above, still goes to 0.
    plantExit(1, "ftpctl -s", 1);
    EXPECT_EQ(disableEnetFtpServices(monitor_), 0);
    EXPECT_TRUE(logged("[SIM10ENC:1] Failed to disable ftp service on the primary ZV Enet module"));
    EXPECT_EQ(ftpState(2), 0);
}

TEST_F(EnetServices, DisableStopsAtTheFirstFailure)
{
    std::int32_t status = -1;
    struct Case {
        const char* name;
        int failingBay;
        bool refuse; // else the disable command is refused
        int result;
        const char* line;
    };
    const Case cases[] = {
        {"primary refuses the disable", 1, false, 1,
         "[SIM10ENC:1] Failed to disable ftp service on the primary ZV Enet module"},
        {"primary without a session", 1, true, 52,
         "[SIM10ENC:1] Failed to disable ftp service on the primary ZV Enet module"},
        {"backup without a session", 2, true, 52,
         "[SIM10ENC:2] Failed to disable the ftp service on the backup ZV Enet module"},
    };
    monitor_.fcStagingOnPrimary = true;
    monitor_.fcStagingOnBackup = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The services are switched on before the fault is planted. In the other order the
        // enabling itself would run into the refused login.
        for (const int number : {1, 2}) {
            ASSERT_EQ(controlEnetFtpService(bay(number), ftpEnable, status), 0);
        }
        if (c.refuse) {
            refuseLogin(c.failingBay);
        } else {
            plantExit(c.failingBay, "ftpctl -d", 3);
        }
        EXPECT_EQ(disableEnetFtpServices(monitor_), c.result);
        EXPECT_TRUE(logged(c.line)) << log();
        // A failure on the primary leaves the backup's service as it was.
        EXPECT_EQ(ftpState(2), 2);
        // When the backup fails, the primary is already off, which shows that the primary is
        // handled first.
        if (c.failingBay == 2) {
            EXPECT_EQ(ftpState(1), 0);
        }
    }
}

TEST_F(EnetServices, DisableTouchesNothingItWasNotAskedFor)
{
    std::int32_t status = -1;
    ASSERT_EQ(controlEnetFtpService(bay(1), ftpEnable, status), 0);
    const std::size_t primaryMark = commands(1).size();
    const std::size_t backupMark = commands(2).size();
    // Neither staging flag is set yet, so the call succeeds without sending a command to either
    // module.
    EXPECT_EQ(disableEnetFtpServices(monitor_), 0);
    monitor_.fcStagingOnBackup = true;
    EXPECT_EQ(disableEnetFtpServices(monitor_), 0);
    EXPECT_TRUE(commandsSince(1, primaryMark).empty());
    // The two commands are the disable and the query after it. They are sent although the backup's
    // service was already off: the function does not ask first.
    EXPECT_EQ(commandsSince(2, backupMark).size(), 2U);
    EXPECT_EQ(ftpState(1), 2) << "the primary was not called for";

    // A pair that the enclosure does not hold is reported, not guessed.
    enclosure_->backupModuleIndex = -1;
    // The backup is still flagged for staging, so its missing index is reached and gives 4.
    EXPECT_EQ(disableEnetFtpServices(monitor_), 4);
    enclosure_->primary = false;
    // The backup index is still -1 here, yet the result is 85: the primary enclosure is looked up
    // before the module in it.
    EXPECT_EQ(disableEnetFtpServices(monitor_), 85);
    EXPECT_TRUE(logged("Unable to find Primary Enclosure"));
}

TEST_F(EnetServices, RestartOnEitherRoad)
{
    struct Case {
        const char* revision;
        bool restartCommand; // else the model-generation road
    };
    // The firmware revision picks the road. From these cases, 3.30 already takes the plain restart
    // command, while 3.20 and an empty revision take the model-generation road.
    const Case cases[] = {{"4.45", true}, {"3.30", true}, {"3.20", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("firmware '") + c.revision + "'");
        // The previous round sent this module away, and the next restart needs a session on it.
        ASSERT_TRUE(waitUntilBack(6));
        BayInfo_t& module = bay(6);
        module.firmwareRevision = c.revision;
        // Both flags start opposite to what a successful restart must leave, so each has to be
        // changed by the call.
        module.imageApplied = true;
        module.rebooted = false;
        // The restart keeps the module away until it is brought back, so that
        // a slow look cannot miss its going down.
        control({{"command", "moduleFault"},
                 {"kind", "stayDown"},
                 {"address", moduleAddress(6)},
                 {"count", 1}});
        const std::size_t mark = commands(6).size();
        EXPECT_EQ(rebootEnetModule(*enclosure_, module), 0);
        EXPECT_FALSE(module.imageApplied);
        EXPECT_TRUE(module.rebooted);
        const std::vector<std::string> ran = commandsSince(6, mark);
        EXPECT_EQ(ranCommandContaining(ran, "model_generation"), !c.restartCommand);
        if (c.restartCommand) {
            EXPECT_EQ(ran, std::vector<std::string>{"restart_system"});
        } else {
            // The generation is set first, and the third command disables the ports and restarts.
            // The size is asserted because the lines below index into the list.
            ASSERT_EQ(ran.size(), 3U);
            EXPECT_EQ(ran[0], "cli \"set /vwc model_generation='-2'\"");
            EXPECT_NE(ran[2].find("cli 'set /ports/port1 config_op_mode=disabled' ; "
                                  "/usr/local/zveth/bin/cli 'set /ports/port2 "),
                      std::string::npos);
            // Port 24 is the last one disabled and the restart follows in the same command, so it
            // needs no further session once the ports are down.
            EXPECT_NE(ran[2].find("/usr/local/zveth/bin/cli 'set /ports/port24 "
                                  "config_op_mode=disabled' ; \n/usr/local/bin/restart_system"),
                      std::string::npos);
        }
        // The module really went down (a moment after it answered) and
        // comes back.
        bool away = false;
        // The wait runs on real time, because the farm takes the module down on its own schedule
        // after answering.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!away && std::chrono::steady_clock::now() < deadline) {
            away = moduleCli(6).value("away", false);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(away);
        if (away) {
            control({{"command", "moduleBack"}, {"address", moduleAddress(6)}});
        }
    }
    ASSERT_TRUE(waitUntilBack(6));
}

TEST_F(EnetServices, RestartFailuresLeaveTheBayAsItWas)
{
    BayInfo_t& module = bay(5);
    struct Case {
        const char* name;
        const char* revision;
        int result;
        const char* line;
    };
    const Case cases[] = {
        {"model generation read back as -20", "3.20", 1, "Setting Gen number failed"},
        {"no session", "4.45", 52, "command session could not be established"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        module.firmwareRevision = c.revision;
        module.imageApplied = true;
        module.rebooted = false;
        // The expected code also selects the fault: 52 stands for a refused login, otherwise the
        // generation is falsified.
        if (c.result == 52) {
            refuseLogin(5);
        } else {
            // The restart writes -2, but the next read gives -20. The mismatch must end the road
            // there.
            control({{"command", "moduleFault"},
                     {"kind", "value"},
                     {"address", moduleAddress(5)},
                     {"property", "model_generation"},
                     {"value", "-20"},
                     {"count", 1}});
        }
        const std::size_t mark = commands(5).size();
        EXPECT_EQ(rebootEnetModule(*enclosure_, module), c.result);
        // A module whose restart failed still carries an image waiting for one, so the flag has to
        // stay set for a later attempt.
        EXPECT_TRUE(module.imageApplied);
        EXPECT_FALSE(module.rebooted);
        EXPECT_TRUE(logged(c.line)) << log();
        const std::vector<std::string> ran = commandsSince(5, mark);
        // The generation is checked before the command that disables ports and restarts, so a
        // failed check leaves the ports as they were.
        EXPECT_FALSE(ranCommandContaining(ran, "config_op_mode")) << "no port was disabled";
        EXPECT_FALSE(ranCommandContaining(ran, "restart_system"));
    }
    EXPECT_TRUE(logged("Failed to reboot the module in bay 5"));
    EXPECT_FALSE(moduleCli(5).value("away", false));
}

TEST_F(EnetServices, StagedFibreChannelImagesRemoved)
{
    const char* image = "/images/archives/zvfc.img";
    const char* tree = "/images/archives/zvfc2";
    monitor_.moduleIds = {"SIM10ENC:7", "sim10enc:3"};
    // The first generation is a single file on the primary, the second a directory tree on the
    // backup; the call has to clear both in one go.
    plantFile(1, image);
    plantFile(2, std::string(tree) + "/zvfc2.img");
    // The deeper level makes the removal descend: a directory can go only after its contents.
    plantFile(2, std::string(tree) + "/deeper/more");
    deleteFcImagesFromEnetModules(monitor_);
    EXPECT_FALSE(existsOnModule(1, image));
    EXPECT_FALSE(existsOnModule(2, tree));
    EXPECT_TRUE(logged("Deleting FC firmware images from the Enet modules"));
    EXPECT_TRUE(logged("[SIM10ENC:1] ZVFC image deleted successfully"));
    EXPECT_TRUE(logged("[SIM10ENC:2] ZVFC2 image deleted successfully"));

    // Nothing staged: nothing removed, nothing said.
    std::filesystem::remove(logPath_);
    // Taken after the first clean-up, so its removals are already in the sum and any new one would
    // show.
    const std::size_t removals = sftpRemovals(1) + sftpRemovals(2);
    deleteFcImagesFromEnetModules(monitor_);
    EXPECT_EQ(sftpRemovals(1) + sftpRemovals(2), removals);
    EXPECT_FALSE(logged("deleted successfully"));
    // This word is part of the failure line, so an image that is not there must not be reported as
    // a failed removal either.
    EXPECT_FALSE(logged("deletion"));
}

TEST_F(EnetServices, StagedImagesWithoutAPoweredBackup)
{
    // Without a powered backup and without a ZV-FC in the run, the primary
    // stages the second generation's tree: that is where it is removed.
    const char* tree = "/images/archives/zvfc2";
    bay(2).powerState = 1;
    monitor_.moduleIds = {"SIM10ENC:3"};
    plantFile(1, std::string(tree) + "/zvfc2.img");
    // The same tree is planted on the unpowered backup as well, to show that the call picks one
    // module and leaves the other alone.
    plantFile(2, std::string(tree) + "/zvfc2.img");
    deleteFcImagesFromEnetModules(monitor_);
    EXPECT_FALSE(existsOnModule(1, tree));
    EXPECT_TRUE(existsOnModule(2, tree));
    EXPECT_TRUE(logged("[SIM10ENC:1] ZVFC2 image deleted successfully"));

    // With a ZV-FC in the run no module can be named for the tree.
    plantFile(1, std::string(tree) + "/zvfc2.img");
    // The id list still names just bay 3; the flag alone brings a ZV-FC into the run.
    monitor_.multiEnclosure = true; // every module counts as selected
    deleteFcImagesFromEnetModules(monitor_);
    EXPECT_TRUE(existsOnModule(1, tree));
    // The calls left both trees in place, so they are deleted straight from the farm's files.
    std::filesystem::remove_all(treePath(1, tree));
    std::filesystem::remove_all(treePath(2, tree));
}

TEST_F(EnetServices, StagedImageRemovalFailures)
{
    const char* image = "/images/archives/zvfc.img";
    const char* tree = "/images/archives/zvfc2";
    monitor_.moduleIds = {"SIM10ENC:7"};
    {
        SCOPED_TRACE("the primary refuses the removal");
        plantFile(1, image);
        // One removal is denied. The image therefore survives this call and is used again by the
        // next block, while the last clean-up can succeed.
        control({{"command", "moduleFault"},
                 {"kind", "sftpDeny"},
                 {"address", moduleAddress(1)},
                 {"requests", "remove"},
                 {"count", 1}});
        deleteFcImagesFromEnetModules(monitor_);
        EXPECT_TRUE(existsOnModule(1, image));
        EXPECT_TRUE(logged("[SIM10ENC:1] ZVFC image deletion failed")) << log();
    }
    {
        SCOPED_TRACE("no session on the primary ends the clean-up");
        plantFile(2, std::string(tree) + "/zvfc2.img");
        refuseLogin(1);
        deleteFcImagesFromEnetModules(monitor_);
        EXPECT_TRUE(logged("SFTP create failed"));
        EXPECT_TRUE(existsOnModule(1, image));
        EXPECT_TRUE(existsOnModule(2, tree)) << "the second generation is skipped";
    }
    // With the faults used up, the same call clears both modules, so the images survived earlier
    // because of the faults.
    deleteFcImagesFromEnetModules(monitor_);
    EXPECT_FALSE(existsOnModule(1, image));
    EXPECT_FALSE(existsOnModule(2, tree));
    // Without a primary enclosure nothing is touched.
    enclosure_->primary = false;
    // The earlier calls logged the "Deleting" line, so the log must be emptied before checking
    // that it is absent. The enclosure is looked up before that line is written.
    std::filesystem::remove(logPath_);
    deleteFcImagesFromEnetModules(monitor_);
    EXPECT_TRUE(logged("Unable to find Primary Enclosure"));
    EXPECT_FALSE(logged("Deleting FC firmware images"));
}

} // namespace
} // namespace tavu::test
