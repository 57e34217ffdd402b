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

// A file that stands under the target's name when the transfer ends, or
// when it begins, is kept as it is: the new file never takes its place,
// and nothing of the new one is left behind.
TEST(PartialFile, CommitNewNeverReplacesWhatStandsUnderTheName)
{
    enum class Before { Nothing, File, DanglingLink, Directory };
    const struct {
        const char* name;
        Before before;
        PartialFile::NewFile expected;
    } cases[] = {
        {"no file of that name", Before::Nothing, PartialFile::NewFile::Committed},
        {"a file of that name", Before::File, PartialFile::NewFile::Exists},
        {"a link to nothing", Before::DanglingLink, PartialFile::NewFile::Exists},
        {"a directory of that name", Before::Directory, PartialFile::NewFile::Exists},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Scratch scratch;
        const fs::path target = scratch.path / "backup.dat";
        PartialFile file;
        ASSERT_TRUE(file.create(target.string()));
        ASSERT_TRUE(file.write("new\r\n", 5));
        // It appears while the transfer runs.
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
        EXPECT_EQ(file.commitNew(), c.expected);
        if (c.before == Before::Nothing) {
            EXPECT_EQ(contents(target), "new\r\n");
        } else if (c.before == Before::File) {
            EXPECT_EQ(contents(target), "kept");
        } else if (c.before == Before::DanglingLink) {
            EXPECT_TRUE(fs::is_symlink(target));
            EXPECT_FALSE(fs::exists(scratch.path / "gone"));
        }
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(scratch.path)) {
            ++entries;
        }
        EXPECT_EQ(entries, 1U) << "no temporary file left";
    }
}

} // namespace
