// Which end of an upgrade is told as a pair module on the new firmware by
// itself: only a module that runs other firmware than it ran itself before
// the run, said so at the end and was not restarted by the run. Every other
// pair is left to the other accounts, with nothing stored and nothing told.
#include "Update/PairLoneNewImage.h"

#include "Update/UpdateContext.h"

#include <gtest/gtest.h>

namespace {

// A module no peer answers for: a case that wrongly went on to the store
// or the copy lookups would only find it unreachable.
PairModuleAtExit pairModule(int index, const BayInfo_t& bay, const char* ranBefore,
                            const char* runs, const char* bootsNext)
{
    PairModuleAtExit module;
    module.index = index;
    module.bay = &bay;
    module.moduleId = "ENC1:" + std::to_string(index + 1);
    module.login.address = bay.moduleAddress;
    module.ranBefore = ranBefore;
    module.reading.runs = runs;
    module.reading.bootsNext = bootsNext;
    module.said = 0;
    return module;
}

} // namespace

TEST(PairLoneNewImage, OnlyAModuleThatChangedFirmwareWithoutTheRunsRestartIsToldAsSplitByItself)
{
    BayInfo_t lower;
    lower.bayNumber = 1;
    lower.moduleAddress = "127.255.0.1";
    BayInfo_t higher;
    higher.bayNumber = 2;
    higher.moduleAddress = "127.255.0.2";
    struct Case {
        const char* name;
        // The higher module: what it ran before, runs and boots next.
        const char* ranBefore;
        const char* runs;
        const char* bootsNext;
        bool restartedByRun;
        bool said;
    };
    const Case cases[] = {
        // The pair ran two versions before the run (a split an earlier
        // upgrade left): the higher module booted nothing by itself.
        {"already on 4.50 before the run", "4.50 B4.50", "4.50", "4.50", false, true},
        // The run's own restart took it there.
        {"restarted by the run", "4.45 2026-01-05", "4.50", "4.50", true, true},
        // It could not say what it runs: nothing is claimed of it.
        {"not read", "4.45 2026-01-05", "", "", false, false},
        // Still on what it ran, the new image staged: no split yet.
        {"image staged", "4.45 2026-01-05", "4.45", "4.50", false, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::vector<PairModuleAtExit> modules;
        modules.push_back(pairModule(0, lower, "4.45 2026-01-05", "4.45", "4.50"));
        modules.push_back(pairModule(1, higher, each.ranBefore, each.runs, each.bootsNext));
        modules[1].restartedByRun = each.restartedByRun;
        if (!each.said) {
            modules[1].said = 56;
            modules[1].reading.unread = "the module could not be reached";
        }
        UpdateMonitorContext monitor;
        EnclosureInfo_t enclosure;
        std::string told = "unchanged";
        EXPECT_FALSE(tellPairBootedOnItsOwn(monitor, enclosure, "4.45", modules, told));
        EXPECT_EQ(told, "unchanged");
    }
}
