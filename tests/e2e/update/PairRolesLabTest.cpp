// The run's take-back of the domain-manager pair to automatic roles against
// the farm's modules: a module that takes connections and never answers
// holds it no longer than the module's limit, whatever its handshake and
// command limits, and its partner is set back all the same; one that
// answers the set and then holds every session holds the wait for its role
// no longer than the wait's limit; a module whose bay record a later
// reading emptied is reached all the same. And the higher module of a
// committed rollback gives up its archives only once the run restarted it
// onto the older firmware; what it refuses to set aside stays and is named
// in an error; the moves of a
// stopped rollback end within the undo's limit.
#include "EnetLab.h"
#include "ModuleAccess/CliCommands.h"
#include "PeerTimeouts.h"
#include "Update/PairRoles.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace tavu::test {
namespace {

class PairRolesLab : public EnetLabTest {
protected:
    void SetUp() override
    {
        EnetLabTest::SetUp();
        // The wait for the primary reads the bays through the Bayward.
        enclosure_->bwSession = std::move(openEnclosure()->bwSession);
        ASSERT_NE(enclosure_->bwSession, nullptr);
    }

    void followRoleSteps(const std::string& text);

    // The pair as an update left it, both configured slave; bay 1 then
    // takes every connection and says nothing.
    void bothSlaveAndBay1Silent()
    {
        for (const int index : {0, 1}) {
            setState("/enclosures/0/modules/" + std::to_string(index) + "/cli/configZvmMode",
                     "slave");
        }
        control({{"command", "moduleFault"},
                 {"kind", "stallHandshake"},
                 {"address", moduleAddress(1)},
                 {"holdMs", 600000},
                 {"count", 100}});
    }

    // A rollback whose lowest bay (bay 1) made its copy kept for 4.40
    // active, with bay 2 the higher module when `withHigher`, kept for its
    // undo and committed.
    void commitRollbackOnBay1(PairRoles& roles, bool withHigher)
    {
        RestoredArchive restored;
        restored.enclosure = enclosure_.get();
        restored.lower = &bay(1);
        restored.higher = withHigher ? &bay(2) : nullptr;
        restored.keptPath = "/images/archives/zvmConfig-4.40-SIM10ENC.tgz";
        restored.keptVersion = "4.40";
        roles.keepRollbackUndo(restored);
        ASSERT_EQ(roles.commitRollback(), 0);
    }
};

TEST_F(PairRolesLab, AModuleThatNeverAnswersHoldsTheTakeBackNoLongerThanItsLimit)
{
    const std::size_t heldBefore =
        farmSshEvents(moduleAddress(1), {{"event", "handshakeHeld"}}).size();
    bothSlaveAndBay1Silent();
    // Each try gives up on the silent handshake after 2 s: ten of them
    // with their pauses would take over 25 s; the module's 3 s allow two.
    const ScopedPeerTimeout handshake(PeerTimeout::SshHandshake, std::chrono::seconds(2));
    PairRoles roles(std::chrono::seconds(3));
    roles.arm(*enclosure_, 1);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(roles.takeBack(false), 139);
    const auto took = std::chrono::steady_clock::now() - started;

    const auto held =
        farmSshEventsAtLeast(moduleAddress(1), {{"event", "handshakeHeld"}}, heldBefore + 1);
    EXPECT_GE(held.size(), heldBefore + 1) << "the module held the take-back's handshake";
    EXPECT_LE(held.size(), heldBefore + 2) << "tries started after the module's limit";
    EXPECT_LT(took, std::chrono::seconds(15));
    // Bay 2 was set back and, beside a partner configured slave, took the
    // domain over.
    EXPECT_EQ(moduleCli(2)["configZvmMode"], "auto");
    EXPECT_EQ(moduleCli(1)["configZvmMode"], "slave");
    EXPECT_EQ(farmState()["domain"]["primary"]["bay"], 2);
    const std::vector<std::string> errors = roles.runErrors();
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_EQ(errors[1], "Modules left in slave mode: SIM10ENC:1");
    EXPECT_EQ(roles.runErrorResult(), 139);
}

TEST_F(PairRolesLab, AModuleThatHoldsEverySessionAfterItsSetHoldsTheRoleWaitNoLongerThanItsLimit)
{
    // Bay 2 runs the domain and stays configured auto; bay 1, its backup,
    // is the one set first and so the one waited for as the primary, a
    // role it never takes beside a partner that is not configured slave.
    setState("/domain/primary", {{"enclosure", 0}, {"bay", 2}});
    setState("/domain/backup", {{"enclosure", 0}, {"bay", 1}});
    setState("/enclosures/0/modules/0/cli/configZvmMode", "slave");
    const std::size_t heldBefore =
        farmSshEvents(moduleAddress(1), {{"event", "handshakeHeld"}}).size();
    // Every session to bay 1 waits 2.5 s for the module, within the
    // handshake's limit: the set gets through, and so would each reading
    // of the wait, ten of them 1.5 s apart.
    control({{"command", "moduleFault"},
             {"kind", "stallHandshake"},
             {"address", moduleAddress(1)},
             {"holdMs", 2500},
             {"count", 100}});
    const ScopedPeerTimeout handshake(PeerTimeout::SshHandshake, std::chrono::seconds(5));
    PairRoles roles(std::chrono::seconds(30), std::chrono::seconds(2));
    roles.arm(*enclosure_, 1);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(roles.takeBack(false), 0);
    const auto took = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(moduleCli(1)["configZvmMode"], "auto");
    EXPECT_EQ(moduleCli(2)["configZvmMode"], "auto");
    // The set's session got through the hold; the first reading's was cut
    // at the wait's limit, and no reading came after it.
    const auto held =
        farmSshEventsAtLeast(moduleAddress(1), {{"event", "handshakeHeld"}}, heldBefore + 2);
    ASSERT_EQ(held.size(), heldBefore + 2) << "sessions held after the wait's limit";
    EXPECT_EQ(held[heldBefore].value("outcome", ""), "released");
    EXPECT_EQ(held[heldBefore + 1].value("outcome", ""), "clientLeft");
    EXPECT_LT(took, std::chrono::seconds(20));
    EXPECT_TRUE(roles.runErrors().empty());
}

// The undo of a restore that the run did not take up, on a lower module
// that takes connections and never answers, holds the take-back no longer
// than the undo's limit; its line says what stands where.
TEST_F(PairRolesLab, AnUndoOnASilentModuleHoldsTheTakeBackNoLongerThanItsLimit)
{
    bothSlaveAndBay1Silent();
    // Each of the undo's ten tries would give up on the silent handshake
    // after 2 s, with its pauses more than 25 s; its limit allows 5 s.
    const ScopedPeerTimeout handshake(PeerTimeout::SshHandshake, std::chrono::seconds(2));
    PairRoles roles(std::chrono::seconds(3), std::chrono::seconds(2), std::chrono::seconds(5));
    roles.arm(*enclosure_, 1);
    RestoredArchive restored;
    restored.lower = &bay(1);
    restored.keptPath = "/images/archives/zvmConfig-4.40-SIM10ENC.tgz";
    restored.hadActive = true;
    roles.keepRollbackUndo(restored);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(roles.takeBack(false), 139);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(roles.runErrorResult(), 123);

    // The undo's 5 s and a pause, bay 1's 3 s, bay 2's set and the role
    // wait's 2 s, with room for a loaded machine.
    EXPECT_LT(took, std::chrono::seconds(22));
    const std::vector<std::string> errors = roles.runErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0],
              "The configuration archive of 127.0.10.11 could not be put back as it was before "
              "the rollback: the module could not be reached; its active archive is the kept "
              "copy, which belongs under /images/archives/zvmConfig-4.40-SIM10ENC.tgz, and the "
              "one from before the rollback is /images/archives/rollback_aside.tgz.");
    EXPECT_EQ(errors.back(), "Modules left in slave mode: SIM10ENC:1");
    EXPECT_EQ(moduleCli(2)["configZvmMode"], "auto");
    control({{"command", "clearModuleFaults"}});
}

