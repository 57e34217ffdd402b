/*
 * Runs removeDirectoryTree on real directories and checks what vanishes, what stays and which
 * error is reported. TreeWithEscapes builds a tree full of awkward entries beside an outside
 * directory, and the tests look at keep.txt there to show that links were not followed. Other
 * tests cover refused paths, missing ones, and a tree too deep for a walk that keeps every level
 * open.
 */
#include "Platform/RemoveTree.h"

#include "Platform/Result.h"
#include "ScratchDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavu::platform {
namespace {

using test::ScratchDirectory;
using test::writeFile;

bool exists(const std::string& path)
{
    // lstat looks at the entry itself, so a dangling link counts as existing.
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// A work directory as the library leaves it, with links that lead out of it.
struct TreeWithEscapes {
    // Members are initialised in this order, and both paths below are built from scratch.
    ScratchDirectory scratch;
    std::string tree = scratch.at("tree");
    std::string outside = scratch.at("outside");

    TreeWithEscapes()
    {
        ::mkdir(outside.c_str(), 0700);
        writeFile(outside + "/keep.txt", "operator data");
        ::mkdir(tree.c_str(), 0700);
        ::mkdir((tree + "/a").c_str(), 0700);
        ::mkdir((tree + "/a/b").c_str(), 0700);
        ::mkdir((tree + "/.hidden").c_str(), 0700);
        writeFile(tree + "/top.bin", "x");
        writeFile(tree + "/a/b/deep.txt", "y");
        // Dot names must not be skipped, or their directory would not be empty and could not be
        // removed. The fifo made next would block a walk that opened it for reading.
        writeFile(tree + "/.hidden/.dot", "z");
        ::mkfifo((tree + "/a/fifo").c_str(), 0600);
        EXPECT_EQ(::symlink(outside.c_str(), (tree + "/a/linkToDirectory").c_str()), 0);
        EXPECT_EQ(::symlink((outside + "/keep.txt").c_str(), (tree + "/linkToFile").c_str()), 0);
        // This link leads back up to a, so a walk that followed it would go round in circles.
        EXPECT_EQ(::symlink("..", (tree + "/a/b/linkUp").c_str()), 0);
        EXPECT_EQ(::symlink("/", (tree + "/linkToRoot").c_str()), 0);
        EXPECT_EQ(::symlink("missing", (tree + "/dangling").c_str()), 0);
    }
};

TEST(RemoveTreeTest, RemovesNestedTreeButNothingBehindItsLinks)
{
    TreeWithEscapes fixture;
    int error = -1;
    EXPECT_EQ(removeDirectoryTree(fixture.tree, error), kOk);
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(exists(fixture.tree));
    EXPECT_TRUE(exists(fixture.outside + "/keep.txt"));
    EXPECT_EQ(test::readFile(fixture.outside + "/keep.txt"), "operator data");
    // The parent of the removed tree must stay.
    EXPECT_TRUE(exists(fixture.scratch.path()));
}

TEST(RemoveTreeTest, AcceptsRedundantSlashesAndDotComponents)
{
    TreeWithEscapes fixture;
    int error = -1;
    // The doubled slash, the dot and the trailing slash still name the same tree directory.
    EXPECT_EQ(removeDirectoryTree(fixture.scratch.path() + "//./tree/", error), kOk);
    EXPECT_FALSE(exists(fixture.tree));
    EXPECT_TRUE(exists(fixture.outside + "/keep.txt"));
}

TEST(RemoveTreeTest, PathThatIsALinkLosesOnlyTheLink)
{
    TreeWithEscapes fixture;
    const std::string link = fixture.scratch.at("workLink");
    // The link itself is the argument here, not an entry met during the walk.
    ASSERT_EQ(::symlink(fixture.outside.c_str(), link.c_str()), 0);
    int error = -1;
    EXPECT_EQ(removeDirectoryTree(link, error), kOk);
    EXPECT_FALSE(exists(link));
    EXPECT_TRUE(exists(fixture.outside + "/keep.txt"));
}

TEST(RemoveTreeTest, RefusesPathsThatAreNotAnAbsoluteSubtree)
{
    ScratchDirectory scratch;
    const std::string victim = scratch.at("victim");
    ::mkdir(victim.c_str(), 0700);
    writeFile(victim + "/file", "keep");
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof(previous)), nullptr);
    // From inside the scratch directory the relative names reach a real directory, so they are
    // refused for their form and not because nothing is there.
    ASSERT_EQ(::chdir(scratch.path().c_str()), 0);

