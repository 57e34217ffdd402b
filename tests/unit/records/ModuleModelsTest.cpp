/*
 * Checks the module model table and lookupModuleType, which turns a part number into a module
 * type. The table ends in a row with empty texts and MODULE_TYPE_NONE, so loops over the real
 * models stop one short of its size. Unique part numbers, checked in the first test, are what lets
 * the second find every row by its own number.
 */
#include "ModuleModels.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

namespace {

TEST(ModuleModels, FifteenModelsAndATerminatingRow)
{
    // The counts add up to 15, which is also the index of the terminating row. The maps are
    // compared whole, so a row of an unlisted type fails too.
    const std::map<int, int> expectedPerType = {
        {MODULE_TYPE_ZV_ENET, 4},  {MODULE_TYPE_ZV_FC, 3},        {MODULE_TYPE_ZV_FC2, 1},
        {MODULE_TYPE_ZV_FC3, 2},   {MODULE_TYPE_ZV_ENETFCOE, 1},  {MODULE_TYPE_ZV_RACK, 1},
        {MODULE_TYPE_ZV_G2ENET, 1}, {MODULE_TYPE_ZV_G2ENETFCOE, 2},
    };
    std::map<int, int> perType;
    std::set<std::string_view> partNumbers;
    for (std::size_t i = 0; i + 1 < ModuleModelTable.size(); ++i) {
        const ModuleModel& row = ModuleModelTable[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(row.index, static_cast<int>(i));
        EXPECT_FALSE(row.partNumber.empty());
        EXPECT_FALSE(row.productName.empty());
        // A duplicate part number would make every later row unreachable.
        EXPECT_TRUE(partNumbers.insert(row.partNumber).second);
        ++perType[row.moduleType];
    }
    EXPECT_EQ(perType, expectedPerType);
    const ModuleModel& last = ModuleModelTable.back();
    EXPECT_EQ(last.index, 15);
    EXPECT_TRUE(last.partNumber.empty());
    EXPECT_TRUE(last.productName.empty());
    EXPECT_EQ(last.moduleType, MODULE_TYPE_NONE);
}

TEST(ModuleModels, EveryModelIsFoundByItsPartNumber)
{
    for (std::size_t i = 0; i + 1 < ModuleModelTable.size(); ++i) {
        const ModuleModel& row = ModuleModelTable[i];
        SCOPED_TRACE(std::string(row.partNumber));
        EXPECT_EQ(lookupModuleType(row.partNumber), row.moduleType);
    }
}

TEST(ModuleModels, OnlyAnExactPartNumberMatches)
{
    const std::string known(ModuleModelTable[4].partNumber);
    // This case differs from the known number only if row 4's part number contains an upper-case
    // letter; keep that in mind when reordering the table.
    std::string lowered = known;
    for (char& c : lowered) {
        // tolower is undefined for negative values, which a plain char may hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The appended '\0' in the last case counts towards the string's length, so a comparison that
    // stops at the first null character would wrongly match.
    const std::string cases[] = {
        "",                              // must not match the terminating row
        "UNKNOWN-PART",
        known + " ",                     // trailing blank
        " " + known,
        known.substr(0, known.size() - 1), // prefix
        known + "X",
        lowered,
        std::string(known) + '\0',
    };
    for (const std::string& partNumber : cases) {
        SCOPED_TRACE(partNumber);
        EXPECT_EQ(lookupModuleType(partNumber), MODULE_TYPE_NONE);
    }
}

} // namespace
