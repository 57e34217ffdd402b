/*
 * Pins down how FirmwareVersion splits a text into major, minor and build, prints them again and
 * orders two versions. A part that is missing or not a number is stored as -1, and that value
 * carries through to the printed form, isZero and the ordering.
 */
#include "FirmwareVersion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FirmwareVersionTest, ParseAndPrint)
{
    struct Case {
        std::string text;
        int major;
        int minor;
        int build;
        std::string printed;
        bool zero;
    };
    // Without a build the minor is padded to two digits, so "3.7" prints as "3.07"; with one it is
    // not, and "4.01.0" prints as "4.1.0". A fourth part is ignored. "0.0" counts as zero but
    // "0.0.0" does not, because its build is 0 and not -1.
    const Case cases[] = {
        {"3.70", 3, 70, -1, "3.70", false},
        {"3.7", 3, 7, -1, "3.07", false},
        {"4.10.2", 4, 10, 2, "4.10.2", false},
        {"4.01.0", 4, 1, 0, "4.1.0", false},
        {"", 0, -1, -1, "0.-1", false},
        {"0.0", 0, 0, -1, "0.00", true},
        {"0.0.0", 0, 0, 0, "0.0.0", false},
        {"3.7a", 3, -1, -1, "3.-1", false},
        {"x.5", -1, 5, -1, "-1.05", false},
        {"1.2.3.4", 1, 2, 3, "1.2.3", false},
        {"5", 5, -1, -1, "5.-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        const FirmwareVersion version(c.text);
        EXPECT_EQ(version.major, c.major);
        EXPECT_EQ(version.minor, c.minor);
        EXPECT_EQ(version.build, c.build);
        EXPECT_EQ(version.toString(), c.printed);
        EXPECT_EQ(version.isZero(), c.zero);
    }
    EXPECT_TRUE(FirmwareVersion().isZero());
    EXPECT_EQ(FirmwareVersion().toString(), "0.00");

    FirmwareVersion reused("9.9.9");
    // Parsing again must reset the build to -1, or the old 9 would remain and print as "3.70.9".
    reused.parse("3.70");
    EXPECT_EQ(reused.toString(), "3.70");
}

TEST(FirmwareVersionTest, OrdersNumericallyWithMissingBuildFirst)
{
    struct Case {
        const char* left;
        const char* right;
        bool less;
    };
    // Parts compare as numbers, so 3.9 comes before 3.10. A missing build is -1 and sorts below
    // build 0, which puts 4.10 before 4.10.0.
    const Case cases[] = {
        {"3.70", "3.70.1", true},
        {"3.70.1", "3.70", false},
        {"3.70", "3.70", false},
        {"2.99", "3.0", true},
        {"3.0", "2.99", false},
        {"4.10", "4.10.0", true},
        {"3.9", "3.10", true},
        {"3.10", "3.9", false},
        {"4.2.9", "4.2.10", true},
        {"10.0", "9.99", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " < " + c.right);
        EXPECT_EQ(FirmwareVersion(c.left) < FirmwareVersion(c.right), c.less);
    }
}

} // namespace
