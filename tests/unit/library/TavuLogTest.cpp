#include "TavuLog.h"

#include "Platform/Thread.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using tavu::test::readLines;
using tavu::test::TempDir;

// "[Sat Dec 12 04:49:02 2026] (1234)[TavuLogTest.cpp:56] : message"
const std::regex recordPattern(
    R"(^\[[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\] )"
    R"(\(([0-9]+)\)\[([^\]:/\\]+):([0-9]+)\] : (.*)$)");

class TavuLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        destroyLogger();
        ASSERT_NE(getLogger(), nullptr);
        getLogger()->setPath(logPath_);
    }
    void TearDown() override { destroyLogger(); }

    TempDir dir_;
    std::string logPath_ = dir_.file("tavu.log");
};

TEST_F(TavuLogTest, RecordCarriesTimeThreadBaseNameLineAndMessage)
{
    const int line = __LINE__ + 1;
    TAVU_LOG("Bay %d: %s", 3, "ready");

    const auto lines = readLines(logPath_);
    ASSERT_EQ(lines.size(), 1U);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, recordPattern)) << lines[0];
    EXPECT_EQ(match[1].str(), std::to_string(tavu::platform::currentThreadId()));
    EXPECT_EQ(match[2].str(), "TavuLogTest.cpp");
    EXPECT_EQ(match[3].str(), std::to_string(line));
    EXPECT_EQ(match[4].str(), "Bay 3: ready");
}

TEST_F(TavuLogTest, BaseNameDropsEitherKindOfDirectory)
{
    EXPECT_EQ(sourceBaseName("/src/library/TavuLog.cpp"), "TavuLog.cpp");
    EXPECT_EQ(sourceBaseName("C:\\src\\library\\TavuLog.cpp"), "TavuLog.cpp");
    EXPECT_EQ(sourceBaseName("TavuLog.cpp"), "TavuLog.cpp");
}

TEST_F(TavuLogTest, RecordsBeforeThePathIsSetAreDroppedQuietly)
{
    destroyLogger();
    TAVU_LOG("nobody reads this");
    EXPECT_EQ(getLogger()->getPath(), "");
    getLogger()->setPath(logPath_);
    TAVU_LOG("after");

    const auto lines = readLines(logPath_);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("] : after"), std::string::npos);
}

TEST_F(TavuLogTest, UnwritablePathDropsTheRecordAndGoesOn)
{
    getLogger()->setPath(dir_.file("missing/tavu.log"));
    TAVU_LOG("lost");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("missing")));
    getLogger()->setPath(logPath_);
    TAVU_LOG("kept");
    EXPECT_EQ(readLines(logPath_).size(), 1U);
}

TEST_F(TavuLogTest, LongMessagesAreCutAt1023Characters)
{
    const std::string longText(2000, 'x');
    TAVU_LOG("%s", longText.c_str());

    EXPECT_EQ(formatText("%s", longText.c_str()), std::string(1023, 'x'));
    std::string out;
    EXPECT_EQ(std::string(formatString(out, "%s!", std::string(1022, 'y').c_str())),
              std::string(1022, 'y') + "!");
    EXPECT_EQ(formatText("%s!", std::string(1023, 'y').c_str()), std::string(1023, 'y'));

    const auto lines = readLines(logPath_);
    ASSERT_EQ(lines.size(), 1U);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, recordPattern));
    EXPECT_EQ(match[4].str(), std::string(1023, 'x'));
}

TEST_F(TavuLogTest, MessageIsTakenUpToItsFirstNul)
{
    writeLogRecord(getLogger(), std::string("visible\0hidden", 14), "x.cpp", 7);
    const auto lines = readLines(logPath_);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(lines[0].ends_with("[x.cpp:7] : visible")) << lines[0];
}

TEST_F(TavuLogTest, DeletedLogFileIsCreatedAgainByTheNextRecord)
{
    TAVU_LOG("first");
    ASSERT_TRUE(std::filesystem::remove(logPath_));
    TAVU_LOG("second");

    const auto lines = readLines(logPath_);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(lines[0].ends_with("] : second"));
}

TEST_F(TavuLogTest, ConcurrentWritersNeverMixRecords)
{
    constexpr int threadCount = 8;
    constexpr int recordsPerThread = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t] {
            // Long bodies make a torn write likely if records were not atomic.
            const std::string body(900, static_cast<char>('a' + t));
            for (int i = 0; i < recordsPerThread; ++i) {
                TAVU_LOG("T%d #%d %s", t, i, body.c_str());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }

    const auto lines = readLines(logPath_);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(threadCount * recordsPerThread));
    std::map<int, int> nextIndex;
    for (const auto& line : lines) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, recordPattern)) << line.substr(0, 120);
        int t = -1;
        int i = -1;
        ASSERT_EQ(std::sscanf(match[4].str().c_str(), "T%d #%d", &t, &i), 2);
        ASSERT_TRUE(t >= 0 && t < threadCount);
        const std::string body(900, static_cast<char>('a' + t));
        EXPECT_TRUE(match[4].str().ends_with(" " + body));
        // Each thread's records appear in the order it wrote them.
        EXPECT_EQ(i, nextIndex[t]++);
    }
}

TEST(TavuLogDeathTest, FatalAssertionNamesThreadFileAndLineAndExitsWithOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int line = __LINE__ + 1;
    EXPECT_EXIT(TAVU_ASSERT(1 + 1 == 3), ::testing::ExitedWithCode(1),
                "^\\*\\* ASSERT: \\([0-9]+\\) TavuLogTest\\.cpp\\[" + std::to_string(line) +
                    "\\]\n$");
}

} // namespace
