// The operator's account of a higher module whose archives a committed
// rollback set aside before its restart and could not simply remove once
// it was verified on the older firmware: the module, the files and what
// its next reset boots, as the console shows it.
#include "HigherArchives.h"

#include <gtest/gtest.h>

namespace {

using Seen = HigherArchivesLeft::Seen;

struct LeftCase {
    const char* name;
    HigherArchivesLeft left;
    const char* expected;
};

constexpr const char* heldActive =
    "/images/archives/zvmConfig.tgz as /images/archives/rollback_held_4.45_active.tgz";
constexpr const char* heldBoth =
    "/images/archives/zvmConfig.tgz as /images/archives/rollback_held_4.45_active.tgz, "
    "/images/archives/zvmConfig-4.40-ENC1.tgz as "
    "/images/archives/rollback_held_4.45_kept-4.40-ENC1.tgz";

} // namespace

TEST(HigherArchives, NamesTheModuleItsFilesAndWhatItsNextResetBoots)
{
    const LeftCase cases[] = {
        // Its move refused: the restart took 4.40 up; what it moved aside
        // before went once it was verified.
        {"listed after a refused move, restarted",
         {"ENC1:2", "127.0.10.12", Seen::kept, "/images/archives/zvmConfig-4.40-ENC1.tgz", "",
          "4.40 B4.40", ""},
         "The configuration archives of ENC1:2 (127.0.10.12) could not be set aside before its "
         "restart into the restored configuration: it keeps "
         "/images/archives/zvmConfig-4.40-ENC1.tgz. Its next reset boots 4.40 B4.40, the "
         "firmware it runs."},
        // Away once its active archive was moved: the answer lost, the
        // restart not taken, the kept copy named as it was before and the
        // active archive where it stands aside.
        {"a move's answer lost, still staged",
         {"ENC1:2", "127.0.10.12", Seen::unconfirmed, "/images/archives/zvmConfig-4.40-ENC1.tgz",
          "4.40", "4.45 2026-01-05", heldActive},
         "Setting aside the configuration archives of ENC1:2 (127.0.10.12) before its restart "
         "into the restored configuration could not be confirmed: it may still keep "
         "/images/archives/zvmConfig-4.40-ENC1.tgz. It holds aside /images/archives/zvmConfig.tgz "
         "as /images/archives/rollback_held_4.45_active.tgz. Its next reset boots the 4.40 "
         "image staged on it."},
        // All aside, then it was away for the restart: none removed.
        {"all aside, the restart not made",
         {"ENC1:2", "127.0.10.12", Seen::asideNotRestarted, "", "4.40", "4.45 2026-01-05",
          heldBoth},
         "The configuration archives of ENC1:2 (127.0.10.12) were set aside for its restart "
         "into the restored configuration, but the run did not see that restart end: none was "
         "removed. It holds aside /images/archives/zvmConfig.tgz as "
         "/images/archives/rollback_held_4.45_active.tgz, /images/archives/zvmConfig-4.40-ENC1.tgz "
         "as /images/archives/rollback_held_4.45_kept-4.40-ENC1.tgz. Its next reset boots the "
         "4.40 image staged on it."},
        // Its next reset boots 4.40 and it had no active archive: the
        // run's end copied the held copy kept for 4.40 in.
        {"all aside, not restarted, the kept copy made active",
         {"ENC1:2", "127.0.10.12", Seen::asideNotRestarted, "", "4.40", "4.45 2026-01-05",
          heldBoth, false, "/images/archives/rollback_held_4.45_kept-4.40-ENC1.tgz", true},
         "The configuration archives of ENC1:2 (127.0.10.12) were set aside for its restart "
         "into the restored configuration, but the run did not see that restart end: none was "
         "removed. It holds aside /images/archives/zvmConfig.tgz as "
         "/images/archives/rollback_held_4.45_active.tgz, /images/archives/zvmConfig-4.40-ENC1.tgz "
         "as /images/archives/rollback_held_4.45_kept-4.40-ENC1.tgz. Its next reset boots the "
         "4.40 image staged on it, on a copy of "
         "/images/archives/rollback_held_4.45_kept-4.40-ENC1.tgz, now its active archive "
         "/images/archives/zvmConfig.tgz."},
        // The copy could not be made: the line does not claim a
        // configuration for that reset, and says what to do before it.
        {"all aside, not restarted, the kept copy not made active",
         {"ENC1:2", "127.0.10.12", Seen::asideNotRestarted, "", "4.40", "4.45 2026-01-05",
          heldBoth, false, "/images/archives/rollback_held_4.45_kept-4.40-ENC1.tgz", false},
         "The configuration archives of ENC1:2 (127.0.10.12) were set aside for its restart "
         "into the restored configuration, but the run did not see that restart end: none was "
         "removed. It holds aside /images/archives/zvmConfig.tgz as "
         "/images/archives/rollback_held_4.45_active.tgz, /images/archives/zvmConfig-4.40-ENC1.tgz "
         "as /images/archives/rollback_held_4.45_kept-4.40-ENC1.tgz. Its next reset boots the "
         "4.40 image staged on it, with no active archive: a copy of "
         "/images/archives/rollback_held_4.45_kept-4.40-ENC1.tgz could not be made its "
         "/images/archives/zvmConfig.tgz; make one before that reset."},
        // The module could not be asked what its next reset boots: the
        // line says so rather than guessing from its restart.
        {"all aside, its next reset not read",
         {"ENC1:2", "127.0.10.12", Seen::asideNotRestarted, "", "", "4.45 2026-01-05", heldActive,
          true},
         "The configuration archives of ENC1:2 (127.0.10.12) were set aside for its restart "
         "into the restored configuration, but the run did not see that restart end: none was "
         "removed. It holds aside /images/archives/zvmConfig.tgz as "
         "/images/archives/rollback_held_4.45_active.tgz. What its next reset boots could not "
         "be read from it."},
        {"not listed, restarted but not read",
         {"ENC1:2", "127.0.10.12", Seen::notListed, "", "", "", ""},
         "The configuration archives of ENC1:2 (127.0.10.12) could not be listed before its "
         "restart into the restored configuration, and none was removed. Its next reset boots "
         "the firmware it runs, whose version could not be read."},
        // Its previous image booted: the archives of 4.45 are its again.
        {"back on its previous image, all back",
         {"ENC1:2", "127.0.10.12", Seen::putBack,
          "/images/archives/zvmConfig-4.40-ENC1.tgz, /images/archives/zvmConfig.tgz", "",
          "4.45 2026-01-05", ""},
         "The module ENC1:2 (127.0.10.12) came back on 4.45 2026-01-05, the firmware it ran, "
         "from its restart into the restored configuration: its configuration archives are back "
         "under their names, none removed (it keeps /images/archives/zvmConfig-4.40-ENC1.tgz, "
         "/images/archives/zvmConfig.tgz). Its next reset boots 4.45 2026-01-05, the firmware it "
         "runs."},
        // Not read after its restart, and away for the put back too.
        {"firmware not read, nothing back",
         {"ENC1:2", "127.0.10.12", Seen::notPutBack, "", "", "", heldActive},
         "The firmware of ENC1:2 (127.0.10.12) could not be read after its restart into the "
         "restored configuration: its configuration archives could not all be put back under "
         "their names (it keeps no configuration archive). It holds aside "
         "/images/archives/zvmConfig.tgz as /images/archives/rollback_held_4.45_active.tgz. Its "
         "next reset boots the firmware it runs, whose version could not be read."},
    };
    for (const LeftCase& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(higherArchivesText(each.left), each.expected);
    }
}
