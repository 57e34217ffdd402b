/*
 * Checks how a module is identified: by bay position, by an id made of serial and bay number, by
 * its type, and by the port that type and firmware lead to. Bay numbers run from 1 to 8 while
 * positions run from 0 to 7, with -1 for none, and much of the testing concerns that conversion
 * and its limits. Enclosures come from makeEnclosure, and lookups are tried on owning lists and on
 * lists of plain pointers. The last test covers clearing the update results of one module type
 * across enclosures.
 */
#include "Enclosure/ModuleIdentity.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/EnclosureLookup.h"
#include "EnclosureFixtures.h"

#include <gtest/gtest.h>

namespace {

using tavu::test::bay;
using tavu::test::CapturedLog;
using tavu::test::makeEnclosure;

// Partners are the two bays of a pair: 1 and 2, 3 and 4, 7 and 8. As positions they differ in the
// lowest bit, for example 2 and 3.
TEST(BayPosition, ConvertsBetweenNumbersAndPositionsAndFindsPartners)
{
    struct Case {
        int bayNumber;
        int index;
        int partnerIndex;
    };
    const Case cases[] = {
        {1, 0, 1},
        {2, 1, 0},
        {3, 2, 3},
        {4, 3, 2},
        {7, 6, 7},
        {8, 7, 6},
        // Outside 1 to 8: no position, and no partner either (never bay 1).
        {0, -1, -1},
        {9, -1, -1},
        {-3, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bayNumber);
        const BayPosition position = BayPosition::fromBayNumber(c.bayNumber);
        EXPECT_EQ(position.index(), c.index);
        EXPECT_EQ(position.partner().index(), c.partnerIndex);
        // This holds for the invalid rows too: index -1 gives a position equal to the one made
        // from bay 0, 9 or -3.
        EXPECT_EQ(BayPosition::fromIndex(c.index), position);
        // A bay number is read back only from a valid position; an invalid one has none to
        // compare.
        if (position.valid()) {
            EXPECT_EQ(position.bayNumber(), c.bayNumber);
        }
    }
    EXPECT_FALSE(BayPosition().partner().valid());
}

// One call sets both indexes, so they cannot describe different pairs: bay 3 gives 2 and 3. An
// invalid position clears both, which keeps an old backup from outliving its primary.
TEST(BayPosition, RecordsPrimaryAndBackupTogether)
{
    auto enclosure = makeEnclosure("ENC1", 8, {bay(3), bay(4)});
    setPrimaryModulePosition(*enclosure, BayPosition::fromBayNumber(3));
    EXPECT_EQ(enclosure->primaryModuleIndex, 2);
    EXPECT_EQ(enclosure->backupModuleIndex, 3);
    EXPECT_EQ(primaryModuleBay(*enclosure), enclosure->bays[2].get());
    EXPECT_EQ(backupModuleBay(*enclosure), enclosure->bays[3].get());

    setPrimaryModulePosition(*enclosure, BayPosition());
    EXPECT_EQ(enclosure->primaryModuleIndex, -1);
    EXPECT_EQ(enclosure->backupModuleIndex, -1);
    EXPECT_EQ(primaryModuleBay(*enclosure), nullptr);
}

TEST(BayPosition, BayAtStaysInsideTheBayCount)
{
    // makeEnclosure stores the record for bay 5 in slot 4 although the count is 4. The null answer
    // for bay 5 therefore comes from the count and not from an empty slot.
    auto enclosure = makeEnclosure("ENC1", 4, {bay(4), bay(5)});
    EXPECT_EQ(bayByNumber(*enclosure, 4), enclosure->bays[3].get());
    // A record beyond the bay count is not a bay of this enclosure.
    EXPECT_EQ(bayByNumber(*enclosure, 5), nullptr);
    EXPECT_EQ(bayByNumber(*enclosure, 1), nullptr); // empty slot
    EXPECT_EQ(bayByNumber(*enclosure, 0), nullptr);
}

// An id needs a serial and a bay from 1 to 8; otherwise the id is empty. No enclosure is passed,
// so the limit here is 8 and not the bay count of a particular enclosure.
TEST(ModuleId, IsSerialColonBay)
{
    EXPECT_EQ(makeModuleId("ENC123", 8), "ENC123:8");
    EXPECT_EQ(makeModuleId("ENC123", 1), "ENC123:1");
    EXPECT_EQ(makeModuleId("ENC123", 0), "");
    EXPECT_EQ(makeModuleId("ENC123", 9), "");
    EXPECT_EQ(makeModuleId("", 3), "");
}

TEST(ModuleId, FindsTheBayItNames)
{
    OwnedEnclosureList enclosures;
    enclosures.push_back(makeEnclosure("ENC123", 4, {bay(1), bay(4)}));
    enclosures.push_back(makeEnclosure("ENC9", 8, {bay(8)}));
    enclosures.push_back(makeEnclosure("NOSESSION", 8, {bay(1)}, false));
    BayInfo_t* enc123bay4 = enclosures[0]->bays[3].get();
    BayInfo_t* enc9bay8 = enclosures[1]->bays[7].get();
    struct Case {
        const char* moduleId;
        BayInfo_t* expected;
    };
    // The number follows C's base prefixes: 010 is 8 and finds bay 8, where decimal 10 would find
    // none. The last row is 2^32 + 1, which cut to 32 bits would be 1 and wrongly name the
    // occupied bay 1 of ENC123, so an oversized number has to be rejected before it is narrowed.
    const Case cases[] = {
        {"ENC123:4", enc123bay4},
        {"enc123:4", enc123bay4}, // serial compared without regard to case
        {"ENC123:04", enc123bay4},
        {"ENC9:010", enc9bay8}, // a leading 0 reads as octal
        {"ENC123:0", nullptr},
        {"ENC123:x", nullptr},
        {"ENC123:5", nullptr}, // 4-bay enclosure
        {"ENC123:2", nullptr}, // no record in the slot
        {"ENC123", nullptr},
        {"", nullptr},
        {":4", nullptr},
        {"OTHER:1", nullptr},
        {"NOSESSION:1", nullptr}, // an enclosure without a Bayward session
        {"ENC123:4294967297", nullptr},
    };
    // The plain pointers refer to enclosures that the owning list keeps alive, and both forms of
    // the search must give the same bay.
    EnclosureList borrowed;
    for (const auto& enclosure : enclosures) {
        borrowed.push_back(enclosure.get());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moduleId);
        EXPECT_EQ(findBayByModuleId(c.moduleId, enclosures), c.expected);
        EXPECT_EQ(findBayByModuleId(c.moduleId, borrowed), c.expected);
    }
}