// What the verification of a restarted module stores when it read nothing
// of it (the module still away): a record that starts afresh, without the
// module's presence, power or address.
void emptyAsAFreshReading(BayInfo_t& bay)
{
    bay.presence = 0;
    bay.powerState = 0;
    bay.moduleAddress.clear();
    bay.modulePassword.assign("");
    bay.firmwareRevision.clear();
}

TEST_F(PairRolesLab, EveryModuleArmedIsTriedWhateverALaterReadingOfItsBayStored)
{
    struct Case {
        int emptied;      // the bay whose record a later reading emptied
        bool refuses;     // that module refuses every login
        int result;       // of the take-back
        const char* left; // the modules named left in slave mode
    };
    const Case cases[] = {
        {1, false, 0, ""},
        {2, false, 0, ""},
        {2, true, 139, "SIM10ENC:2"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE("bay " + std::to_string(each.emptied) + (each.refuses ? " refusing" : ""));
        control({{"command", "clearModuleFaults"}});
        for (const int index : {0, 1}) {
            setState("/enclosures/0/modules/" + std::to_string(index) + "/cli/configZvmMode",
                     "slave");
        }
        // Armed as the primary's update thread arms it, before the slave
        // step; the verification of a restart reads the bay afterwards.
        // The product's own limits: a login to a module of a loaded farm
        // may take seconds, and no case here waits on a silent module.
        PairRoles roles;
        roles.arm(*enclosure_, 1);
        emptyAsAFreshReading(bay(each.emptied));
        if (each.refuses) {
            control({{"command", "moduleFault"},
                     {"kind", "refuseLogin"},
                     {"address", moduleAddress(each.emptied)},
                     {"count", 100}});
        }
        const std::size_t before = commands(each.emptied).size();
        const auto refusedLogins = [&each] {
            return farmSshEvents(moduleAddress(each.emptied),
                                 {{"event", "login"}, {"outcome", "refused"}})
                .size();
        };
        const std::size_t refusedBefore = refusedLogins();

        EXPECT_EQ(roles.takeBack(false), each.result);

        // The emptied module was asked, at the address it had when armed.
        const auto asked = commandsSince(each.emptied, before);
        if (each.refuses) {
            EXPECT_GT(refusedLogins(), refusedBefore) << "the take-back never reached the module";
            EXPECT_FALSE(ranCommandContaining(asked, "config_zvm_mode=auto"));
            EXPECT_EQ(moduleCli(each.emptied)["configZvmMode"], "slave");
            const std::vector<std::string> errors = roles.runErrors();
            ASSERT_EQ(errors.size(), 2U);
            EXPECT_EQ(errors[1], std::string("Modules left in slave mode: ") + each.left);
        } else {
            EXPECT_TRUE(ranCommandContaining(asked, "config_zvm_mode=auto"));
            EXPECT_TRUE(roles.runErrors().empty());
        }
        const int other = 3 - each.emptied;
        EXPECT_EQ(moduleCli(other)["configZvmMode"], "auto");
        control({{"command", "clearModuleFaults"}});
        setState("/enclosures/0/modules/1/cli/stagedVersion", "");
        // The bay's record as the run read it at its start, for the next
        // case.
        const auto fresh = makeEnclosure();
        static_cast<BayModuleState&>(bay(each.emptied)) = static_cast<const BayModuleState&>(
            *fresh->bays[static_cast<std::size_t>(each.emptied - 1)]);
    }
}

// A whole configuration archive (the only kind the program moves) with one
// record holding `text`, put on the module in `bay` at `remotePath`; its
// bytes are answered.
std::string plantWholeArchive(int bay, const std::string& remotePath, const std::string& text)
{
    const std::filesystem::path tree = treePath(bay, "/tmp/archive-tree");
    std::filesystem::remove_all(tree);
    std::filesystem::create_directories(tree / "ZvDomain");
    std::ofstream(tree / "ZvDomain" / "record.dat") << text << "\n";
    const std::filesystem::path path = treePath(bay, remotePath);
    std::filesystem::create_directories(path.parent_path());
    const std::string command = "tar -czf '" + path.string() + "' -C '" + tree.string() + "' .";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::filesystem::remove_all(tree);
    return fileText(path.string());
}

// The higher module of a committed rollback holds its archives aside for
// its restart into the restored configuration: they go only once it is
// verified there, come back under their names when it came back on the
// firmware it ran (or its firmware was not read), and stay aside, named,
// when the restart was not made, also when it was answered and not taken
// (the module still has the older image staged for its next reset): that
// reset boots the older image, so a copy of the held copy kept for it
// becomes the active archive.
TEST_F(PairRolesLab, TheHigherModuleGivesUpItsArchivesOnlyOnceVerifiedOnTheOlderFirmware)
{
    const std::string active = "/images/archives/zvmConfig.tgz";
    const std::string kept = "/images/archives/zvmConfig-4.40-SIM10ENC.tgz";
    const std::string heldActive = "/images/archives/rollback_held_4.45_active.tgz";
    const std::string heldKept = "/images/archives/rollback_held_4.45_kept-4.40-SIM10ENC.tgz";
    const std::string module = "SIM10ENC:2 (" + moduleAddress(2) + ")";
    enum class Restart {
        none,
        verified,
        verifiedRemovalRefused,
        backOnEarlier,
        notRead,
        notMade,
        notTaken
    };
    struct Case {
        const char* name;
        Restart restart;
        bool archivesThere;       // both under their names afterwards
        bool heldThere;           // both aside afterwards
        std::string error;        // the run's error ("" none)
        std::string warning = ""; // the run's warning after a restart ("" none)
        // What its active archive holds afterwards, when not under its name:
        // none, or a copy of the one kept for 4.40.
        enum { absent, keptCopy } activeNow = absent;
    };
    const Case cases[] = {
        {"not restarted", Restart::none, true, false, ""},
        {"verified on 4.40", Restart::verified, false, false, ""},
        // Told in the run that saw the restart end, not left for a later
        // run to guess at.
        {"verified on 4.40, the removal refused", Restart::verifiedRemovalRefused, false, true, "",
         "The module " + module +
             " runs 4.40 on the restored configuration, but its configuration archives of 4.45, "
             "set aside for that restart, could not be removed: it keeps " +
             heldActive + ", " + heldKept + " beside its archives."},
        {"back on 4.45", Restart::backOnEarlier, true, false,
         "The module " + module +
             " came back on 4.45 2026-01-05, the firmware it ran, from its restart into the "
             "restored configuration: its configuration archives are back under their names, "
             "none removed (it keeps " +
             kept + ", " + active +
             "). Its next reset boots 4.45 2026-01-05, the firmware it runs."},
        {"firmware not read", Restart::notRead, true, false,
         "The firmware of " + module +
             " could not be read after its restart into the restored configuration: its "
             "configuration archives are back under their names, none removed (it keeps " +
             kept + ", " + active +
             "). Its next reset boots the firmware it runs, whose version could not be read."},
        {"restart not made", Restart::notMade, false, true,
         "The configuration archives of " + module +
             " were set aside for its restart into the restored configuration, but the run did "
             "not see that restart end: none was removed. It holds aside " +
             active + " as " + heldActive + ", " + kept + " as " + heldKept +
             ". Its next reset boots the 4.40 image staged on it, on a copy of " + heldKept +
             ", now its active archive " + active + ".",
         "", Case::keptCopy},
        {"restart answered, not taken", Restart::notTaken, false, true,
         "The configuration archives of " + module +
             " were set aside for its restart into the restored configuration, but the run did "
             "not see that restart end: none was removed. It holds aside " +
             active + " as " + heldActive + ", " + kept + " as " + heldKept +
             ". Its next reset boots the 4.40 image staged on it, on a copy of " + heldKept +
             ", now its active archive " + active + ".",
         "", Case::keptCopy},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::filesystem::remove_all(treePath(2, "/images/archives"));
        const std::string activeBytes = plantWholeArchive(2, active, "pre-run archive");
        const std::string keptBytes = plantWholeArchive(2, kept, "kept for 4.40");
        bay(2).firmwareRevision = "4.45";
        bay(2).firmwareVersion = "4.45 2026-01-05";
        // The lowest bay is the primary on the restored configuration; its
        // own archives are not the point here (nothing was set aside).
        PairRoles roles;
        ASSERT_NO_FATAL_FAILURE(commitRollbackOnBay1(roles, true));
        EXPECT_TRUE(existsOnModule(2, active));
        EXPECT_TRUE(existsOnModule(2, kept));
        // Only the higher module's own restart moves them.
        roles.clearBeforeRestart(bay(1));
        EXPECT_TRUE(existsOnModule(2, active));
        if (each.restart != Restart::none) {
            roles.clearBeforeRestart(bay(2));
            EXPECT_FALSE(existsOnModule(2, active));
            EXPECT_FALSE(existsOnModule(2, kept));
            EXPECT_EQ(fileText(treePath(2, heldActive)), activeBytes);
            EXPECT_EQ(fileText(treePath(2, heldKept)), keptBytes);
            switch (each.restart) {
            case Restart::verifiedRemovalRefused:
                control({{"command", "moduleFault"},
                         {"kind", "sftpDeny"},
                         {"address", moduleAddress(2)},
                         {"requests", "remove"},
                         {"count", 100}});
                [[fallthrough]];
            case Restart::verified:
                bay(2).firmwareRevision = "4.40";
                bay(2).rebooted = true;
                break;
            case Restart::backOnEarlier:
                bay(2).rebooted = true;
                break;
            case Restart::notRead:
                emptyAsAFreshReading(bay(2));
                bay(2).rebooted = true;
                break;
            case Restart::notTaken:
                // The module answered its restart and never went down: it
                // runs 4.45 with 4.40 still staged, as it says.
                setState("/enclosures/0/modules/1/cli/stagedVersion", "4.40");
                bay(2).imageApplied = true;
                bay(2).rebooted = true;
                break;
            default:
                // Never asked to restart: 4.40 stays staged, as it says.
                setState("/enclosures/0/modules/1/cli/stagedVersion", "4.40");
                bay(2).imageApplied = true;
                bay(2).rebooted = false;
                break;
            }
            roles.afterRestart(bay(2), each.restart == Restart::verified ||
                                           each.restart == Restart::verifiedRemovalRefused);
        }

        EXPECT_EQ(roles.takeBack(false), 0);
        control({{"command", "clearModuleFaults"}});

        EXPECT_EQ(existsOnModule(2, active), each.archivesThere || each.activeNow == Case::keptCopy);
        EXPECT_EQ(existsOnModule(2, kept), each.archivesThere);
        if (each.archivesThere) {
            EXPECT_EQ(fileText(treePath(2, active)), activeBytes);
            EXPECT_EQ(fileText(treePath(2, kept)), keptBytes);
        } else if (each.activeNow == Case::keptCopy) {
            EXPECT_EQ(fileText(treePath(2, active)), keptBytes);
        }
        EXPECT_EQ(existsOnModule(2, heldActive), each.heldThere);
        EXPECT_EQ(existsOnModule(2, heldKept), each.heldThere);
        if (each.heldThere) {
            // Nothing removed: the held files are as they were set aside.
            EXPECT_EQ(fileText(treePath(2, heldActive)), activeBytes);
            EXPECT_EQ(fileText(treePath(2, heldKept)), keptBytes);
        }
        EXPECT_FALSE(existsOnModule(2, "/images/archives/rollback_incoming.tgz"));
        const std::vector<std::string> warnings = roles.runWarnings();
        if (each.restart == Restart::none) {
            ASSERT_EQ(warnings.size(), 1U);
            EXPECT_EQ(warnings[0], "The module " + moduleAddress(2) +
                                       " was not restarted by the rollback and keeps " + kept +
                                       ", " + active + ".");
        } else if (!each.warning.empty()) {
            EXPECT_EQ(warnings, std::vector<std::string>{each.warning});
        } else {
            EXPECT_TRUE(warnings.empty());
        }
        const std::vector<std::string> errors = roles.runErrors();
        if (each.error.empty()) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1U);
            EXPECT_EQ(errors[0], each.error);
            EXPECT_EQ(roles.runErrorResult(), 123);
        }
        setState("/enclosures/0/modules/1/cli/stagedVersion", "");
        // The bay's record as the run read it at its start, for the next
        // case.
        const auto fresh = makeEnclosure();
        static_cast<BayModuleState&>(bay(2)) = static_cast<const BayModuleState&>(*fresh->bays[1]);
    }
}

