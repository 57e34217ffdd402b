// Module roles, checkpoints, failover, previous-update markers and update
// progress against the simulator's module farm, whose modules change role,
// checkpoint state and update progress over (scaled) time.
#include "../../moduleaccess/FarmControl.h"
#include "Enclosure/Checkpoints.h"
#include "Enclosure/ModuleRoles.h"
#include "Enclosure/PreviousUpdate.h"
#include "Enclosure/UpdateMarkers.h"
#include "Enclosure/UpdateProgress.h"
#include "EnclosureLab.h"
#include "ModuleAccess/CliCommands.h"
#include "ModuleAccess/ModuleCommands.h"
#include "ZvmWrap.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tavu::test {
namespace {

constexpr const char* kPrimaryAddress = "127.0.10.11";
constexpr const char* kBackupAddress = "127.0.10.12";
constexpr long kRolePauseMs = roleWaitPauseSeconds * 1000L;

class Roles : public EnclosureLabTest {};
class Checkpoints : public EnclosureLabTest {
protected:
    void SetUp() override
    {
        EnclosureLabTest::SetUp();
        zvmPassword_.assign("zv-admin-pass");
    }
    SecureBuffer zvmPassword_;
    const std::string zvmUser_ = "zvadmin";
};

std::size_t pausesOf(const std::vector<long>& pauses, long ms)
{
    return static_cast<std::size_t>(std::count(pauses.begin(), pauses.end(), ms));
}

// Where `first` stands before `second` in the log (both present).
bool loggedBefore(const std::string& log, const std::string& first, const std::string& second)
{
    const std::size_t a = log.find(first);
    const std::size_t b = log.find(second);
    return a != std::string::npos && b != std::string::npos && a < b;
}

// The next `count` readings of the module's role show `role`, whatever the
// module has become meanwhile: a role change that has not come yet when
// the program first looks, however fast scaled time runs against the real
// time of its SSH logins.
void roleReadAs(const char* address, const char* role, int count)
{
    farmControl({{"command", "moduleFault"}, {"kind", "value"}, {"address", address},
                 {"property", "zvm_mode"}, {"value", role}, {"count", count}});
}

TEST_F(Roles, SlaveRoadThenAutoRoadOverTime)
{
    auto enclosure = inventory();
    ASSERT_EQ(enclosure->zvMode, 1);
    ASSERT_EQ(enclosure->bays[0]->zvmMode, ZVM_MODE_PRIMARY);
    ASSERT_EQ(enclosure->bays[1]->zvmMode, ZVM_MODE_BACKUP);

    bool partnerWasAuto = false;
    EXPECT_EQ(setModuleSlaveMode(*enclosure, 1, partnerWasAuto, 0), 0);
    EXPECT_TRUE(partnerWasAuto);
    const nlohmann::json modules = state()["enclosures"][0]["modules"];
    EXPECT_EQ(modules[0]["cli"]["configZvmMode"], "slave");
    EXPECT_EQ(modules[1]["cli"]["configZvmMode"], "slave");
    EXPECT_EQ(waitForModuleState(*enclosure, 0, ZVM_MODE_SLAVE), 0);
    EXPECT_EQ(waitForModuleState(*enclosure, 1, ZVM_MODE_SLAVE), 0);

    // The first reading after the set still shows the old role: the waits
    // must read, pause and read again.
    roleReadAs(kPrimaryAddress, "slave", 1);
    enclosure->primaryModuleIndex = -1;
    (void)clock_->take();
    // Bay 2 is named, but bay 1 (same firmware, powered) takes the primary.
    EXPECT_EQ(setBayAutoAndWaitForRole(*enclosure, 1), 0);
    EXPECT_EQ(enclosure->primaryModuleIndex, 0);
    EXPECT_EQ(enclosure->bays[0]->zvmMode, ZVM_MODE_PRIMARY);
    EXPECT_EQ(enclosure->bays[1]->zvmMode, ZVM_MODE_BACKUP);
    EXPECT_GE(pausesOf(clock_->take(), kRolePauseMs), 1U);
    const std::string text = log();
    EXPECT_TRUE(
        loggedBefore(text, "[SIM10ENC:1] Setting bay to auto", "[SIM10ENC:2] Setting bay to auto"));
    EXPECT_TRUE(logged("[SIM10ENC:1] Enet module came back as primary"));
    EXPECT_TRUE(logged("[SIM10ENC:2] Enet module came back as backup"));
    EXPECT_TRUE(logged("Module state for Bay 1 is slave. Expected state is primary"));
}

TEST_F(Roles, RoleThatNeverComesFailsAfterTenReadings)
{
    auto enclosure = inventory();
    const int primaryBefore = enclosure->primaryModuleIndex;
    (void)clock_->take();
    // Bays 5 and 6 hold no domain manager: set to auto they stay slaves.
    EXPECT_EQ(setBayAutoAndWaitForRole(*enclosure, 4), 139);
    EXPECT_EQ(pausesOf(clock_->take(), kRolePauseMs), 10U);
    EXPECT_TRUE(logged("[SIM10ENC:5] Module did not come back as primary in 5 Min after setting "
                       "it from slave to auto"));
    EXPECT_FALSE(logged("[SIM10ENC:6] Setting bay to auto"));
    EXPECT_EQ(enclosure->primaryModuleIndex, primaryBefore) << "a failed wait records no primary";
}

TEST_F(Roles, EvenPrimaryNeverSetToSlaveKeepsItsRole)
{
    auto enclosure = inventory();
    enclosure->primary = true;
    // Bay 2 the primary, bay 1 its backup, both in the auto role: as after
    // an upgrade whose odd module booted its previous image.
    ASSERT_EQ(forceFailover(0, enclosure.get()), 0);
    ASSERT_EQ(state()["domain"]["primary"]["bay"], 2);
    enclosure->primaryModuleIndex = 1;
    (void)clock_->take();
    // The re-run for bay 1 alone never set the pair to slave: set to auto,
    // the pair elects nothing, so bay 2 goes first and is the primary at
    // once. Waiting for bay 1 to take the role failed after ten readings.
    EXPECT_EQ(setBayAutoAndWaitForRole(*enclosure, 1), 0);
    EXPECT_EQ(pausesOf(clock_->take(), kRolePauseMs), 0U);
    EXPECT_EQ(enclosure->primaryModuleIndex, 1);
    EXPECT_TRUE(loggedBefore(log(), "[SIM10ENC:2] Setting bay to auto",
                             "[SIM10ENC:1] Setting bay to auto"));
    EXPECT_TRUE(logged("[SIM10ENC:2] Enet module came back as primary"));
    EXPECT_TRUE(logged("[SIM10ENC:1] Enet module came back as backup"));
    EXPECT_EQ(state()["domain"]["primary"]["bay"], 2);

    // Bay 1 the primary again, for the tests after this one.
    EXPECT_EQ(forceFailover(1, enclosure.get()), 0);
    EXPECT_EQ(state()["domain"]["primary"]["bay"], 1);
}

TEST_F(Roles, MarkerOrderDecidesTheFinding)
{
    auto enclosure = inventory();
    BayInfo_t& bay = *enclosure->bays[0];
    struct Case {
        std::vector<std::string> markers;
        int result;
        const char* text;
    };
    const char* notActivated = "The module firmware was not activated or is still in progress.";
    const char* resetNeeded = "The module firmware update was not completed. Module reset needed.";
    const Case cases[] = {
        {{}, 0, ""},
        {{"slave"}, 134, resetNeeded},
        {{"staging", "slave"}, 134, resetNeeded},
        {{"staged"}, 134, resetNeeded},
        {{"updating", "staged"}, 134, notActivated},
        {{"updated", "staging"}, 134, notActivated},
        {{"checkpoint", "slave"}, 134, notActivated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markers.empty() ? "none" : c.markers.front());
        for (const std::string_view word : updateMarkerProbeOrder) {
            std::filesystem::remove(
                farmTreeFile(kPrimaryAddress, "/tmp/fwupdate-" + std::string(word)));
        }
        for (const std::string& word : c.markers) {
            std::ofstream(farmTreeFile(kPrimaryAddress, "/tmp/fwupdate-" + word)) << "";
        }
        bay.resultText.set("");
        EXPECT_EQ(checkIncompleteFwUpdate(bay, 0), c.result);
        EXPECT_EQ(bay.previousUpdateComplete, c.result == 0 ? 1 : 0);
        EXPECT_EQ(bay.resultText.get(), c.text);
        // The force bit skips the look.
        EXPECT_EQ(checkIncompleteFwUpdate(bay, FORCE_SKIP_PREVIOUS_UPDATE_CHECK), 0);
        EXPECT_EQ(bay.previousUpdateComplete, 1);
    }
    std::filesystem::remove(farmTreeFile(kPrimaryAddress, "/tmp/fwupdate-checkpoint"));
    std::filesystem::remove(farmTreeFile(kPrimaryAddress, "/tmp/fwupdate-slave"));
    EXPECT_TRUE(logged("Previous firmware update process on the module in bay 1 did not complete"));
}

// A module that refuses to show its markers has not shown that it has none:
// the update it left unfinished must not pass for a finished one, nor the
// module be named unfinished for a reset it may not need.
TEST_F(Roles, MarkerThatCannotBeLookedAtIsNoFinding)
{
    auto enclosure = inventory();
    BayInfo_t& bay = *enclosure->bays[0];
    const std::string marker = farmTreeFile(kPrimaryAddress, "/tmp/fwupdate-slave");
    std::ofstream(marker) << "";
    farmControl({{"command", "moduleFault"}, {"kind", "sftpDeny"}, {"address", kPrimaryAddress},
                 {"requests", "open"}, {"count", 1}});
    bay.resultText.set("");
    EXPECT_EQ(checkIncompleteFwUpdate(bay, 0), 54);
    EXPECT_TRUE(bay.previousUpdateUnreachable);
    EXPECT_EQ(bay.previousUpdateComplete, 0);
    EXPECT_EQ(bay.resultText.get(), "");
    EXPECT_TRUE(logged("Failed to check for previous firmware updates."));
    EXPECT_FALSE(
        farmSshEvents(kPrimaryAddress,
                      {{"event", "sftp"}, {"operation", "refused"}, {"request", "open"}})
            .empty())
        << "the module refused the look";
    // Once the module answers again, the marker is found.
    EXPECT_EQ(checkIncompleteFwUpdate(bay, 0), 134);
    EXPECT_FALSE(bay.previousUpdateUnreachable);
    std::filesystem::remove(marker);
}

TEST_F(Roles, ProgressFiguresDuringAnApply)
{
    const std::string root = farmTreeFile(kPrimaryAddress, "/");
    std::filesystem::create_directories(root + "/tmp/update.firmware");
    std::filesystem::create_directories(root + "/tmp/queued.firmware");
    std::ofstream(root + "/tmp/update.firmware/zvg2enet.img") << "image";
    std::ofstream(root + "/tmp/queued.firmware/PackageDesc.xml")
        << "<PackageDesc><Images><Image><ImageType>ZV-G2ENET</ImageType>"
           "<ImageLocation>zvg2enet.img</ImageLocation><Version><VersionID>4.50</VersionID>"
           "<BuildID>2026-02-01</BuildID></Version></Image></Images></PackageDesc>";
    // Four real seconds, whatever the scale: the readers of the progress log
    // in over SSH, which takes real time.
    setState("/moduleTimes/applyUpdateMs", static_cast<int>(4000 * platform::timeScale()));

    auto enclosure = inventory();
    enclosure->updatePercent = 0;
    BayInfo_t& bay = *enclosure->bays[0];
    bay.okToUpgrade = 1;
    bay.toBeUpdated = true;
    bay.updateState = UPDATE_STATE_UPDATING;
    int percent = -1;
    getEnclosureUpdatePercent(*enclosure, percent);
    EXPECT_EQ(percent, 10) << "an idle module reports 0 in an advanced bay";

    // Read by this thread while the apply thread sets it.
    std::atomic<int> applied{-1};
    std::thread apply([&bay, &applied] {
        TavuSsh ssh;
        if (ssh.createSession(bay.moduleAddress, cliModuleUser, bay.modulePassword) == 0) {
            applied = fw_exec_applyUpdate(ssh, "zvg2enet.img") == 0 ? ssh.exitStatus() : -2;
        }
    });
    std::vector<int> figures;
    for (int poll = 0; poll < 100 && applied == -1; ++poll) {
        percent = -1;
        getEnclosureUpdatePercent(*enclosure, percent);
        figures.push_back(percent);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    apply.join();
    EXPECT_EQ(applied.load(), 0);
    percent = -1;
    getEnclosureUpdatePercent(*enclosure, percent);
    EXPECT_EQ(percent, 100);
    EXPECT_TRUE(std::is_sorted(figures.begin(), figures.end()));
    EXPECT_TRUE(std::any_of(figures.begin(), figures.end(),
                            [](int figure) { return figure > 10 && figure < 100; }));
    // Two enclosures of a domain, and the two empty slots of the context.
    OwnedEnclosureList all;
    all.push_back(std::move(enclosure));
    all.push_back(std::make_unique<EnclosureInfo_t>());
    all.back()->serialNumber = "OTHER";
    all.back()->updatePercent = 50;
    all.push_back(std::make_unique<EnclosureInfo_t>());
    all.push_back(std::make_unique<EnclosureInfo_t>());
    all[0]->updatePercent = percent;
    EXPECT_EQ(averageEnclosureUpdatePercent(all), 75);
    setState("/moduleTimes/applyUpdateMs", 2000);
    setState("/enclosures/0/modules/0/cli/updateState", "idle");
}

// Pauses the checkpoint and recovery waits ask for, in milliseconds.
constexpr long kRetryPauseMs = checkpointRetryPauseSeconds * 1000L;
constexpr long kRecoveryPauseMs = recoveryPauseSeconds * 1000L;

void plantCheckpointAnswers(const char* value, int count)
{
    farmControl({{"command", "moduleFault"},
                 {"kind", "value"},
                 {"address", kPrimaryAddress},
                 {"property", "zvm_checkpoint_valid"},
                 {"value", value},
                 {"count", count}});
}

TEST_F(Checkpoints, ValidLateWithRetry)
{
    auto enclosure = inventory();
    const SecureBuffer password(zvmPassword_.c_str());
    (void)clock_->take();
    plantCheckpointAnswers("no", 2);
    EXPECT_EQ(validateCheckpointWithRetry(0, enclosure.get(), 0, zvmUser_, password), 0);
    EXPECT_EQ(pausesOf(clock_->take(), kRetryPauseMs), 2U);
    EXPECT_TRUE(logged("Check Point is NOT VALID"));
    EXPECT_TRUE(logged("Checkpoint Validation Succeeded"));
    EXPECT_EQ(validateCheckpointWithRetry(8, enclosure.get(), 0, zvmUser_, password), 4);
    EXPECT_TRUE(logged("Invalid bay number: 9"));
}

class CheckpointWait : public Checkpoints {
protected:
    void SetUp() override
    {
        Checkpoints::SetUp();
        enclosure_ = inventory();
        enclosure_->primary = true;
        list_ = {enclosure_.get()};
        (void)clock_->take();
    }
    int wait(int budget, int index, const ConfigSyncCheck& sync)
    {
        return waitForCheckpoint(budget, index, list_, 0, zvmUser_, false, zvmPassword_, sync);
    }
    std::unique_ptr<EnclosureInfo_t> enclosure_;
    EnclosureList list_;
    int syncChecks_ = 0;
    const ConfigSyncCheck inSync_ = [this](const EnclosureList&, bool) {
        ++syncChecks_;
        return 0;
    };
};

TEST_F(CheckpointWait, WaitPassesLate)
{
    plantCheckpointAnswers("no", 3);
    EXPECT_EQ(wait(5400, 0, inSync_), 0);
    EXPECT_EQ(pausesOf(clock_->take(), 60000), 3U);
    EXPECT_EQ(syncChecks_, 1);
    EXPECT_TRUE(logged("Checkpointing is Successful"));

    // A configuration that syncs late is waited for the same way.
    int unsynced = 2;
    const ConfigSyncCheck syncsLate = [&unsynced](const EnclosureList&, bool) {
        return unsynced-- > 0 ? 99 : 0;
    };
    EXPECT_EQ(wait(900, 0, syncsLate), 0);
    EXPECT_EQ(pausesOf(clock_->take(), 10000), 2U);
    EXPECT_TRUE(logged("ZVM configuration is not in sync"));
    EXPECT_EQ(wait(5400, 8, inSync_), 4);
    EXPECT_TRUE(logged("Checkpointing has failed even after waiting for 90 minutes"));
}

TEST_F(CheckpointWait, WaitFailsWhenNeverValid)
{
    // Every one of the 90 attempts fails, each followed by budget / 90
    // seconds, and the failure names the budget in minutes.
    setState("/domain/checkpointState", "REDUNDANCY-NOT-CONFIGURED");
    EXPECT_EQ(wait(180, 0, inSync_), 93);
    const std::vector<long> pauses = clock_->take();
    EXPECT_EQ(pausesOf(pauses, 2000), 90U);
    EXPECT_EQ(pauses.size(), 90U);
    EXPECT_EQ(syncChecks_, 0);
    EXPECT_TRUE(logged("Checkpointing has failed even after waiting for 3 minutes"));
    EXPECT_TRUE(logged("ErrorCode :93  Error :Checkpoint not redundant"));
}

// The domain manager's operations the journal shows at `address` since
// `mark`.
std::vector<std::string> zvmOperationsAt(const std::string& address, std::size_t mark)
{
    std::vector<std::string> operations;
    const std::vector<nlohmann::json> events = journal();
    for (std::size_t i = mark; i < events.size(); ++i) {
        if (events[i].value("service", "") == "zvm" && events[i].value("address", "") == address) {
            operations.push_back(events[i].value("operation", ""));
        }
    }
    return operations;
}

TEST_F(Checkpoints, ForcedFailoverMovesTheDomainManagerAndItRecovers)
{
    auto enclosure = inventory();
    enclosure->primary = true;
    ASSERT_EQ(enclosure->bays[0]->zvmMode, ZVM_MODE_PRIMARY);
    // The backup is read as the backup before the force, and once more
    // after it, before the swap shows: the role waits must pause.
    roleReadAs(kBackupAddress, "backup", 2);
    (void)clock_->take();
    EXPECT_EQ(forceFailover(0, enclosure.get()), 0);
    EXPECT_GE(pausesOf(clock_->take(), kRolePauseMs), 1U);
    EXPECT_EQ(enclosure->bays[1]->zvmMode, ZVM_MODE_PRIMARY);
    EXPECT_EQ(enclosure->bays[0]->zvmMode, ZVM_MODE_BACKUP);
    EXPECT_EQ(state()["domain"]["primary"]["bay"], 2);
    EXPECT_TRUE(logged("Forcing failover of Primary"));
    EXPECT_TRUE(logged("[SIM10ENC:1] Force failover started"));
    EXPECT_TRUE(logged("Waiting for backup module to become primary"));
    // A blade enclosure's Bayward session stays where it was.
    EXPECT_EQ(enclosure->bwSession->address, kActiveBayward);

    // As the update engine goes on: the checkpoint is validated at the new
    // primary, whose domain manager answers there now.
    std::size_t mark = journalMark();
    const SecureBuffer password(zvmPassword_.c_str());
    EXPECT_EQ(validateCheckpointWithRetry(1, enclosure.get(), 0, zvmUser_, password), 0);
    EXPECT_TRUE(logged("checkCheckPoint SUCCESS"));
    // Log in, ask, log out.
    const std::vector<std::string> atNewPrimary = zvmOperationsAt(kBackupAddress, mark);
    EXPECT_NE(std::find(atNewPrimary.begin(), atNewPrimary.end(), "showZvDomain"),
              atNewPrimary.end());
    EXPECT_TRUE(zvmOperationsAt(kPrimaryAddress, mark).empty());

    // Bay 2 is the primary now: bay 1 has no backup to hand over to.
    EXPECT_EQ(forceFailover(0, enclosure.get()), 220);
    EXPECT_TRUE(logged("Backup Module is in primary mode and not in backup mode. Cannot force "
                       "failover."));
    EXPECT_EQ(forceFailover(8, enclosure.get()), 4);

    // The recovery wait reaches the domain manager on the new primary at the
    // first question, and waits for one that answers late.
    const auto waitOnly = [&enclosure](int bay) {
        for (int index = 0; index < maxInterconnectBays; ++index) {
            BayInfo_t* record = enclosure->bays[static_cast<std::size_t>(index)].get();
            if (record != nullptr) {
                record->moduleInfoAvailable = index + 1 == bay ? 1 : 0;
            }
        }
    };
    const auto failDomainMode = [](int count) {
        control({{"command", "fault"},
                 {"service", "zvm"},
                 {"operation", "getDomainMode"},
                 {"code", "SOAP-ENV:Receiver"},
                 {"reason", "busy"},
                 {"count", count}});
    };
    const EnclosureList list{enclosure.get()};
    waitOnly(2);
    (void)clock_->take();
    mark = journalMark();
    EXPECT_EQ(waitForDomainRecovery(list), 0);
    EXPECT_EQ(pausesOf(clock_->take(), kRecoveryPauseMs), 1U);
    EXPECT_EQ(zvmOperationsAt(kBackupAddress, mark), std::vector<std::string>{"getDomainMode"});
    failDomainMode(3);
    EXPECT_EQ(waitForDomainRecovery(list), 0);
    EXPECT_EQ(pausesOf(clock_->take(), kRecoveryPauseMs), 4U);

    // The old primary, restarted in the run, is asked too: it answers as the
    // backup it is now, at its first question, as the new primary does.
    enclosure->bays[0]->rebooted = true;
    mark = journalMark();
    EXPECT_EQ(waitForDomainRecovery(list), 0);
    EXPECT_EQ(pausesOf(clock_->take(), kRecoveryPauseMs), 2U);
    EXPECT_EQ(zvmOperationsAt(kPrimaryAddress, mark), std::vector<std::string>{"getDomainMode"});
    EXPECT_FALSE(logged("Timed out waiting for domain recovery"));

    // A module that never answers costs its 36 questions and is logged; the
    // new primary is still waited for after it.
    control({{"command", "drop"},
             {"service", "zvm"},
             {"operation", "getDomainMode"},
             {"address", kPrimaryAddress},
             {"count", 36}});
    mark = journalMark();
    EXPECT_EQ(waitForDomainRecovery(list), 1);
    EXPECT_EQ(pausesOf(clock_->take(), kRecoveryPauseMs), 36U + 1U);
    EXPECT_TRUE(logged("[SIM10ENC:1] Timed out waiting for domain recovery"));
    EXPECT_FALSE(logged("[SIM10ENC:2] Timed out waiting for domain recovery"));
    EXPECT_EQ(zvmOperationsAt(kPrimaryAddress, mark).size(), 36U);
    EXPECT_EQ(zvmOperationsAt(kBackupAddress, mark).size(), 1U);
    control({{"command", "clearFaults"}});
}

// The wait before the even bays of the rollback activation: a checkpoint
// pending redundancy passes, the configuration check is told of the odd
// side, and every odd-bay Ethernet module must be managed normally.
TEST_F(CheckpointWait, OddSideGate)
{
    const auto moduleIndex = [](int bay) {
        const nlohmann::json modules = state()["enclosures"][0]["modules"];
        for (std::size_t m = 0; m < modules.size(); ++m) {
            if (modules[m]["bay"] == bay) {
                return m;
            }
        }
        ADD_FAILURE() << "no module in bay " << bay;
        return std::size_t{0};
    };
    const auto managed = [&moduleIndex](int bay, const char* status) {
        setState("/enclosures/0/modules/" + std::to_string(moduleIndex(bay)) +
                     "/domain/managedStatus",
                 status);
    };
    std::vector<bool> sides;
    const ConfigSyncCheck recordSide = [&sides](const EnclosureList&, bool oddSide) {
        sides.push_back(oddSide);
        return 0;
    };
    const auto gated = [this, &recordSide](int budget) {
        return waitForCheckpoint(budget, 0, list_, 0, zvmUser_, true, zvmPassword_, recordSide);
    };
    struct Case {
        const char* checkpoint;
        int notNormalBay; // 0: every module normal
        int result;
    };
    // Each passes or fails at its first round: nothing is retried.
    const Case cases[] = {
        {"REDUNDANCY-PENDING", 0, 0},
        {"REDUNDANT", 6, 0}, // an even bay does not count
        {"REDUNDANCY-PENDING", 5, 206},
        {"REDUNDANT", 1, 206},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.checkpoint) + " bay " + std::to_string(c.notNormalBay));
        setState("/domain/checkpointState", c.checkpoint);
        if (c.notNormalBay != 0) {
            managed(c.notNormalBay, "CRITICAL");
        }
        sides.clear();
        EXPECT_EQ(gated(5400), c.result);
        EXPECT_EQ(pausesOf(clock_->take(), 60000), 0U);
        EXPECT_EQ(sides, std::vector<bool>{true});
        if (c.notNormalBay != 0) {
            managed(c.notNormalBay, "NORMAL");
        }
    }
    EXPECT_TRUE(logged("Odd Module Managed Status is not NORMAL. Aborting Even module activation."));
    EXPECT_TRUE(logged("Checkpointing has failed even after waiting for 90 minutes"));

