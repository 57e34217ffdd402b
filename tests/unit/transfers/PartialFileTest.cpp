#include "Transfers/PartialFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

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

mode_t modeOf(const fs::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 07777;
}

// Sets the process's umask for a scope, so a mode cannot come from it.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous_;
};

// What is saved (a domain's configuration backup, say) is its owner's
// alone while it is written and under its final name, whatever the umask,
// whatever an earlier file under either name allowed, and never through a
// link planted under the temporary name.
TEST(PartialFile, TheSavedFileIsItsOwnersOnlyUnderBothNames)
{
    enum class Before { Nothing, OpenFiles, PlantedLink };
    const struct {
        const char* name;
        Before before;
    } cases[] = {
        {"nothing there before", Before::Nothing},
        {"readable files under both names", Before::OpenFiles},
        {"a link under the temporary name", Before::PlantedLink},
    };
    const ScopedUmask noMask(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Scratch scratch;
        const fs::path target = scratch.path / "backup.dat";
        const fs::path temporary = scratch.path / "backup.dat.partial";
        const fs::path elsewhere = scratch.path / "elsewhere.txt";
        std::ofstream(elsewhere, std::ios::binary) << "not for the backup";
        if (c.before == Before::OpenFiles) {
            std::ofstream(target, std::ios::binary) << "last week's";
            std::ofstream(temporary, std::ios::binary) << "an interrupted run's";
            fs::permissions(target, fs::perms(0644));
            fs::permissions(temporary, fs::perms(0666));
        } else if (c.before == Before::PlantedLink) {
            fs::create_symlink(elsewhere, temporary);
        }
        PartialFile file;
        ASSERT_TRUE(file.create(target.string()));
        ASSERT_TRUE(file.write("accounts", 8));
        EXPECT_FALSE(fs::is_symlink(temporary));
        EXPECT_EQ(modeOf(temporary), 0600U);
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(modeOf(target), 0600U);
        EXPECT_EQ(contents(target), "accounts");
        EXPECT_FALSE(fs::exists(temporary));
        EXPECT_EQ(contents(elsewhere), "not for the backup");
        EXPECT_EQ(modeOf(elsewhere), 0666U) << "the link's target was left alone";
    }
}

} // namespace
