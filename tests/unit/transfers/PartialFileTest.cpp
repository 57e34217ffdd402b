#include "Transfers/PartialFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using tavu::transfers::PartialFile;

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Scratch {
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "tavu-partial-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    fs::path path;
};

std::size_t entries(const fs::path& directory)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory)) {
        ++count;
    }
    return count;
}

// A whole transfer takes the target's name, also the place of a file or a
// link that stands there (never writing through the link); a directory of
// that name stays. Nothing of the new file is left beside it.
TEST(PartialFile, CommitReplacesWhatStandsUnderTheName)
{
    enum class Before { Nothing, File, DanglingLink, Directory };
    const struct {
        const char* name;
        Before before;
        bool committed;
    } cases[] = {
        {"no file of that name", Before::Nothing, true},
        {"a file of that name", Before::File, true},
        {"a link to nothing", Before::DanglingLink, true},
        {"a directory of that name", Before::Directory, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Scratch scratch;
        const fs::path target = scratch.path / "backup.dat";
        switch (c.before) {
        case Before::Nothing:
            break;
        case Before::File:
            std::ofstream(target, std::ios::binary) << "kept";
            break;
        case Before::DanglingLink:
            fs::create_symlink(scratch.path / "gone", target);
            break;
        case Before::Directory:
            fs::create_directory(target);
            break;
        }
        PartialFile file;
        ASSERT_TRUE(file.create(target.string()));
        ASSERT_TRUE(file.write("new\r\n", 5));
        EXPECT_EQ(file.commit(), c.committed);
        if (c.committed) {
            EXPECT_FALSE(fs::is_symlink(target));
            EXPECT_EQ(contents(target), "new\r\n");
        } else {
            EXPECT_TRUE(fs::is_directory(target));
        }
        EXPECT_FALSE(fs::exists(scratch.path / "gone"));
        EXPECT_EQ(entries(scratch.path), 1U) << "no temporary file left";
    }
}

// A transfer that ends before it is whole leaves the earlier file as it was.
TEST(PartialFile, UnfinishedTransferKeepsTheEarlierFile)
{
    const Scratch scratch;
    const fs::path target = scratch.path / "backup.dat";
    std::ofstream(target, std::ios::binary) << "kept";
    {
        PartialFile file;
        ASSERT_TRUE(file.create(target.string()));
        ASSERT_TRUE(file.write("half of the n", 13));
        EXPECT_EQ(contents(target), "kept");
    }
    EXPECT_EQ(contents(target), "kept");
    EXPECT_EQ(entries(scratch.path), 1U) << "no temporary file left";
}

} // namespace
