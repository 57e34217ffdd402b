// bzip2 and gzip conversions against files the standard tools wrote and read.
#include "Package/Compression.h"
#include "Package/TarArchive.h"

#include "PackageFixtures.h"
#include "TavuLog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using tavu::test::patternBytes;
using tavu::test::readFile;
using tavu::test::runCommand;
using tavu::test::TempDir;
using tavu::test::writeFile;

class CompressionTest : public ::testing::Test {
protected:
    void SetUp() override { getLogger()->setPath(dir_.file("tavu.log")); }
    void TearDown() override { getLogger()->setPath(""); }

    // `tool` (bzip2 or gzip) compresses `contents` into a new file.
    std::string compressed(const std::string& tool, const std::string& contents,
                           const std::string& name)
    {
        const std::string plain = dir_.file(name);
        writeFile(plain, contents);
        const std::string out = plain + (tool == "bzip2" ? ".bz2" : ".gz");
        EXPECT_EQ(runCommand(tool + " -c " + plain + " >" + out), 0);
        return out;
    }
    std::string log() const { return readFile(dir_.file("tavu.log")); }

    TempDir dir_;
    const std::string target_ = dir_.file("target");
};

// Flips one byte in the middle of a file.
std::string damaged(const std::string& bytes)
{
    std::string copy = bytes;
    copy[copy.size() / 2] = static_cast<char>(copy[copy.size() / 2] ^ 0x55);
    return copy;
}

struct DecompressCase {
    const char* what;
    std::string source; // file contents
    int result;
    std::string target; // expected contents when result is 0
};

TEST_F(CompressionTest, Bunzip2ReadsTheFirstStreamAndRefusesDamage)
{
    const std::string text = patternBytes(3000); // not a multiple of any piece size
    const std::string first = readFile(compressed("bzip2", text, "first"));
    const std::string second = readFile(compressed("bzip2", "second stream", "second"));
    const std::string big = patternBytes(300000, 7);
    const std::vector<DecompressCase> cases = {
        {"one stream", first, 0, text},
        {"a large stream", readFile(compressed("bzip2", big, "big")), 0, big},
        {"a second stream after the first", first + second, 0, text},
        {"a signature trailer after the stream", first + std::string(300, '\x01'), 0, text},
        {"plain text", std::string(2000, 't'), 155, ""},
        {"empty file", "", 155, ""},
        {"cut short", first.substr(0, first.size() - 40), 155, ""},
        {"damaged data", damaged(first), 155, ""},
    };
    for (const DecompressCase& test : cases) {
        SCOPED_TRACE(test.what);
        const std::string source = dir_.file("source.bz2");
        writeFile(source, test.source);
        EXPECT_EQ(bunzip2File(source, target_), test.result);
        if (test.result == 0) {
            EXPECT_EQ(readFile(target_), test.target);
        } else {
            EXPECT_FALSE(std::filesystem::exists(target_));
        }
        std::filesystem::remove(target_);
    }
    EXPECT_NE(log().find("BZ2_bzread failed"), std::string::npos);
    EXPECT_EQ(bunzip2File(dir_.file("missing.bz2"), target_), 23);
    EXPECT_EQ(bunzip2File(dir_.file("first.bz2"), dir_.file("missing/target")), 23);
    EXPECT_NE(log().find("Can not open " + dir_.file("missing.bz2") + " for reading."),
              std::string::npos);
    EXPECT_NE(log().find("Cannot open " + dir_.file("missing/target") + " for writing."),
              std::string::npos);
}

