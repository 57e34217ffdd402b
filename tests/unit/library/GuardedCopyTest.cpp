/*
 * Checks the fixed-size string helpers guardedCopy and guardedAppend, first on input that fits and
 * then on input that does not. The fitting cases run in the test process and look at the
 * destination array. An overflow ends the calling process, so those cases run in a child and leave
 * their evidence in two files. The parent then reads both files and compares them with text built
 * from the same parameters and source location.
 */
#include "TavuLog.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

namespace {

using tavu::test::readFile;
using tavu::test::readLines;
using tavu::test::TempDir;

TEST(GuardedCopyTest, CopyFillsAndTerminatesWhenTheSourceFits)
{
    char field[8];
    std::memset(field, 'z', sizeof field);
    guardedCopy(field, "abc");
    EXPECT_STREQ(field, "abc");
    // The rest is zeroed, so no earlier contents survive behind the NUL.
    for (std::size_t i = 3; i < sizeof field; ++i) {
        EXPECT_EQ(field[i], '\0') << i;
    }
    // Seven characters and the NUL fill all eight bytes, the longest text this field can hold.
    guardedCopy(field, "1234567");
    EXPECT_STREQ(field, "1234567");
    guardedCopy(field, nullptr);
    EXPECT_STREQ(field, "");
}

TEST(GuardedCopyTest, TwoHundredFiftyFiveCharactersFitInto256Bytes)
{
    // The upper edge for this size: 255 characters plus the NUL take exactly 256 bytes.
    char field[256];
    const std::string text(255, 'q');
    guardedCopy(field, text.c_str());
    EXPECT_EQ(std::string(field), text);
}

TEST(GuardedCopyTest, AppendAddsWhileThereIsRoomForTheNul)
{
    char field[8] = "abc";
    guardedAppend(field, "de");
    EXPECT_STREQ(field, "abcde");
    // "abcde" plus "fg" is seven characters, so the NUL lands in the last byte. Appending an empty
    // text to the full field must still succeed.
    guardedAppend(field, "fg");
    EXPECT_STREQ(field, "abcdefg");
    guardedAppend(field, "");
    EXPECT_STREQ(field, "abcdefg");
}

// OverflowCase keeps a bare pointer to these characters, so the string has to outlive the
// parameterised tests. A temporary would leave the pointer dangling.
const std::string fullField(255, 'f');

struct OverflowCase {
    const char* name;
    std::size_t textLength;
    const char* initial; // destination contents before the call
    bool append;
};

// GoogleTest finds this through argument-dependent lookup and prints the case name rather than the
// raw bytes of the struct.
void PrintTo(const OverflowCase& c, std::ostream* out)
{
    *out << c.name;
}

class GuardedOverflowDeathTest : public ::testing::TestWithParam<OverflowCase> {};

// The child sends its standard output to a file and its log into the same
// directory, so the parent can check the exact console line and records. The
// forked child must see the parent's directory, so no re-executing style.
TEST_P(GuardedOverflowDeathTest, EndsTheProcessAfterTheConsoleLineAndFiveRecords)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const OverflowCase& c = GetParam();
    TempDir dir;
    const std::string consolePath = dir.file("console.txt");
    const std::string logPath = dir.file("tavu.log");
    const std::string source(c.textLength, 's');
    // Both processes compute the same location; the records must carry it.
    const auto where = LogSourceLocation::current();

    // Exit code 1 has to come from the guarded call. Code 3 means the redirect failed and 2 means
    // the call returned, so neither can pass for the expected end.
    EXPECT_EXIT(
        {
            if (std::freopen(consolePath.c_str(), "w", stdout) == nullptr) {
                std::_Exit(3);
            }
            getLogger()->setPath(logPath);
            char field[256];
            std::strcpy(field, c.initial);
            if (c.append) {
                guardedAppend(field, source.c_str(), where);
            } else {
                guardedCopy(field, source.c_str(), where);
            }
            std::_Exit(2);
        },
        ::testing::ExitedWithCode(1), "");

    EXPECT_EQ(readFile(consolePath), "ERROR: An exception occurred. TAVU cannot continue.\n");
    const auto records = readLines(logPath);
    ASSERT_EQ(records.size(), 5U);
    const std::string prefix = "[GuardedCopyTest.cpp:" + std::to_string(where.line()) + "] : ";
    const std::string expected[] = {
        "ERROR: An exception occurred. TAVU cannot continue.",
        "Buffer overflow caught!!!!",
        "Source = '" + source + "'",
        "Destination size = 256",
        "Destination contents = '" + std::string(c.initial) + "'",
    };
    // Only the end of each record is compared, because the time and thread in front of it differ
    // from run to run.
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(records[i].ends_with(prefix + expected[i])) << records[i];
    }
}

// Each case needs 257 bytes, one more than the field has: 256 + 1 for the copy, 6 + 250 + 1 and
// 255 + 1 + 1 for the appends.
INSTANTIATE_TEST_SUITE_P(
    Overflows, GuardedOverflowDeathTest,
    ::testing::Values(OverflowCase{"CopyOf256Characters", 256, "old", false},
                      OverflowCase{"AppendPastTheEnd", 250, "123456", true},
                      OverflowCase{"AppendOneTooMany", 1, fullField.c_str(), true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
