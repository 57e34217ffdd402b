// The operator's account of a higher module whose archives a committed
// rollback could not remove before its restart: the module, the files and
// what its next reset boots, as the console shows it.
#include "HigherArchives.h"

#include <gtest/gtest.h>

namespace {

using Seen = HigherArchivesLeft::Seen;

struct LeftCase {
    const char* name;
    HigherArchivesLeft left;
    const char* expected;
};

} // namespace

TEST(HigherArchives, NamesTheModuleItsFilesAndWhatItsNextResetBoots)
{
    const LeftCase cases[] = {
        // Its removal refused: the restart took 4.40 up, on the kept copy.
        {"listed after a refused removal, restarted",
         {"ENC1:2", "127.0.10.12", Seen::kept, "/images/archives/zvmConfig-4.40-ENC1.tgz", "",
          "4.40 B4.40"},
         "The configuration archives of ENC1:2 (127.0.10.12) could not be removed before its "
         "restart into the restored configuration: it keeps "
         "/images/archives/zvmConfig-4.40-ENC1.tgz. Its next reset boots 4.40 B4.40, the "
         "firmware it runs."},
        // Away once its active archive went: the answer lost, the restart
        // not taken, both files named as they were before.
        {"the removal's answer lost, still staged",
         {"ENC1:2", "127.0.10.12", Seen::unconfirmed,
          "/images/archives/zvmConfig-4.40-ENC1.tgz, /images/archives/zvmConfig.tgz", "4.40",
          "4.45 2026-01-05"},
         "The removal of the configuration archives of ENC1:2 (127.0.10.12) before its restart "
         "into the restored configuration could not be confirmed: it may still keep "
         "/images/archives/zvmConfig-4.40-ENC1.tgz, /images/archives/zvmConfig.tgz. Its next "
         "reset boots the 4.40 image staged on it."},
        // Its archives went, then it was away for the restart.
        {"all removed, the restart not made",
         {"ENC1:2", "127.0.10.12", Seen::removedNotRestarted, "", "4.40", "4.45 2026-01-05"},
         "The configuration archives of ENC1:2 (127.0.10.12) were removed for its restart into "
         "the restored configuration, but the run could not restart it: it keeps no "
         "configuration archive. Its next reset boots the 4.40 image staged on it."},
        {"not listed, restarted but not read",
         {"ENC1:2", "127.0.10.12", Seen::notListed, "", "", ""},
         "The configuration archives of ENC1:2 (127.0.10.12) could not be listed before its "
         "restart into the restored configuration, and none was removed. Its next reset boots "
         "the firmware it runs, whose version could not be read."},
    };
    for (const LeftCase& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(higherArchivesText(each.left), each.expected);
    }
}