// The higher module of a committed rollback that the run never restarted
// (its apply stopped once the older image was in place) boots that image at
// its next reset: the end makes its copy kept for it active, the archive it
// had stays aside and nothing is removed. A copy that is not whole is never
// made active: nothing moves, and an error names the module and its files.
TEST_F(PairRolesLab, AHigherModuleNotRestartedWithTheOlderImageStagedGetsItsKeptCopyActive)
{
    const std::string active = "/images/archives/zvmConfig.tgz";
    const std::string kept = "/images/archives/zvmConfig-4.40-SIM10ENC.tgz";
    const std::string aside = "/images/archives/rollback_aside.tgz";
    const std::string notRestarted = "The module " + moduleAddress(2) +
                                     " was not restarted by the rollback and keeps " + kept +
                                     ", " + active + ".";
    struct Case {
        const char* name;
        bool keptWhole;
    };
    for (const Case& each : {Case{"copy whole", true}, Case{"copy cut short", false}}) {
        SCOPED_TRACE(each.name);
        std::filesystem::remove_all(treePath(2, "/images/archives"));
        const std::string activeBytes = plantWholeArchive(2, active, "pre-run archive");
        std::string keptBytes = plantWholeArchive(2, kept, "kept for 4.40");
        if (!each.keptWhole) {
            keptBytes.resize(keptBytes.size() / 2);
            std::ofstream(treePath(2, kept), std::ios::binary | std::ios::trunc) << keptBytes;
        }
        setState("/enclosures/0/modules/1/cli/stagedVersion", "4.40");
        bay(2).imageApplied = true;
        PairRoles roles;
        ASSERT_NO_FATAL_FAILURE(commitRollbackOnBay1(roles, true));

        EXPECT_EQ(roles.takeBack(false), 0);

        EXPECT_EQ(fileText(treePath(2, kept)), keptBytes);
        const std::vector<std::string> warnings = roles.runWarnings();
        const std::vector<std::string> errors = roles.runErrors();
        if (each.keptWhole) {
            EXPECT_EQ(fileText(treePath(2, active)), keptBytes);
            EXPECT_EQ(fileText(treePath(2, aside)), activeBytes);
            EXPECT_EQ(warnings,
                      (std::vector<std::string>{
                          "The module " + moduleAddress(2) +
                              " has 4.40 staged by an update that did not finish: its copy kept "
                              "for 4.40 is now its active archive, for the reset that boots that "
                              "firmware, and its earlier archive stays as " +
                              aside + ".",
                          notRestarted}));
            EXPECT_TRUE(errors.empty());
        } else {
            EXPECT_EQ(fileText(treePath(2, active)), activeBytes);
            EXPECT_FALSE(existsOnModule(2, aside));
            EXPECT_EQ(warnings, std::vector<std::string>{notRestarted});
            EXPECT_EQ(errors, std::vector<std::string>{
                                  "The module " + moduleAddress(2) +
                                  " has 4.40 staged for its next reset, but its copy kept for "
                                  "4.40 could not be made its active archive: it keeps " +
                                  kept + ", " + active +
                                  ". Before that reset, make a whole copy of the configuration "
                                  "kept for 4.40 its active archive " +
                                  active + "."});
            EXPECT_EQ(roles.runErrorResult(), 123);
        }
        setState("/enclosures/0/modules/1/cli/stagedVersion", "");
        const auto fresh = makeEnclosure();
        static_cast<BayModuleState&>(bay(2)) = static_cast<const BayModuleState&>(*fresh->bays[1]);
    }
}

