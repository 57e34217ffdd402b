#include "ProcessServices.h"
#include "ScratchRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class ProcessServices : public records_test::ScratchRun {};

TEST_F(ProcessServices, UpdateLockIsHeldUntilReleased)
{
    // Unique per run, so parallel test processes never meet.
    const std::string bayward = "192.0.2.1-records-" + processName();
    EXPECT_FALSE(mutexExists(bayward));
    // Asking does not create a lock.
    EXPECT_FALSE(mutexExists(bayward));
    ASSERT_TRUE(acquireUpdateMutex(bayward));
    EXPECT_TRUE(mutexExists(bayward));
    // The same name written another way is the same lock; another name is
    // another.
    EXPECT_TRUE(mutexExists(bayward + "."));
    EXPECT_FALSE(mutexExists(bayward + "x"));
    releaseUpdateMutex();
    EXPECT_FALSE(mutexExists(bayward));
}

TEST_F(ProcessServices, TreeRemovalTakesOnlyWhatItIsGiven)
{
    const fs::path tree = start() / "tree";
    fs::create_directories(tree / "a" / "b");
    records_test::writeFile(tree / "a" / "b" / "file", "x");
    records_test::writeFile(start() / "sibling", "stays");
    fs::create_directory_symlink(start(), tree / "a" / "up");

    EXPECT_EQ(deleteDirectoryTree("tree"), 1); // relative: refused
    EXPECT_TRUE(fs::exists(tree / "a" / "b" / "file"));
    EXPECT_EQ(deleteDirectoryTree("/"), 1);

    EXPECT_EQ(deleteDirectoryTree(tree.string()), 0);
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_EQ(records_test::readFile(start() / "sibling"), "stays");
}

} // namespace
