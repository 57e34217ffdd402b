// tarDirectory read back by GNU tar, Python's tarfile and our own reader.
#include "Package/TarArchive.h"
#include "PackageFixtures.h"
#include "TavuLog.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace {

using tavu::test::quoted;
using tavu::test::readFile;
using tavu::test::runCommand;
using tavu::test::TempDir;
using tavu::test::treeContents;
using tavu::test::writeFile;

// Each test has a scratch directory holding the source tree, the archive and the log. Tests fill
// source_, pack it and judge the result from the archive, from what its readers extract or from
// the log.
class TarWriterTest : public ::testing::Test {
protected:
    void SetUp() override { getLogger()->setPath(dir_.file("tavu.log")); }
    // TearDown runs before the members are destroyed, so the logger's path is changed while dir_
    // still exists.
    void TearDown() override { getLogger()->setPath(""); }

    // A configuration-archive-like tree with names of 99, 100 and more
    // characters once "./" is in front.
    void makeTree()
    {
        std::filesystem::create_directories(source_ / "ZvDomain" / "Physical" / "Enclosure0");
        // Nothing is written into EnetNetworks, so an empty directory has to survive the round
        // trip as well.
        std::filesystem::create_directories(source_ / "ZvDomain" / "Logical" / "EnetNetworks");
        std::filesystem::create_directories(source_ / "ZvDomain" / "userDb");
        // With "./long/" in front, this directory's own name is 7 + 120 = 127 characters, so a
        // directory needs a long name too, not just files.
        std::filesystem::create_directories(source_ / "long" / std::string(120, 'd'));
        write("ZvDomain/Physical/config.dat", "EnetModuleGenNumber=3\nEnetModuleRandNumber=7\n");
        write("ZvDomain/Physical/Enclosure0/config.dat", "GUID=abc0\n");
        write("ZvDomain/userDb/users", "admin=secret\n");
        write("empty.txt", "");
        // One byte more than a 512-byte tar block, so the second block holds a single byte and 511
        // of padding.
        write("odd.bin", tavu::test::patternBytes(513, 2));
        // 70000 bytes fill 136 blocks and 368 bytes of the next.
        write("big.bin", tavu::test::patternBytes(70000, 3));
        write("long/" + std::string(92, 'a'), "99");  // "./" + 97 = 99
        write("long/" + std::string(93, 'b'), "100"); // 100
        write("long/" + std::string(120, 'd') + "/" + std::string(70, 'f'), "198");
    }
    void write(const std::string& relative, const std::string& contents)
    {
        writeFile((source_ / relative).string(), contents);
    }

    // dir_ must stay the first member, as the two below are built from it. The archive lies beside
    // source_, not in it, so packing does not meet its own output.
    TempDir dir_;
    const std::filesystem::path source_ = dir_.path() / "source";
    const std::string archive_ = dir_.file("out.tar");
};

// name, mode and type of every member as Python's tarfile reads them, and
// whether the first header carries the GNU magic.
std::string describeWithTarfile(const TempDir& dir, const std::string& archive)
{
    const std::string script = dir.file("describe.py");
    // The slice 257:265 covers the magic and version fields of the first header. Each member then
    // gives one line of name, octal mode, type, size, user and group, the form the caller searches
    // for.
    writeFile(script, R"PY(
import sys, tarfile
with open(sys.argv[1], 'rb') as f:
    print('magic', f.read(512)[257:265])
with tarfile.open(sys.argv[1], format=tarfile.GNU_FORMAT) as t:
    for m in t.getmembers():
        print('%s %o %s %d %s %s' % (m.name, m.mode, m.type.decode(), m.size, m.uname, m.gname))
)PY");
    const std::string out = dir.file("describe.txt");
    EXPECT_EQ(runCommand("/usr/bin/python3 " + script + " " + archive + " >" + out), 0);
    return readFile(out);
}