    // Besides empty and relative paths, these are spellings of the root and paths with a dot-dot
    // component, even where that would resolve to the scratch directory.
    const std::string refused[] = {
        "",    "victim", "./victim", "/",       "//",
        "/./", "/.",     "/..",      "/tmp/..", scratch.path() + "/victim/..",
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE("path '" + path + "'");
        int error = 0;
        EXPECT_EQ(removeDirectoryTree(path, error), kInvalidArgument);
        EXPECT_EQ(error, EINVAL);
    }
    EXPECT_EQ(test::readFile(victim + "/file"), "keep");
    // Goes back before scratch is destroyed, so the process is not left in a removed directory.
    ASSERT_EQ(::chdir(previous), 0);
}

TEST(RemoveTreeTest, ReportsMissingPathsAndNonDirectories)
{
    ScratchDirectory scratch;
    const std::string file = scratch.at("plain");
    writeFile(file, "keep");
    struct Case {
        std::string path;
        int expectedErrno;
    };
    // A plain file is an error and stays, unlike a link given as the path, which is removed.
    const Case cases[] = {
        {scratch.at("missing"), ENOENT},
        {scratch.at("missing/below"), ENOENT},
        {file, ENOTDIR},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.path);
        int error = 0;
        EXPECT_EQ(removeDirectoryTree(entry.path, error), kSystemError);
        EXPECT_EQ(error, entry.expectedErrno);
    }
    EXPECT_EQ(test::readFile(file), "keep");
}

// A tree far deeper than the process may hold descriptors open (an archive
// unpacked 2000 levels deep) goes all the same: the walk holds one
// directory at a time, whatever the depth. Each level holds a file, and the
// deepest a link to a directory outside, which keeps what it holds.
TEST(RemoveTreeTest, RemovesATreeDeeperThanTheDescriptorLimit)
{
    TreeWithEscapes fixture;
    constexpr int levels = 2000;
    // The tree is built relative to an open directory. A full path would take 2000 * 2 = 4000
    // characters for the levels alone, close to the Linux limit of 4096.
    int fd = ::open(fixture.tree.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int level = 0; level < levels; ++level) {
        ASSERT_EQ(::mkdirat(fd, "d", 0700), 0);
        const int file = ::openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0);
        ::close(file);
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        ASSERT_GE(next, 0);
        // The parent is closed already, so building holds one directory at a time too.
        fd = next;
    }
    ASSERT_EQ(::symlinkat(fixture.outside.c_str(), fd, "out"), 0);
    ::close(fd);
    // The lowered limit cannot be raised again without privilege, so it is set in a child. _exit
    // there skips the fixture's destructor, which would delete the scratch directory under the
    // parent.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Soft and hard limit are both 32, far below the 2000 levels. Exit code 2 means the limit
        // could not be set, 1 that the removal failed.
        const rlimit few{32, 32};
        int error = 0;
        ::_exit(::setrlimit(RLIMIT_NOFILE, &few) != 0             ? 2
                : removeDirectoryTree(fixture.tree, error) != kOk ? 1
                                                                  : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(exists(fixture.tree));
    EXPECT_EQ(test::readFile(fixture.outside + "/keep.txt"), "operator data");
}

} // namespace
} // namespace tavu::platform