// The higher module of a committed rollback refuses every move aside before
// its restart: both files stay under their names, and the run's error names the module, the
// files and what its next reset boots (the staged older image, or the
// firmware the restart took up).
TEST_F(PairRolesLab, AHigherModuleThatRefusesTheMoveAsideIsNamedWithItsFilesInAnError)
{
    const std::string active = "/images/archives/zvmConfig.tgz";
    const std::string kept = "/images/archives/zvmConfig-4.40-SIM10ENC.tgz";
    struct Case {
        bool staged;
        const char* boots;
    };
    const Case cases[] = {
        {true, "the 4.40 image staged on it"},
        {false, "4.40 B4.40, the firmware it runs"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.boots);
        plantFile(2, active, "pre-run archive");
        plantFile(2, kept, "kept for 4.40");
        control({{"command", "moduleFault"},
                 {"kind", "sftpDeny"},
                 {"address", moduleAddress(2)},
                 {"requests", "rename,posix-rename"},
                 {"count", 100}});
        bay(2).imageApplied = each.staged;
        bay(2).firmwareVersion = "4.40 B4.40";
        // What its next reset boots is what the module says.
        setState("/enclosures/0/modules/1/cli/stagedVersion", each.staged ? "4.40" : "");
        PairRoles roles;
        ASSERT_NO_FATAL_FAILURE(commitRollbackOnBay1(roles, true));
        roles.clearBeforeRestart(bay(2));

        EXPECT_EQ(roles.takeBack(false), 0);

        EXPECT_TRUE(existsOnModule(2, active));
        EXPECT_TRUE(existsOnModule(2, kept));
        const std::vector<std::string> errors = roles.runErrors();
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_EQ(errors[0], "The configuration archives of SIM10ENC:2 (" + moduleAddress(2) +
                                 ") could not be set aside before its restart into the restored "
                                 "configuration: it keeps " +
                                 kept + ", " + active + ". Its next reset boots " + each.boots +
                                 ".");
        EXPECT_EQ(roles.runErrorResult(), 123);
        EXPECT_TRUE(roles.runWarnings().empty());
        control({{"command", "clearModuleFaults"}});
        setState("/enclosures/0/modules/1/cli/stagedVersion", "");
        bay(2).imageApplied = false;
    }
}

