// Extraction from archives that Python's tarfile (GNU format) and GNU tar
// wrote, friendly and hostile.
#include "Package/TarArchive.h"
#include "Package/TarReader.h"
#include "Package/WriteBudget.h"
#include "PackageFixtures.h"
#include "TavuLog.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using tavu::test::makePythonTar;
using tavu::test::readFile;
using tavu::test::ScopedCurrentDirectory;
using tavu::test::TempDir;
using tavu::test::treeContents;
using tavu::test::writeFile;
using Tree = std::map<std::string, std::string>;

class TarExtractTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        getLogger()->setPath(dir_.file("tavu.log"));
        std::filesystem::create_directory(target_);
        std::filesystem::create_directory(outside_);
    }
    void TearDown() override { getLogger()->setPath(""); }

    // Each call overwrites the same archive.tar, so a path returned earlier then names the newer
    // archive. Archives to be nested in another are built under a different name.
    std::string archive(const std::string& description)
    {
        const std::string path = dir_.file("archive.tar");
        makePythonTar(dir_, description, path);
        return path;
    }

    // Must stay declared before target_ and outside_, whose initialisers call dir_.path(); members
    // are initialised in the order of declaration.
    TempDir dir_;
    const std::filesystem::path target_ = dir_.path() / "target";
    // Where a hostile archive would like to write; must stay empty.
    const std::filesystem::path outside_ = dir_.path() / "outside";
};

// One archive and what extraction must leave behind. The tree is compared whole, so an unexpected
// extra entry fails as surely as a missing one.
struct UntarAllCase {
    const char* what;
    std::string entries; // JSON list
    // Appended straight after the entry list, so a text that is not empty has to begin with a
    // comma.
    std::string options; // further JSON members
    int result;
    // Maps each path below the target to its contents, with "<dir>" and "<symlink>" standing for
    // entries that have none.
    Tree tree;
    bool plantLinkToOutside = false; // target/esc -> outside before extracting
};