// List order decides, not the order of flagging: C is flagged before B, but B stands earlier and
// is the answer. In the borrowed list C stands before B and is found instead, after the null entry
// is skipped.
TEST(PrimaryEnclosure, IsTheFirstFlaggedOne)
{
    OwnedEnclosureList enclosures;
    enclosures.push_back(makeEnclosure("A", 8, {}));
    enclosures.push_back(makeEnclosure("B", 8, {}));
    enclosures.push_back(makeEnclosure("C", 8, {}));
    EXPECT_EQ(getPrimaryEnclosure(enclosures), nullptr);
    enclosures[2]->primary = true;
    enclosures[1]->primary = true;
    EXPECT_EQ(getPrimaryEnclosure(enclosures), enclosures[1].get());
    EnclosureList borrowed = {nullptr, enclosures[2].get(), enclosures[1].get()};
    EXPECT_EQ(getPrimaryEnclosure(borrowed), enclosures[2].get());
}

// A type is Ethernet or Fibre Channel but not both, and each Fibre Channel type belongs to exactly
// one of the three generations. The combined test for FC2 or FC3 is true just where one of these
// two is. The rack type counts as Ethernet, and MODULE_TYPE_NONE, -1 and 9 belong to no kind.
TEST(ModuleType, KindsAreDisjointAndCoverTheTypes)
{
    struct Case {
        int type;
        bool enet, fc, fc2or3, fc1, fc2, fc3;
    };
    const Case cases[] = {
        {MODULE_TYPE_ZV_ENET, true, false, false, false, false, false},
        {MODULE_TYPE_ZV_FC, false, true, false, true, false, false},
        {MODULE_TYPE_ZV_FC2, false, true, true, false, true, false},
        {MODULE_TYPE_ZV_FC3, false, true, true, false, false, true},
        {MODULE_TYPE_ZV_ENETFCOE, true, false, false, false, false, false},
        {MODULE_TYPE_ZV_RACK, true, false, false, false, false, false},
        {MODULE_TYPE_ZV_G2ENET, true, false, false, false, false, false},
        {MODULE_TYPE_ZV_G2ENETFCOE, true, false, false, false, false, false},
        {MODULE_TYPE_NONE, false, false, false, false, false, false},
        {-1, false, false, false, false, false, false},
        {9, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(isEnetModuleType(c.type), c.enet);
        EXPECT_EQ(isFcModuleType(c.type), c.fc);
        EXPECT_EQ(isFc2OrFc3ModuleType(c.type), c.fc2or3);
        EXPECT_EQ(isZvFc(c.type), c.fc1);
        EXPECT_EQ(isZvFc2(c.type), c.fc2);
        EXPECT_EQ(isZvFc3(c.type), c.fc3);
    }
}

TEST(ModulePresence, OnlyPresentCounts)
{
    const CapturedLog log;
    BayInfo_t record;
    // Presence 4 (SUBSUMED) is not present either, so a test for 3 or more would be wrong.
    for (int presence = 0; presence <= 4; ++presence) {
        record.presence = presence;
        EXPECT_EQ(isModulePresent(&record), presence == 3) << presence;
    }
    EXPECT_FALSE(isModulePresent(nullptr));
    EXPECT_TRUE(log.contains("bay is null!!"));
}

// Only the first Fibre Channel type depends on the firmware: 1.99 still gives 21 and 2.01 gives
// 22. Ethernet types give 22 even with an empty version, and FC2 and FC3 give 443 whatever the
// version.
TEST(ModulePort, FollowsTypeAndFirmware)
{
    struct Case {
        int type;
        const char* version;
        int result;
        int port;
    };
    const Case cases[] = {
        {MODULE_TYPE_ZV_ENET, "1.10 2010", 0, 22}, {MODULE_TYPE_ZV_G2ENETFCOE, "", 0, 22},
        {MODULE_TYPE_ZV_FC, "1.10", 0, 21},        {MODULE_TYPE_ZV_FC, "1.99", 0, 21},
        {MODULE_TYPE_ZV_FC, "2.01", 0, 22},        {MODULE_TYPE_ZV_FC, "2.01.05", 0, 22},
        {MODULE_TYPE_ZV_FC, "v2.5", 0, 21}, // no leading number reads as 0
        {MODULE_TYPE_ZV_FC2, "0.1", 0, 443},       {MODULE_TYPE_ZV_FC3, "9.9", 0, 443},
        {MODULE_TYPE_NONE, "2.0", 17, -7},
    };
    const CapturedLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(c.version);
        BayInfo_t record;
        record.moduleType = c.type;
        record.firmwareVersion = c.version;
        record.partNumber = "PN-77";
        // No row expects -7 from a supported type, so finding it afterwards in the last row shows
        // that a failure with 17 leaves the output alone.
        int port = -7;
        EXPECT_EQ(getBayPortNumber(record, port), c.result);
        EXPECT_EQ(port, c.port);
        // A ModuleInfo keeps its version in another field than a bay record, but both functions
        // must answer alike for the same type and firmware.
        ModuleInfo module;
        module.moduleType = c.type;
        module.currentFirmware.version = c.version;
        module.partNumber = "PN-77";
        port = -7;
        EXPECT_EQ(getModulePortNumber(module, port), c.result);
        EXPECT_EQ(port, c.port);
    }
    EXPECT_TRUE(log.contains("Unsupported part number PN-77 "));
}

