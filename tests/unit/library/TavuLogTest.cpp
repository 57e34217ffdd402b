#include "TavuLog.h"

#include "Platform/Thread.h"
#include "LogRecord.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using tavu::test::LogRecord;
using tavu::test::parseLogRecord;
using tavu::test::readLines;
using tavu::test::TempDir;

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
    LogRecord record;
    ASSERT_TRUE(parseLogRecord(lines[0], record)) << lines[0];
    EXPECT_EQ(record.thread, std::to_string(tavu::platform::currentThreadId()));
    EXPECT_EQ(record.file, "TavuLogTest.cpp");
    EXPECT_EQ(record.line, std::to_string(line));
    EXPECT_EQ(record.message, "Bay 3: ready");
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

TEST_F(TavuLogTest, DestroyedLoggerComesBackWithAnEmptyPath)
{
    TAVU_LOG("before clean-up");
    delete getLogger();
    TAVU_LOG("after clean-up");
    EXPECT_EQ(getLogger()->getPath(), "");
    EXPECT_EQ(readLines(logPath_).size(), 1U);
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
    LogRecord record;
    ASSERT_TRUE(parseLogRecord(lines[0], record));
    EXPECT_EQ(record.message, std::string(1023, 'x'));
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
        LogRecord record;
        ASSERT_TRUE(parseLogRecord(line, record)) << line.substr(0, 120);
        int t = -1;
        int i = -1;
        ASSERT_EQ(std::sscanf(record.message.c_str(), "T%d #%d", &t, &i), 2);
        ASSERT_TRUE(t >= 0 && t < threadCount);
        const std::string body(900, static_cast<char>('a' + t));
        EXPECT_TRUE(record.message.ends_with(" " + body));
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