// Links and fifos are skipped without an error, so a name below a skipped link gets a real
// directory: esc becomes "<dir>" and esc/f.txt lands inside the target. Names that climb out or
// are absolute stop the run with 136, and a link already present in the target stops it with 23.
// Files completed before the damage stay, but a member cut short leaves nothing.
TEST_F(TarExtractTest, UntarAllKeepsEveryEntryInsideTheTargetAndStopsAtDamage)
{
    // A nested archive has to come out as plain data. Were its members extracted too,
    // PackageDesc.xml would turn up in the tree.
    const std::string inner = dir_.file("inner.tar");
    makePythonTar(dir_, R"({"entries": [{"name": "PackageDesc.xml", "data": "nested"}]})", inner);
    const std::string innerBytes = readFile(inner);
    const std::string out = outside_.string();
    // Long enough to be cut in the middle. The small file before it takes a 512-byte header and
    // one 512-byte data block, and this member's header ends at 1536, so the cut at 2536 leaves
    // 1000 of the 2000 bytes. The cut at 1124 in the next case falls 100 bytes into the second
    // header.
    const std::string big(2000, 'x');
    const std::vector<UntarAllCase> cases = {
        {"directory and file below it",
         R"([{"name": "./a", "type": "dir"}, {"name": "./a/b.txt", "data": "b"}])",
         "",
         0,
         {{"a", "<dir>"}, {"a/b.txt", "b"}}},
        {"names without ./ and missing parents",
         R"([{"name": "x/y/z.txt", "data": "z"}, {"name": "./", "type": "dir"}])",
         "",
         0,
         {{"x", "<dir>"}, {"x/y", "<dir>"}, {"x/y/z.txt", "z"}}},
        {"mode 0775 on a regular file",
         R"([{"name": "./data.bin", "mode": 509, "data": "payload"}])",
         "",
         0,
         {{"data.bin", "payload"}}},
        {"nested archive with a matching name",
         R"([{"name": "./inner.tar", "file": ")" + inner + R"("}])",
         "",
         0,
         {{"inner.tar", innerBytes}}},
        {"size field in base-256",
         R"([{"name": "./b.txt", "data": "base", "base256": true}])",
         "",
         0,
         {{"b.txt", "base"}}},
        {"symbolic link, then a file through it",
         R"([{"name": "./esc", "type": "sym", "link": ")" + out +
             R"("}, {"name": "./esc/f.txt", "data": "f"}])",
         "",
         0,
         {{"esc", "<dir>"}, {"esc/f.txt", "f"}}},
        {"hard link and fifo",
         R"([{"name": "./hl", "type": "hard", "link": "/etc/passwd"}, {"name": "./p", "type": "fifo"}])",
         "",
         0,
         {}},
        {"parent traversal", R"([{"name": "../outside/evil.txt", "data": "x"}])", "", 136, {}},
        {"traversal inside the name",
         R"([{"name": "./a/../../outside/evil.txt", "data": "x"}])",
         "",
         136,
         {}},
        {"absolute name", R"([{"name": ")" + out + R"(/evil.txt", "data": "x"}])", "", 136, {}},
        {"link planted in the target",
         R"([{"name": "./esc/evil.txt", "data": "x"}])",
         "",
         23,
         {{"esc", "<symlink>"}},
         true},
        {"cut inside a member",
         R"([{"name": "./ok.txt", "data": "ok"}, {"name": "./big.bin", "data": ")" + big + R"("}])",
         R"(, "cut": 2536)",
         136,
         {{"ok.txt", "ok"}}},
        {"cut inside a header",
         R"([{"name": "./ok.txt", "data": "ok"}, {"name": "./two.txt", "data": "2"}])",
         R"(, "cut": 1124)",
         136,
         {{"ok.txt", "ok"}}},
        {"size larger than the rest",
         R"([{"name": "./huge.bin", "data": "short", "size": 1099511627776}])",
         R"(, "end": false)",
         136,
         {}},
        {"wrong header checksum",
         R"([{"name": "./ok.txt", "data": "ok"}, {"name": "./bad.txt", "data": "b", "badsum": true}])",
         "",
         136,
         {{"ok.txt", "ok"}}},
        {"no end block",
         R"([{"name": "./ok.txt", "data": "ok"}])",
         R"(, "end": false)",
         136,
         {{"ok.txt", "ok"}}},
    };
    for (const UntarAllCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Removes a planted link itself without following it, so outside_ survives for the next
        // case.
        std::filesystem::remove_all(target_);
        std::filesystem::create_directory(target_);
        if (test.plantLinkToOutside) {
            std::filesystem::create_directory_symlink(outside_, target_ / "esc");
        }
        // Joins the pieces into one JSON object, for example {"entries": [...], "cut": 2536}.
        const std::string tar = archive(R"({"entries": )" + test.entries + test.options + "}");
        EXPECT_EQ(untarAll(tar, target_.string()), test.result);
        EXPECT_EQ(treeContents(target_), test.tree);
        EXPECT_TRUE(std::filesystem::is_empty(outside_));
        // The check on outside_ does not cover the target's parent, so a file dropped there is
        // looked for separately.
        EXPECT_FALSE(std::filesystem::exists(dir_.path() / "evil.txt"));
    }
}

// Text that fills whole blocks fails as a header, while an empty file ends before any header; both
// give 136. A file that cannot be opened gives 23 instead, and its log line carries the system's
// error text.
TEST_F(TarExtractTest, UntarAllRefusesFilesThatAreNoTarArchive)
{
    const std::string text = dir_.file("notes.txt");
    // 3000 bytes hold five whole 512-byte blocks, so there is a full block to be read and rejected
    // as a header.
    writeFile(text, std::string(3000, 'n'));
    const std::string empty = dir_.file("empty");
    writeFile(empty, "");
    for (const std::string& file : {text, empty}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(untarAll(file, target_.string()), 136);
    }
    EXPECT_EQ(untarAll(dir_.file("missing.tar"), target_.string()), 23);
    EXPECT_TRUE(std::filesystem::is_empty(target_));
    const std::string log = readFile(dir_.file("tavu.log"));
    EXPECT_NE(log.find("Could not find next file"), std::string::npos);
    EXPECT_NE(log.find("Can not open Tar " + dir_.file("missing.tar") +
                       " with errorcode as No such file"),
              std::string::npos);
}

