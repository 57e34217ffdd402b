// Starting the update engine and following the run.
#include "../enclosure/EnclosureFixtures.h"
#include "Operations/UpdateStart.h"
#include "TavuContext.h"
#include "TavuInterface.h"

#include <gtest/gtest.h>

using namespace tavu::test;

namespace {

// The module list answers from the records the test gives.
class ListInterface : public TavuInterface {
public:
    std::vector<ModuleInfo> list;
    int getModuleList(std::vector<ModuleInfo>& modules) override
    {
        modules = list;
        return 0;
    }
};

// Holds one enclosure, S1, with modules in bays 1 to 3 and a module list with a row for each. The
// interface owns the context after the constructor; tests use the raw pointer to set state and to
// see what the calls wrote back.
struct UpdateRun {
    ListInterface iface;
    TavuContext* context = nullptr;

    UpdateRun()
    {
        auto owned = std::make_unique<TavuContext>();
        // updateFirmware needs a session key: once it is cleared, a valid selection gets 27.
        owned->bwSessionKey = "key";
        owned->bwInitialised = true;
        owned->enclosures.push_back(makeEnclosure("S1", 4, {bay(1), bay(2), bay(3)}));
        owned->enclosures[0]->primary = true;
        for (int b = 1; b <= 3; ++b) {
            ModuleInfo m;
            m.enclosureSerial = "S1";
            m.bay = b;
            iface.list.push_back(m);
        }
        // Taken before the move, since owned is empty afterwards. The pointer is good for as long
        // as iface holds the context.
        context = owned.get();
        iface.adoptContext(std::move(owned));
    }
    ~UpdateRun() { (void)iface.releaseContext(); }
    // Bay numbers count from 1 and the vector from 0, so bay 3 is bays[2]. b must be the number of
    // a bay the fixture made.
    BayInfo_t& bayRecord(int b) { return *context->enclosures[0]->bays[static_cast<std::size_t>(b - 1)]; }
};

} // namespace

TEST(UpdateStart, SelectionChecksAndTheEngineSeam)
{
    CapturedLog log;
    UpdateRun run;
    UpdateOptions options;
    // These four refusals come before the fake engine is installed, so each call must return
    // without reaching the engine. An empty selection and an empty package name share code 4.
    EXPECT_EQ(updateFirmware({}, run.iface, &options, "pkg"), 4);
    EXPECT_EQ(updateFirmware({"S1:1"}, run.iface, &options, ""), 4);
    // One bad id refuses the whole selection, although S1:3 exists: an unknown bay gives 133, an
    // unknown enclosure 138. S2 is added further down.
    EXPECT_EQ(updateFirmware({"S1:3", "S1:9"}, run.iface, &options, "pkg"), 133);
    EXPECT_EQ(updateFirmware({"S1:1", "S2:2"}, run.iface, &options, "pkg"), 138);

    // updateEngineStart() hands out the slot itself, so assigning to it swaps the engine for later
    // calls too. The old one must go back before handed goes out of scope, because the lambda
    // refers to it.
    const UpdateEngineStart saved = updateEngineStart();
    std::vector<std::string> handed = {"unset"};
    updateEngineStart() = [&handed](TavuContext&, const std::vector<std::string>& ids,
                                    const std::string&, const UpdateOptions&) {
        handed = ids;
        return 0;
    };
    EXPECT_EQ(updateFirmware({"S1:1", "S1:2"}, run.iface, &options, "pkg"), 0);
    EXPECT_EQ(handed, (std::vector<std::string>{"S1:1", "S1:2"}));
    // What the status poll reports afterwards.
    EXPECT_EQ(run.context->selectedModuleIds, handed);
    // A multi-enclosure run goes over every module of every enclosure, and
    // reports on all of them.
    run.context->multiEnclosure = true;
    run.context->enclosures.push_back(makeEnclosure("S2", 4, {bay(2)}));
    // In multi-enclosure mode the given ids do not limit the run: S2:9 names no module, yet the
    // call succeeds and the engine gets S2:2 and all three bays of S1.
    EXPECT_EQ(updateFirmware({"S1:1", "S2:9"}, run.iface, &options, "pkg"), 0);
    EXPECT_EQ(handed, (std::vector<std::string>{"S1:1", "S1:2", "S1:3", "S2:2"}));
    EXPECT_EQ(run.context->selectedModuleIds, handed);
    updateEngineStart() = saved;

    run.context->bwSessionKey.clear();
    EXPECT_EQ(updateFirmware({"S1:1"}, run.iface, &options, "pkg"), 27);
}

// A program that never installed the engine ends at the first update rather
// than report a run that nothing carries out.
TEST(UpdateStartDeathTest, WithoutTheEngineTheProcessEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    UpdateRun run;
    UpdateOptions options;
    EXPECT_DEATH((void)updateFirmware({"S1:1"}, run.iface, &options, "pkg"), "ASSERT");
}

