// TavuSftp against a module sshd: every file and directory operation, read
// back from the module's own tree.
#include "ModuleAccess/TavuSftp.h"
#include "SshLab.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <utime.h>

using namespace tavu::test;

namespace {

// Runs TavuSftp's operations over one live session and checks each through the module's files as
// seen from the test host, so the class never vouches for itself. The fixture logs in and makes
// /images/t on the module; remote() and local() then name the same file for the two sides. Tests
// prepare files through local(), act through remote() and read the outcome back through local().
// The return codes are part of what is checked, and they differ between operations for the same
// cause.
constexpr int sftpModule = 1;

class SftpLab : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a session
    // that failed to log in.
    void SetUp() override
    {
        ASSERT_EQ(sftp.createSession(moduleAddress(sftpModule), moduleUser, modulePassword()), 0);
        std::filesystem::create_directories(moduleFile(sftpModule, "/images/t"));
    }
    void TearDown() override
    {
        // The overload with an error code doesn't throw, so a failed cleanup can't turn into a
        // failure of the test.
        std::error_code error;
        std::filesystem::remove_all(moduleFile(sftpModule, "/images/t"), error);
    }

    static std::string remote(const std::string& name) { return "/images/t/" + name; }
    // Builds on remote() so that the two names can't drift apart: "a.tgz" is /images/t/a.tgz to
    // the module, and moduleFile turns that into the path on this host.
    static std::string local(const std::string& name) { return moduleFile(sftpModule, remote(name)); }

    TavuSftp sftp;
    ScratchDir scratch;
};

} // namespace

