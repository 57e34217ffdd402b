/*
 * Starts the library with initializeLibrary on a TavuInterface and checks what that does to the
 * process: its current directory, the globals workDirectory and initialDirectory, the logger, the
 * signal handling and the files on disk. Paths come from the ScratchRun fixture, whose start(),
 * temp() and root() supply the places where work directories and logs may appear. Clean-up runs
 * when the TavuInterface goes out of scope. Tests that inspect its outcome therefore keep the
 * interface in an inner block and look at the disk after that block has closed.
 */
#include "Platform/Clock.h"
#include "ScratchRun.h"
#include "TavuContext.h"
#include "TavuInit.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <signal.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using records_test::fileHasLine;
using records_test::readFile;
using records_test::readLines;
using records_test::writeFile;

class StartUp : public records_test::ScratchRun {};

TEST_F(StartUp, WorkDirectoryIsPrivateAndCurrent)
{
    TavuInterface interface;
    ASSERT_EQ(initializeLibrary(interface, ""), 0);
    ASSERT_NE(interface.context(), nullptr);
    const fs::path work = start() / processName();
    EXPECT_EQ(workDirectory, work.string());
    EXPECT_EQ(initialDirectory, start().string());
    EXPECT_EQ(fs::current_path(), work);
    // The mask keeps just the nine rwx bits, so the comparison demands exactly 0700: full rights
    // for the owner and none for group or others.
    EXPECT_EQ(fs::status(work).permissions() & fs::perms::all, fs::perms::owner_all);
    // The log lives inside the directory that clean-up deletes, which is why its lines have to be
    // carried elsewhere before the run ends.
    EXPECT_EQ(getLogger()->getPath(), (work / "tavu.log").string());
    EXPECT_TRUE(fileHasLine(work / "tavu.log", "TAVU Library Version: 1.11.1.9"));
}

TEST_F(StartUp, ContextStartsWithFourEmptyEnclosures)
{
    TavuInterface interface;
    ASSERT_EQ(initializeLibrary(interface, ""), 0);
    const TavuContext& context = *interface.context();
    ASSERT_EQ(context.enclosures.size(), 4U);
    for (const auto& enclosure : context.enclosures) {
        // Fatal, because the following checks dereference the pointer.
        ASSERT_NE(enclosure, nullptr);
        EXPECT_EQ(enclosure->enclosureType, ENCLOSURE_TYPE_LARGE);
        EXPECT_EQ(enclosure->bwSession, nullptr);
        EXPECT_EQ(enclosure->primaryModuleIndex, -1);
        EXPECT_EQ(enclosure->backupModuleIndex, -1);
        for (const auto& bay : enclosure->bays) {
            EXPECT_EQ(bay, nullptr);
        }
    }
    EXPECT_EQ(context.contextKind, CONTEXT_KIND_NONE);
    EXPECT_TRUE(context.bwSessionKey.empty());
    EXPECT_EQ(context.ftpPortFirst, 1024);
    EXPECT_EQ(context.ftpPortLast, 65535);
    // -1 lies outside the range 1024 to 65535 set above, so it cannot be mistaken for a usable
    // port.
    EXPECT_EQ(context.ftpServerPort, -1);
    EXPECT_EQ(context.zvemMode, ZVEM_NOT_DETERMINED);
    EXPECT_TRUE(context.zvmInitOk);
    EXPECT_EQ(context.zvmInitResult, 1);
    EXPECT_EQ(context.zvemFirmwareMode.build, -1);
    EXPECT_TRUE(context.allFcSupportFtpPort);
    EXPECT_FALSE(context.someFcSupportFtpPort);
    EXPECT_FALSE(context.logPathGiven);
    EXPECT_EQ(context.package, nullptr);
    EXPECT_EQ(context.monitorContext, nullptr);
    EXPECT_EQ(context.logger, getLogger());
}