TEST_F(TarWriterTest, ArchiveReadsBackAlikeWithGnuTarTarfileAndUntarAll)
{
    makeTree();
    ASSERT_EQ(tarDirectory(source_.string(), archive_), 0);

    // GNU tar: the names as the modules' own archives have them, no warning.
    const std::string names = dir_.file("names.txt");
    const std::string errors = dir_.file("errors.txt");
    ASSERT_EQ(runCommand("tar -tf " + archive_ + " >" + names + " 2>" + errors), 0);
    EXPECT_EQ(readFile(errors), "");
    std::set<std::string> listed;
    for (std::string line : tavu::test::readLines(names)) {
        listed.insert(line);
    }
    std::set<std::string> expected;
    for (const auto& [path, what] : treeContents(source_)) {
        // treeContents gives paths relative to its root, while the archive's names begin with
        // "./".
        expected.insert("./" + path);
    }
    EXPECT_EQ(listed, expected);

    const std::filesystem::path byGnu = dir_.path() / "gnu";
    std::filesystem::create_directory(byGnu);
    ASSERT_EQ(runCommand("tar -xf " + archive_ + " -C " + byGnu.string() + " 2>" + errors), 0);
    EXPECT_EQ(readFile(errors), "");
    EXPECT_EQ(treeContents(byGnu), treeContents(source_));

    const std::filesystem::path byUs = dir_.path() / "ours";
    std::filesystem::create_directory(byUs);
    EXPECT_EQ(untarAll(archive_, byUs.string()), 0);
    EXPECT_EQ(treeContents(byUs), treeContents(source_));

    const std::string described = describeWithTarfile(dir_, archive_);
    // Python prints the eight bytes as a bytes literal, hence the doubled backslashes: "ustar", a
    // space and two NULs.
    EXPECT_NE(described.find("magic b'ustar \\x00\\x00'"), std::string::npos) << described;
    // Type 0 is a file and 5 a directory; 13 is the length of "admin=secret" with its newline. The
    // file in userDb must carry mode 600 and the other two 666, though the fixture wrote all three
    // with the same helper.
    for (const char* line :
         {"./ZvDomain/userDb/users 600 0 13 root root\n", "./ZvDomain 770 5 0 root root\n",
          "./big.bin 666 0 70000 root root\n", "./empty.txt 666 0 0 root root\n"}) {
        EXPECT_NE(described.find(line), std::string::npos) << line << described;
    }
}

TEST_F(TarWriterTest, OnlyNamesOfAHundredCharactersOrMoreTravelInALongNameEntry)
{
    std::filesystem::create_directories(source_);
    write(std::string(97, 'a'), "99"); // "./" + 97: 99 characters
    ASSERT_EQ(tarDirectory(source_.string(), archive_), 0);
    EXPECT_EQ(readFile(archive_).find("././@LongLink"), std::string::npos);

    // Without this the 99-character file would be packed too and could come first in the archive.
    std::filesystem::remove_all(source_);
    std::filesystem::create_directories(source_);
    write(std::string(98, 'b'), "100");
    ASSERT_EQ(tarDirectory(source_.string(), archive_), 0);
    const std::string bytes = readFile(archive_);
    // The long-name entry comes first: a 512-byte header and one 512-byte block with the name.
    // That puts the real header at 1024.
    ASSERT_EQ(bytes.rfind("././@LongLink", 0), 0U);
    // The header that follows holds the name cut to 100 characters, without
    // a terminator.
    EXPECT_EQ(bytes.substr(1024, 100), "./" + std::string(98, 'b'));
    EXPECT_EQ(bytes[1024 + 100], '0'); // first digit of the mode
}

TEST_F(TarWriterTest, ReportsWhatItCannotPackAndLeavesNoPartialArchive)
{
    makeTree();
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::string directory;
        std::string archive;
    };
    const std::vector<Case> cases = {
        {"a fifo in the tree", [this] { ASSERT_EQ(mkfifo((source_ / "fifo").c_str(), 0600), 0); },
         source_.string(), archive_},
        {"a symbolic link in the tree",
         [this] { std::filesystem::create_symlink("/etc/passwd", source_ / "link"); },
         source_.string(), archive_},
        {"no such directory", [] {}, dir_.file("missing"), archive_},
        {"archive in a missing directory", [] {}, source_.string(), dir_.file("missing/out.tar")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // remove() does nothing when the entry is absent. Clearing both keeps one case's odd entry
        // from causing the next case's failure.
        std::filesystem::remove(source_ / "fifo");
        std::filesystem::remove(source_ / "link");
        test.setUp();
        EXPECT_EQ(tarDirectory(test.directory, test.archive), 1);
        EXPECT_FALSE(std::filesystem::exists(test.archive));
    }
    const std::string log = readFile(dir_.file("tavu.log"));
    EXPECT_NE(log.find("Could not get info on " + (source_ / "fifo").string()), std::string::npos);
    EXPECT_NE(log.find("Failed to create tar file"), std::string::npos);
}

TEST_F(TarWriterTest, AWriteErrorFailsThePackingAndSparesADeviceTarget)
{
    makeTree();
    // /dev/full can be opened, but each write to it fails with ENOSPC, as on a full disk.
    EXPECT_EQ(tarDirectory(source_.string(), "/dev/full"), 1);
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    // Cleaning up after the failure must not unlink the target here: with enough rights that would
    // delete the device node.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_NE(readFile(dir_.file("tavu.log")).find("No space left on device"), std::string::npos);
}

} // namespace
