// bzip2 and gzip conversions against files the standard tools wrote and read.
#include "Package/Compression.h"
#include "Package/TarArchive.h"
#include "Package/WriteBudget.h"

#include "PackageFixtures.h"
#include "TavuLog.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using tavu::package::WriteBudget;
using tavu::test::patternBytes;
using tavu::test::readFile;
using tavu::test::runCommand;
using tavu::test::TempDir;
using tavu::test::writeFile;

// bunzip2File with a budget that no test output comes near.
int bunzip2File(const std::string& source, const std::string& target)
{
    // A fresh budget for each call, so the cases do not use up one another's allowance. The ::
    // below is needed to reach the global function that this wrapper hides.
    WriteBudget budget(maxBzip2OutputBytes);
    return ::bunzip2File(source, target, budget);
}

// Each test gets its own directory and log file, so a log line found by a test was written during
// that test.
class CompressionTest : public ::testing::Test {
protected:
    void SetUp() override { getLogger()->setPath(dir_.file("tavu.log")); }
    // Runs before dir_ is destroyed, so by then the logger no longer points into the directory.
    void TearDown() override { getLogger()->setPath(""); }

    // `tool` (bzip2 or gzip) compresses `contents` into a new file.
    std::string compressed(const std::string& tool, const std::string& contents,
                           const std::string& name)
    {
        const std::string plain = dir_.file(name);
        writeFile(plain, contents);
        const std::string out = plain + (tool == "bzip2" ? ".bz2" : ".gz");
        // With -c the tool leaves the plain file beside the compressed one. A failure is reported
        // with EXPECT because ASSERT needs a function that returns void.
        EXPECT_EQ(runCommand(tool + " -c " + plain + " >" + out), 0);
        return out;
    }
    std::string log() const { return readFile(dir_.file("tavu.log")); }

    TempDir dir_;
    // Must stay below dir_: members are initialised in the order of their declaration, and target_
    // calls dir_.
    const std::string target_ = dir_.file("target");
};

// Flips one byte in the middle of a file.
std::string damaged(const std::string& bytes)
{
    std::string copy = bytes;
    // XOR with a nonzero value changes the byte whatever it was. The input must hold at least one
    // byte for the index to name one.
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
    // Decoding ends with the first stream, so what follows it, another stream or filler bytes, is
    // dropped and the call still returns 0. Data that is empty, foreign, cut or broken gives 155.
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
        // Cleared after each case, or the next failing case would find the target of an earlier
        // good one.
        std::filesystem::remove(target_);
    }
    EXPECT_NE(log().find("BZ2_bzread failed"), std::string::npos);
    EXPECT_EQ(bunzip2File(dir_.file("missing.bz2"), target_), 23);
    // compressed() left first.bz2 in the directory, so here the source opens and the target's
    // missing directory is what fails. Both kinds of open failure give 23, which tells them from
    // the 155 for bad data.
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
    // Unlike the bzip2 conversion, decoding goes on into a following member, so gz + more yields
    // both texts. Failures return 1 here, empty input included.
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
    // Cutting 8 bytes takes off just the gzip trailer, its CRC and length, so the check has to
    // read to the very end of the gzip data and not stop once the tar is complete. The gzip of no
    // tar gets through the gzip layer and fails as a tar; the bare tar fails at the gzip layer.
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
        // No unpacked copy may stay beside the archive, whether the archive passed or not.
        EXPECT_FALSE(std::filesystem::exists(archive + ".check.tar"));
    }
}

TEST_F(CompressionTest, GzipWritesWhatGzipReads)
{
    // The empty input matters too: it must still give a valid gzip file, which gzip -t confirms,
    // and not a file of no bytes.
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
    // /dev/full can be opened but fails writes with ENOSPC, so these three calls reach the
    // write-error path.
    EXPECT_EQ(gzipFile(plain, "/dev/full"), 1);
    EXPECT_EQ(gunzipFile(gz, "/dev/full"), 1);
    EXPECT_EQ(bunzip2File(bz, "/dev/full"), 155);
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    // After an error a regular target is removed, as the tests above check. Doing the same here
    // would delete the device node when the tests run as root.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_NE(log().find("Error occured while writing file"), std::string::npos);
}

// One budget for the stages of a package: what one stage wrote is gone for
// the next, and output past what is left is refused as a bomb.
TEST_F(CompressionTest, Bunzip2TakesItsOutputFromTheBudget)
{
    const std::string bz = compressed("bzip2", std::string(200000, '\0'), "zeros");
    WriteBudget budget(300000);
    // Writing 200000 bytes leaves 300000 - 200000 = 100000, so the second run over the same input
    // needs more than is left and gets 155.
    ASSERT_EQ(::bunzip2File(bz, target_, budget), 0);
    EXPECT_EQ(budget.remaining(), 100000U);
    EXPECT_EQ(::bunzip2File(bz, target_, budget), 155);
    // The first run had left a complete target, so a refusal also does away with what was there
    // before the call.
    EXPECT_FALSE(std::filesystem::exists(target_));
    EXPECT_NE(log().find(bz + " expands beyond 100000 bytes, what is left of the 300000 bytes its "
                              "package may write: refused as a decompression bomb"),
              std::string::npos)
        << log();
}

// Small packages get their slack, large ones room for the three copies
// their load writes (payload, archive, members), none more than the cap.
TEST(WriteBudgetTest, APackagesBudgetIsAMultipleOfItsSizeUnderACap)
{
    constexpr std::uint64_t mebibyte = 1024 * 1024;
    // The first two rows fit 32 MiB plus 16 times the size: 32 + 16 * 1 = 48. By that sum the
    // third would get 32 + 17600 = 17632 MiB and is held to 12288. The largest 64-bit size must
    // reach the cap as well, not wrap round to a small budget.
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {
        {0, 32 * mebibyte},
        {mebibyte, 48 * mebibyte},
        {1100 * mebibyte, 12 * 1024 * mebibyte}, // 4 images of 256 MB and a tree
        {~std::uint64_t{0}, 12 * 1024 * mebibyte},
    };
    for (const auto& [packageBytes, limit] : cases) {
        SCOPED_TRACE(packageBytes);
        EXPECT_EQ(WriteBudget::forPackage(packageBytes).limit(), limit);
    }
}

// A target that the system refuses to let grow (a file-size limit, a FAT
// disk) fails the write with EFBIG: that is a write error, not the bound.
TEST_F(CompressionTest, Bunzip2TellsAFileSizeLimitFromItsBound)
{
    const std::string bz = compressed("bzip2", patternBytes(300000, 6), "limited");
    // The limit is set in a child process because an unprivileged process can't raise a hard limit
    // again, and the later tests would run under it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ ends a process by default. With the signal ignored, the write returns EFBIG
        // instead and the code under test can handle it.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        // _exit skips destructors and exit handlers, so the child does not clean up the directory
        // that the parent still reads. An exit status keeps 8 bits, enough for 155, and 99 marks a
        // failed setrlimit.
        _exit(setrlimit(RLIMIT_FSIZE, &limit) != 0 ? 99 : bunzip2File(bz, target_));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 155);
    EXPECT_FALSE(std::filesystem::exists(target_));
    // The child logged to the same file, so the parent can read its message here.
    EXPECT_NE(log().find("Could not write " + target_ + " - File too large"), std::string::npos)
        << log();
    EXPECT_EQ(log().find("decompression bomb"), std::string::npos) << log();
}

} // namespace