// A rollback stopped before the lowest bay's restart, both modules of the
// pair with the older image staged and neither answering a handshake: the
// moves that would leave each its kept copy active hold the take-back no
// longer than the undo's limit. Neither can say what its next reset boots:
// nothing is moved, and the account says what could not be confirmed.
TEST_F(PairRolesLab, AStoppedRollbacksMovesOnSilentModulesHoldTheTakeBackNoLongerThanItsLimit)
{
    for (const int number : {1, 2}) {
        control({{"command", "moduleFault"},
                 {"kind", "stallHandshake"},
                 {"address", moduleAddress(number)},
                 {"holdMs", 600000},
                 {"count", 100}});
        bay(number).imageApplied = true;
    }
    // Each session gives up on the silent handshake after 4 s: the copy
    // back on bay 1 and bay 2's lookup and listing would take 12 s; the
    // undo's limit allows 2 s.
    const ScopedPeerTimeout handshake(PeerTimeout::SshHandshake, std::chrono::seconds(4));
    PairRoles roles(std::chrono::seconds(1), std::chrono::seconds(1), std::chrono::seconds(2));
    RestoredArchive restored;
    restored.enclosure = enclosure_.get();
    restored.lower = &bay(1);
    restored.keptPath = "/images/archives/zvmConfig-4.40-SIM10ENC.tgz";
    restored.keptVersion = "4.40";
    roles.keepRollbackUndo(restored);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(roles.takeBack(false), 0);
    const auto took = std::chrono::steady_clock::now() - started;

    // The 2 s and a pause, with room for a loaded machine.
    EXPECT_LT(took, std::chrono::seconds(8));
    const std::vector<std::string> errors = roles.runErrors();
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("SIM10ENC:2 runs"), std::string::npos) << errors[0];
    // Both modules' lines, and no step that resets either.
    const std::string unknown = "; whether 4.40 is staged could not be confirmed\n";
    const std::size_t first = errors[0].find(unknown);
    ASSERT_NE(first, std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(unknown, first + 1), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("Reset "), std::string::npos) << errors[0];
    control({{"command", "clearModuleFaults"}});
    for (const int number : {1, 2}) {
        bay(number).imageApplied = false;
    }
}