TEST(UpdateStatus, PercentOfTheSelectedModules)
{
    UpdateRun run;
    run.context->selectedModuleIds = {"S1:1", "S1:2", "S1:3", "S1:7"};
    run.bayRecord(1).percent = 10;
    run.bayRecord(2).percent = 50;
    // A negative percent adds 0 but its module still counts. Taken as it stands it would give 59 /
    // 3 = 19, and with bay 7 in the divisor the result would be 60 / 4 = 15.
    run.bayRecord(3).percent = -1;
    run.context->updatePhase = 2;
    UpdateStatus status;
    ASSERT_EQ(getUpdateStatus(run.iface, status), 0);
    EXPECT_EQ(status.phase, 2);
    EXPECT_EQ(status.percent, 20); // (10 + 50 + 0) / 3; bay 7 is outside the enclosure
    EXPECT_EQ(status.modules.size(), 3u);
}

TEST(UpdateStatus, MultiEnclosurePercentOverTheEnclosuresThatExist)
{
    UpdateRun run;
    run.context->multiEnclosure = true;
    run.context->enclosures.push_back(makeEnclosure("S2", 4, {bay(1)}));
    // Slots without an enclosure stay out of the average: (40 + 80) / 2 = 60, where dividing by
    // all four entries would give 30.
    run.context->enclosures.push_back(std::make_unique<EnclosureInfo_t>()); // empty slot
    run.context->enclosures.push_back(std::make_unique<EnclosureInfo_t>());
    run.context->enclosures[0]->updatePercent = 40;
    run.context->enclosures[1]->updatePercent = 80;
    UpdateStatus status;
    ASSERT_EQ(getUpdateStatus(run.iface, status), 0);
    EXPECT_EQ(status.percent, 60);
}

TEST(UpdateStatus, FinalStatesOfAFinishedRun)
{
    CapturedLog log;
    UpdateRun run;
    run.context->selectedModuleIds = {"S1:1", "S1:2", "S1:3", "S1:4"};
    for (int b = 1; b <= 3; ++b) {
        run.bayRecord(b).okToUpgrade = 1;
        run.bayRecord(b).applicationSupportsModule = 1;
        // Bay 3 keeps -1 and ends in state 8. Bays 1 and 2 get results below: 0 with thread status
        // 0 becomes 6, 1 with thread status 1 becomes 7.
        run.bayRecord(b).update_result = -1;
    }
    run.bayRecord(1).update_result = 0;
    run.bayRecord(1).updateThreadStatus = 0;
    run.bayRecord(2).update_result = 1;
    run.bayRecord(2).updateThreadStatus = 1;
    run.context->updatePhase = 3;
    run.context->updateFinished = true;
    UpdateStatus status;
    ASSERT_EQ(getUpdateStatus(run.iface, status), 0);
    // The finished flag outweighs the stored phase: updatePhase is 3, but the caller sees 0.
    EXPECT_EQ(status.phase, 0);
    ASSERT_EQ(status.modules.size(), 4u);
    EXPECT_EQ(status.modules[0].updateState, 6);
    EXPECT_EQ(status.modules[0].statusText, "Success");
    // The final state is also written into the bay record, not just into the status handed back.
    EXPECT_EQ(run.bayRecord(1).updateState, UPDATE_STATE_SUCCESS);
    EXPECT_EQ(status.modules[1].updateState, 7);
    EXPECT_EQ(status.modules[1].statusText, "Update Failed");
    EXPECT_EQ(status.modules[2].updateState, 8);
    EXPECT_EQ(status.modules[2].statusText, "Not Attempted");
    // Selected, but the list shows no row for it: not attempted, not lost.
    EXPECT_EQ(status.modules[3].bay, 4);
    EXPECT_EQ(status.modules[3].updateState, 8);
    EXPECT_TRUE(log.contains("[S1:2] Update Status: update_result= 1, updateThreadStatus= 1"));
}

// A multi-enclosure run goes over every module of the domain: one that
// needed nothing is not reported as a module the run failed to attempt, while
// one that needed the image and was never started still is.
TEST(UpdateStatus, MultiEnclosureRunLeavesModulesThatNeededNothingAlone)
{
    UpdateRun run;
    run.context->multiEnclosure = true;
    run.context->selectedModuleIds = {"S1:1", "S1:2"};
    for (int b = 1; b <= 2; ++b) {
        run.bayRecord(b).okToUpgrade = 1;
        run.bayRecord(b).applicationSupportsModule = 1;
        run.bayRecord(b).presence = presencePresent;
        run.bayRecord(b).update_result = -1;
    }
    // The one difference between the two bays, so it decides that bay 2 is reported as not
    // attempted while bay 1, with the same update_result of -1, is not.
    run.bayRecord(2).toBeUpdated = true;
    run.context->updateFinished = true;
    UpdateStatus status;
    ASSERT_EQ(getUpdateStatus(run.iface, status), 0);
    ASSERT_EQ(status.modules.size(), 2u);
    EXPECT_NE(status.modules[0].updateState, 8);
    EXPECT_NE(status.modules[0].statusText, "Not Attempted");
    EXPECT_EQ(status.modules[1].updateState, 8);
    EXPECT_EQ(status.modules[1].statusText, "Not Attempted");
}