// Directory and file names of 120 and 140 characters exceed the 100-byte name field of a tar
// header, so GNU tar has to store them in extra long-name entries. Archiving "." also gives names
// that start with "./" and an entry for the root itself.
TEST_F(TarExtractTest, UntarAllReadsWhatGnuTarWrites)
{
    const std::filesystem::path source = dir_.path() / "source";
    const std::string longDir = std::string(120, 'd');
    std::filesystem::create_directories(source / "ZvDomain" / longDir);
    std::filesystem::create_directories(source / "empty");
    writeFile((source / "ZvDomain" / "config.dat").string(), "Bay=1\n");
    // 70000 is no multiple of 512, so the last data block is padded and the padding must not reach
    // the extracted file.
    writeFile((source / "ZvDomain" / longDir / std::string(140, 'f')).string(),
              tavu::test::patternBytes(70000));
    const std::string tar = dir_.file("gnu.tar");
    ASSERT_EQ(
        tavu::test::runCommand("tar --format=gnu -cf " + tar + " -C " + source.string() + " ."), 0);
    EXPECT_EQ(untarAll(tar, target_.string()), 0);
    EXPECT_EQ(treeContents(target_), treeContents(source));
}

struct UntarMemberCase {
    const char* what;
    std::string description;
    std::string member;
    int result;
    const char* contents; // null: no file of that name afterwards
};

// The codes separate the failures: 7 when no regular file has the name, 8 when the member is found
// but it or the header after it is damaged, 4 when the name itself is refused, even if the archive
// holds it. Missing end blocks are tolerated here, both after the wanted member and when it is
// absent, whereas untarAll answers them with 136. The cut at 1000 leaves 488 of 1500 data bytes
// behind the 512-byte header.
TEST_F(TarExtractTest, UntarMemberFindsOnlyTheNamedRegularFile)
{
    const std::string inner = dir_.file("inner.tar");
    makePythonTar(dir_, R"({"entries": [{"name": "PackageDesc.xml", "data": "nested"}]})", inner);
    const std::string longName = std::string(150, 'l') + ".img";
    const std::vector<UntarMemberCase> cases = {
        {"last member before the end blocks",
         R"({"entries": [{"name": "a.img", "data": "a"}, {"name": "PackageDesc.xml", "data": "<x/>"}]})",
         "PackageDesc.xml", 0, "<x/>"},
        {"long name", R"({"entries": [{"name": ")" + longName + R"(", "data": "long"}]})", longName,
         0, "long"},
        {"mode 0775", R"({"entries": [{"name": "z.img", "mode": 509, "data": "zz"}]})", "z.img", 0,
         "zz"},
        {"absent", R"({"entries": [{"name": "a.img", "data": "a"}]})", "b.img", 7, nullptr},
        {"absent, no end blocks", R"({"entries": [{"name": "a.img", "data": "a"}], "end": false})",
         "b.img", 7, nullptr},
        {"only as a link",
         R"({"entries": [{"name": "p.img", "type": "sym", "link": "/etc/passwd"}]})", "p.img", 7,
         nullptr},
        {"only inside a nested archive",
         R"({"entries": [{"name": "pkg.tar", "file": ")" + inner + R"("}]})", "PackageDesc.xml", 7,
         nullptr},
        {"member cut short",
         R"({"entries": [{"name": "c.img", "data": ")" + std::string(1500, 'c') +
             R"("}], "cut": 1000})",
         "c.img", 8, nullptr},
        {"size larger than the rest",
         R"({"entries": [{"name": "h.img", "data": "short", "size": 1099511627776}], "end": false})",
         "h.img", 8, nullptr},
        {"last member, no end blocks after it",
         R"({"entries": [{"name": "e.img", "data": "e"}], "end": false})", "e.img", 0, "e"},
        // Its own size may be what is wrong: the bytes after it are no header.
        {"followed by a header that fails its check sum",
         R"({"entries": [{"name": "s.img", "data": "s"}, {"name": "n.txt", "data": "n", "badsum": true}]})",
         "s.img", 8, nullptr},
        {"not a plain name", R"({"entries": [{"name": "../up.img", "data": "u"}]})", "../up.img", 4,
         nullptr},
        {"empty name", R"({"entries": [{"name": "a.img", "data": "a"}]})", "", 4, nullptr},
    };
    const std::filesystem::path work = dir_.path() / "work";
    std::filesystem::create_directory(work);
    // untarMember writes to the current directory under the member's name, so the test has to
    // stand in a directory of its own. It stays there to the end of the test.
    const ScopedCurrentDirectory inWork(work);
    for (const UntarMemberCase& test : cases) {
        SCOPED_TRACE(test.what);
        const std::string tar = archive(test.description);
        EXPECT_EQ(untarMember(test.member, tar), test.result);
        if (test.contents != nullptr) {
            EXPECT_EQ(readFile((work / test.member).string()), test.contents);
        } else {
            // Empty means that no partly written file is left over either, as in the cases that
            // fail with 8 after the member was found.
            EXPECT_TRUE(std::filesystem::is_empty(work));
        }
        // Where "../up.img" would land when resolved from the work directory.
        EXPECT_FALSE(std::filesystem::exists(dir_.path() / "up.img"));
        // Empties the directory but keeps it, because it is the current directory and the next
        // case expects to find it empty.
        for (const auto& entry : std::filesystem::directory_iterator(work)) {
            std::filesystem::remove_all(entry.path());
        }
    }
    EXPECT_EQ(untarMember("a.img", dir_.file("missing.tar")), 23);
}

