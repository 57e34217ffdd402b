/*
 * Checks the path, elapsed-time, process and file helpers. Paths and durations are table-driven,
 * while the process and file checks compare against the running system and a temporary directory.
 */
#include "ProcessUtil.h"

#include "LogRecord.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <unistd.h>

namespace {

TEST(ProcessUtilTest, AbsolutePaths)
{
    struct Case {
        std::string path;
        bool absolute;
    };
    // A leading slash or backslash is enough, but a drive letter counts only when a backslash
    // follows, so "C:/pkg.bin" is relative here.
    const Case cases[] = {
        {"/tmp/x", true},   {"\\share\\x", true}, {"C:\\pkg.bin", true}, {"C:/pkg.bin", false},
        {"C:", false},      {"pkg.bin", false},   {"./pkg.bin", false},  {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isAbsolutePath(c.path), c.absolute);
    }
    EXPECT_EQ(makeAbsolutePath("/work", "pkg.bin"), "/work/pkg.bin");
    EXPECT_EQ(makeAbsolutePath("/work", "/tmp/pkg.bin"), "/tmp/pkg.bin");
    // An empty directory adds no separator, otherwise the result would turn into the absolute
    // "/pkg.bin".
    EXPECT_EQ(makeAbsolutePath("", "pkg.bin"), "pkg.bin");
}

TEST(ProcessUtilTest, ElapsedTime)
{
    struct Case {
        std::int64_t seconds;
        std::string text;
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5. Hours do not wrap at a day and may grow to three digits, and
    // a negative span shows as zero.
    const Case cases[] = {
        {0, "00:00:00"},     {59, "00:00:59"},       {3725, "01:02:05"},
        {100000, "27:46:40"}, {360000, "100:00:00"},  {-5, "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const ElapsedTimer timer{1000, 1000 + c.seconds, true};
        EXPECT_EQ(formatElapsedTime(timer), c.text);
    }
    // The end value 0 must be ignored while the timer runs. The upper bound of 12 leaves room for
    // the clock to tick between the calls.
    const ElapsedTimer running{static_cast<std::int64_t>(std::time(nullptr)) - 10, 0, false};
    EXPECT_GE(elapsedSeconds(running), 10);
    EXPECT_LE(elapsedSeconds(running), 12);
}

TEST(ProcessUtilTest, ProcessTextsAndFiles)
{
    EXPECT_EQ(getProcessIdString(), std::to_string(getpid()));
    const std::string stamp = getTimestamp();
    EXPECT_TRUE(tavu::test::isCtimeText(stamp)) << stamp;

    tavu::test::TempDir dir;
    tavu::test::writeFile(dir.file("f"), "x");
    EXPECT_TRUE(fileExists(dir.file("f")));
    EXPECT_TRUE(fileExists(dir.path().string()));
    EXPECT_FALSE(fileExists(dir.file("g")));
    EXPECT_FALSE(fileExists(""));
    EXPECT_FALSE(getCurrentDirectory().empty());
    EXPECT_EQ(getCurrentDirectory(), std::filesystem::current_path().string());
}

} // namespace
