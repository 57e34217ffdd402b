// Whole Fibre Channel runs against the simulated modules of "enclosure8-fibre"
// (the domain manager in bay 1, its backup in bay 2, and a Fibre Channel
// module of every kind and road: ZV-FC2 1.04 and 1.10 in bays 3 and 4, ZV-FC
// 1.02 in bays 5 and 8 and 2.00 in bay 6, ZV-FC3 in bay 7): real update and
// activation threads, real deliveries, the Ethernet modules' own FTP service
// (switched through their command line, serving their image archive), and
// this host's FTP server. What reached the modules is read from the
// simulator's journal and from the modules themselves.
#include "EnetHooks.h"
#include "FcUpdateLab.h"
#include "TavuErrors.h"
#include "Update/FcActivation.h"
#include "Update/FcOrders.h"
#include "Update/FtpRunServer.h"

#include <functional>
#include <set>

namespace tavu::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFcRunFc2Image = "zvfc2.img";
constexpr const char* kFcRunFc3Image = "zvfc3.img";
constexpr int kFcRunPortFirst = 30500;
constexpr int kFcRunPortLast = 30599;
// The lab runs five times faster than real time (TAVU_TEST_TIME_SCALE), so
// that the SSH logins of one run, which queue for the SSH library's lock
// within their time limit, keep seconds of it on a busy machine under the
// sanitizers. The engine's own pauses run four times faster again, twenty
// in all; the fault rows, which spend every read of their waits, forty times.
constexpr int kFcRunPauseDivisor = 4;
constexpr int kFcRunFaultPauseDivisor = 40;

class FcRunLab : public FcUpdateLab {
protected:
    void SetUp() override
    {
        FcUpdateLab::SetUp();
        quickPauses_->setDivisor(kFcRunPauseDivisor);
        // The staging modules' FTP service is switched through their own
        // command line.
        plugEnetUpdateSteps(updateEngineHooks());
        std::ofstream(kFcRunFc2Image) << "ZV-FC2 image bytes\n";
        // This host's server lists the image directory as this one file.
        std::ofstream("zvfc2/zvfc.img") << "ZV-FC2 image directory's file\n";
        std::ofstream(kFcRunFc3Image) << "ZV-FC3 image bytes\n";
        images_[1].imageLocation = kFcRunFc2Image;
        images_[2].imageLocation = kFcRunFc3Image;
        for (const int number : kFcBays) {
            BayInfo_t& fc = bay(number);
            const nlohmann::json module = scenarioModule(number);
            ASSERT_FALSE(module.is_null()) << number;
            setInstalled(number, module["firmwareVersion"].get<std::string>());
            fc.packageImageName = isZvFc(fc.moduleType)    ? kFcImage
                                  : isZvFc2(fc.moduleType) ? kFcRunFc2Image
                                                           : kFcRunFc3Image;
            // What an earlier test told the module to expect is not this
            // test's. A module's commands, update and reset take simulated
            // seconds, not its default minutes' fraction.
            (void)ferlo(number, {{"expectedImage", ""},
                                 {"commandSeconds", 1},
                                 {"progressStepSeconds", 1},
                                 {"awaySeconds", 2}});
        }
        work_ = fs::current_path().string();
        // The staging modules' FTP service starts off, whatever an earlier
        // test left.
        setFtpService(1, false);
        setFtpService(2, false);
    }

    // Switches a staging module's FTP service as its command line would;
    // the service takes the account its credentials file names now.
    static void setFtpService(int number, bool on)
    {
        setState("/enclosures/0/modules/" + std::to_string(number - 1) + "/cli/ftpStatus",
                 on ? 2 : 0);
    }

    // The package's version and build of every Fibre Channel image, and what
    // each simulated module boots once its reset came: the package's, unless
    // `booted` names another build for a bay.
    void packageBuild(const std::string& build, const std::map<int, std::string>& booted = {})
    {
        for (ImageInfo& image : images_) {
            image.version = "2.10";
            image.build = build;
        }
        for (const int number : kFcBays) {
            const auto other = booted.find(number);
            (void)ferlo(number, {{"newRevision", "2.10"},
                                 {"newBuild", other == booted.end() ? build : other->second}});
        }
    }

