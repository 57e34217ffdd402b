// The operator's account of a rollback that stopped before or after the
// lowest bay's restart: what each module of the pair runs, has staged and
// will load, and the step that finishes it (set to auto, reset which
// modules, run again). Whole texts, as the console shows them line by line.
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
        // The answer of the higher module's apply was lost and it could not
        // tell whether it applied the image: no reset is asked of it, and
        // it is not said to have nothing staged.
        {"whether the higher module has the image staged is not known",
         {{"ENC1:1", "4.45 2026-01-05", true, true, ""},
          {"ENC1:2", "4.45 2026-01-05", false, false, "", true}},
         "The rollback to 4.40 stopped at the activation of the odd-side modules, before the "
         "restart of ENC1:1:\n"
         "ENC1:1 runs 4.45 2026-01-05; 4.40 staged, its kept configuration active\n"
         "ENC1:2 runs 4.45 2026-01-05; whether 4.40 is staged could not be confirmed\n"
         "Reset ENC1:1, then run the update to 4.40 again."},
        // The lower module's update stopped before its image went on: the
        // higher one alone boots the older firmware at its reset.
        {"the lower module has nothing staged",
         {{"ENC1:1", "4.45 2026-01-05", false, false, ""},
          {"ENC1:2", "4.45 2026-01-05", true, true, ""}},
         "The rollback to 4.40 stopped at the activation of the odd-side modules, before the "
         "restart of ENC1:1:\n"
         "ENC1:1 runs 4.45 2026-01-05; nothing staged\n"
         "ENC1:2 runs 4.45 2026-01-05; 4.40 staged, its kept configuration active\n"
         "Reset ENC1:2, then run the update to 4.40 again."},
        // A reset of its own booted the staged image on the archive from
        // before the rollback, and its copy could not be made active: the
        // operator makes it so before the reset that loads it.
        {"the lower module booted 4.40 on its own, its copy not made active",
         {{"ENC1:1", "4.40", false, false,
           "/images/archives/zvmConfig-4.40-ENC1.tgz, /images/archives/zvmConfig.tgz", false, true,
           "4.45"},
          {"ENC1:2", "4.45 2026-01-05", true, true, ""}},
         "The rollback to 4.40 stopped at the activation of the odd-side modules, before the "
         "restart of ENC1:1:\n"
         "ENC1:1 runs 4.40, which it booted without the run's restart on the configuration "
         "archive it had on 4.45 before the rollback: its domain manager runs that configuration "
         "until its next reset; it keeps /images/archives/zvmConfig-4.40-ENC1.tgz, "
         "/images/archives/zvmConfig.tgz: its kept configuration could not be made active\n"
         "ENC1:2 runs 4.45 2026-01-05; 4.40 staged, its kept configuration active\n"
         "Before ENC1:1 is reset, make its copy kept for 4.40 its active archive.\n"
         "Reset ENC1:2 and ENC1:1, then run the update to 4.40 again."},
    };
    for (const StoppedCase& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(
            stoppedRollbackText(stoppedBeforeRestartHeadline(
                                    "4.40", "the activation of the odd-side modules", "ENC1:1"),
                                "4.40", each.modules, {}),
            each.expected);
    }
}

namespace {

struct AfterRestartCase {
    const char* name;
    bool backOnPrevious;
    std::vector<StoppedPairModule> modules;
    std::vector<std::string> leftInSlave;
    const char* expected;
};

} // namespace

