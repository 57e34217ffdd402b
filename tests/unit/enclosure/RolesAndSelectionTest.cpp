/*
 * Checks the rules that depend on a module's role and on the user's selection: role names,
 * firmware compatibility with the primary, forced failover, matching of module ids, and the check
 * for an unfinished earlier update. The enclosures are models without a reachable module, so the
 * cases end before a session is needed or expect the failure to get one. Roles are read from
 * zvmMode, while the primary's firmware version is found through primaryModuleIndex, so a test may
 * have to set both.
 */
#include "Enclosure/Checkpoints.h"
#include "Enclosure/ModuleRoles.h"
#include "Enclosure/PreviousUpdate.h"
#include "EnclosureFixtures.h"

#include <gtest/gtest.h>

namespace {

using tavu::test::bay;
using tavu::test::CapturedLog;
using tavu::test::makeEnclosure;

TEST(ZvmModeName, NamesEachRole)
{
    // The values with names are not contiguous: 3 lies between known roles and is still unknown,
    // so the name cannot come from a simple range check.
    const std::pair<int, const char*> cases[] = {
        {0, "slave"},  {1, "auto"},         {2, "primary"},  {3, "unknown"},
        {4, "backup"}, {8, "unintegrated"}, {-1, "unknown"}, {16, "unknown"}};
    for (const auto& [mode, name] : cases) {
        EXPECT_STREQ(zvmModeName(mode), name) << mode;
    }
}

// A module fits if its running or its alternate image has the primary's version, here 4.30, or if
// it has no alternate image. The role can overrule this: an unintegrated module does not fit even
// with 4.30, nor does a second primary in the primary's own enclosure.
TEST(FwCompatibility, DecidesByRoleAndVersions)
{
    auto primary = makeEnclosure("ENC1", 8, {bay(1, 0, 3, ZVM_MODE_PRIMARY)});
    // Bay 1 is recorded as the primary's position. That tells the primary itself, bay 1, from the
    // second primary claimed in bay 3.
    primary->primaryModuleIndex = 0;
    auto other = makeEnclosure("ENC2", 8, {});
    struct Case {
        const char* name;
        int mode;
        int bayNumber;
        const EnclosureInfo_t* enclosure;
        const char* version;
        const char* alternate;
        bool compatible;
    };
    const Case cases[] = {
        {"same version", ZVM_MODE_SLAVE, 3, primary.get(), "4.30", "4.20", true},
        {"alternate image matches", ZVM_MODE_SLAVE, 3, primary.get(), "4.20", "4.30", true},
        {"no alternate image", ZVM_MODE_SLAVE, 3, primary.get(), "4.10", "", true},
        {"both differ", ZVM_MODE_SLAVE, 3, primary.get(), "4.10", "4.20", false},
        {"unintegrated", ZVM_MODE_UNINTEGRATED, 3, primary.get(), "4.30", "", false},
        {"second primary in the primary enclosure", ZVM_MODE_PRIMARY, 3, primary.get(), "4.30", "",
         false},
        {"the primary itself", ZVM_MODE_PRIMARY, 1, primary.get(), "4.30", "", true},
        {"a primary of another enclosure", ZVM_MODE_PRIMARY, 3, other.get(), "4.30", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BayInfo_t b;
        b.bayNumber = c.bayNumber;
        b.zvmMode = c.mode;
        b.firmwareRevision = c.version;
        b.altFirmwareRevision = c.alternate;
        // The flag starts as the opposite of the expected answer, so a call that did not write it
        // would fail the row. The return value is 0 whether the module fits or not.
        bool compatible = !c.compatible;
        EXPECT_EQ(checkFwCompatibility(b, primary.get(), compatible, c.enclosure, "4.30"), 0);
        EXPECT_EQ(compatible, c.compatible);
    }
}

// A missing primary is not an error for the caller: the result is 0, the text stays as it was, and
// only the log tells. Callers have to preset the text to recognise this case.
TEST(PrimaryZvmFwVersion, LeavesTheTextWithoutAPrimary)
{
    const CapturedLog log;
    auto enclosure = makeEnclosure("ENC1", 8, {bay(3)});
    enclosure->bays[2]->firmwareRevision = "4.45";
    std::string version = "before";
    EXPECT_EQ(getPrimaryZvmFwVersion(enclosure.get(), version), 0);
    EXPECT_EQ(version, "before");
    EXPECT_TRUE(log.contains("Unable to find primary ZVM"));
    // Setting the index is enough. The module in bay 3 still has the slave role, and its version
    // is returned all the same.
    enclosure->primaryModuleIndex = 2;
    EXPECT_EQ(getPrimaryZvmFwVersion(enclosure.get(), version), 0);
    EXPECT_EQ(version, "4.45");
}

TEST(ForceFailover, NoBackupChangesNothingAndBadBaysFail)
{
    const CapturedLog log;
    // Bay 4 is the partner of bay 3, but its presence is 1, unknown, so it cannot serve as backup.
    auto enclosure = makeEnclosure("ENC1", 8, {bay(3, 0, 3, ZVM_MODE_PRIMARY), bay(4, 0, 1)});
    // The argument is a position from 0, so 2 means bay 3. Without a usable backup the call
    // succeeds and leaves the roles unchanged.
    EXPECT_EQ(forceFailover(2, enclosure.get()), 0);
    EXPECT_TRUE(log.contains("No valid backup module detected. Cannot force failover."));
    EXPECT_EQ(enclosure->bays[2]->zvmMode, ZVM_MODE_PRIMARY);
    // Position 8 would be bay 9, the number named in the log. Positions above and below the range
    // both give 4, as do the two waiting functions below.
    EXPECT_EQ(forceFailover(8, enclosure.get()), 4);
    EXPECT_EQ(forceFailover(-1, enclosure.get()), 4);
    EXPECT_TRUE(log.contains("Invalid bay number: 9"));
    EXPECT_EQ(waitForModuleState(*enclosure, 8, ZVM_MODE_PRIMARY), 4);
    EXPECT_EQ(setBayAutoAndWaitForRole(*enclosure, 8), 4);
}

TEST(ModuleSelection, CaseIgnoredWholeTexts)
{
    // Ids are compared whole: ENC123:31 merely begins with a selected id, and ENC12:3 has a
    // shorter serial. An empty selection selects nothing here.
    const std::vector<std::string> selection = {"enc123:3", "ENC9:1"};
    EXPECT_TRUE(isModuleSelected("ENC123:3", selection));
    EXPECT_FALSE(isModuleSelected("ENC123:31", selection));
    EXPECT_FALSE(isModuleSelected("ENC12:3", selection));
    EXPECT_FALSE(isModuleSelected("ENC123:3", {}));

    OwnedEnclosureList enclosures;
    enclosures.push_back(
        makeEnclosure("ENC1", 8, {bay(1), bay(3, MODULE_TYPE_ZV_FC), bay(5, MODULE_TYPE_ZV_FC3)}));
    enclosures.push_back(makeEnclosure("ENC2", 8, {bay(2, MODULE_TYPE_ZV_FC2)}));
    // A selected id counts only if the bay holds the asked type: ENC1:3 is Fibre Channel, while
    // ENC1:1 is Ethernet and gives false.
    EXPECT_TRUE(isFcModuleSelected(enclosures, {"enc1:3"}, MODULE_TYPE_ZV_FC, false));
    EXPECT_FALSE(isFcModuleSelected(enclosures, {"ENC1:1"}, MODULE_TYPE_ZV_FC, false));
    // Bay 5 does hold an FC3 module, but the answer is false for FC3 both when it is named and
    // when the selection is empty.
    EXPECT_FALSE(isFcModuleSelected(enclosures, {"ENC1:5"}, MODULE_TYPE_ZV_FC3, false));
    EXPECT_FALSE(isFcModuleSelected(enclosures, {}, MODULE_TYPE_ZV_FC3, true));
    // With an empty selection the last argument decides: false finds nothing, true finds the FC2
    // module in bay 2 of the second enclosure.
    EXPECT_FALSE(isFcModuleSelected(enclosures, {}, MODULE_TYPE_ZV_FC2, false));
    EXPECT_TRUE(isFcModuleSelected(enclosures, {}, MODULE_TYPE_ZV_FC2, true));
}

TEST(CheckAllModulesState, OnlyModulesThatNeedTheCheck)
{
    const CapturedLog log;
    TavuContext context;
    // No module below needs a look (Fibre Channel, or an Ethernet module
    // without contact): each passes without a session.
    context.enclosures.push_back(makeEnclosure("ENC1", 8, {bay(1), bay(3, MODULE_TYPE_ZV_FC)}));
    context.enclosures.push_back(makeEnclosure("ENC2", 8, {bay(1, MODULE_TYPE_ZV_FC)}));
    // Bay 1 is Ethernet and would need a session, so its contact is taken away. Bays count as
    // complete without being asked in this state.
    context.enclosures[0]->bays[0]->moduleInfoAvailable = 0;
    EXPECT_EQ(checkAllModulesState(context, 0, {"ENC1:1", "ENC1:3", "ENC2:1"}), 0);
    EXPECT_EQ(context.enclosures[0]->bays[0]->previousUpdateComplete, 1);
    EXPECT_EQ(context.enclosures[0]->bays[2]->previousUpdateComplete, 1);
    EXPECT_EQ(context.enclosures[1]->bays[0]->previousUpdateComplete, 0)
        << "a second enclosure outside a multi-enclosure domain is never looked at";

    // An Ethernet module in contact that cannot be reached is the walk's
    // result, and the walk goes on to the modules after it.
    context.enclosures[0]->bays[0]->moduleInfoAvailable = 1;
    // The first walk set this to 1. Clearing it shows that the 1 found below was written by the
    // second walk, after the failure at bay 1.
    context.enclosures[0]->bays[2]->previousUpdateComplete = 0;
    // The failure of one module becomes the result, 54, without ending the walk. Bay 1 also loses
    // the completion mark it got in the first walk.
    EXPECT_EQ(checkAllModulesState(context, 0, {"ENC1:1", "ENC1:3"}), 54);
    EXPECT_EQ(context.enclosures[0]->bays[0]->previousUpdateComplete, 0);
    EXPECT_TRUE(context.enclosures[0]->bays[0]->previousUpdateUnreachable);
    EXPECT_EQ(context.enclosures[0]->bays[2]->previousUpdateComplete, 1);
    EXPECT_FALSE(context.enclosures[0]->bays[2]->previousUpdateUnreachable);
    EXPECT_TRUE(log.contains("[ENC1:1] Incomplete firmware update operation"));
    // The force flag gives 0 although bay 1 is as unreachable as before.
    EXPECT_EQ(checkAllModulesState(context, FORCE_SKIP_PREVIOUS_UPDATE_CHECK, {"ENC1:1"}), 0);
    EXPECT_TRUE(log.contains("Not checking previous update due to force parameter"));

    // In a multi-enclosure domain the second enclosure is walked too, and the empty selection
    // includes its bay 1. Contact is removed from the first bay again, since it would otherwise
    // bring back 54.
    context.multiEnclosure = true;
    context.enclosures[0]->bays[0]->moduleInfoAvailable = 0;
    EXPECT_EQ(checkAllModulesState(context, 0, {}), 0);
    EXPECT_EQ(context.enclosures[1]->bays[0]->previousUpdateComplete, 1);
}

} // namespace