TEST_F(CompressionTest, GunzipReadsWhatGzipWroteAndFailsOnDamage)
{
    const std::string text = patternBytes(100000, 4);
    const std::string gz = readFile(compressed("gzip", text, "config.tar"));
    const std::string more = readFile(compressed("gzip", "more", "more"));
    const std::vector<DecompressCase> cases = {
        {"one member", gz, 0, text},
        {"two members, read on as gzip does", gz + more, 0, text + "more"},
        {"damaged data", damaged(gz), 1, ""},
        {"cut short", gz.substr(0, gz.size() / 3), 1, ""},
        {"no gzip data", std::string(5000, 'p'), 1, ""},
        {"empty file", "", 1, ""},
    };
    for (const DecompressCase& test : cases) {
        SCOPED_TRACE(test.what);
        const std::string source = dir_.file("config.dat");
        writeFile(source, test.source);
        EXPECT_EQ(gunzipFile(source, target_), test.result);
        if (test.result == 0) {
            EXPECT_EQ(readFile(target_), test.target);
        } else {
            EXPECT_FALSE(std::filesystem::exists(target_));
        }
        std::filesystem::remove(target_);
    }
    EXPECT_NE(log().find("Error occured while extracting"), std::string::npos);
    EXPECT_EQ(gunzipFile(dir_.file("missing.gz"), target_), 1);
    EXPECT_NE(log().find("Gzip File Open failed"), std::string::npos);
}

// Only a whole gzip-compressed tar passes: the gzip data complete and every
// tar member there up to the end block.
TEST_F(CompressionTest, WholeGzipTarCheck)
{
    const std::string tree = dir_.file("tree");
    std::filesystem::create_directories(tree + "/ZvDomain");
    writeFile(tree + "/ZvDomain/config.dat", patternBytes(30000, 7));
    ASSERT_EQ(runCommand("tar -cf " + dir_.file("whole.tar") + " -C " + tree + " ."), 0);
    const std::string tar = readFile(dir_.file("whole.tar"));
    const std::string tgz = readFile(compressed("gzip", tar, "archive.tar"));
    // gzip of a tar cut inside its member, and of one without its end block.
    const std::string cutTar = readFile(compressed("gzip", tar.substr(0, 5000), "cut.tar"));
    const std::string noEnd = readFile(compressed("gzip", tar.substr(0, tar.size() - 10240), "noend.tar"));
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    };
    const Case cases[] = {
        {"whole", tgz, 0},
        {"gzip cut short", tgz.substr(0, tgz.size() - 8), 1},
        {"damaged gzip data", damaged(tgz), 1},
        {"tar cut inside a member", cutTar, 1},
        {"tar without its end block", noEnd, 1},
        {"gzip of no tar", readFile(compressed("gzip", patternBytes(4000, 3), "plain")), 1},
        {"no gzip at all", tar, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string archive = dir_.file("kept.tgz");
        writeFile(archive, c.bytes);
        EXPECT_EQ(checkWholeGzipTar(archive), c.result);
        EXPECT_EQ(readFile(archive), c.bytes) << "the archive is left as it was";
        EXPECT_FALSE(std::filesystem::exists(archive + ".check.tar"));
    }
}

TEST_F(CompressionTest, GzipWritesWhatGzipReads)
{
    for (const std::string& contents :
         {std::string(), patternBytes(1024), patternBytes(200000, 9)}) {
        SCOPED_TRACE(contents.size());
        const std::string source = dir_.file("plain");
        writeFile(source, contents);
        const std::string gz = dir_.file("configNew.dat");
        ASSERT_EQ(gzipFile(source, gz), 0);
        EXPECT_EQ(runCommand("gzip -t <" + gz), 0);
        const std::string back = dir_.file("back");
        ASSERT_EQ(runCommand("gzip -dc <" + gz + " >" + back), 0);
        EXPECT_EQ(readFile(back), contents);
    }
    EXPECT_EQ(gzipFile(dir_.file("missing"), dir_.file("out.gz")), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("out.gz")));
    EXPECT_NE(log().find("File Open failed for " + dir_.file("missing")), std::string::npos);
}

TEST_F(CompressionTest, WriteErrorsFailAndADeviceTargetIsNotRemoved)
{
    const std::string plain = dir_.file("plain");
    writeFile(plain, patternBytes(300000, 5));
    const std::string bz = compressed("bzip2", patternBytes(300000, 5), "forbz");
    const std::string gz = compressed("gzip", patternBytes(300000, 5), "forgz");
    EXPECT_EQ(gzipFile(plain, "/dev/full"), 1);
    EXPECT_EQ(gunzipFile(gz, "/dev/full"), 1);
    EXPECT_EQ(bunzip2File(bz, "/dev/full"), 155);
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_NE(log().find("Error occured while writing file"), std::string::npos);
}

} // namespace