// A tree may be as deep as the bound and no deeper; a budget pays for every
// entry before it is made, and what it cannot pay for is refused.
TEST_F(TarExtractTest, UntarAllBoundsTheDepthAndTakesFromTheBudget)
{
    std::string deepest;
    // Runs one time fewer than the bound, because the file counts as a level too: with a bound of
    // 64, 63 directories and f.txt make 64 levels. tooDeep has one directory more and so 65.
    for (std::size_t level = 1; level < maxTarTreeDepth; ++level) {
        deepest += "d/";
    }
    const std::string tooDeep = deepest + "d/f.txt";
    deepest += "f.txt";
    EXPECT_EQ(untarAll(archive(R"({"entries": [{"name": ")" + deepest + R"(", "data": "f"}]})"),
                       target_.string()),
              0);
    EXPECT_EQ(readFile((target_ / deepest).string()), "f");
    // Clears the accepted tree, so that the empty target below proves the refusal came before even
    // the first parent directory was made.
    std::filesystem::remove_all(target_ / "d");
    EXPECT_EQ(untarAll(archive(R"({"entries": [{"name": ")" + tooDeep + R"(", "data": "f"}]})"),
                       target_.string()),
              136);
    EXPECT_TRUE(std::filesystem::is_empty(target_));
    // Spells the bound out as 64 and 65, so a change of maxTarTreeDepth has to be carried over to
    // this text.
    EXPECT_NE(readFile(dir_.file("tavu.log")).find("65 levels deep, deeper than 64: " + tooDeep),
              std::string::npos);

    // The first file takes 512 + 1000 and leaves 1488. The second would need 2000 for its data
    // alone, so it is refused, leaves no partial file and takes nothing from the remainder.
    tavu::package::WriteBudget budget(3000);
    const std::string twoFiles =
        archive(R"({"entries": [{"name": "one.bin", "data": ")" + std::string(1000, '1') +
                R"("}, {"name": "two.bin", "data": ")" + std::string(2000, '2') + R"("}]})");
    EXPECT_EQ(untarAll(twoFiles, target_.string(), &budget), 136);
    EXPECT_EQ(treeContents(target_), (Tree{{"one.bin", std::string(1000, '1')}}));
    EXPECT_EQ(budget.remaining(), 3000U - 512U - 1000U);
    EXPECT_NE(readFile(dir_.file("tavu.log")).find("refused as a decompression bomb"),
              std::string::npos);
}

