// The operator's account of a rollback that stopped before the lowest bay's
// restart: what each module of the pair runs, has staged and will load, and
// which modules to reset. Whole texts, as the console shows them line by
// line.
#include "StoppedRollback.h"

#include <gtest/gtest.h>

namespace {

struct StoppedCase {
    const char* name;
    std::vector<StoppedPairModule> modules;
    const char* expected;
};

} // namespace

TEST(StoppedRollback, TellsEachModuleAndWhomToReset)
{
    const StoppedCase cases[] = {
        {"both staged, the kept configuration active on both",
         {{"ENC1:1", "4.45 2026-01-05", true, true, ""},
          {"ENC1:2", "4.45 2026-01-05", true, true, ""}},
         "The rollback to 4.40 stopped at the activation of the odd-side modules, before the "
         "restart of ENC1:1:\n"
         "ENC1:1 runs 4.45 2026-01-05; 4.40 staged, its kept configuration active\n"
         "ENC1:2 runs 4.45 2026-01-05; 4.40 staged, its kept configuration active\n"
         "Reset ENC1:1 and ENC1:2, then run the update to 4.40 again."},
        // Its apply failed: the higher module keeps what belongs to the
        // firmware it runs, and only the lower one is to be reset.
        {"the higher module has nothing staged",
         {{"ENC1:1", "4.45 2026-01-05", true, true, ""},
          {"ENC1:2", "4.45 2026-01-05", false, false, ""}},
         "The rollback to 4.40 stopped at the activation of the odd-side modules, before the "
         "restart of ENC1:1:\n"
         "ENC1:1 runs 4.45 2026-01-05; 4.40 staged, its kept configuration active\n"
         "ENC1:2 runs 4.45 2026-01-05; nothing staged\n"
         "Reset ENC1:1, then run the update to 4.40 again."},
        {"the higher module's kept configuration could not be made active",
         {{"ENC1:1", "4.45 2026-01-05", true, true, ""},
          {"ENC1:2", "", true, false,
           "/images/archives/zvmConfig-4.40-ENC1.tgz, /images/archives/zvmConfig.tgz"}},
         "The rollback to 4.40 stopped at the activation of the odd-side modules, before the "
         "restart of ENC1:1:\n"
         "ENC1:1 runs 4.45 2026-01-05; 4.40 staged, its kept configuration active\n"
         "ENC1:2 runs a version that could not be read; 4.40 staged, but it keeps "
         "/images/archives/zvmConfig-4.40-ENC1.tgz, /images/archives/zvmConfig.tgz: its kept "
         "configuration could not be made active\n"
         "Before ENC1:2 is reset, make its copy kept for 4.40 its active archive.\n"
         "Reset ENC1:1 and ENC1:2, then run the update to 4.40 again."},
        {"the higher module's archives left as they were",
         {{"ENC1:1", "4.45 2026-01-05", false, false, ""},
          {"ENC1:2", "4.45 2026-01-05", true, false, "/images/archives/zvmConfig.tgz", true}},
         "The rollback to 4.40 stopped at the activation of the odd-side modules, before the "
         "restart of ENC1:1:\n"
         "ENC1:1 runs 4.45 2026-01-05; nothing staged\n"
         "ENC1:2 runs 4.45 2026-01-05; 4.40 staged, its archives left as they were: "
         "/images/archives/zvmConfig.tgz\n"
         "Before ENC1:2 is reset, make its copy kept for 4.40 its active archive.\n"
         "Reset ENC1:2, then run the update to 4.40 again."},
    };
    for (const StoppedCase& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(stoppedRollbackText("4.40", "the activation of the odd-side modules", "ENC1:1",
                                      each.modules),
                  each.expected);
    }
}