// After the lowest bay's restart nothing of it is staged any more: the step
// that finishes the rollback is the partner's reset into the image the run
// staged on it, once its kept configuration is active, and a module the
// take-back left in slave mode comes first (its partner's reset would
// leave the domain without a manager).
TEST(StoppedRollback, AfterTheLowestBaysRestartNamesThePartnersReset)
{
    const AfterRestartCase cases[] = {
        {"the lowest bay stayed away, left in slave mode",
         false,
         {{"ENC1:1", "", false, false, ""}, {"ENC1:2", "4.45 2026-01-05", true, true, ""}},
         {"ENC1:1"},
         "The rollback stopped after the restart of ENC1:1, which keeps the restored "
         "configuration:\n"
         "ENC1:1 runs a version that could not be read; nothing staged\n"
         "ENC1:2 runs 4.45 2026-01-05; 4.40 staged, its kept configuration active\n"
         "Set ENC1:1 to auto first.\n"
         "Reset ENC1:2, then run the update to 4.40 again."},
        {"the lowest bay back on its previous image",
         true,
         {{"ENC1:1", "4.45 2026-01-05", false, false, ""},
          {"ENC1:2", "4.45 2026-01-05", true, true, ""}},
         {},
         "The rollback stopped: ENC1:1 came back from its restart on the firmware it ran "
         "before, with the kept configuration active; its configuration archive from before "
         "the rollback is back in place for its next restart to load, and the kept one is back "
         "under its name:\n"
         "ENC1:1 runs 4.45 2026-01-05; nothing staged\n"
         "ENC1:2 runs 4.45 2026-01-05; 4.40 staged, its kept configuration active\n"
         "Reset ENC1:2, then run the update to 4.40 again."},
        {"the partner's kept configuration could not be made active",
         true,
         {{"ENC1:1", "4.45 2026-01-05", false, false, ""},
          {"ENC1:2", "4.45 2026-01-05", true, false, "/images/archives/zvmConfig.tgz"}},
         {"ENC1:1", "ENC1:2"},
         "The rollback stopped: ENC1:1 came back from its restart on the firmware it ran "
         "before, with the kept configuration active; its configuration archive from before "
         "the rollback is back in place for its next restart to load, and the kept one is back "
         "under its name:\n"
         "ENC1:1 runs 4.45 2026-01-05; nothing staged\n"
         "ENC1:2 runs 4.45 2026-01-05; 4.40 staged, but it keeps "
         "/images/archives/zvmConfig.tgz: its kept configuration could not be made active\n"
         "Set ENC1:1 and ENC1:2 to auto first.\n"
         "Before ENC1:2 is reset, make its copy kept for 4.40 its active archive.\n"
         "Reset ENC1:2, then run the update to 4.40 again."},
        // The partner's image was refused: nothing is left to reset.
        {"nothing staged on the partner",
         false,
         {{"ENC1:1", "4.40 B4.40", false, false, ""},
          {"ENC1:2", "4.45 2026-01-05", false, false, ""}},
         {},
         "The rollback stopped after the restart of ENC1:1, which keeps the restored "
         "configuration:\n"
         "ENC1:1 runs 4.40 B4.40; nothing staged\n"
         "ENC1:2 runs 4.45 2026-01-05; nothing staged\n"
         "Run the update to 4.40 again."},
        {"nothing staged, a module left in slave mode",
         false,
         {{"ENC1:1", "", false, false, ""}},
         {"ENC1:1"},
         "The rollback stopped after the restart of ENC1:1, which keeps the restored "
         "configuration:\n"
         "ENC1:1 runs a version that could not be read; nothing staged\n"
         "Set ENC1:1 to auto first.\n"
         "Then run the update to 4.40 again."},
    };
    for (const AfterRestartCase& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(stoppedRollbackText(stoppedAfterRestartHeadline("ENC1:1", each.backOnPrevious),
                                      "4.40", each.modules, each.leftInSlave),
                  each.expected);
    }
}

// The odd and even modules with the older image staged are reset in the
// same round as the pair (the next run refuses every module whose update
// was not completed), after the pair's modules, whose archives come first.
TEST(StoppedRollback, NamesTheRunsOtherModulesWithTheImageStagedAmongTheResets)
{
    const std::vector<StoppedPairModule> pair = {
        {"ENC1:1", "4.45 2026-01-05", true, false, "/images/archives/zvmConfig.tgz"},
        {"ENC1:2", "4.45 2026-01-05", true, true, ""}};
    const std::vector<StoppedPairModule> others = {{"ENC1:5", "4.45 2026-01-05", true, false, ""},
                                                   {"ENC1:6", "", true, false, ""}};
    EXPECT_EQ(stoppedRollbackText(stoppedBeforeRestartHeadline(
                                      "4.40", "the restore of the kept configuration", "ENC1:1"),
                                  "4.40", pair, {"ENC1:2"}, others),
              "The rollback to 4.40 stopped at the restore of the kept configuration, before "
              "the restart of ENC1:1:\n"
              "ENC1:1 runs 4.45 2026-01-05; 4.40 staged, but it keeps "
              "/images/archives/zvmConfig.tgz: its kept configuration could not be made active\n"
              "ENC1:2 runs 4.45 2026-01-05; 4.40 staged, its kept configuration active\n"
              "ENC1:5 runs 4.45 2026-01-05; 4.40 staged\n"
              "ENC1:6 runs a version that could not be read; 4.40 staged\n"
              "Set ENC1:2 to auto first.\n"
              "Before ENC1:1 is reset, make its copy kept for 4.40 its active archive.\n"
              "Reset ENC1:2 and ENC1:1 and ENC1:5 and ENC1:6, then run the update to 4.40 "
              "again.");
}