// Here the data alone is charged, without the extra 512 that untarAll takes for an entry: 2000 -
// 1500 leaves 500. The second attempt needs 1500 again and is refused with 212, where untarAll
// reports 136.
TEST_F(TarExtractTest, UntarMemberTakesTheMemberFromTheBudgetBeforeWriting)
{
    const std::filesystem::path work = dir_.path() / "work";
    std::filesystem::create_directory(work);
    const ScopedCurrentDirectory inWork(work);
    const std::string tar =
        archive(R"({"entries": [{"name": "m.img", "data": ")" + std::string(1500, 'm') + R"("}]})");
    tavu::package::WriteBudget budget(2000);
    EXPECT_EQ(untarMember("m.img", tar, &budget), 0);
    EXPECT_EQ(budget.remaining(), 500U);
    // Without this the first copy would still be there, and the empty directory below could not
    // show that the refused call wrote nothing.
    std::filesystem::remove(work / "m.img");
    EXPECT_EQ(untarMember("m.img", tar, &budget), 212);
    EXPECT_TRUE(std::filesystem::is_empty(work));
    EXPECT_EQ(budget.remaining(), 500U);
}

// A link already bearing the member's name must make the call fail with 23. Following it would
// replace the contents of a file outside the work directory.
TEST_F(TarExtractTest, UntarMemberDoesNotWriteThroughALinkInTheWorkDirectory)
{
    const std::filesystem::path work = dir_.path() / "work";
    std::filesystem::create_directory(work);
    const std::string victim = (outside_ / "victim.txt").string();
    writeFile(victim, "keep");
    std::filesystem::create_symlink(victim, work / "a.img");
    const std::string tar = archive(R"({"entries": [{"name": "a.img", "data": "overwrite"}]})");
    const ScopedCurrentDirectory inWork(work);
    EXPECT_EQ(untarMember("a.img", tar), 23);
    EXPECT_EQ(readFile(victim), "keep");
}

struct NumberCase {
    std::string field;
    bool ok;
    // Compared only when ok is true; the zeros in the refused rows are fillers.
    std::uint64_t value;
};

// Octal fields may have leading spaces and end in a space or NULs, so both forms of 1750 read as
// 1000. A field of NULs alone, a minus sign, or any character outside 0 to 7, such as the 8 in
// 1758, is refused.
TEST(TarNumberTest, ReadsOctalAndBase256Fields)
{
    // The explicit length of 12 keeps the embedded NULs, which would otherwise end the string
    // early. After the 0x80 marker the bytes are read with the highest first, and five bytes
    // follow the 1.
    const std::string b256Large = std::string("\x80\0\0\0\0\0\x01\0\0\0\0\0", 12); // 2^40
    const std::vector<NumberCase> cases = {
        {std::string("00000001750\0", 12), true, 01750},
        {std::string("   1750 \0\0\0\0", 12), true, 01750},
        {std::string("77777777777\0", 12), true, 077777777777},
        {b256Large, true, 1ULL << 40},
        {std::string("\x80\x7f\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 12), false,
         0}, // beyond 63 bits
        {std::string("0000000175x\0", 12), false, 0},
        {std::string("00000001758\0", 12), false, 0},
        {std::string("\0\0\0\0\0\0\0\0\0\0\0\0", 12), false, 0},
        {std::string("-0000000001\0", 12), false, 0},
    };
    for (const NumberCase& test : cases) {
        SCOPED_TRACE(test.field);
        // No row expects 99, so a call that reports success without storing a number is caught.
        std::uint64_t value = 99;
        EXPECT_EQ(tavu::package::parseTarNumber(test.field.data(), test.field.size(), value),
                  test.ok);
        if (test.ok) {
            EXPECT_EQ(value, test.value);
        }
    }
}

} // namespace
