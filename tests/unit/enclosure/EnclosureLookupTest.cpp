/*
 * Checks how an enclosure is found by position or by serial, and how its primary module is
 * determined. The enclosures are built in memory with makeEnclosure, and the tests compare numeric
 * results as well as what the calls leave in output arguments and in the primary and backup
 * indexes. Those indexes are often preset to stale values, so that a call which forgot to write
 * them would be noticed. Tests that also check messages hold a CapturedLog, which must exist
 * before the call that logs.
 */
#include "Enclosure/EnclosureLookup.h"

#include "EnclosureFixtures.h"

#include <gtest/gtest.h>

namespace {

using tavu::test::bay;
using tavu::test::CapturedLog;
using tavu::test::makeEnclosure;

// Positions start at 0, so with two enclosures 1 is the last valid one. Position 2 and position -1
// both give 4 and clear the output pointer.
TEST(GetEnclosure, AnswersInsideTheListOnly)
{
    TavuContext context;
    context.enclosures.push_back(makeEnclosure("A", 8, {}));
    context.enclosures.push_back(makeEnclosure("B", 8, {}));
    EnclosureInfo_t* found = nullptr;
    EXPECT_EQ(getEnclosure(&context, 1, found), 0);
    EXPECT_EQ(found, context.enclosures[1].get());
    EXPECT_EQ(getEnclosure(&context, 2, found), 4);
    EXPECT_EQ(found, nullptr);
    // The pointer is set again first, because the previous call already left it null and the next
    // check would prove nothing.
    found = context.enclosures[0].get();
    EXPECT_EQ(getEnclosure(&context, -1, found), 4);
    EXPECT_EQ(found, nullptr);
}

// Entry 0 has the wanted serial but no session, so entry 1 is the first match, and entry 2 is not
// reached. An empty serial finds nothing even though entry 3 has one, and a mere prefix such as
// ENC does not match.
TEST(FindEnclosureBySerial, IgnoresCaseAndEnclosuresWithoutSession)
{
    OwnedEnclosureList enclosures;
    enclosures.push_back(makeEnclosure("ENCX", 8, {}, false));
    enclosures.push_back(makeEnclosure("EncX", 8, {}));
    enclosures.push_back(makeEnclosure("ENCX", 8, {}));
    enclosures.push_back(makeEnclosure("", 8, {}));
    EXPECT_EQ(findEnclosureBySerial(enclosures, "encx"), enclosures[1].get());
    EXPECT_EQ(findEnclosureBySerial(enclosures, ""), nullptr);
    EXPECT_EQ(findEnclosureBySerial(enclosures, "ENC"), nullptr);
    // The same search also takes a list of plain pointers, in which a null entry is skipped.
    EnclosureList borrowed = {nullptr, enclosures[2].get()};
    EXPECT_EQ(findEnclosureBySerial(borrowed, "ENCX"), enclosures[2].get());
}

// The conditions are tested in order: zvMode first (86), then a module in the primary role (84).
// Bay 1 is only a backup and bay 2 a slave, so the second check fails until bay 2 is made primary.
TEST(ImportedPrimaryEnclosure, NeedsDomainAndPrimaryModule)
{
    const CapturedLog log;
    auto enclosure =
        makeEnclosure("A", 4, {bay(1, MODULE_TYPE_ZV_ENET, 3, ZVM_MODE_BACKUP), bay(2)});
    EXPECT_EQ(checkImportedPrimaryEnclosure(*enclosure), 86);
    EXPECT_TRUE(log.contains("Enclosure is not imported"));
    enclosure->zvMode = 1;
    EXPECT_EQ(checkImportedPrimaryEnclosure(*enclosure), 84);
    enclosure->bays[1]->zvmMode = ZVM_MODE_PRIMARY;
    EXPECT_EQ(checkImportedPrimaryEnclosure(*enclosure), 0);
}

// Bay 1 is left out for its Fibre Channel type, bay 2 because presence 2 means absent, and bay 3
// because it is a slave. Bays 5 and 7 remain as candidates. The first Ethernet module is found
// regardless of role but must be present, hence bay 3 and not bay 2.
TEST(PrimaryModuleCandidates, PresentEthernetPrimariesInBayOrder)
{
    auto enclosure = makeEnclosure("A", 8,
                                   {bay(1, MODULE_TYPE_ZV_FC2, 3, ZVM_MODE_PRIMARY),
                                    bay(2, MODULE_TYPE_ZV_ENET, 2, ZVM_MODE_PRIMARY),
                                    bay(3, MODULE_TYPE_ZV_G2ENET),
                                    bay(5, MODULE_TYPE_ZV_RACK, 3, ZVM_MODE_PRIMARY),
                                    // Presence unknown is not absent.
                                    bay(7, MODULE_TYPE_ZV_ENETFCOE, 1, ZVM_MODE_PRIMARY)});
    const PrimaryModuleCandidates found = listPrimaryModuleCandidates(*enclosure);
    ASSERT_EQ(found.candidates.size(), 2U);
    EXPECT_EQ(found.candidates[0].bayNumber(), 5);
    EXPECT_EQ(found.candidates[1].bayNumber(), 7);
    EXPECT_EQ(found.firstEnetModule.bayNumber(), 3);
}

// Without a candidate no domain manager is asked, so these need no peer.
TEST(PrimaryZvmAddress, ChoosesAPositionWhenNoDomainAnswers)
{
    const CapturedLog log;
    // Bay 2 is Ethernet but a slave, so there is no candidate. The call fails with 235 but still
    // records bay 2 (index 1) as primary and its partner, bay 1 (index 0), as backup, although bay
    // 1 holds a Fibre Channel module. The address is not touched.
    auto enclosure = makeEnclosure("A", 4, {bay(1, MODULE_TYPE_ZV_FC), bay(2)});
    std::string address = "unchanged";
    EXPECT_EQ(getPrimaryZvmAddress(*enclosure, address), 235);
    EXPECT_EQ(enclosure->primaryModuleIndex, 1);
    EXPECT_EQ(enclosure->backupModuleIndex, 0);
    EXPECT_EQ(address, "unchanged");
    EXPECT_TRUE(log.contains("ZVM Domain is not present"));
}

TEST(PrimaryZvmAddress, WithoutEthernetModulesHasNoPrimaryAndNoPartner)
{
    const CapturedLog log;
    // The Ethernet module in bay 3 has presence 2, absent, so it does not count and the result is
    // 228 rather than 235.
    auto enclosure =
        makeEnclosure("A", 4, {bay(1, MODULE_TYPE_ZV_FC), bay(3, MODULE_TYPE_ZV_ENET, 2)});
    // Valid-looking indexes from an earlier run must not survive the failure.
    enclosure->primaryModuleIndex = 0;
    enclosure->backupModuleIndex = 1;
    std::string address;
    EXPECT_EQ(getPrimaryZvmAddress(*enclosure, address), 228);
    EXPECT_EQ(enclosure->primaryModuleIndex, -1);
    // Not bay 1: with no primary there is no partner.
    EXPECT_EQ(enclosure->backupModuleIndex, -1);
    EXPECT_TRUE(log.contains("Domain does not have any Enet Modules"));
}

// For a rack manager the session's own address is the answer. Both indexes become -1 although bay
// 1 holds a present Ethernet primary and the primary index was set beforehand.
TEST(PrimaryZvmAddress, RackManagerAnswersItsBaywardAddress)
{
    auto enclosure = makeEnclosure("A", 2, {bay(1, MODULE_TYPE_ZV_ENET, 3, ZVM_MODE_PRIMARY)});
    enclosure->enclosureType = ENCLOSURE_TYPE_RACK_MANAGER;
    enclosure->bwSession->address = "127.0.30.2";
    enclosure->primaryModuleIndex = 0;
    std::string address;
    EXPECT_EQ(getPrimaryZvmAddress(*enclosure, address), 0);
    EXPECT_EQ(address, "127.0.30.2");
    EXPECT_EQ(enclosure->primaryModuleIndex, -1);
    EXPECT_EQ(enclosure->backupModuleIndex, -1);
}

} // namespace
