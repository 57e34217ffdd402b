/*
 * Checks what checkWritePermission answers for an output path and that asking leaves nothing
 * behind. The fixture builds a private directory tree for each test and removes it afterwards, so
 * results come from real files, directories and links. Several tests look for writeTestFileName,
 * the file the function uses to try a directory, because it must be gone after the call and must
 * never damage existing data.
 */
#include "Enclosure/WritePermission.h"

#include "EnclosureFixtures.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tavu::test::CapturedLog;

class WritePermissionTest : public ::testing::Test {
protected:
    WritePermissionTest()
    {
        std::string pattern = (fs::temp_directory_path() / "tavu-write-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, and pattern holds the real name afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        root_ = pattern;
        fs::create_directory(root_ / "out");
        std::ofstream(root_ / "existing.dat") << "keep";
        std::ofstream(root_ / "plainfile") << "x";
    }
    ~WritePermissionTest() override
    {
        // Passing an error_code keeps remove_all from throwing out of the destructor when the
        // cleanup fails.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    [[nodiscard]] std::string at(const std::string& name) const { return (root_ / name).string(); }

    fs::path root_;
};

TEST_F(WritePermissionTest, AnswersByWhatThePathNames)
{
    const CapturedLog log;
    struct Case {
        std::string path;
        bool writeTest;
        int result;
        const char* logged;
    };
    // The two /proc rows share a path and differ in writeTest: without the test the answer is 0,
    // with it 24.
    const Case cases[] = {
        {"", true, 0, nullptr},
        {at("out"), true, 22, "is a directory"},
        {at("existing.dat"), true, 0, nullptr},
        {at("out/new.dat"), false, 0, nullptr},
        {at("out/new.dat"), true, 0, nullptr},
        {at("out///new.dat"), true, 0, nullptr},
        {at("missing/new.dat"), true, 22, "Invalid target file path"},
        // A file where the directory should be can never take the output.
        {at("plainfile/new.dat"), true, 22, "Invalid target file path"},
        // Not writable even for root.
        {"/proc/tavu-dump.dat", true, 24, "no write permissions for specified path: /proc/"},
        {"/proc/tavu-dump.dat", false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(checkWritePermission(c.path, c.writeTest), c.result);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        EXPECT_FALSE(fs::exists(root_ / "out" / writeTestFileName));
    }
    std::ifstream kept(root_ / "existing.dat");
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "keep");
}

TEST_F(WritePermissionTest, BareFileNameCreatesNothing)
{
    const fs::path previous = fs::current_path();
    // The working directory belongs to the whole process, so it is put back before the fixture
    // removes the tree.
    fs::current_path(root_ / "out");
    EXPECT_EQ(checkWritePermission("dump.dat", true), 0);
    EXPECT_TRUE(fs::is_empty(root_ / "out"));
    fs::current_path(previous);
}

TEST_F(WritePermissionTest, NeverWritesThroughALinkNamedLikeTheTestFile)
{
    std::ofstream(root_ / "victim") << "precious";
    fs::create_symlink(root_ / "victim", root_ / "out" / writeTestFileName);
    // The link stands where the test file would be created. The answer is 24, and the link's
    // target keeps its content.
    EXPECT_EQ(checkWritePermission(at("out/new.dat"), true), 24);
    std::ifstream victim(root_ / "victim");
    std::string content;
    victim >> content;
    EXPECT_EQ(content, "precious");
}

TEST_F(WritePermissionTest, ReplacesAndRemovesAnOldTestFile)
{
    // An ordinary leftover file, unlike a link, is no obstacle: the answer is 0 and the file is
    // gone.
    std::ofstream(root_ / "out" / writeTestFileName) << "left over";
    EXPECT_EQ(checkWritePermission(at("out/new.dat"), true), 0);
    EXPECT_FALSE(fs::exists(root_ / "out" / writeTestFileName));
}

} // namespace
