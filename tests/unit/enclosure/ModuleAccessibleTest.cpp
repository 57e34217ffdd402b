/*
 * Checks the decision whether a module can be worked with, and the state a bay record starts from.
 * Records are filled by hand after initBayInfo, then passed to checkModuleAccessible or
 * checkModuleSupported, which leave their findings in the record itself. The accessibility check
 * also writes to the library log, so that test captures it.
 */
#include "Enclosure/EnclosureInventory.h"
#include "EnclosureFixtures.h"

#include <gtest/gtest.h>

namespace {

using tavu::test::CapturedLog;

// The order is presence, power, operational status, contact, and the first failure decides the
// reason. The row {2, 3, 3, 0} fails all four and still reports only the missing module.
TEST(ModuleAccessible, TestsInOrderAndNamesTheFirstReason)
{
    struct Case {
        int presence;
        int power;
        int opStatus;
        int contact;
        unsigned flags;
        bool accessible;
        const char* reason;
        const char* logged;
    };
    // Operational status 1 and 2 both pass and 3 fails. updateFlagForceHealth lifts only that
    // status check: with contact 0 the module is still inaccessible.
    const Case cases[] = {
        {3, 2, 2, 1, 0, true, "", nullptr},
        {3, 2, 1, 1, 0, true, "", nullptr},
        {2, 3, 3, 0, 0, false, "Module not present", "Module not present in bay 4"},
        {3, 3, 3, 0, 0, false, "Module not powered on", "Module in bay 4 is not powered on"},
        {3, 2, 3, 1, 0, false, "Module not operational", "Module in bay 4 is not operational"},
        {3, 2, 3, 1, updateFlagForceHealth, true, "", nullptr},
        {3, 2, 3, 0, updateFlagForceHealth, false, "Module inaccessible",
         "contactOk is FALSE for bay 4"},
        {3, 2, 2, 0, 0, false, "Module inaccessible", nullptr},
    };
    const CapturedLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        BayInfo_t bay;
        initBayInfo(bay, 4);
        bay.presence = c.presence;
        bay.powerState = c.power;
        bay.operationalStatus = c.opStatus;
        bay.moduleInfoAvailable = c.contact;
        EXPECT_EQ(checkModuleAccessible(&bay, c.flags), c.accessible);
        // An accessible module leaves an empty reason.
        EXPECT_EQ(bay.resultText.get(), c.reason);
        // One log serves all rows, so a text written by an earlier row would be found again. The
        // last row, whose reason already occurred, checks no message.
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
    EXPECT_FALSE(checkModuleAccessible(nullptr, 0));
    EXPECT_TRUE(log.contains("bay is null!!"));
}

TEST(BayRecord, StartsAsAnUnreadBay)
{
    BayInfo_t bay;
    // The two flags are set first to show that initBayInfo resets a used record and does not rely
    // on a new one.
    bay.okToUpgrade = 1;
    bay.applicationSupportsModule = 1;
    initBayInfo(bay, 6);
    EXPECT_EQ(bay.bayNumber, 6);
    EXPECT_EQ(bay.moduleType, MODULE_TYPE_NONE);
    EXPECT_EQ(bay.moduleInfoAvailable, 1);
    EXPECT_EQ(bay.okToUpgrade, 0);
    EXPECT_EQ(bay.applicationSupportsModule, 0);
    EXPECT_EQ(bay.ipv6AddressKind, 11);

    // The part number is taken from the table itself, so support is decided by a lookup there. The
    // flag is written both ways: the unmatched number below turns it from 1 back to 0.
    bay.partNumber = ModuleModelTable[12].partNumber;
    checkModuleSupported(bay);
    EXPECT_EQ(bay.applicationSupportsModule, 1);
    bay.partNumber = "tvx-g700-01"; // exact, case-sensitive
    checkModuleSupported(bay);
    EXPECT_EQ(bay.applicationSupportsModule, 0);
}

TEST(BayRecord, PresenceNames)
{
    const char* const names[] = {"ERROR", "UNKNOWN", "ABSENT", "PRESENT", "SUBSUMED"};
    // The number is the position in the name list. Numbers outside 0 to 4 get the same name as
    // presence 1.
    for (int presence = 0; presence < 5; ++presence) {
        EXPECT_STREQ(presenceName(presence), names[presence]);
    }
    EXPECT_STREQ(presenceName(-1), "UNKNOWN");
    EXPECT_STREQ(presenceName(5), "UNKNOWN");
}

} // namespace