TEST_F(StartUp, CleanUpMergesTheLogAndLeavesTheStartDirectoryAlone)
{
    writeFile(frontEndLog(), "[front end] first console line\n");
    // The operator's own files with package members' names, here and above.
    records_test::plantOperatorFiles(start());
    records_test::plantOperatorFiles(root());
    std::string work;
    {
        TavuInterface interface;
        ASSERT_EQ(initializeLibrary(interface, ""), 0);
        // Taken while the interface lives, because clean-up empties the global, as checked further
        // down.
        work = workDirectory;
        // A file and a subdirectory in the work directory: clean-up has to remove the whole tree,
        // while files of the same names in the start directory and in root() must survive.
        writeFile(fs::path(work) / "PackageDesc.xml", "extracted\n");
        fs::create_directory(fs::path(work) / "zvfc2");
        TAVU_LOG("a record of the run");
    }
    const std::vector<std::string> lines = readLines(frontEndLog());
    ASSERT_GE(lines.size(), 3U);
    // The console line written before start-up must still come first, so the merge has to append
    // to the front-end log and not replace it.
    EXPECT_EQ(lines[0], "[front end] first console line");
    EXPECT_TRUE(fileHasLine(frontEndLog(), "TAVU Library Version: 1.11.1.9"));
    EXPECT_TRUE(fileHasLine(frontEndLog(), "a record of the run"));
    EXPECT_FALSE(fileHasLine(frontEndLog(), "Cleanup failed"));

    EXPECT_FALSE(fs::exists(work));
    EXPECT_TRUE(workDirectory.empty());
    EXPECT_EQ(fs::current_path(), start());
    EXPECT_TRUE(records_test::operatorFilesIntact(start()));
    EXPECT_TRUE(records_test::operatorFilesIntact(root()));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(start())) {
        left.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so both lists are sorted before they are compared.
    // Comparing whole lists also catches an unexpected leftover, not just a missing file.
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = records_test::operatorFileNames();
    expected.push_back(processName() + ".log");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

TEST_F(StartUp, TheLibraryLogJoinsTheFrontEndLogWhereverItIs)
{
    const fs::path other = root() / "other";
    fs::create_directory(other);
    setEnvironment("TMPDIR", other.string());
    const std::string name = processName() + ".log";
    // Each round places the front-end log in one of the three directories and expects the
    // library's lines to end up in exactly that file.
    for (const fs::path& directory : {start(), temp(), other}) {
        SCOPED_TRACE(directory.string());
        writeFile(directory / name, "[front end] line\n");
        {
            TavuInterface interface;
            ASSERT_EQ(initializeLibrary(interface, ""), 0);
        }
        const std::vector<std::string> lines = readLines(directory / name);
        ASSERT_GE(lines.size(), 2U);
        EXPECT_EQ(lines[0], "[front end] line");
        EXPECT_TRUE(fileHasLine(directory / name, "TAVU Library Version"));
        fs::remove(directory / name);
        // With the joined log deleted, no file of that name may remain in any of the three places.
        // This shows that no second copy was written, and it gives the next round a clean start.
        for (const fs::path& elsewhere : {start(), temp(), other}) {
            EXPECT_FALSE(fs::exists(elsewhere / name));
        }
    }
}

TEST_F(StartUp, ALeftoverDirectoryOfTheSameNameIsNeitherUsedNorRemoved)
{
    const fs::path stale = start() / processName();
    fs::create_directory(stale);
    writeFile(stale / "keep.txt", "from an earlier run\n");
    std::string work;
    {
        TavuInterface interface;
        ASSERT_EQ(initializeLibrary(interface, ""), 0);
        work = workDirectory;
        // The name is already taken in the start directory, so the work directory moves to the
        // temporary directory under the same name.
        EXPECT_EQ(work, (temp() / processName()).string());
    }
    EXPECT_EQ(readFile(stale / "keep.txt"), "from an earlier run\n");
    EXPECT_FALSE(fs::exists(work));
    // No front-end log anywhere: the library log is kept next to the work
    // directory rather than lost with it.
    EXPECT_TRUE(fileHasLine(temp() / (processName() + ".log"), "TAVU Library Version"));
}

TEST_F(StartUp, TemporaryDirectoryFallbacks)
{
    struct Case {
        const char* name;
        // An absent value stands for a variable that is not set, an empty string for one that is
        // set to nothing. The third case expects both to be treated alike.
        std::optional<std::string> temp;
        std::optional<std::string> tmpdir;
        fs::path expectedBase;
    };
    const fs::path other = root() / "other";
    fs::create_directory(other);
    const Case cases[] = {
        {"TEMP first", temp().string(), other.string(), temp()},
        {"then TMPDIR", std::nullopt, other.string(), other},
        {"empty TEMP is unset", std::string(), other.string(), other},
        {"then /tmp", std::nullopt, std::nullopt, fs::path("/tmp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A start directory where nothing can be created, even by root.
        fs::current_path("/proc");
        setEnvironment("TEMP", c.temp);
        setEnvironment("TMPDIR", c.tmpdir);
        std::string work;
        {
            TavuInterface interface;
            ASSERT_EQ(initializeLibrary(interface, ""), 0);
            work = workDirectory;
            EXPECT_EQ(work, (c.expectedBase / processName()).string());
            EXPECT_EQ(fs::current_path(), fs::path(work));
        }
        EXPECT_FALSE(fs::exists(work));
        // Clean-up must return to the start directory even though nothing could be created there.
        EXPECT_EQ(fs::current_path(), fs::path("/proc"));
        std::error_code ignored;
        // Without a front-end log the library log stays beside the work directory. In the last
        // case that is /tmp itself, so it is deleted by hand; the error_code overload keeps a
        // failed removal from throwing.
        fs::remove(c.expectedBase / (processName() + ".log"), ignored);
    }
}

TEST_F(StartUp, FailsClearlyWhenNoDirectoryTakesTheWorkDirectory)
{
    // Nothing can be created in /proc, and /dev/null is not a directory, so nothing can exist
    // below it. A TEMP that is set but unusable ends start-up with an error; the search does not
    // go on to /tmp.
    for (const char* unusable : {"/proc", "/dev/null/sub"}) {
        SCOPED_TRACE(unusable);
        fs::current_path("/proc");
        setEnvironment("TEMP", std::string(unusable));
        // A new interface for each round, since a second start-up on the same one stops the
        // process.
        TavuInterface interface;
        EXPECT_EQ(initializeLibrary(interface, ""), 24);
        EXPECT_EQ(interface.context(), nullptr);
        EXPECT_TRUE(workDirectory.empty());
        EXPECT_EQ(fs::current_path(), fs::path("/proc"));
    }
}

TEST_F(StartUp, ASecondStartUpOnOneInterfaceStopsTheProcess)
{
    // In this style the child process runs the test binary again up to the EXPECT_EXIT statement,
    // instead of continuing from a fork of a process that may already have threads. The child thus
    // performs its own first start-up before the second one stops it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TavuInterface interface;
    ASSERT_EQ(initializeLibrary(interface, ""), 0);
    // It would drop the first run's context and leave its work directory.
    EXPECT_EXIT((void)initializeLibrary(interface, ""), ::testing::ExitedWithCode(1),
                "\\*\\* ASSERT: \\([0-9]+\\) TavuInit\\.cpp\\[[0-9]+\\]");
}

TEST_F(StartUp, AGivenLogPathReceivesTheLibraryLog)
{
    writeFile(frontEndLog(), "[front end] line\n");
    {
        TavuInterface interface;
        // Relative to the start directory, as the operator typed it.
        ASSERT_EQ(initializeLibrary(interface, "run.log"), 0);
        EXPECT_TRUE(interface.context()->logPathGiven);
        EXPECT_EQ(interface.context()->logPath, (start() / "run.log").string());
        // During the run the log is written inside the work directory under the given file name;
        // only clean-up brings it to the path that was asked for.
        EXPECT_EQ(getLogger()->getPath(), workDirectory + "/run.log");
    }
    EXPECT_TRUE(fileHasLine(start() / "run.log", "TAVU Library Version"));
    // With a log path given, the front-end log must stay byte for byte as it was.
    EXPECT_EQ(readFile(frontEndLog()), "[front end] line\n");
}

TEST_F(StartUp, APeerClosingItsSocketCannotEndTheProcess)
{
    TavuInterface interface;
    ASSERT_EQ(initializeLibrary(interface, ""), 0);
    struct sigaction current {};
    // A null new action makes sigaction a pure query. The default action for SIGPIPE ends the
    // process; once ignored, a write to a closed socket fails with EPIPE instead.
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_IGN);
}

TEST_F(StartUp, AConsoleInterruptIsLoggedAndIgnored)
{
    TavuInterface interface;
    ASSERT_EQ(initializeLibrary(interface, ""), 0);
    const fs::path log = fs::path(workDirectory) / "tavu.log";
    ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
    const auto deadline = tavu::platform::clock().now() + std::chrono::seconds(10);
    // The log lines may appear some time after kill returns, so the file is polled for up to ten
    // seconds. Reaching the checks below at all shows that the interrupt did not end the process.
    while (!fileHasLine(log, "WARNING: User may not interrupt Firmware update process") &&
           tavu::platform::clock().now() < deadline) {
        tavu::platform::sleepMs(10);
    }
    EXPECT_TRUE(fileHasLine(log, "Got signal 2"));
    EXPECT_TRUE(fileHasLine(log, "WARNING: User may not interrupt Firmware update process"));
}

} // namespace