    // The modules in `numbers` hold the package image as a copy road leaves
    // it: each ran its update from it to 100 percent (START_FIRMWARE_UPDATE
    // through its own command channel, all at once and at the run's pace: a
    // module's update takes simulated seconds, which a fault row's quicker
    // readings would only fill with reads), and its reset will boot it. The
    // bays wait for activation.
    void stageOnModules(const std::vector<int>& numbers)
    {
        const int divisor = quickPauses_->divisor();
        quickPauses_->setDivisor(kFcRunPauseDivisor);
        bw_info_t* session = enclosure_->bwSession.get();
        std::vector<std::thread> threads;
        for (const int number : numbers) {
            const bool first = isZvFc(bay(number).moduleType);
            threads.emplace_back([session, number, first] {
                int percent = 0;
                if (first) {
                    EXPECT_EQ(fc_runCommand(session, number, FC_START_FIRMWARE_UPDATE), 0);
                    EXPECT_EQ(fc_get_update_progress(session, number, &percent), 0);
                } else {
                    EXPECT_EQ(fc2_runCommand(session, number, FC_START_FIRMWARE_UPDATE), 0);
                    EXPECT_EQ(fc2_get_update_progress(session, number, &percent), 0);
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        quickPauses_->setDivisor(divisor);
        for (const int number : numbers) {
            SCOPED_TRACE(number);
            EXPECT_EQ(ferlo(number)["update"], "staged");
            BayInfo_t& staged = bay(number);
            staged.rebooted = false;
            staged.update_result = 0;
            staged.resultText.set("");
            auto context = contextFor(number);
            context->lock.releaseThread(); // the update thread ended
            context->running = 0;
            staged.updateContext = std::move(context);
            staged.imageApplied = true;
            staged.updateState = UPDATE_STATE_ACTIVATING;
        }
    }

    // The activation threads of `numbers`, at once, each on its module's
    // record; their results by bay.
    std::map<int, int> runActivations(const std::vector<int>& numbers)
    {
        std::map<int, int> results;
        std::mutex guard;
        std::vector<std::thread> threads;
        for (const int number : numbers) {
            ModuleUpdateContext* record = bay(number).updateContext.get();
            threads.emplace_back([&results, &guard, number, record] {
                const int result = zvfcActivateFwThread(record);
                const std::lock_guard<std::mutex> hold(guard);
                results[number] = result;
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        return results;
    }

    // The reset commands among `events` that reached the module in `number`.
    std::vector<FcRunEvent> resetsOf(const std::vector<FcRunEvent>& events, int number)
    {
        const int generation = isZvFc(bay(number).moduleType) ? 1 : 2;
        std::vector<FcRunEvent> resets;
        for (const FcRunEvent& event : events) {
            const int code =
                event.bay == number && event.outcome == "ok" ? commandCode(event, generation) : -1;
            const bool reset = generation == 1 ? code == FC_RESET_SOFT || code == FC_RESET_HARD
                                               : code == FC_RESET_HARD || code == FC2_RESET_SOFT;
            if (reset) {
                resets.push_back(event);
            }
        }
        return resets;
    }

    // Where, in the journal, a module's activation began (its reset) and
    // ended (its last block exchange).
    struct Span {
        std::size_t reset = 0;
        std::size_t done = 0;
    };
    std::map<int, Span> activationSpans(const std::vector<FcRunEvent>& events,
                                        const std::vector<int>& numbers)
    {
        std::map<int, Span> spans;
        for (const int number : numbers) {
            const std::vector<FcRunEvent> resets = resetsOf(events, number);
            EXPECT_EQ(resets.size(), 1U) << "bay " << number;
            Span span;
            span.reset = resets.empty() ? 0 : resets.front().at;
            for (const FcRunEvent& event : events) {
                if (event.bay == number) {
                    span.done = event.at;
                }
            }
            spans[number] = span;
        }
        return spans;
    }

    static constexpr int kFcBays[] = {3, 4, 5, 6, 7, 8};
    std::string work_;
};

// One run with a thread per module and a module on every road: the ZV-FC2
// below 1.1 fetches its image directory from the backup domain manager, on
// which it was staged, with the backup's own FTP account; the ZV-FC modules
// below 2.0 find the primary's account without a password and fall back to
// this host, whose server the run had not started: the first of them starts
// it, on a generated port, and both fetch from it; the ZV-FC from 2.0 takes
// its image by SFTP as the upload account, the ZV-FC2 from 1.1 and the ZV-FC3
// by SCP as the account they report. Each module checks what it received.
TEST_F(FcRunLab, EveryRoadInOneRun)
{
    writeAccount(1, "user=stageftp\npassword=\n");
    writeAccount(2, "user=backupftp\npassword=backup-secret\n");

    TavuContext run;
    run.ftpPortFirst = kFcRunPortFirst;
    run.ftpPortLast = kFcRunPortLast;
    auto server = std::make_shared<FtpRunServer>(run);

    struct Road {
        int bay;
        const char* name;
        const char* image; // in the work directory: what the module must receive
        bool fetched;      // by FTP; else copied
        const char* from;  // the fetch's server and path: "" this host
    };
    const Road roads[] = {
        {3, "FTP from the backup", "zvfc2", true, "ftp://127.0.10.12:21/%2Fzvfc2"},
        {4, "SCP", kFcRunFc2Image, false, ""},
        {5, "FTP from this host", kFcImage, true, ""},
        {6, "SFTP", kFcImage, false, ""},
        {7, "SCP", kFcRunFc3Image, false, ""},
        {8, "FTP from this host", kFcImage, true, ""},
    };
    std::vector<int> numbers;
    for (const Road& road : roads) {
        (void)ferlo(road.bay, {{"expectedImage", work_ + "/" + road.image}});
        numbers.push_back(road.bay);
    }
    const std::map<int, int> results = runUpdates(numbers, server);

    ASSERT_TRUE(server->started());
    EXPECT_TRUE(server->generatedPort());
    EXPECT_GE(server->port(), kFcRunPortFirst);
    EXPECT_LE(server->port(), kFcRunPortLast);
    EXPECT_TRUE(onModule(1, kStagedFcImage)) << "the ZV-FC image is staged all the same";
    EXPECT_TRUE(onModule(2, kStagedFc2Image));
    for (const Road& road : roads) {
        SCOPED_TRACE(std::to_string(road.bay) + " " + road.name);
        EXPECT_EQ(results.at(road.bay), 0) << log();
        const nlohmann::json module = ferlo(road.bay);
        EXPECT_EQ(module["update"], "staged");
        if (road.fetched) {
            EXPECT_EQ(module["lastFetchStatus"], 0);
            const std::string url = module["lastFetchUrl"].get<std::string>();
            if (*road.from != '\0') {
                EXPECT_EQ(url, road.from);
            } else {
                EXPECT_NE(url.find(":" + std::to_string(server->port()) + "/zvfc.img"),
                          std::string::npos)
                    << url;
            }
        } else {
            EXPECT_EQ(module["copiedImageCheck"], "ok");
        }
        const BayInfo_t& updated = bay(road.bay);
        EXPECT_TRUE(updated.imageApplied);
        EXPECT_EQ(updated.update_result.load(), 0);
        EXPECT_EQ(updated.percent.load(), 100);
        EXPECT_EQ(updated.updateState.load(), UPDATE_STATE_ACTIVATING);
    }
    // Neither account's password reached the log.
    EXPECT_FALSE(logged("backup-secret"));
    ASSERT_FALSE(offeredPassword().empty());
    EXPECT_FALSE(logged(offeredPassword()));
    EXPECT_FALSE(logged("fc-copy-pass"));
}

// Staging modules whose FTP service does not know the account their file
// names (the service, already on, took the account the file named then): the
// modules' fetches are refused and each fails with 130.
TEST_F(FcRunLab, WrongFtpAccountFailsTheFetch)
{
    writeAccount(1, "user=stageftp\npassword=changed-1\n");
    writeAccount(2, "user=backupftp\npassword=changed-2\n");
    setFtpService(1, true);
    setFtpService(2, true);
    writeAccount(1, "user=stageftp\npassword=stage-secret\n");
    writeAccount(2, "user=backupftp\npassword=backup-secret\n");
    const std::size_t mark = journal().size();
    struct Case {
        int bay;
        const char* line;
    };
    const Case cases[] = {
        {5, "exec command failed for ACTIVATE_FIRMWARE on bay 5"},
        {3,
         "Status not success for ZV-FC2 ACTIVATE_FIRMWARE_UPDATE command on bay 3. Status is 15"},
    };
    TavuContext run;
    auto server = std::make_shared<FtpRunServer>(run);
    const std::map<int, int> results = runUpdates({5, 3}, server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bay);
        EXPECT_EQ(results.at(c.bay), 130) << log();
        EXPECT_TRUE(logged(c.line)) << log();
        EXPECT_NE(ferlo(c.bay)["lastFetchStatus"], 0);
        EXPECT_EQ(bay(c.bay).resultText.get(), "Firmware update failed");
        EXPECT_EQ(bay(c.bay).update_result.load(), 1);
        EXPECT_EQ(bay(c.bay).percent.load(), -1);
        EXPECT_FALSE(bay(c.bay).imageApplied);
    }
    EXPECT_TRUE(logged("Status returned = 15")) << log();
    EXPECT_FALSE(server->started()) << "the staging modules served: this host had nothing to do";
    // Both services refused the logins.
    std::set<std::string> refused;
    const std::vector<nlohmann::json> events = journal();
    for (std::size_t i = mark; i < events.size(); ++i) {
        if (events[i].value("service", "") == "ftp" && events[i].value("event", "") == "login" &&
            events[i].value("outcome", "") == "refused") {
            refused.insert(events[i].value("address", ""));
        }
    }
    EXPECT_EQ(refused, (std::set<std::string>{moduleAddress(1), moduleAddress(2)}));
}

// A staging module's account file whose name or password does not fit the
// module's account block: that module fails before the block is written,
// and neither the process nor the log sees more of the account.
TEST_F(FcRunLab, StagingAccountThatDoesNotFit)
{
    struct Case {
        const char* name;
        std::string account;
        const char* line;
        std::string secret; // never logged
    };
    const Case cases[] = {
        {"a name of 12 characters", "user=" + std::string(12, 'u') + "\npassword=pw-1\n",
         "Destination size = 12", "pw-1"},
        {"a password of 33 characters", "user=fcuser\npassword=" + std::string(33, 'p') + "\n",
         "Destination size = 33", std::string(33, 'p')},
    };
    TavuContext run;
    auto server = std::make_shared<FtpRunServer>(run);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAccount(1, c.account);
        fs::remove(logPath_);
        const std::size_t from = journalMark();
        EXPECT_EQ(runUpdates({5}, server).at(5), TAVU_INVALID_PARAMETER) << log();
        EXPECT_TRUE(logged(c.line)) << log();
        EXPECT_TRUE(logged("set_ftpCredentials on bay 5 failed")) << log();
        EXPECT_FALSE(logged(c.secret));
        for (const FcRunEvent& event : blockEvents(from)) {
            EXPECT_FALSE(event.write && event.bay == 5 && event.block == fcFtpCredentialsBlock);
            EXPECT_LT(commandCode(event, 1), FC_ACTIVATE_FIRMWARE) << "no activate command";
        }
        EXPECT_EQ(bay(5).resultText.get(), "Firmware update failed");
        EXPECT_EQ(bay(5).update_result.load(), 1);
    }
    EXPECT_FALSE(server->started());
}

// Modules that do not do what their road asks, all in one run: each wait
// spends its full count of reads (the pauses are shortened, the counts are
// not) and the module fails with the wait's code.
TEST_F(FcRunLab, RoadFaults)
{
    quickPauses_->setDivisor(kFcRunFaultPauseDivisor);
    // No domain-manager pair: the FTP roads fall back to this host.
    enclosure_->primaryModuleIndex = -1;
    struct Case {
        int bay;
        const char* fault;
        nlohmann::json settings;
        int result;
        const char* line;
    };
    const Case cases[] = {
        {5,
         "the activate command is never taken",
         {{"fault", "ignore"}, {"onCode", FC_ACTIVATE_FIRMWARE_PORT}},
         130,
         "Timed out for bay 5"},
        {8,
         "the activate command runs until the time-out",
         {{"fault", "stuck"}, {"onCode", FC_ACTIVATE_FIRMWARE_PORT}},
         130,
         "exec command failed for ACTIVATE_FIRMWARE on bay 8"},
        {3,
         "the second generation's activate command is never taken",
         {{"fault", "ignore"}, {"onCode", FC2_ACTIVATE_FIRMWARE_UPDATE}},
         81,
         "Command complete FAILED for ZV-FC2 ACTIVATE_FIRMWARE_UPDATE FAILED on bay 3 "},
        {6,
         "the start of the update is never taken",
         {{"fault", "ignore"}, {"onCode", FC_START_FIRMWARE_UPDATE}},
         81,
         "ZV-FC failed to start firmware update on bay 6"},
        {4,
         "the progress stops at 99",
         {{"progressLimit", 99}},
         230,
         "ZV-FC2 failed to update the firmware on bay 4"},
    };
    std::vector<int> numbers;
    for (const Case& c : cases) {
        // A command the module takes ends at once: the reads count the
        // fault's wait, not a module's work.
        (void)ferlo(c.bay, {{"commandSeconds", 0}});
        (void)ferlo(c.bay, c.settings);
        numbers.push_back(c.bay);
    }
    TavuContext run;
    run.ftpPortFirst = kFcRunPortFirst;
    run.ftpPortLast = kFcRunPortLast;
    auto server = std::make_shared<FtpRunServer>(run);
    const std::size_t from = journalMark();
    const std::map<int, int> results = runUpdates(numbers, server);
    const std::vector<FcRunEvent> events = blockEvents(from);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(results.at(c.bay), c.result) << log();
        EXPECT_TRUE(logged(c.line)) << log();
        EXPECT_TRUE(logged(formatText("[SIM10ENC:%d] Firmware update failed.", c.bay)));
        EXPECT_EQ(bay(c.bay).update_result.load(), 1);
        EXPECT_EQ(bay(c.bay).percent.load(), -1);
        EXPECT_EQ(bay(c.bay).resultText.get(), "Firmware update failed");
        EXPECT_FALSE(bay(c.bay).imageApplied);
    }
    // Each wait read the module to its limit: 60 reads for a command that is
    // never taken or never ends, 180 progress readings for the stuck update.
    const auto readsOf = [&events](int number, int block) {
        return std::count_if(events.begin(), events.end(), [&](const FcRunEvent& event) {
            return event.bay == number && !event.write && event.block == block;
        });
    };
    EXPECT_EQ(readsOf(5, fcResponseBlock), 1 + 60); // previous id, then the time-out poll
    EXPECT_EQ(readsOf(8, fcResponseBlock), 1 + 60);
    EXPECT_EQ(readsOf(3, fcResponseBlock), 1 + 60);
    EXPECT_EQ(readsOf(4, fcFtpInfoBlock) - 1, 180) << "the login answer, then each reading";
    EXPECT_EQ(ferlo(4)["progress"], 99);
}

// The second generation's reset that the module never acknowledges goes out
// a second time with the same id, then fails; one that the module takes and
// never completes fails at once; a module that comes back with another build
// than the package's is never verified. Hard and soft resets by the image's
// need, in the same run.
TEST_F(FcRunLab, ActivationFaults)
{
    quickPauses_->setDivisor(kFcRunFaultPauseDivisor);
    packageBuild("b301", {{5, "b300"}});
    stageOnModules({3, 5, 6, 7, 8});
    bay(6).hardResetRequired = 1;
    (void)ferlo(6, {{"hardResetRequired", true}});
    (void)ferlo(3, {{"fault", "ignore"}, {"onCode", FC2_RESET_SOFT}, {"count", 2}});
    (void)ferlo(7, {{"fault", "stuck"}, {"onCode", FC2_RESET_SOFT}});
    for (const int number : {5, 6, 8}) {
        (void)ferlo(number, {{"awaySeconds", 1}});
    }
    struct Case {
        int bay;
        const char* fault;
        int result;
        std::size_t resets; // reset commands that reach the module
        int resetCode;
        const char* line;
    };
    const Case cases[] = {
        {3, "reset never acknowledged", 132, 2, FC2_RESET_SOFT,
         "ZV-FC2 fc_resetModule on bay 3 FAILED"},
        {7, "reset taken, never completed", 132, 1, FC2_RESET_SOFT,
         "ZV-FC2 fc_resetModule on bay 7 FAILED"},
        {5, "back with another build", 131, 1, FC_RESET_SOFT,
         "New Version: 2.10 b301, Current Version: 2.10 b300"},
        {6, "hard reset, verified", 0, 1, FC_RESET_HARD,
         "SUCCESS: Firmware updated on FC module. Version: 2.10 b301"},
        {8, "soft reset, verified", 0, 1, FC_RESET_SOFT,
         "SUCCESS: Firmware updated on FC module. Version: 2.10 b301"},
    };
    std::vector<int> numbers;
    for (const Case& c : cases) {
        numbers.push_back(c.bay);
    }
    const std::size_t from = journalMark();
    const std::map<int, int> results = runActivations(numbers);
    const std::vector<FcRunEvent> events = blockEvents(from);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(results.at(c.bay), c.result) << log();
        EXPECT_EQ(bay(c.bay).updateContext->result.load(), c.result);
        EXPECT_TRUE(logged(c.line)) << log();
        const std::vector<FcRunEvent> resets = resetsOf(events, c.bay);
        ASSERT_EQ(resets.size(), c.resets);
        const int generation = isZvFc(bay(c.bay).moduleType) ? 1 : 2;
        for (const FcRunEvent& reset : resets) {
            EXPECT_EQ(commandCode(reset, generation), c.resetCode);
            EXPECT_EQ(commandId(reset, generation), commandId(resets.front(), generation))
                << "a second send goes with the same id";
        }
        if (c.result == 0) {
            EXPECT_EQ(bay(c.bay).firmwareVersion, "2.10 b301");
            EXPECT_TRUE(bay(c.bay).rebooted.load());
            EXPECT_FALSE(bay(c.bay).imageApplied);
            EXPECT_EQ(bay(c.bay).update_result.load(), 0);
            EXPECT_EQ(bay(c.bay).percent.load(), 100);
        } else {
            EXPECT_EQ(bay(c.bay).resultText.get(), "Firmware update failed");
            EXPECT_EQ(bay(c.bay).update_result.load(), 1);
            EXPECT_EQ(bay(c.bay).percent.load(), -1);
            EXPECT_TRUE(logged(formatText("[SIM10ENC:%d] Firmware activate failed. Firmware "
                                          "Version: b301",
                                          c.bay)))
                << log();
        }
    }
    // Both second-generation resets failed with 130 before the activation
    // reported its own failure.
    EXPECT_TRUE(logged("ErrorCode :130  Error :The command on target module is failed")) << log();
    EXPECT_FALSE(logged("Reset completed on bay 3")) << "a status command's echo is no reset";
}

// The Bayward session expires while the road polls the module (a minute
// without a call before the update status is asked): the call is refused,
// the road logs in again and repeats it, and the module's update goes on.
TEST_F(FcRunLab, SessionExpiresWhileTheRoadPolls)
{
    writeAccount(2, "user=backupftp\npassword=\n"); // this host serves
    // Idle for more than 8 s (simulated): only across the road's minute of
    // pause before it asks for the update status (15 s here).
    setState("/sessionTimeoutSeconds", 8);
    // This host lists the image directory as its one file zvfc.img.
    fs::create_directories("listed/zvfc2");
    fs::copy_file("zvfc2/zvfc.img", "listed/zvfc2/zvfc.img");
    (void)ferlo(3, {{"expectedImage", work_ + "/listed/zvfc2"}});
    TavuContext run;
    run.ftpPortFirst = kFcRunPortFirst;
    run.ftpPortLast = kFcRunPortLast;
    auto server = std::make_shared<FtpRunServer>(run);
    const std::size_t from = journalMark();
    EXPECT_EQ(runUpdates({3}, server).at(3), 0) << log();
    EXPECT_EQ(ferlo(3)["update"], "staged");
    const std::vector<nlohmann::json> all = journal();
    // Every refused block call is followed by a login and the same call.
    std::size_t refusedStatusAsks = 0;
    std::size_t refused = 0;
    for (std::size_t i = from; i < all.size(); ++i) {
        const std::string operation = all[i].value("operation", "");
        if (operation.find("VendorInfoBlock") == std::string::npos ||
            all[i].value("outcome", "") == "ok") {
            continue;
        }
        ++refused;
        SCOPED_TRACE(all[i].dump());
        ASSERT_LT(i + 2, all.size());
        std::size_t next = i + 1;
        while (next < all.size() && all[next].value("operation", "") != "userLogIn") {
            ++next;
        }
        ASSERT_LT(next + 1, all.size()) << "no login after the refusal";
        std::size_t repeat = next + 1;
        while (repeat < all.size() && (all[repeat].value("operation", "") != operation ||
                                       all[repeat]["parameters"] != all[i]["parameters"])) {
            ++repeat;
        }
        ASSERT_LT(repeat, all.size()) << "the refused call was not repeated";
        EXPECT_EQ(all[repeat].value("outcome", ""), "ok");
        const std::string data = lowerText(all[i]["parameters"].value("blockData", ""));
        if (data.size() >= 16 && data.substr(12, 4) == "000a") {
            ++refusedStatusAsks;
        }
    }
    EXPECT_GE(refused, 1U);
    EXPECT_GE(refusedStatusAsks, 1U) << "the first update status ask after the minute's pause";
}

// Each order on one enclosure whose modules in bays 3 to 6 wait for
// activation (bays 7 and 8 do not): which modules each group takes and when,
// as the modules' journal shows it, and what each order reports.
TEST_F(FcRunLab, EachOrderOnTheJournal)
{
    quickPauses_->setDivisor(kFcRunFaultPauseDivisor);
    const std::vector<int> waiting = {3, 4, 5, 6};
    for (const int number : waiting) {
        (void)ferlo(number, {{"awaySeconds", 1}});
    }
    struct Order {
        const char* name;
        std::function<int(UpdateMonitorContext&)> run;
        const char* build;
        int progress; // the activation progress the order reports
        // Checks on the journal's spans of the waiting modules.
        std::function<void(const std::map<int, Span>&)> check;
    };
    const Order orders[] = {
        {"parallel", activateFcParallel, "b401", 100,
         [](const std::map<int, Span>& spans) {
             // Every module was reset before the first second-generation
             // module could have been verified.
             for (const auto& [number, span] : spans) {
                 EXPECT_LT(span.reset, std::min(spans.at(3).done, spans.at(4).done)) << number;
             }
         }},
        {"odd-even", activateFcOddEven, "b402", 100,
         [](const std::map<int, Span>& spans) {
             for (const int odd : {3, 5}) {
                 for (const int even : {4, 6}) {
                     EXPECT_LT(spans.at(odd).done, spans.at(even).reset) << odd << " " << even;
                 }
             }
             EXPECT_LT(spans.at(5).reset, spans.at(3).done) << "3 and 5 together";
             EXPECT_LT(spans.at(6).reset, spans.at(4).done) << "4 and 6 together";
         }},
        {"serial", activateFcSerial, "b403", 0,
         [](const std::map<int, Span>& spans) {
             EXPECT_LT(spans.at(3).done, spans.at(4).reset);
             EXPECT_LT(spans.at(4).done, spans.at(5).reset);
             EXPECT_LT(spans.at(5).done, spans.at(6).reset);
         }},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        packageBuild(order.build);
        stageOnModules(waiting);
        for (const int number : {7, 8}) {
            bay(number).imageApplied = false;
        }
        UpdateMonitorContext monitor;
        monitor.enclosures = enclosures_;
        monitor.bwAddress = kActiveBayward;
        enclosure_->updatePercent = 0;
        fs::remove(logPath_);
        const std::size_t from = journalMark();
        EXPECT_EQ(order.run(monitor), 0) << log();
        const std::vector<FcRunEvent> events = blockEvents(from);
        order.check(activationSpans(events, waiting));
        for (const int number : waiting) {
            EXPECT_EQ(bay(number).firmwareVersion, std::string("2.10 ") + order.build) << number;
            EXPECT_EQ(bay(number).updateContext->result.load(), 0) << number;
        }
        for (const int number : {7, 8}) {
            EXPECT_TRUE(resetsOf(events, number).empty()) << number << " was not waiting";
        }
        EXPECT_EQ(enclosure_->updatePercent.load(), order.progress);
        EXPECT_EQ(logged("Activate Progress: 75% completed"), order.progress != 0);
    }

    // Manual: no module is reset, each Fibre Channel module's result is 0 and
    // its image still waits.
    packageBuild("b404");
    stageOnModules(waiting);
    for (const int number : waiting) {
        bay(number).updateContext->result = 1;
    }
    UpdateMonitorContext monitor;
    monitor.enclosures = enclosures_;
    enclosure_->updatePercent = 0;
    const std::size_t from = journalMark();
    EXPECT_EQ(activateFcManual(monitor), 0);
    const std::vector<FcRunEvent> events = blockEvents(from);
    EXPECT_TRUE(events.empty()) << events.size() << " block exchanges";
    for (const int number : waiting) {
        EXPECT_EQ(bay(number).updateContext->result.load(), 0) << number;
        EXPECT_TRUE(bay(number).imageApplied) << number;
    }
    EXPECT_EQ(enclosure_->updatePercent.load(), 0);
    EXPECT_TRUE(logged("ZV-FC Module Firmware Updates have been completed. Please refer to the "
                       "users guide for activation steps."));
}

// The standalone enclosure of "enclosure4-standalone" (no domain, a ZV-FC in
// bay 3): nothing can stage its image, so this host serves it. Port 21 must be
// free in the lab, which an addressed ZV-FC of the other scenarios holds.
class FcStandaloneLab : public FcUpdateLab {};

// A run whose ZV-FC modules cannot be told a port: this host's server listens
// on port 21, the module is told the location without a port and fetches
// with ACTIVATE_FIRMWARE 6.
TEST_F(FcStandaloneLab, ThisHostServesOnPort21)
{
    enclosure_->primaryModuleIndex = -1;
    enclosure_->backupModuleIndex = -1;
    TavuContext run;
    run.ftpPortFirst = kFcRunPortFirst;
    run.ftpPortLast = kFcRunPortLast;
    run.allFcSupportFtpPort = false;
    run.someFcSupportFtpPort = false;
    auto server = std::make_shared<FtpRunServer>(run);
    (void)ferlo(3, {{"expectedImage", (fs::current_path() / kFcImage).string()}});
    const std::size_t from = journalMark();
    EXPECT_EQ(runUpdates({3}, server).at(3), 0) << log();
    ASSERT_TRUE(server->started());
    EXPECT_FALSE(server->generatedPort());
    EXPECT_EQ(server->port(), 21);
    const nlohmann::json module = ferlo(3);
    EXPECT_EQ(module["lastFetchStatus"], 0);
    EXPECT_NE(module["lastFetchUrl"].get<std::string>().find(":21/zvfc.img"), std::string::npos)
        << module["lastFetchUrl"];
    std::vector<int> codes;
    for (const FcRunEvent& event : blockEvents(from)) {
        if (event.bay == 3 && commandCode(event, 1) > FC_INIT_VENDOR_INFO_BLOCKS &&
            event.outcome == "ok") {
            codes.push_back(commandCode(event, 1));
        }
    }
    EXPECT_EQ(codes, std::vector<int>{FC_ACTIVATE_FIRMWARE});
}

// The same run by a user who may not listen on port 21: this host's server
// cannot start, and the module fails at once with 122 instead of being sent
// to a server that is not there and failing minutes of reads later.
TEST_F(FcStandaloneLab, NoServerForTheFallbackFailsTheModuleAtOnce)
{
    enclosure_->primaryModuleIndex = -1;
    enclosure_->backupModuleIndex = -1;
    updateEngineHooks().isAdminOrPowerUser = [] { return false; };
    TavuContext run;
    run.allFcSupportFtpPort = false;
    run.someFcSupportFtpPort = false;
    auto server = std::make_shared<FtpRunServer>(run);
    const std::size_t from = journalMark();
    EXPECT_EQ(runUpdates({3}, server).at(3), 122) << log();
    EXPECT_FALSE(server->started());
    EXPECT_TRUE(logged("[SIM10ENC:3] This host's FTP server could not be started")) << log();
    EXPECT_EQ(bay(3).resultText.get(), "Firmware update failed");
    for (const FcRunEvent& event : blockEvents(from)) {
        EXPECT_FALSE(event.write && event.block != fcCommandBlock) << "no location, no account";
        EXPECT_LE(commandCode(event, 1), FC_INIT_VENDOR_INFO_BLOCKS) << "no activate command";
    }
}

} // namespace
} // namespace tavu::test