// An operator's run after a rollback that left bay 2 on 4.45 restarts it
// into 4.40, for which it keeps a copy: the copy is made active before the
// restart, and how the restart ended, as the module says it, settles what
// stands aside. A restart answered (or refused) that the module did not
// take leaves 4.40 staged for its next reset: the copy stays active for it.
TEST_F(PairRolesLab, APairModuleRestartedIntoTheFirmwareOfItsKeptCopyBootsOnThatCopy)
{
    const std::string active = "/images/archives/zvmConfig.tgz";
    const std::string aside = "/images/archives/rollback_aside.tgz";
    enum class Restart { verified, backOnEarlier, notConfirmed, answeredNotTaken, refused };
    struct Case {
        const char* name;
        const char* keptFor; // the version of bay 2's kept copy
        bool keptWhole;      // that copy is a whole archive
        Restart restart;
        int result;        // of keptCopyBeforeRestart
        bool keptActive;   // bay 2's active archive is the kept copy after the restart
        bool asideLeft;    // the pre-run archive stays aside
        const char* error; // the run's error line ("" none)
    };
    const std::string unconfirmed =
        "The restart of the module SIM10ENC:2 (" + moduleAddress(2) +
        ") into 4.40 could not be confirmed: its active archive /images/archives/zvmConfig.tgz "
        "is its copy kept for 4.40, and its archive of 4.45 stays at "
        "/images/archives/rollback_aside.tgz; nothing was removed. On 4.40 (its next reset "
        "boots it while the image stays staged) it keeps that copy; back on 4.45 it needs "
        "/images/archives/rollback_aside.tgz back as /images/archives/zvmConfig.tgz.";
    const std::string refused =
        "The module SIM10ENC:2 (" + moduleAddress(2) +
        ") was not restarted: it would boot 4.40 on the configuration archive of 4.45, and its "
        "copy kept for 4.40 could not be made its active archive (it keeps "
        "/images/archives/zvmConfig-4.40-SIM10ENC.tgz, /images/archives/zvmConfig.tgz). Before "
        "its next reset, which boots 4.40, make that copy its /images/archives/zvmConfig.tgz.";
    const Case cases[] = {
        {"verified", "4.40", true, Restart::verified, 0, true, false, ""},
        {"back on 4.45", "4.40", true, Restart::backOnEarlier, 0, false, false, ""},
        {"not confirmed", "4.40", true, Restart::notConfirmed, 0, true, true, unconfirmed.c_str()},
        {"restart answered, not taken", "4.40", true, Restart::answeredNotTaken, 0, true, true,
         unconfirmed.c_str()},
        {"restart refused", "4.40", true, Restart::refused, 0, true, true, unconfirmed.c_str()},
        {"copy not whole", "4.40", false, Restart::verified, 123, false, false, refused.c_str()},
        {"copy for another firmware", "4.30", true, Restart::verified, 0, false, false, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::filesystem::remove_all(treePath(2, "/images/archives"));
        const std::string kept =
            std::string("/images/archives/zvmConfig-") + each.keptFor + "-SIM10ENC.tgz";
        const std::string preRun = plantWholeArchive(2, active, "the domain on 4.45");
        std::string keptBytes = "kept, cut off";
        if (each.keptWhole) {
            keptBytes = plantWholeArchive(2, kept, std::string("kept for ") + each.keptFor);
        } else {
            plantFile(2, kept, keptBytes);
        }
        PairRoles roles;

        EXPECT_EQ(roles.keptCopyBeforeRestart(*enclosure_, bay(2), "4.40"), each.result);
        if (each.result == 0) {
            if (each.restart == Restart::notConfirmed) {
                emptyAsAFreshReading(bay(2));
            }
            if (each.restart == Restart::answeredNotTaken || each.restart == Restart::refused) {
                // The module still runs 4.45 with 4.40 staged, as it says;
                // an answered restart cleared the record's image flag.
                setState("/enclosures/0/modules/1/cli/stagedVersion", "4.40");
                bay(2).imageApplied = each.restart == Restart::refused;
                bay(2).rebooted = each.restart == Restart::answeredNotTaken;
            }
            roles.afterRestart(bay(2), each.restart == Restart::verified);
        }

        EXPECT_EQ(fileText(treePath(2, active)), each.keptActive ? keptBytes : preRun);
        // The copy stays kept under its name whatever happened.
        EXPECT_EQ(fileText(treePath(2, kept)), keptBytes);
        EXPECT_EQ(existsOnModule(2, aside), each.asideLeft);
        if (each.asideLeft) {
            EXPECT_EQ(fileText(treePath(2, aside)), preRun);
        }
        const std::vector<std::string> errors = roles.runErrors();
        if (*each.error == '\0') {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1U);
            EXPECT_EQ(errors[0], each.error);
            EXPECT_EQ(roles.runErrorResult(), 123);
        }
        setState("/enclosures/0/modules/1/cli/stagedVersion", "");
        // The bay's record as the run read it at its start, for the next
        // case.
        const auto fresh = makeEnclosure();
        static_cast<BayModuleState&>(bay(2)) = static_cast<const BayModuleState&>(*fresh->bays[1]);
    }
}

// Does each set of a module's role that `text` gives ("Set SIM10ENC:2 to
// slave, then SIM10ENC:1 to auto ...; then set SIM10ENC:2 to auto"), in its
// order, at the module's command line (each set returns once the role it
// changes has settled).
void PairRolesLab::followRoleSteps(const std::string& text)
{
    static const std::regex step(R"((?:[Ss]et|then) SIM10ENC:(\d) to (auto|slave)\b)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), step);
         it != std::sregex_iterator(); ++it) {
        const int number = std::stoi((*it)[1].str());
        SCOPED_TRACE(it->str());
        ASSERT_EQ((*it)[2].str() == "auto"
                      ? fw_set_auto_mode(moduleAddress(number), bay(number).modulePassword)
                      : fw_set_slave_mode(moduleAddress(number), bay(number).modulePassword),
                  0);
    }
}