    // Without the gate a pending checkpoint is retried until it is
    // redundant.
    const auto pendingAnswers = [this] {
        const std::string text = log();
        std::size_t count = 0;
        for (std::size_t at = text.find("ErrorCode :94"); at != std::string::npos;
             at = text.find("ErrorCode :94", at + 1)) {
            ++count;
        }
        return count;
    };
    const std::size_t before = pendingAnswers();
    setState("/domain/checkpointState", "REDUNDANCY-PENDING");
    std::thread settle([&pendingAnswers, before] {
        for (int tries = 0; tries < 500 && pendingAnswers() == before; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        setState("/domain/checkpointState", "REDUNDANT");
    });
    EXPECT_EQ(wait(5400, 0, inSync_), 0);
    settle.join();
    EXPECT_GE(pausesOf(clock_->take(), 60000), 1U);
    EXPECT_EQ(syncChecks_, 1);
}

// A rack manager whose two rack modules hold the domain's primary and
// backup: after the failover its session is pointed at the new primary,
// where the rack manager runs from then on. Not logged in: the caller
// logs in when it next needs the rack manager. (The simulated rack manager
// keeps its own address, so no login is tried at the new one here.)
class HelmsorFailover : public Checkpoints {};

TEST_F(HelmsorFailover, SessionFollowsTheNewPrimary)
{
    auto enclosure = inventory();
    ASSERT_EQ(enclosure->bwSession->endpointKind.load(), BW_ENDPOINT_HELMSOR);
    ASSERT_EQ(enclosure->zvMode, 1);
    ASSERT_EQ(enclosure->bays[0]->zvmMode, ZVM_MODE_PRIMARY);
    ASSERT_EQ(enclosure->bays[1]->zvmMode, ZVM_MODE_BACKUP);
    enclosure->bwSession->bwBay = 1;

    EXPECT_EQ(forceFailover(0, enclosure.get()), 0);
    EXPECT_EQ(enclosure->bays[1]->zvmMode, ZVM_MODE_PRIMARY);
    EXPECT_EQ(enclosure->bays[0]->zvmMode, ZVM_MODE_BACKUP);
    const bw_info_t& session = *enclosure->bwSession;
    EXPECT_EQ(session.address, kBackupAddress);
    EXPECT_EQ(session.bwBay, 2);
    EXPECT_EQ(session.endpoint, std::string("https://") + kBackupAddress + "/qvbw");
    EXPECT_FALSE(logged("Failed to initialize new RM"));
    // The domain manager of the rack answers at the new primary.
    int mode = -1;
    EXPECT_EQ(fw_zvm_get_DomainMode(kBackupAddress, mode), 0);
    EXPECT_EQ(mode, 0);
    // The old primary answers as the backup it is now.
    EXPECT_EQ(fw_zvm_get_DomainMode(kPrimaryAddress, mode), 0);
    EXPECT_EQ(mode, 3);
}

} // namespace
} // namespace tavu::test
