/*
 * Checks the progress figures of an update at three levels: a module, an enclosure, and the
 * average over enclosures. Fibre Channel bays answer from their stored percent, which lets
 * fcEnclosure set up a whole enclosure without any connection. A module takes part only if it has
 * contact, may be upgraded and is marked for update; otherwise its progress is -1 and it must not
 * influence the enclosure's figure.
 */
#include "Enclosure/UpdateProgress.h"

#include "EnclosureFixtures.h"

#include <gtest/gtest.h>

namespace {

using tavu::test::bay;
using tavu::test::CapturedLog;
using tavu::test::makeEnclosure;

// Fibre Channel bays report the progress their update thread keeps, so the
// enclosure's figure needs no module contact.
std::unique_ptr<EnclosureInfo_t> fcEnclosure(const std::vector<int>& states,
                                             const std::vector<int>& progress)
{
    // Entry i of both lists describes bay i + 1, so progress needs at least as many entries as
    // states, and neither may exceed the bays an enclosure can hold.
    std::vector<tavu::test::BaySketch> sketches;
    for (std::size_t i = 0; i < states.size(); ++i) {
        sketches.push_back(bay(static_cast<int>(i) + 1, MODULE_TYPE_ZV_FC));
    }
    auto enclosure = makeEnclosure("ENC1", 8, sketches);
    for (std::size_t i = 0; i < states.size(); ++i) {
        BayInfo_t& b = *enclosure->bays[i];
        b.moduleInfoAvailable = 1;
        // A negative progress takes the bay out of the update through both flags. Its percent is
        // then set to 55, an ordinary value, so only the flags tell it apart.
        b.okToUpgrade = progress[i] >= 0 ? 1 : 0;
        b.toBeUpdated = progress[i] >= 0;
        b.updateState = states[i];
        b.percent = progress[i] >= 0 ? progress[i] : 55;
    }
    return enclosure;
}

// The rows follow one rule: 90 percent of the lowest module's progress, plus 10 times the share of
// modules already updating, rounded down. For two updating of four with 40 as the lowest, that is
// 36 + 5 = 41.
TEST(EnclosureUpdatePercent, StageShareAndLowestModule)
{
    struct Case {
        const char* name;
        std::vector<int> states;
        std::vector<int> progress; // -1: the bay is not in the update
        int percent;
    };
    const int T = UPDATE_STATE_TRANSFERRING;
    const int U = UPDATE_STATE_UPDATING;
    // In the last row the lowest is 10 and one of three is updating: 9 + 3.33 gives 12. Counting
    // the fourth bay, which is not in the update, would give 9 + 2.5 and thus 11.
    const Case cases[] = {
        {"nothing started", {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
        {"all transferring", {T, T, T, T}, {40, 60, 80, 100}, 36},
        {"two updating", {T, U, T, U}, {40, 60, 80, 100}, 41},
        {"all updating at 100", {U, U, U, U}, {100, 100, 100, 100}, 100},
        {"bays outside the update do not lower it", {T, 0, T, 0}, {50, -1, 70, -1}, 45},
        {"one updating of three started", {U, T, T, 0}, {10, 10, 10, -1}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto enclosure = fcEnclosure(c.states, c.progress);
        int percent = -1;
        getEnclosureUpdatePercent(*enclosure, percent);
        EXPECT_EQ(percent, c.percent);
    }
}

TEST(ModuleUpdateProgress, OnlyModulesInTheUpdateReport)
{
    auto enclosure = fcEnclosure({UPDATE_STATE_TRANSFERRING}, {30});
    BayInfo_t& b = *enclosure->bays[0];
    int progress = 0;
    EXPECT_EQ(getModuleUpdateProgress(b, progress), 0);
    EXPECT_EQ(progress, 30);
    // Each pass breaks one condition and keeps the other two: contact, then okToUpgrade, then
    // toBeUpdated. The result is still 0, so only the progress of -1 says that the module does not
    // report.
    for (int field = 0; field < 3; ++field) {
        BayInfo_t other;
        other.moduleType = MODULE_TYPE_ZV_FC;
        other.moduleInfoAvailable = field == 0 ? 0 : 1;
        other.okToUpgrade = field == 1 ? 0 : 1;
        other.toBeUpdated = field != 2;
        other.percent = 30;
        EXPECT_EQ(getModuleUpdateProgress(other, progress), 0);
        EXPECT_EQ(progress, -1);
    }
}

TEST(ModuleUpdateProgress, UnreachableEnetModuleCountsFailedPolls)
{
    const CapturedLog log;
    BayInfo_t b;
    b.bayNumber = 5;
    b.moduleType = MODULE_TYPE_ZV_ENET;
    b.moduleInfoAvailable = 1;
    b.okToUpgrade = 1;
    b.toBeUpdated = true;
    b.moduleAddress = ""; // no session can come up
    int progress = 0;
    // Each failed poll gives 52 and sets progress to -1 while the counter in the record goes up by
    // one. The count belongs to the bay and adds up over calls, so three polls leave 3.
    for (int poll = 0; poll < 3; ++poll) {
        EXPECT_EQ(getModuleUpdateProgress(b, progress), 52);
        EXPECT_EQ(progress, -1);
    }
    EXPECT_EQ(b.failedAttempts.load(), 3);
    EXPECT_TRUE(log.contains("command session could not be established for bay 5"));
    EXPECT_TRUE(log.contains("number of failed attempts for bay 5: 3"));
}

// The sum is divided by the enclosures that exist: (60 + 81) / 2 is 70.5, cut to 70. Counting the
// empty slot as well would give 47.
TEST(AverageEnclosureUpdatePercent, OverTheEnclosuresThatExist)
{
    OwnedEnclosureList enclosures;
    enclosures.push_back(makeEnclosure("ENC1", 8, {}));
    enclosures.push_back(makeEnclosure("ENC2", 8, {}));
    enclosures.push_back(std::make_unique<EnclosureInfo_t>()); // an empty slot
    enclosures.push_back(nullptr);
    enclosures[0]->updatePercent = 60;
    enclosures[1]->updatePercent = 81;
    EXPECT_EQ(averageEnclosureUpdatePercent(enclosures), 70);
    // A list holding only an empty slot leaves nothing to divide by, and the average is then 0.
    OwnedEnclosureList none;
    none.push_back(std::make_unique<EnclosureInfo_t>());
    EXPECT_EQ(averageEnclosureUpdatePercent(none), 0);
}

} // namespace