// The roles swapped before the run (bay 2 the domain's primary, armed by
// it): the lowest bay came up as the primary on the configuration the
// rollback restored for 4.40, and bay 2 came back from its restart on 4.45,
// the firmware it ran. Set first, bay 2 would take the domain onto 4.45 and
// the configuration from before the run; the take-back sets bay 1 first, as
// its firmware says. Where bay 1 cannot be set, the error says who runs the
// domain, on what, and the step that finishes the rollback; so does it where
// bay 1's firmware could not be read and bay 2 was set first, and where bay 1,
// set first, did not become primary while bay 2 kept the domain (a failover
// had left it there).
TEST_F(PairRolesLab, AfterARollbackTheModuleOnTheRestoredConfigurationIsSetToAutoFirst)
{
    enum class Lowest { answers, refusesAuto, firmwareUnread, notPrimary };
    const std::string refusedText =
        "SIM10ENC:1 runs 4.40 on the configuration the rollback restored, but it could not be "
        "set to auto before SIM10ENC:2: SIM10ENC:2 runs the domain on 4.45 2026-01-05, with the "
        "configuration it had before the rollback. Set SIM10ENC:2 to slave, then SIM10ENC:1 to "
        "auto, so that SIM10ENC:1 takes the domain on the restored configuration; then set "
        "SIM10ENC:2 to auto and run the update to 4.40 again.";
    const std::string unreadText =
        "SIM10ENC:1 came up on the configuration the rollback restored for 4.40, but its "
        "firmware could not be read, so it was not set to auto before SIM10ENC:2: SIM10ENC:2 "
        "runs the domain on 4.45 2026-01-05, with the configuration it had before the rollback. "
        "Once SIM10ENC:1 answers and runs 4.40, set SIM10ENC:2 to slave, then SIM10ENC:1 to "
        "auto, so that SIM10ENC:1 takes the domain on the restored configuration; then set "
        "SIM10ENC:2 to auto and run the update to 4.40 again.";
    const std::string notPrimaryText =
        "SIM10ENC:1 runs 4.40 on the configuration the rollback restored and was set to auto "
        "before SIM10ENC:2, but it did not become primary: SIM10ENC:2 runs the domain on 4.45 "
        "2026-01-05, with the configuration it had before the rollback. Set SIM10ENC:2 to "
        "slave, then SIM10ENC:1 to auto, so that SIM10ENC:1 takes the domain on the restored "
        "configuration; then set SIM10ENC:2 to auto and run the update to 4.40 again.";
    struct Case {
        const char* name;
        Lowest lowest;
        int result;
        int primaryBay; // the domain's primary afterwards
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"bay 1 answers", Lowest::answers, 0, 1, {}},
        {"bay 1 refuses the auto role",
         Lowest::refusesAuto,
         139,
         2,
         {refusedText, "Failed to restore the ZVM mode of primary or slave module",
          "Modules left in slave mode: SIM10ENC:1"}},
        // Bay 1 is set after bay 2, in the usual order: the console still
        // says where the domain went and the step that finishes it.
        {"bay 1's firmware not read", Lowest::firmwareUnread, 0, 2, {unreadText}},
        // Bay 1 is set first, but keeps the backup role: bay 2, set right
        // after it, keeps the domain on the configuration from before.
        {"bay 1 set first, not primary", Lowest::notPrimary, 0, 2, {notPrimaryText}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        control({{"command", "clearModuleFaults"}});
        const int primary = each.lowest == Lowest::notPrimary ? 2 : 1;
        setState("/domain/primary", {{"enclosure", 0}, {"bay", primary}});
        setState("/domain/backup", {{"enclosure", 0}, {"bay", 3 - primary}});
        for (const int index : {0, 1}) {
            setState("/enclosures/0/modules/" + std::to_string(index) + "/cli/configZvmMode",
                     "slave");
        }
        setState("/enclosures/0/modules/0/firmwareVersion", "4.40");
        setState("/enclosures/0/modules/0/cli/build", "B4.40");
        bay(1).firmwareRevision = "4.40";
        bay(2).firmwareRevision = "4.45";
        if (each.lowest == Lowest::refusesAuto || each.lowest == Lowest::firmwareUnread) {
            control({{"command", "moduleFault"},
                     {"kind", "exitStatus"},
                     {"address", moduleAddress(1)},
                     {"match", each.lowest == Lowest::refusesAuto ? "config_zvm_mode=auto"
                                                                  : "composite_fw_version"},
                     {"exitStatus", 1},
                     {"count", 1000}});
        }
        if (each.lowest == Lowest::notPrimary) {
            control({{"command", "moduleFault"},
                     {"kind", "staysSlave"},
                     {"address", moduleAddress(1)}});
        }
        const std::size_t keptOutBefore =
            farmSshEvents(moduleAddress(1), {{"event", "staysSlave"}}).size();
        // The wait for bay 1 as the primary is cut short: it never comes.
        PairRoles roles(pairAutoLimit, each.lowest == Lowest::notPrimary
                                           ? std::chrono::seconds(3)
                                           : std::chrono::seconds(pairRoleWaitLimit));
        roles.arm(*enclosure_, 2);
        ASSERT_NO_FATAL_FAILURE(commitRollbackOnBay1(roles, false));

        EXPECT_EQ(roles.takeBack(false), each.result);

        // The fault acted: bay 1's set to auto found bay 2 configured
        // slave and was kept from the primary role.
        EXPECT_EQ(farmSshEvents(moduleAddress(1), {{"event", "staysSlave"}}).size(),
                  keptOutBefore + (each.lowest == Lowest::notPrimary ? 1 : 0));

        EXPECT_EQ(farmState()["domain"]["primary"]["bay"], each.primaryBay);
        EXPECT_EQ(moduleCli(2)["configZvmMode"], "auto");
        EXPECT_EQ(moduleCli(1)["configZvmMode"],
                  each.lowest == Lowest::refusesAuto ? "slave" : "auto");
        EXPECT_EQ(roles.runErrors(), each.errors);
        EXPECT_EQ(roles.runErrorResult(), each.errors.empty() ? 0 : 139);
        control({{"command", "clearModuleFaults"}});
        if (!each.errors.empty()) {
            // The operator's way on, each set the error gives in its order:
            // bay 1 then runs the domain on the restored configuration.
            followRoleSteps(roles.runErrors().front());
            EXPECT_EQ(farmState()["domain"]["primary"]["bay"], 1);
        }
    }
    // The pair as the scenario has it, for the cases after this one.
    setState("/domain/primary", {{"enclosure", 0}, {"bay", 1}});
    setState("/domain/backup", {{"enclosure", 0}, {"bay", 2}});
    setState("/enclosures/0/modules/0/firmwareVersion", "4.45");
    setState("/enclosures/0/modules/0/cli/build", "2026-01-05");
    bay(1).firmwareRevision = "4.45";
    bay(2).firmwareRevision = "4.45";
}

