/*
 * Exercises the process-wide logger by writing records and reading the file back, either as whole
 * lines or split by parseLogRecord. The fixture replaces the logger around each test, because its
 * path and its count of lost records would otherwise carry over. The tests cover the record
 * format, the message limit, lost records, a shortage of descriptors, a deleted log file and
 * concurrent writers. The fatal assertion is tested apart from the fixture, in a child process.
 */
#include "TavuLog.h"

#include "LogRecord.h"
#include "Platform/Thread.h"
#include "TempDir.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using tavu::test::LogRecord;
using tavu::test::parseLogRecord;
using tavu::test::readLines;
using tavu::test::TempDir;

// TearDown runs before the members are destroyed, so the logger is gone by the time dir_ removes
// the directory. dir_ has to precede logPath_, which is initialised from it.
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
    // The logging statement must stay on the very next line, or the expected line number no longer
    // matches.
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
    // Backslashes are treated as separators on this platform too, so a path in Windows form is
    // shortened the same way.
    EXPECT_EQ(sourceBaseName("/src/library/TavuLog.cpp"), "TavuLog.cpp");
    EXPECT_EQ(sourceBaseName("C:\\src\\library\\TavuLog.cpp"), "TavuLog.cpp");
    EXPECT_EQ(sourceBaseName("TavuLog.cpp"), "TavuLog.cpp");
}

TEST_F(TavuLogTest, RecordsBeforeThePathIsSetAreDroppedQuietly)
{
    // SetUp has already set a path, so the logger is destroyed again to get one without.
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
    // Deleting the object directly has to work like destroyLogger: the next getLogger call makes a
    // new logger instead of handing out the dead one. With its path empty, the second record is
    // dropped and the file keeps one line.
    delete getLogger();
    TAVU_LOG("after clean-up");
    EXPECT_EQ(getLogger()->getPath(), "");
    EXPECT_EQ(readLines(logPath_).size(), 1U);
}

// A log that cannot be written loses records, but not silently: the first
// loss is told once on standard error, and the next record written is
// preceded by the count of the lost ones.
TEST_F(TavuLogTest, LostRecordsAreToldOnceAndCounted)
{
    // The parent directory does not exist, so opening the file fails; the log must not create the
    // directory itself.
    getLogger()->setPath(dir_.file("missing/tavu.log"));
    testing::internal::CaptureStderr();
    TAVU_LOG("lost");
    TAVU_LOG("lost too");
    TAVU_LOG("and this");
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "tavu: cannot write the log " + dir_.file("missing/tavu.log") +
                        " - No such file or directory; records are being lost\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("missing")));
    EXPECT_EQ(getLogger()->lostRecords(), 3U);
    // Changing the path keeps the count of three losses. The next record writes the notice first
    // and then itself, which together with "kept too" makes three lines, and the count returns to
    // zero.
    getLogger()->setPath(logPath_);
    TAVU_LOG("kept");
    TAVU_LOG("kept too");
    EXPECT_EQ(getLogger()->lostRecords(), 0U);
    const auto lines = readLines(logPath_);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_TRUE(lines[0].ends_with("] : Lost 3 log records before this one: the log could not "
                                   "be written - No such file or directory"))
        << lines[0];
    EXPECT_TRUE(lines[1].ends_with("] : kept"));
    EXPECT_TRUE(lines[2].ends_with("] : kept too"));
}

// The record that says a descriptor was missing must not be lost for want of
// one: the log gives up its spare to write it, and takes a spare again.
TEST_F(TavuLogTest, ARecordIsWrittenWhenNoDescriptorIsLeft)
{
    TAVU_LOG("before");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Only the soft limit is lowered, so the test can raise it again without privileges. At 256
    // the loop below soon runs out of descriptors.
    rlimit low = saved;
    low.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> held;
    for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0;
         fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) {
        held.push_back(fd);
    }
    // errno is saved at once, before logging or another system call can overwrite it.
    const int error = errno;
    TAVU_LOG("no descriptor left");
    // The log took its spare again with the descriptor that record used, so
    // the next record is written the same way.
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // A failed probe means no descriptor was left over, so the spare is held again. If the probe
    // succeeds it is kept open, so that the next record still meets a full table.
    const bool spareRetaken = probe < 0;
    if (probe >= 0) {
        held.push_back(probe);
    }
    TAVU_LOG("still none");
    // Descriptors and limit are restored before the checks, because readLines needs a descriptor
    // and a failed assertion would leave later tests without any.
    for (const int fd : held) {
        ::close(fd);
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_EQ(error, EMFILE);
    EXPECT_EQ(getLogger()->lostRecords(), 0U);
    EXPECT_TRUE(spareRetaken);
    const auto lines = readLines(logPath_);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_TRUE(lines[1].ends_with("] : no descriptor left"));
    EXPECT_TRUE(lines[2].ends_with("] : still none"));
}

TEST_F(TavuLogTest, LongMessagesAreCutAt1023Characters)
{
    const std::string longText(2000, 'x');
    TAVU_LOG("%s", longText.c_str());

    // The limit counts the formatted text, not the arguments: 1022 characters plus "!" fit
    // exactly, while 1023 plus "!" lose the exclamation mark.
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
    // The length 14 covers "visible", the NUL and "hidden", so the string really holds the part
    // that must not reach the log.
    writeLogRecord(getLogger(), std::string("visible\0hidden", 14), "x.cpp", 7);
    const auto lines = readLines(logPath_);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(lines[0].ends_with("[x.cpp:7] : visible")) << lines[0];
}

TEST_F(TavuLogTest, DeletedLogFileIsCreatedAgainByTheNextRecord)
{
    // A descriptor kept open across the removal would send the second record into the unlinked
    // file, and no file would appear under this path.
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
    // Eight threads with 150 records each give 1200 lines. A message is at most 908 characters,
    // such as "T7 #149 " plus the body, so it stays below the cut at 1023 and its end can be
    // checked.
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
    // A missing key starts at 0, so each thread's numbers must run 0, 1, 2 without a gap or a
    // repeat.
    std::map<int, int> nextIndex;
    for (const auto& line : lines) {
        LogRecord record;
        ASSERT_TRUE(parseLogRecord(line, record)) << line.substr(0, 120);
        int t = -1;
        int i = -1;
        // sscanf reads just the two numbers at the front; the body is compared separately, and
        // letters from another thread in it would fail that check.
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
    // This style runs the test program again for the child instead of continuing from a plain
    // fork, which matters once a process has had several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // As with the record test, the assertion must directly follow this line. The expected text is
    // a regular expression anchored at both ends, so extra output on standard error fails the
    // test.
    const int line = __LINE__ + 1;
    EXPECT_EXIT(TAVU_ASSERT(1 + 1 == 3), ::testing::ExitedWithCode(1),
                "^\\*\\* ASSERT: \\([0-9]+\\) TavuLogTest\\.cpp\\[" + std::to_string(line) +
                    "\\]\n$");
}

} // namespace
