#include "ScratchRun.h"
#include "TavuContext.h"
#include "TavuInit.h"
#include "TavuInterface.h"
#include "TavuNotice.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using records_test::fileHasLine;

// The Bayward sessions' clean-up with the real client runs in the lab
// (tests/e2e/bwclient/CleanupLabTest.cpp); the unreachable Bayward in
// ProductCleanupTest.cpp.
class CleanUp : public records_test::ScratchRun {};

TEST_F(CleanUp, NothingToCleanIsNoFailure)
{
    records_test::writeFile(frontEndLog(), "");
    {
        TavuInterface interface;
        ASSERT_EQ(initializeLibrary(interface, ""), 0);
    }
    EXPECT_TRUE(fileHasLine(frontEndLog(), "TAVU Library Version"));
    EXPECT_FALSE(fileHasLine(frontEndLog(), "Cleanup failed"));
}

// A work directory that cannot be removed (here a file system is mounted
// inside it, in a mount name space of the test's own) is told on the
// console, whose lines the front-end log keeps: unpacked images may be left
// there.
TEST_F(CleanUp, AWorkDirectoryThatCannotBeRemovedIsTold)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<std::string> shown;
        setTavuNoticeSink([&shown](const std::string& line) { shown.push_back(line); });
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            _exit(2);
        }
        std::string work;
        {
            TavuInterface interface;
            if (initializeLibrary(interface, "") != 0) {
                _exit(3);
            }
            work = workDirectory;
            if (mkdir((work + "/busy").c_str(), 0700) != 0 ||
                mount("none", (work + "/busy").c_str(), "tmpfs", 0, nullptr) != 0) {
                _exit(4);
            }
        }
        const bool told = shown == std::vector<std::string>{
                                       "WARNING: Could not remove the work directory " + work +
                                       ": Device or resource busy. Please remove it."};
        const bool kept = access(work.c_str(), F_OK) == 0;
        (void)umount((work + "/busy").c_str());
        (void)rmdir((work + "/busy").c_str());
        (void)rmdir(work.c_str());
        _exit(told && kept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