// A rollback stopped before the lowest bay's restart, with 4.40 staged on
// the pair and on bay 6 (bay 5 came back on the firmware it ran): the
// account names bay 6 among the modules to reset, so that one round of
// resets finishes what the next run would otherwise refuse.
TEST_F(PairRolesLab, AStoppedRollbacksAccountNamesEveryModuleWhoseNextResetBootsTheOlderImage)
{
    const std::string active = "/images/archives/zvmConfig.tgz";
    const std::string kept = "/images/archives/zvmConfig-4.40-SIM10ENC.tgz";
    for (const int each : {1, 2}) {
        std::filesystem::remove_all(treePath(each, "/images/archives"));
        (void)plantWholeArchive(each, active, "the domain on 4.45");
        (void)plantWholeArchive(each, kept, "kept for 4.40");
    }
    for (const int each : {1, 2, 5, 6}) {
        bay(each).imageApplied = each != 5;
        bay(each).rebooted = each == 5;
    }
    // What the pair's modules say of their next reset.
    for (const int each : {1, 2}) {
        setState("/enclosures/0/modules/" + std::to_string(each - 1) + "/cli/stagedVersion",
                 "4.40");
    }
    PairRoles roles;
    roles.rollbackRoad(*enclosure_, 0, 1, "4.40");
    roles.rollbackReached("the activation of the odd-side modules");

    EXPECT_EQ(roles.takeBack(false), 0);

    // The records as the run read them at its start: 4.45 on every module.
    const std::vector<std::string> errors = roles.runErrors();
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0],
              "The rollback to 4.40 stopped at the activation of the odd-side modules, before "
              "the restart of SIM10ENC:1:\n"
              "SIM10ENC:1 runs 4.45; 4.40 staged, its kept configuration active\n"
              "SIM10ENC:2 runs 4.45; 4.40 staged, its kept configuration active\n"
              "SIM10ENC:6 runs 4.45; 4.40 staged\n"
              "Reset SIM10ENC:1 and SIM10ENC:2 and SIM10ENC:6, then run the update to 4.40 "
              "again.");
    for (const int each : {1, 2, 5, 6}) {
        bay(each).imageApplied = false;
        bay(each).rebooted = false;
    }
    for (const int each : {1, 2}) {
        setState("/enclosures/0/modules/" + std::to_string(each - 1) + "/cli/stagedVersion", "");
        std::filesystem::remove_all(treePath(each, "/images/archives"));
    }
}

// A rollback stopped before the lowest bay's restart, with 4.40 applied on
// both modules of the pair and bay 2's restart answered: what bay 2 boots
// next is what it says. Still staged (the restart was not taken), its copy
// kept for 4.40 is made active for that reset and the account says so;
// gone (the restart took it up), nothing is staged; a module that cannot
// say has nothing moved and the account says what could not be confirmed.
TEST_F(PairRolesLab, AStoppedRollbacksPairModuleWhoseRestartWasAnsweredIsJudgedByWhatItSays)
{
    const std::string active = "/images/archives/zvmConfig.tgz";
    const std::string kept = "/images/archives/zvmConfig-4.40-SIM10ENC.tgz";
    enum class Bay2 { stillStaged, tookItUp, cannotSay };
    struct Case {
        const char* name;
        Bay2 bay2;
        const char* line;  // bay 2's line of the account
        const char* reset; // the account's last line
    };
    const Case cases[] = {
        {"the restart answered, not taken", Bay2::stillStaged,
         "SIM10ENC:2 runs 4.45; 4.40 staged, its kept configuration active",
         "Reset SIM10ENC:1 and SIM10ENC:2, then run the update to 4.40 again."},
        {"the restart taken", Bay2::tookItUp, "SIM10ENC:2 runs 4.45; nothing staged",
         "Reset SIM10ENC:1, then run the update to 4.40 again."},
        {"the module cannot say", Bay2::cannotSay,
         "SIM10ENC:2 runs 4.45; whether 4.40 is staged could not be confirmed",
         "Reset SIM10ENC:1, then run the update to 4.40 again."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::string preRun[3];
        std::string keptBytes[3];
        for (const int number : {1, 2}) {
            std::filesystem::remove_all(treePath(number, "/images/archives"));
            preRun[number] = plantWholeArchive(number, active, "the domain on 4.45");
            keptBytes[number] = plantWholeArchive(number, kept, "kept for 4.40");
            bay(number).imageApplied = true;
            bay(number).rebooted = number == 2;
        }
        setState("/enclosures/0/modules/0/cli/stagedVersion", "4.40");
        setState("/enclosures/0/modules/1/cli/stagedVersion",
                 each.bay2 == Bay2::tookItUp ? "" : "4.40");
        if (each.bay2 == Bay2::cannotSay) {
            control({{"command", "moduleFault"},
                     {"kind", "refuseLogin"},
                     {"address", moduleAddress(2)},
                     {"count", 100}});
        }
        PairRoles roles;
        roles.rollbackRoad(*enclosure_, 0, 1, "4.40");
        roles.rollbackReached("the activation of the odd-side modules");

        EXPECT_EQ(roles.takeBack(false), 0);
        control({{"command", "clearModuleFaults"}});

        const std::vector<std::string> errors = roles.runErrors();
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_EQ(errors[0],
                  std::string("The rollback to 4.40 stopped at the activation of the odd-side "
                              "modules, before the restart of SIM10ENC:1:\n"
                              "SIM10ENC:1 runs 4.45; 4.40 staged, its kept configuration "
                              "active\n") +
                      each.line + "\n" + each.reset);
        EXPECT_EQ(fileText(treePath(1, active)), keptBytes[1]);
        EXPECT_EQ(fileText(treePath(2, active)),
                  each.bay2 == Bay2::stillStaged ? keptBytes[2] : preRun[2]);
        EXPECT_EQ(fileText(treePath(2, kept)), keptBytes[2]);
        for (const int number : {1, 2}) {
            bay(number).imageApplied = false;
            bay(number).rebooted = false;
            setState("/enclosures/0/modules/" + std::to_string(number - 1) + "/cli/stagedVersion",
                     "");
            std::filesystem::remove_all(treePath(number, "/images/archives"));
        }
    }
}

// On the rollback road the restore owns the pair's archives: nothing is
// made active before a restart.
TEST_F(PairRolesLab, OnTheRollbackRoadNoKeptCopyIsMadeActiveBeforeARestart)
{
    const std::string active = "/images/archives/zvmConfig.tgz";
    const std::string kept = "/images/archives/zvmConfig-4.40-SIM10ENC.tgz";
    std::filesystem::remove_all(treePath(2, "/images/archives"));
    const std::string preRun = plantWholeArchive(2, active, "the domain on 4.45");
    const std::string keptBytes = plantWholeArchive(2, kept, "kept for 4.40");
    PairRoles roles;
    roles.rollbackRoad(*enclosure_, 0, 1);

    EXPECT_EQ(roles.keptCopyBeforeRestart(*enclosure_, bay(2), "4.40"), 0);
    roles.afterRestart(bay(2), true);

    EXPECT_EQ(fileText(treePath(2, active)), preRun);
    EXPECT_EQ(fileText(treePath(2, kept)), keptBytes);
}

} // namespace
} // namespace tavu::test