TEST(ClearModuleResults, ClearsOnlyTheGivenTypeWaitingForActivation)
{
    // The first enclosure has one bay for each outcome: bay 1 is cleared, bay 2 is of another
    // type, bay 3 has no context and bay 4 failed.
    auto first = makeEnclosure("A", 4, {bay(1), bay(2, MODULE_TYPE_ZV_FC2), bay(3), bay(4)});
    auto second = makeEnclosure("B", 4, {bay(4)});
    for (auto* enclosure : {first.get(), second.get()}) {
        for (auto& record : enclosure->bays) {
            if (record != nullptr) {
                // A new context starts with result 1, as the untouched bay 2 shows below. A result
                // of 0 is therefore the work of clearModuleResults.
                record->updateContext = std::make_unique<ModuleUpdateContext>();
                record->imageApplied = true;
            }
        }
    }
    first->bays[2]->updateContext.reset(); // a bay without a context is passed over
    // An update that failed left no image waiting: it stays failed.
    first->bays[3]->imageApplied = false;
    first->bays[3]->updateContext->result = 128;
    // The null entry in the list is skipped, and the enclosure after it is still handled.
    clearModuleResults({first.get(), nullptr, second.get()}, MODULE_TYPE_ZV_ENET);
    EXPECT_EQ(first->bays[0]->updateContext->result, 0);
    EXPECT_EQ(first->bays[1]->updateContext->result, 1);
    EXPECT_EQ(first->bays[3]->updateContext->result, 128);
    EXPECT_EQ(second->bays[3]->updateContext->result, 0);
}

} // namespace
