// The start of an update run: its refusals and what each leaves behind, the
// FTP server's port, the verdict per module and the orders of activation.
#include "Platform/Result.h"
#include "Platform/UpdateMutex.h"
#include "Update/ModuleThreads.h"
#include "UpdateRunFixture.h"

namespace tavu::test {
namespace {

// One row of ChecksAndRefusals. arrange gets a context that would otherwise start, so a row
// changes only what brings about its verdict. The two flags at the end are compared for refused
// rows only; a started run must leave neither lock.
struct RefusalCase {
    const char* name;
    std::function<void(TavuContext&, UpdateOptions&, const TempDir&)> arrange;
    int result;
    const char* logLine; // null: none required
    bool started;        // the run went on to its module threads
    // What a refused run leaves: the per-Bayward lock (another update's:
    // held and its file there) and "lockfile.txt" (another run's). A start
    // that took them gives back both, the lock's file removed.
    bool mutexAfter = false;
    bool lockFileAfter = false;
};

// The rows share one fixture, so each builds its own context and the end of the loop undoes what
// it left. A lock or an event carried over would change the next row's verdict.
TEST_F(UpdateRunTest, ChecksAndRefusals)
{
    // Rows with the same arrangement but another force flag stand in pairs: the first shows the
    // refusal, the second that exactly this flag lets the run go on to result 0.
    const RefusalCase cases[] = {
        {"domain manager not initialised",
         [](TavuContext& c, UpdateOptions&, const TempDir&) {
             c.zvmInitOk = false;
             c.zvmInitResult = 99;
         },
         99, nullptr, false},
        {"configuration unread without the health force",
         [](TavuContext& c, UpdateOptions&, const TempDir&) {
             c.zvmInitOk = false;
             c.zvmInitResult = 98;
         },
         98, nullptr, false},
        {"configuration unread with the health force",
         [](TavuContext& c, UpdateOptions& o, const TempDir&) {
             c.zvmInitOk = false;
             c.zvmInitResult = 98;
             // zvmInitOk stays false here; 32 in forceFlags is what turns result 98 of the row
             // above into a start.
             o.forceFlags = 32;
         },
         0, nullptr, true},
        {"no primary enclosure",
         [](TavuContext& c, UpdateOptions&, const TempDir&) {
             c.enclosures.front()->primary = false;
         },
         85, "Unable to find Primary Enclosure", false},
        {"lock file in the directory",
         [](TavuContext&, UpdateOptions&, const TempDir& d) {
             // An empty file is enough, as its presence decides. It counts as another run's, so
             // the refusal must leave it there.
             writeFile(d.file("lockfile.txt"), "");
         },
         135, "current directory. Please change to another directory and try again.", false, false,
         true},
        {"another update against the Bayward",
         [](TavuContext& c, UpdateOptions&, const TempDir&) {
             int error = 0;
             // Takes the lock under the same address the run will use. A failing ASSERT_EQ leaves
             // only this lambda, not the test, so the row would still run. The refused start must
             // not release a lock it did not take.
             ASSERT_EQ(platform::acquireUpdateMutex(c.bwAddress, error), platform::kOk);
         },
         135, "Another firmware update operation is already running for this BW.", false, true,
         false},
        {"Bayward below 1.20",
         [](TavuContext& c, UpdateOptions&, const TempDir&) {
             // 1.10 is below both limits and must give 71, so the 1.20 limit decides first. The
             // 1.25 of the next row passes that one and fails at 1.30 with 72.
             c.enclosures.front()->bwSession->bwVersion = "1.10";
         },
         71, "validateBwVersion failed", false},
        {"Bayward below 1.30",
         [](TavuContext& c, UpdateOptions&, const TempDir&) {
             c.enclosures.front()->bwSession->bwVersion = "1.25";
         },
         72, "validateBwVersion failed", false},
        {"Bayward below 1.30 with its force",
         [](TavuContext& c, UpdateOptions& o, const TempDir&) {
             c.enclosures.front()->bwSession->bwVersion = "1.25";
             o.forceFlags = 2;
         },
         0, nullptr, true},
        {"package not loaded and missing",
         [](TavuContext& c, UpdateOptions&, const TempDir&) {
             c.packageLoaded = false;
             // With no package in the context the run has to turn to "package.bin", the name run()
             // passes, and the test never creates that file in the scratch directory.
             c.package.reset();
         },
         212, "Package extraction of specified firmware file failed", false},
        {"signature that failed",
         [](TavuContext& c, UpdateOptions&, const TempDir&) {
             c.packageSignatureValid = false;
             // The signature counts as failed here with both settings together: blocks are
             // present, and they did not verify.
             c.packageSignatureBlocksPresent = true;
         },
         157, "Firmware Signature not valid. Will not continue.", false},
        {"signature that failed with its force",
         [](TavuContext& c, UpdateOptions& o, const TempDir&) {
             c.packageSignatureValid = false;
             c.packageSignatureBlocksPresent = true;
             o.forceFlags = 64;
         },
         0, nullptr, true},
        {"multi-enclosure domain at 2.10 going below",
         [](TavuContext& c, UpdateOptions&, const TempDir&) {
             EnclosureInfo_t& e = *c.enclosures.front();
             e.zvMode = 1;
             // An index into bays, not a bay number: 0 is bay 1, whose revision the next line
             // sets.
             e.primaryModuleIndex = 0;
             e.bays[0]->firmwareRevision = "2.10";
             c.multiEnclosure = true;
             // makeContext adds the Enet image first, so front() is that one. Its 2.01 in place of
             // 4.45 puts the target below the running 2.10.
             c.package->components.front().version = "2.01";
         },
         137, "Downgrade from 2.10 multi enclosure domain is not supported", false},
        {"multi-enclosure domain at 2.1 is not refused",
         [](TavuContext& c, UpdateOptions&, const TempDir&) {
             EnclosureInfo_t& e = *c.enclosures.front();
             e.primaryModuleIndex = 0;
             // With the revision written 2.1, and zvMode left as constructed, the same 2.01 image
             // is let through.
             e.bays[0]->firmwareRevision = "2.1";
             c.multiEnclosure = true;
             c.package->components.front().version = "2.01";
         },
         0, nullptr, true},
        {"port 21 needed without the right",
         [](TavuContext& c, UpdateOptions&, const TempDir&) {
             // admin_ stays false in this test, so the fake denies the right to port 21. The
             // result is the 122 of the last row of FtpPortDecision.
             c.allFcSupportFtpPort = false;
             c.enclosures.front()->primaryModuleIndex = -1;
         },
         122, "You do not have the permissions to start the FTP server on port 21.", false},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so that logged() can't find a line an earlier row wrote.
        writeFile(dir_.file("tavu.log"), "");
        // Bays 1 and 2 take the sketch's defaults, Enet at 4.40 100. Both they and the FC module
        // at 1.40 are behind the package's 4.45 200 and 1.50 300, so the chosen modules do need an
        // update.
        TavuContext& context = makeContext({{1}, {2}, {3, MODULE_TYPE_ZV_FC, "1.40 1"}});
        context.enclosures.front()->primaryModuleIndex = 0;
        context.enclosures.front()->backupModuleIndex = 1;
        // Bay 2 is the backup module (index 1), and 2 is the state the FTP server test uses for a
        // powered one.
        bay(2).powerState = 2;
        UpdateOptions options;
        // Comes after the defaults above, so that a row can overrule them.
        c.arrange(context, options, dir_);
        // The ids are "ENC0001:1" and "ENC0001:3". When the start gives 0, run() joins the monitor
        // before it returns, so the checks below see a finished run.
        EXPECT_EQ(run(ids({1, 3}), options), c.result);
        if (c.logLine != nullptr) {
            EXPECT_TRUE(logged(c.logLine)) << log();
        }
        // The fakes note a module thread as it begins, so a count of 0 proves that a refusal came
        // before any module was touched.
        EXPECT_EQ(countEvents("thread 1"), c.started ? 1U : 0U);
        bool held = false;
        int error = 0;
        ASSERT_EQ(platform::mutexExists(context.bwAddress, held, error), platform::kOk);
        const std::filesystem::path lockPath =
            std::filesystem::path(platform::updateLockDirectory()) /
            platform::updateLockFileName(context.bwAddress);
        // The lock and its file must agree in every row: a file without a holder, or a holder
        // without its file, fails here.
        EXPECT_EQ(std::filesystem::exists(lockPath), held) << lockPath;
        if (c.started) {
            // A run that ended gives back what it took.
            EXPECT_FALSE(lockFilePresent());
            EXPECT_FALSE(held);
            EXPECT_TRUE(context.updateFinished.load());
        } else {
            EXPECT_FALSE(context.updateFinished.load());
            // TearDown joins the monitor through this pointer, so a refused start must not leave
            // one behind.
            EXPECT_EQ(context.monitorContext, nullptr);
            EXPECT_EQ(held, c.mutexAfter);
            EXPECT_EQ(lockFilePresent(), c.lockFileAfter);
        }
        // Gives back the lock that the row with the other update took through arrange.
        releaseUpdateMutex();
        if (context.lockFile != nullptr) {
            (void)std::fclose(context.lockFile);
            // Cleared because closing the same stream twice is undefined.
            context.lockFile = nullptr;
        }
        // Does nothing when the file is absent, as after a started run.
        std::filesystem::remove(dir_.file("lockfile.txt"));
        // Ends the life of what the reference context names, so nothing below may use it.
        context_.reset();
        clearEvents();
    }
}

// Calls the decision directly, without a run. Support by all modules wins whatever the rights;
// failing that, the right gives port 21, even where some modules could use a generated port;
// without the right, one such module is enough for 4711, and with none the result is 122.
TEST_F(UpdateRunTest, FtpPortDecision)
{
    const struct {
        bool all;
        bool some;
        bool admin;
        int result;
        bool generated;
        const char* line;
    } cases[] = {
        {true, false, false, 0, true,
         "All FC modules support new FTP feature. Starting FTP on port 4711"},
        {true, true, true, 0, true,
         "All FC modules support new FTP feature. Starting FTP on port 4711"},
        {false, true, false, 0, true,
         "No Administrator or Power user privilege but at least one module supports generated "
         "FTP feature. Starting FTP on port 4711"},
        {false, true, true, 0, false,
         "Administrator or Power user privilege available but all modules do not support "
         "generated ftp feature. Starting FTP on port 21"},
        {false, false, true, 0, false,
         "Administrator or Power user privilege available but all modules do not support "
         "generated ftp feature. Starting FTP on port 21"},
        {false, false, false, 122, false,
         "You do not have the permissions to start the FTP server on port 21. Module's current "
         "firmware version requires port 21 for firmware upgrade. Please run with Administrator "
         "or Power User privileges"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        writeFile(dir_.file("tavu.log"), "");
        // Starts as the opposite of the expected value, so a decision that never writes its output
        // fails the check.
        bool generated = !c.generated;
        EXPECT_EQ(chooseFtpPort(c.all, c.some, c.admin, 4711, generated), c.result);
        // After a refusal no port was chosen, and the flag is left unchecked.
        if (c.result == 0) {
            EXPECT_EQ(generated, c.generated);
        }
        EXPECT_TRUE(logged(c.line)) << log();
    }
}

// Both Fibre Channel kinds without a powered backup module to stage them:
// the run starts the program's FTP server, on the port the table chose,
// after the three-second pause.
TEST_F(UpdateRunTest, FtpServerOnlyWhenBothFibreChannelKindsNeedIt)
{
    // The server is expected only with both kinds present and the backup unpowered; the last two
    // rows each take away one of these conditions.
    const struct {
        const char* name;
        std::vector<ModuleSketch> modules;
        bool backupPowered;
        bool admin;
        bool allGenerated;
        const char* server; // null: not started
    } cases[] = {
        {"both kinds, generated port",
         {{1}, {2}, {3, MODULE_TYPE_ZV_FC, "1.40 1"}, {4, MODULE_TYPE_ZV_FC2, "1.10 1"}},
         false,
         false,
         true,
         "ftp server generated"},
        {"both kinds, port 21 by right",
         {{1}, {2}, {3, MODULE_TYPE_ZV_FC, "1.40 1"}, {4, MODULE_TYPE_ZV_FC2, "1.10 1"}},
         false,
         true,
         false,
         "ftp server 21"},
        {"powered backup stages",
         {{1}, {2}, {3, MODULE_TYPE_ZV_FC, "1.40 1"}, {4, MODULE_TYPE_ZV_FC2, "1.10 1"}},
         true,
         false,
         true,
         nullptr},
        {"one kind only",
         {{1}, {2}, {3, MODULE_TYPE_ZV_FC, "1.40 1"}},
         false,
         false,
         true,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir_.file("tavu.log"), "");
        clearEvents();
        TavuContext& context = makeContext(c.modules);
        context.enclosures.front()->primaryModuleIndex = 0;
        context.enclosures.front()->backupModuleIndex = 1;
        bay(2).powerState = c.backupPowered ? 2 : 1;
        context.allFcSupportFtpPort = c.allGenerated;
        admin_ = c.admin;
        UpdateOptions options;
        options.ftpPortFirst = 40000;
        options.ftpPortLast = 40100;
        // The clock keeps its pauses across rows, so the check compares with the count before the
        // run. The one pause of 3000 ms is expected in the rows without a server too.
        const std::size_t pausesBefore = clock_.count(3000);
        // In the last row bay 4 is empty though its id is passed, and the start must still return
        // 0.
        ASSERT_EQ(run(ids({3, 4}), options), 0);
        EXPECT_EQ(clock_.count(3000), pausesBefore + 1);
        EXPECT_TRUE(context.fcStagingSetting);
        if (c.server == nullptr) {
            EXPECT_EQ(countEvents("ftp server generated") + countEvents("ftp server 21"), 0U);
            EXPECT_FALSE(logged("Launching FTP Server..."));
            // Skips the reset at the end of the loop; the next makeContext replaces the context,
            // whose monitor run() has already joined.
            continue;
        }
        EXPECT_EQ(countEvents(c.server), 1U);
        // 77 is the thread id the startFtpServer fake hands back.
        EXPECT_TRUE(logged("FTP Server launched on Thread ID: 77"));
        EXPECT_EQ(context.ftpPortFirst, 40000);
        EXPECT_EQ(context.ftpPortLast, 40100);
        // The port must lie strictly inside the range, 40001 to 40099 here.
        EXPECT_GT(context.ftpServerPort, 40000);
        EXPECT_LT(context.ftpServerPort, 40100);
        // The records carry the server's port to the Fibre Channel roads.
        EXPECT_TRUE(context.fc2ModuleSelected);
        context_.reset();
    }
}

// The module's version and build are set against the package's image of its type, Enet 4.45 200.
// Any difference asks for the update, so 4.50 300 gets the same text as 4.40 100. Force 1
// overrules equality only, not a missing image.
TEST_F(UpdateRunTest, WhetherAModuleNeedsTheImage)
{
    const struct {
        const char* name;
        int type;
        const char* version;
        int force;
        bool needed;
        const char* status;
    } cases[] = {
        {"same version", MODULE_TYPE_ZV_ENET, "4.45 200", 0, false,
         "No update needed (same version)"},
        {"same version forced", MODULE_TYPE_ZV_ENET, "4.45 200", 1, true,
         "Same version (forced update)"},
        {"older module", MODULE_TYPE_ZV_ENET, "4.40 100", 0, true,
         "Update needed (newer firmware version)"},
        {"newer module (a downgrade)", MODULE_TYPE_ZV_ENET, "4.50 300", 0, true,
         "Update needed (newer firmware version)"},
        {"no image of the type", MODULE_TYPE_ZV_RACK, "3.00 1", 1, false,
         "The specified firmware package does not support the module"},
        {"no module type", MODULE_TYPE_NONE, "", 1, false,
         "The specified firmware package does not support the module"},
    };
    // No modules are needed: only the package of this context is used, and each row brings its own
    // bay record.
    TavuContext& context = makeContext({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BayInfo_t module;
        module.bayNumber = 5;
        module.moduleType = c.type;
        module.firmwareVersion = c.version;
        EXPECT_EQ(isUpdateRequired(&module, context.package->components, c.force), c.needed);
        EXPECT_EQ(module.resultText.get(), c.status);
    }
    // An image whose version the package leaves empty: the module is not
    // supported by it.
    context.package->components.front().version.clear();
    BayInfo_t module;
    module.moduleType = MODULE_TYPE_ZV_ENET;
    // Even forced, an image without a version is refused, with another text than a type the
    // package lacks.
    EXPECT_FALSE(isUpdateRequired(&module, context.package->components, 1));
    EXPECT_EQ(module.resultText.get(), "Unsupported Module");
}

// Indexes 0 to 3 each name an order. One step outside on either side, 4 and -1, the fallback comes
// back unchanged: 2 and 3.
TEST(ActivationOrder, OptionIndexToOrder)
{
    const struct {
        int index;
        int fallback;
        int order;
    } cases[] = {
        {0, 3, ACTIVATION_ODD_EVEN},
        {1, 3, ACTIVATION_PARALLEL},
        {2, 2, ACTIVATION_SERIAL},
        {3, 2, ACTIVATION_MANUAL},
        {4, 2, 2},
        {-1, 3, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(activationOrderOf(c.index, c.fallback), c.order) << c.index;
    }
}

} // namespace
} // namespace tavu::test