TEST_F(SftpLab, UploadAndDownloadKeepEveryByte)
{
    struct Case {
        std::size_t size;
        bool nothingLeftToRead; // the last local read came back empty
    };
    // The sizes sit around the end of the upload's reads. 1040000 bytes fill the reads exactly, so
    // one more read comes back empty and is logged, as with an empty file; 1040001 leaves one byte
    // for the last read, and nothing is logged.
    const std::vector<Case> cases{
        {0, true}, {1, false}, {4096, false}, {1040000, true}, {1040001, false}, {3300000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const LogCapture log;
        const std::vector<char> bytes = randomBytes(c.size, static_cast<std::uint32_t>(c.size));
        const std::string source = scratch.path() + "/source.bin";
        writeBytes(source, bytes);
        // A longer file already there must be cut to the new length.
        writeBytes(local("image.bin"), randomBytes(c.size + 5000, 1));
        ASSERT_EQ(sftp.upload(source, remote("image.bin")), 0) << log.text();
        EXPECT_EQ(readBytes(local("image.bin")), bytes);
        EXPECT_EQ(log.count("Nothing to read from the stream"), c.nothingLeftToRead ? 1 : 0);

        const std::string copy = scratch.path() + "/copy.bin";
        // The local copy starts 100 bytes too long, so the download must cut it as well as write
        // it.
        writeBytes(copy, randomBytes(c.size + 100, 2));
        ASSERT_EQ(sftp.download(remote("image.bin"), copy), 0) << log.text();
        EXPECT_EQ(readBytes(copy), bytes);
    }
    // A file the upload creates gets the module files' mode.
    ASSERT_EQ(sftp.upload(scratch.path() + "/source.bin", remote("new.bin")), 0);
    EXPECT_EQ(modeOf(local("new.bin")), 0755U);
}

TEST_F(SftpLab, FailedCopiesLeaveNoLocalFile)
{
    const std::string copy = scratch.path() + "/copy.bin";
    EXPECT_EQ(sftp.download(remote("missing.bin"), copy), 46);
    EXPECT_FALSE(pathExists(copy)) << "an empty file would pass for a downloaded one";
    // The remote file is missing too, yet the result is 23 and not 46: the local file's failure is
    // the one reported.
    EXPECT_EQ(sftp.download(remote("missing.bin"), scratch.path() + "/no/dir/copy.bin"), 23);
    EXPECT_EQ(sftp.upload(scratch.path() + "/missing.bin", remote("x.bin")), 23);
    EXPECT_FALSE(pathExists(local("x.bin")));
    // Reading a directory as a file fails on the module's side.
    writeBytes(scratch.path() + "/a.bin", randomBytes(10, 3));
    EXPECT_EQ(sftp.upload(scratch.path() + "/a.bin", "/images/t/no/such/dir/a.bin"), 46);
    // Only a failure is required here; the code itself is left open.
    EXPECT_NE(sftp.upload(scratch.path(), remote("dir.bin")), 0) << "a local directory is no file";
}

TEST_F(SftpLab, ReadFileGivesTheOldFirmwareProgressFileWhole)
{
    // Progress 55 and state 2, each four bytes, most significant first.
    const std::vector<char> progress{0, 0, 0, 55, 0, 0, 0, 2};
    writeBytes(moduleFile(sftpModule, "/tmp/.lan_update_0000"), progress);
    OutputBuffer output;
    ASSERT_EQ(sftp.readFile(&output, "/tmp/.lan_update_0000"), 0);
    // Eight bytes of content and a terminating zero: size() counts both, so the content is always
    // one byte shorter.
    ASSERT_EQ(output.size(), 9);
    EXPECT_EQ(std::vector<char>(output.data(), output.data() + 8), progress);
    EXPECT_EQ(output.data()[8], '\0');

    const std::vector<char> big = randomBytes(100000, 4);
    writeBytes(local("big.txt"), big);
    OutputBuffer whole;
    ASSERT_EQ(sftp.readFile(&whole, remote("big.txt")), 0);
    ASSERT_EQ(whole.size(), 100001);
    EXPECT_EQ(std::vector<char>(whole.data(), whole.data() + 100000), big);

    writeBytes(local("empty.txt"), {});
    OutputBuffer empty;
    ASSERT_EQ(sftp.readFile(&empty, remote("empty.txt")), 0);
    // An empty file still yields the terminator, which tells it from a failed read, where the size
    // stays 0.
    EXPECT_EQ(empty.size(), 1);

    // A null output is accepted and reported as success.
    EXPECT_EQ(sftp.readFile(nullptr, remote("empty.txt")), 0);
    OutputBuffer none;
    EXPECT_EQ(sftp.readFile(&none, remote("missing.txt")), 46);
    EXPECT_EQ(none.size(), 0);
}

TEST_F(SftpLab, ReadFileSecureReadsAtMostTheBuffer)
{
    writeBytes(local("ckpt"), {'s', 'e', 'c', 'r', 'e', 't', '-', 'p', 'w'});
    SecureBuffer small;
    // The size set beforehand is the limit for the read: six of the file's nine bytes arrive, and
    // the text still ends properly after "secret".
    ASSERT_EQ(small.resize(6), 0);
    ASSERT_EQ(sftp.readFileSecure(remote("ckpt"), small), 0);
    EXPECT_STREQ(small.c_str(), "secret");

    SecureBuffer large;
    ASSERT_EQ(large.resize(1024), 0);
    ASSERT_EQ(sftp.readFileSecure(remote("ckpt"), large), 0);
    EXPECT_STREQ(large.c_str(), "secret-pw");

    writeBytes(local("empty"), {});
    // An empty file is a failure here, whereas readFile returns 0 for one.
    EXPECT_EQ(sftp.readFileSecure(remote("empty"), large), 1);
    EXPECT_EQ(sftp.readFileSecure(remote("missing"), large), 46);
}

TEST_F(SftpLab, MarkerFilesHoldTwoHundredFiftySixZeros)
{
    // Starts with 1000 random bytes, so the result shows both that the old content is gone and
    // that the file shrank to 256.
    writeBytes(local("staging"), randomBytes(1000, 5));
    ASSERT_EQ(sftp.writeFile(remote("staging")), 0);
    EXPECT_EQ(readBytes(local("staging")), std::vector<char>(256, '\0'));
    EXPECT_EQ(sftp.writeFile(remote("no/dir/staging")), 1);
}

TEST_F(SftpLab, RemoveFileOfAMissingFileIsNoFailure)
{
    writeBytes(local("updating"), {'x'});
    EXPECT_EQ(sftp.removeFile(remote("updating")), 0);
    EXPECT_FALSE(pathExists(local("updating")));
    const LogCapture log;
    // The second removal is silent as well as successful, so a caller may remove a marker without
    // first testing for it.
    EXPECT_EQ(sftp.removeFile(remote("updating")), 0);
    EXPECT_EQ(log.count("sftp_unlink failed"), 0) << log.text();
    // A directory is not a file: its unlink is refused and reported.
    std::filesystem::create_directories(local("sub"));
    EXPECT_EQ(sftp.removeFile(remote("sub")), 1);
    EXPECT_TRUE(pathExists(local("sub")));
}

TEST_F(SftpLab, RenameCheckpointNeverOverwrites)
{
    writeBytes(local("ckpt.new"), {'n', 'e', 'w'});
    ASSERT_EQ(sftp.renameCheckpoint(remote("ckpt.new"), remote("ckpt")), 0);
    EXPECT_FALSE(pathExists(local("ckpt.new")));
    EXPECT_EQ(readBytes(local("ckpt")), (std::vector<char>{'n', 'e', 'w'}));

    const LogCapture log;
    writeBytes(local("ckpt.other"), {'o'});
    // Returns 0 as after a real rename; only the log line and the source file still in place show
    // that nothing moved.
    EXPECT_EQ(sftp.renameCheckpoint(remote("ckpt.other"), remote("ckpt")), 0);
    EXPECT_EQ(log.count("Checkpoint already existed. Can not overwrite."), 1);
    EXPECT_EQ(readBytes(local("ckpt")), (std::vector<char>{'n', 'e', 'w'}));
    EXPECT_EQ(readBytes(local("ckpt.other")), (std::vector<char>{'o'}));

    EXPECT_EQ(sftp.renameCheckpoint(remote("missing"), remote("ckpt2")), 123);
    EXPECT_EQ(log.count("Checkpoint Rename failed"), 1);
}

TEST_F(SftpLab, StatFileGivesTheModificationTime)
{
    struct Case {
        const char* name;
        std::int64_t seconds;
    };
    // The last one lies beyond 2038, where a 32-bit time would wrap.
    for (const Case& c : {Case{"a.tgz", 1234567890}, Case{"b.tgz", 0}, Case{"c.tgz", 4102444800}}) {
        SCOPED_TRACE(c.name);
        writeBytes(local(c.name), {'z'});
        const utimbuf times{static_cast<time_t>(c.seconds), static_cast<time_t>(c.seconds)};
        ASSERT_EQ(::utime(local(c.name).c_str(), &times), 0);
        // Starts at -1 because 0 is one of the times tested and would otherwise pass without being
        // written.
        std::int64_t seen = -1;
        ASSERT_EQ(sftp.statFile(remote(c.name), seen), 0);
        EXPECT_EQ(seen, c.seconds);
    }
    std::int64_t untouched = 77;
    // On failure the output keeps its old value, so callers must look at the result before they
    // use the time.
    EXPECT_EQ(sftp.statFile(remote("missing"), untouched), 46);
    EXPECT_EQ(untouched, 77);
}

TEST_F(SftpLab, ExistenceTestsAndDirectories)
{
    writeBytes(local("file"), {'f'});
    std::filesystem::create_directories(local("dir"));
    EXPECT_TRUE(sftp.fileExists(remote("file")));
    EXPECT_FALSE(sftp.fileExists(remote("nothing")));
    EXPECT_TRUE(sftp.dirExists(remote("dir")));
    // A name that exists but is a regular file doesn't count as a directory.
    EXPECT_FALSE(sftp.dirExists(remote("file")));
    EXPECT_FALSE(sftp.dirExists(remote("nothing")));

    EXPECT_EQ(sftp.makeDirectory(remote("made")), 0);
    EXPECT_TRUE(std::filesystem::is_directory(local("made")));
    EXPECT_EQ(modeOf(local("made")), 0755U);
    EXPECT_EQ(sftp.makeDirectory(remote("made")), 1) << "it exists already";
    writeBytes(local("made/inside"), {'i'});
    EXPECT_EQ(sftp.removeDirectory(remote("made")), 1) << "not empty";
    std::filesystem::remove(local("made/inside"));
    EXPECT_EQ(sftp.removeDirectory(remote("made")), 0);
    EXPECT_FALSE(pathExists(local("made")));
}

TEST_F(SftpLab, UploadDirectoryRecreatesTheTree)
{
    // Callers name a tree in the current directory, as the work directory's
    // "zvfc2" or "Config".
    const std::filesystem::path previous = std::filesystem::current_path();
    // The current directory belongs to the whole process, so it is put back at the end of the
    // test.
    std::filesystem::current_path(scratch.path());
    std::filesystem::create_directories("Config/etc/zvm/empty");
    std::filesystem::create_directories("Config/var");
    writeBytes("Config/top.dat", randomBytes(10, 6));
    writeBytes("Config/etc/zvm/net.cfg", randomBytes(2000, 7));
    writeBytes("Config/var/state", randomBytes(1040001, 8));
    // A tree of directories without a single file; the upload below refuses it with 1 and creates
    // nothing on the module.
    std::filesystem::create_directories("bare/only/dirs");

    // The tree keeps its own name below the target: Config/top.dat arrives as
    // /images/t/Config/top.dat.
    EXPECT_EQ(sftp.uploadDirectory("Config", "/images/t/"), 0);
    for (const char* file : {"Config/top.dat", "Config/etc/zvm/net.cfg", "Config/var/state"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(readBytes(local(file)), readBytes(file));
    }
    EXPECT_TRUE(std::filesystem::is_directory(local("Config/etc/zvm/empty")));
    // Once more over the existing tree: its directories are there already.
    EXPECT_EQ(sftp.uploadDirectory("Config", "/images/t/"), 1) << "mkdir of an existing directory";

    EXPECT_EQ(sftp.uploadDirectory("bare", "/images/t/"), 1);
    EXPECT_FALSE(pathExists(local("bare")));
    std::filesystem::current_path(previous);
}

TEST_F(SftpLab, RemoveTreeRemovesEverythingBelow)
{
    // SFTP removes only empty directories, so the call has to work from the deepest level up: f3,
    // then c, b and a.
    std::filesystem::create_directories(local("tree/a/b/c"));
    std::filesystem::create_directories(local("tree/empty"));
    writeBytes(local("tree/f1"), {'1'});
    writeBytes(local("tree/a/f2"), {'2'});
    writeBytes(local("tree/a/b/c/f3"), {'3'});
    EXPECT_EQ(sftp.removeTree(remote("tree")), 0);
    EXPECT_FALSE(pathExists(local("tree")));
    // Unlike removeFile, removing a tree that is already gone is a failure.
    EXPECT_EQ(sftp.removeTree(remote("tree")), 1);
}

TEST_F(SftpLab, FindFileContainingTellsNothingMatchedFromFailure)
{
    std::filesystem::create_directories(local("archives"));
    writeBytes(local("archives/zvmConfig-4.30-SN123.tgz"), {'a'});
    writeBytes(local("archives/other.bin"), {'b'});
    // One search: the directory and the pattern go in, and result and found are the return code
    // and the name expected afterwards.
    struct Case {
        const char* name;
        std::string dir;
        std::string pattern;
        int result;
        std::string found;
    };
    const std::vector<Case> cases{
        {"match", remote("archives"), "zvmConfig-", 0, "zvmConfig-4.30-SN123.tgz"},
        {"nothing matched", remote("archives"), "zvmConfig-9", TavuSftp::nothingMatched, ""},
        {"no directory", remote("nowhere"), "zvmConfig-", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old value must not survive a search without a match or a failed one, or a caller
        // could take it for a file that was found.
        std::string name = "stale-name-from-before";
        EXPECT_EQ(sftp.findFileContaining(name, c.dir, c.pattern), c.result);
        EXPECT_EQ(name, c.found);
    }
    std::string any;
    EXPECT_EQ(sftp.findFileContaining(any, remote("archives"), ""), 0);
    EXPECT_FALSE(any.empty()) << "an empty pattern matches the first entry listed";
}

TEST_F(SftpLab, DeleteFilesContainingRemovesOnlyMatches)
{
    std::filesystem::create_directories(local("q"));
    writeBytes(local("q/zv-fw-1.img"), {'1'});
    writeBytes(local("q/zv-fw-2.img"), {'2'});
    writeBytes(local("q/keep.txt"), {'k'});
    // The pattern is plain text contained in the name: "zv-fw-" takes both images and leaves
    // keep.txt.
    EXPECT_EQ(sftp.deleteFilesContaining(remote("q"), "zv-fw-"), 0);
    EXPECT_FALSE(pathExists(local("q/zv-fw-1.img")));
    EXPECT_FALSE(pathExists(local("q/zv-fw-2.img")));
    EXPECT_TRUE(pathExists(local("q/keep.txt")));
    EXPECT_EQ(sftp.deleteFilesContaining(remote("nowhere"), "zv"), 1);
}
