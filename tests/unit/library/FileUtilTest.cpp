/*
 * Exercises the file helpers on real files, in a fresh TempDir for each test or table case.
 * Results are read back and compared byte for byte, and after a refused or failed call the tests
 * also check that what stood there before is unchanged. Helpers that work on names relative to the
 * current directory are run under ScopedCurrentDirectory, which moves the whole process and moves
 * it back. The last two tests put links, directories and fifos at the target name and expect the
 * call to fail without touching them.
 */
#include "FileUtil.h"

#include "TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using tavu::test::readFile;
using tavu::test::TempDir;
using tavu::test::writeFile;

namespace fs = std::filesystem;

// rewriteTempConfig works through a file in the current directory.
class ScopedCurrentDirectory {
public:
    // previous_ must be read before the body changes directory; otherwise the destructor would go
    // back to the new directory instead of the old one.
    explicit ScopedCurrentDirectory(const fs::path& directory) : previous_(fs::current_path())
    {
        fs::current_path(directory);
    }
    // The tests declare this object after their TempDir, so it is destroyed first and the process
    // leaves the directory before the TempDir itself goes.
    ~ScopedCurrentDirectory() { fs::current_path(previous_); }
    // A copy would change the directory a second time when it is destroyed.
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    fs::path previous_;
};

// Works on its own copy, so the caller's vector keeps the order in which the entries were found;
// the listing test still needs that order after the sorted comparison.
std::vector<std::string> sorted(std::vector<std::string> paths)
{
    std::sort(paths.begin(), paths.end());
    return paths;
}

// A work file goes on every way out of its owner's scope, and a missing one
// is no failure; a name with a directory part (or "." and "..") names no work
// file, and what it would reach outside the current directory stays.
TEST(FileUtilTest, LocalFileRemoverTakesOnlyAWorkFileOfTheCurrentDirectory)
{
    TempDir dir;
    fs::create_directories(dir.path() / "work" / "sub");
    writeFile(dir.file("work/check.tgz"), "work");
    writeFile(dir.file("work/sub/kept.tgz"), "kept");
    writeFile(dir.file("outside.tgz"), "outside");
    const ScopedCurrentDirectory inWork(dir.path() / "work");
    // Seen from "work", the first two names reach real files elsewhere, which must survive. The
    // last names a file that does not exist, and its removal must pass quietly.
    for (const char* name : {"sub/kept.tgz", "../outside.tgz", "..", ".", "", "missing.tgz"}) {
        SCOPED_TRACE(name);
        {
            // The inner block ends the remover's life at once, so its destructor has run before
            // the next name is tried.
            const LocalFileRemover remover(name);
        }
    }
    EXPECT_TRUE(fs::exists(dir.path() / "work" / "sub" / "kept.tgz"));
    EXPECT_TRUE(fs::exists(dir.path() / "outside.tgz"));
    EXPECT_TRUE(fs::exists(dir.path() / "work"));
    try {
        // The throw unwinds the try block, which destroys the remover before the handler is
        // entered, so the file must already be gone at the check below.
        const LocalFileRemover remover("check.tgz");
        throw std::runtime_error("a way out by an exception");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(fs::exists(dir.path() / "work" / "check.tgz"));
}

TEST(FileUtilTest, ListDirectorySkipsDotNamesAndNeverFollowsLinks)
{
    TempDir dir;
    const std::string root = dir.path().string();
    fs::create_directories(dir.path() / "sub" / "deep");
    fs::create_directories(dir.path() / ".hidden");
    writeFile(dir.file("a.bin"), "a");
    writeFile(dir.file(".profile"), "x");
    writeFile(dir.file("sub/b.xml"), "b");
    writeFile(dir.file("sub/deep/c.txt"), "c");
    writeFile(dir.file(".hidden/d"), "d");
    // A link back to the root would make a following walk endless.
    fs::create_directory_symlink(dir.path(), dir.path() / "sub" / "loop");

    std::vector<std::string> directories;
    std::vector<std::string> files;
    // The return value counts files, not directories: here 1 for a.bin although "sub" is listed as
    // well, and 4 in the recursive call below.
    EXPECT_EQ(listDirectory(root, directories, files, false), 1);
    EXPECT_EQ(directories, std::vector<std::string>{root + "/sub"});
    EXPECT_EQ(files, std::vector<std::string>{root + "/a.bin"});

    directories.clear();
    files.clear();
    EXPECT_EQ(listDirectory(root, directories, files, true), 4);
    // The order of entries within a directory is not fixed, so sorted copies are compared. The
    // link "loop" points to a directory but is listed among the files and not entered.
    EXPECT_EQ(sorted(directories), (std::vector<std::string>{root + "/sub", root + "/sub/deep"}));
    EXPECT_EQ(sorted(files),
              (std::vector<std::string>{root + "/a.bin", root + "/sub/b.xml",
                                        root + "/sub/deep/c.txt", root + "/sub/loop"}));
    // A sub-directory's own entry comes before its contents.
    const auto sub = std::find(directories.begin(), directories.end(), root + "/sub");
    const auto deep = std::find(directories.begin(), directories.end(), root + "/sub/deep");
    EXPECT_LT(sub, deep);

    directories.clear();
    files.clear();
    // A missing directory is reported as zero files and adds nothing to either list.
    EXPECT_EQ(listDirectory(root + "/missing", directories, files, true), 0);
    EXPECT_TRUE(directories.empty() && files.empty());
}

// One line end is added after each input, whatever its last character. "f1\nf2\n" therefore gains
// an empty line, while "p1\np2" just has its last line closed.
TEST(FileUtilTest, ConcatenateAddsAnEmptyLineAfterEachFileEndingInALineEnd)
{
    TempDir dir;
    writeFile(dir.file("front.log"), "f1\nf2\n");
    writeFile(dir.file("tavu.log"), "l1\nl2\n");
    writeFile(dir.file("plain.log"), "p1\np2");

    ASSERT_EQ(concatenateFiles(dir.file("front.log"), dir.file("tavu.log"), dir.file("out")), 0);
    EXPECT_EQ(readFile(dir.file("out")), "f1\nf2\n\nl1\nl2\n\n");
    // The output of the first call is still there and must be replaced, not extended. The same
    // file may serve as both inputs.
    ASSERT_EQ(concatenateFiles(dir.file("plain.log"), dir.file("plain.log"), dir.file("out")), 0);
    EXPECT_EQ(readFile(dir.file("out")), "p1\np2\np1\np2\n");
}

// The missing file is tried in both positions. When it is the second, the first opens without
// trouble, so the output must not be truncated until both inputs are known to be readable.
TEST(FileUtilTest, ConcatenateWithAMissingInputLeavesTheOutputAlone)
{
    TempDir dir;
    writeFile(dir.file("front.log"), "f1\n");
    writeFile(dir.file("out"), "keep me\n");
    EXPECT_EQ(concatenateFiles(dir.file("front.log"), dir.file("gone"), dir.file("out")), 1);
    EXPECT_EQ(concatenateFiles(dir.file("gone"), dir.file("front.log"), dir.file("out")), 1);
    EXPECT_EQ(readFile(dir.file("out")), "keep me\n");
}

TEST(FileUtilTest, ReadFileToBufferFillsUpToTheBufferLength)
{
    TempDir dir;
    writeFile(dir.file("key"), "0123456789");
    SecureBuffer buffer;
    // Four bytes of the ten fit, and c_str() must still end right after them.
    ASSERT_EQ(buffer.resize(4), 0);
    readFileToBuffer(buffer, dir.file("key"));
    EXPECT_STREQ(buffer.c_str(), "0123");

    // The buffer is now longer than the file; the text ends after ten digits because the rest of
    // the buffer is zero.
    ASSERT_EQ(buffer.resize(20), 0);
    readFileToBuffer(buffer, dir.file("key"));
    EXPECT_STREQ(buffer.c_str(), "0123456789");

    // A file that cannot be read leaves the length at 20 but clears the digits of the previous
    // read. The comparison goes through data() and length(), since c_str() would show no more than
    // the first zero byte.
    readFileToBuffer(buffer, dir.file("missing"));
    EXPECT_EQ(std::string(buffer.data(), buffer.length()), std::string(20, '\0'));

    SecureBuffer empty;
    readFileToBuffer(empty, dir.file("key")); // no block: nothing to write through
    EXPECT_EQ(empty.data(), nullptr);
}

TEST(FileUtilTest, RewriteTempConfigReplacesOnceAndDropsEmptyLines)
{
    TempDir dir;
    const ScopedCurrentDirectory here(dir.path());
    const std::string path = dir.file("config.txt");
    writeFile(path, "name=bay1 bay1\n\nother\nbay1\n\n");

    // The first match in each line is replaced, not every match: "name=bay1 bay1" keeps its second
    // "bay1", while the later line "bay1" gets a replacement of its own. Both empty lines
    // disappear.
    ASSERT_EQ(rewriteTempConfig(path, "bay1", "bay1-old"), 0);
    EXPECT_EQ(readFile(path), "name=bay1-old bay1\nother\nbay1-old\n");
    // `from` is a prefix of `to`: a second run finds `to` in place and stops.
    ASSERT_EQ(rewriteTempConfig(path, "bay1", "bay1-old"), 0);
    EXPECT_EQ(readFile(path), "name=bay1-old bay1\nother\nbay1-old\n");
    // The working copy must not remain in the current directory after a successful run.
    EXPECT_FALSE(fs::exists(dir.file("tempConfig.dat")));

    // Here the new text is the shorter one. "b" already occurs inside "bay1-old", yet the lines
    // are still rewritten, so merely finding the new text somewhere in a line must not count as
    // done.
    ASSERT_EQ(rewriteTempConfig(path, "bay1-old", "b"), 0);
    EXPECT_EQ(readFile(path), "name=b bay1\nother\nb\n");
    EXPECT_EQ(rewriteTempConfig(dir.file("missing"), "a", "b"), 1);
    EXPECT_FALSE(fs::exists(dir.file("missing")));
}

TEST(FileUtilTest, RewriteTempConfigLeavesTheFileWhenTheCopyCannotBeWritten)
{
    TempDir dir;
    const ScopedCurrentDirectory here(dir.path());
    const std::string path = dir.file("config.txt");
    writeFile(path, "a=1\na=2\n");
    // A directory in the way: the working copy cannot be created.
    fs::create_directory(dir.path() / "tempConfig.dat");
    // The failure is returned as 1 and the original keeps its text, so it must not be opened for
    // writing before the copy has been made.
    EXPECT_EQ(rewriteTempConfig(path, "a", "b"), 1);
    EXPECT_EQ(readFile(path), "a=1\na=2\n");
}

// Each line is searched by itself, so a text that spans a line end is not found, even with the
// empty line between "alpha" and "beta" passed over. A missing file gives false.
TEST(FileUtilTest, FileContainsTextLooksAtNonEmptyLines)
{
    TempDir dir;
    writeFile(dir.file("f"), "alpha\n\nbeta gamma\n");
    EXPECT_TRUE(fileContainsText(dir.file("f"), "gamma"));
    EXPECT_TRUE(fileContainsText(dir.file("f"), "ph"));
    EXPECT_FALSE(fileContainsText(dir.file("f"), "delta"));
    EXPECT_FALSE(fileContainsText(dir.file("f"), "alpha\nbeta"));
    EXPECT_FALSE(fileContainsText(dir.file("missing"), ""));
}

} // namespace

namespace {

// What may stand at a log's name in a shared directory, and what appending
// does there: only a regular file (or none) is written; a planted link is
// neither followed nor replaced, and nothing blocks.
TEST(FileUtilTest, AppendingNeverFollowsWhatIsPlantedAtTheName)
{
    // The two kinds of link fail differently when followed: one would change an existing file, the
    // other would create a new one at its target.
    enum class Planted { Nothing, File, LinkToFile, DanglingLink, Directory, Fifo };
    const struct {
        const char* name;
        Planted planted;
        bool written;
    } cases[] = {
        {"nothing", Planted::Nothing, true},
        {"regular file", Planted::File, true},
        {"link to a file", Planted::LinkToFile, false},
        {"link to nowhere", Planted::DanglingLink, false},
        {"directory", Planted::Directory, false},
        {"fifo", Planted::Fifo, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string log = dir.file("tavu-1.log");
        // Present in every case, not just the one that links to it, so the same check can follow
        // each append.
        const std::string victim = dir.file("victim");
        const std::string source = dir.file("library.log");
        writeFile(victim, "precious\n");
        writeFile(source, "library record\n");
        switch (c.planted) {
        case Planted::Nothing:
            break;
        case Planted::File:
            writeFile(log, "front end record\n");
            break;
        case Planted::LinkToFile:
            fs::create_symlink(victim, log);
            break;
        case Planted::DanglingLink:
            fs::create_symlink(dir.file("created-through-link"), log);
            break;
        case Planted::Directory:
            fs::create_directory(log);
            break;
        case Planted::Fifo:
            // Opening a fifo for writing normally waits until a reader appears. There is none
            // here, so a plain open would hang the test instead of failing it.
            ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
            break;
        }
        // symlink_status describes the link itself; status would follow it and report on the
        // target.
        const fs::file_status before = fs::symlink_status(log);
        // Both appends go to the same name. With nothing planted, the first creates the file and
        // the second must then accept it as an existing regular file.
        EXPECT_EQ(appendToFile(log, "console record\n") == 0, c.written);
        EXPECT_EQ(appendFileToFile(source, log) == 0, c.written);
        EXPECT_EQ(tavu::test::readFile(victim), "precious\n");
        EXPECT_FALSE(fs::exists(dir.file("created-through-link")));
        if (c.written) {
            // A regular file keeps its earlier content at the front, so that case ends with three
            // records and the empty start with two.
            const std::string earlier = c.planted == Planted::File ? "front end record\n" : "";
            EXPECT_EQ(tavu::test::readFile(log), earlier + "console record\nlibrary record\n");
            if (c.planted == Planted::Nothing) {
                // Created private to the operator.
                EXPECT_EQ(fs::status(log).permissions() & fs::perms::all,
                          fs::perms::owner_read | fs::perms::owner_write);
            }
        } else {
            EXPECT_EQ(fs::symlink_status(log).type(), before.type());
        }
    }
    // A link in place of the source is not read either.
    TempDir dir;
    // The refused source must not leave an empty output file behind either.
    writeFile(dir.file("secret"), "not a log\n");
    fs::create_symlink(dir.file("secret"), dir.file("library.log"));
    EXPECT_NE(appendFileToFile(dir.file("library.log"), dir.file("out.log")), 0);
    EXPECT_FALSE(fs::exists(dir.file("out.log")));
}

// A collection is written into a file that only its owner can read, also
// where an earlier one that others could read stood, and never through
// whatever else was planted under its name (which stays as it was).
TEST(FileUtilTest, PrivateOutputIsTheOwnersAloneAndNeverFollowsAPlantedName)
{
    enum class Planted { Nothing, ReadableFile, LinkToFile, Directory, Fifo };
    const struct {
        const char* name;
        Planted planted;
        bool opened;
    } cases[] = {
        {"nothing", Planted::Nothing, true},
        {"an earlier file others can read", Planted::ReadableFile, true},
        {"link to a file", Planted::LinkToFile, false},
        {"directory", Planted::Directory, false},
        {"fifo", Planted::Fifo, false},
    };
    // The mask is process-wide. Cleared, it takes nothing off the modes asked for, so the private
    // mode has to come from openPrivateOutput itself and the victim starts as 0666. The old mask
    // is put back after the loop.
    const mode_t previousMask = ::umask(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string output = dir.file("bwShowAll.txt");
        const std::string victim = dir.file("victim");
        writeFile(victim, "precious\n");
        switch (c.planted) {
        case Planted::Nothing:
            break;
        case Planted::ReadableFile:
            writeFile(output, "an older collection\n");
            // Reusing this file is allowed, but its 0644 must be narrowed to owner read and write,
            // and its old text must be gone.
            fs::permissions(output, fs::perms(0644));
            break;
        case Planted::LinkToFile:
            fs::create_symlink(victim, output);
            break;
        case Planted::Directory:
            fs::create_directory(output);
            break;
        case Planted::Fifo:
            // EXPECT and not ASSERT as in the test above: an ASSERT would return from the test
            // here and skip restoring the mask.
            EXPECT_EQ(::mkfifo(output.c_str(), 0644), 0);
            break;
        }
        const fs::file_status before = fs::symlink_status(output);
        // A result of zero or more is an open descriptor that the caller must close; a refusal is
        // negative.
        const int fd = openPrivateOutput(output);
        EXPECT_EQ(fd >= 0, c.opened);
        if (fd >= 0) {
            EXPECT_EQ(::write(fd, "new\n", 4), 4);
            ::close(fd);
            EXPECT_EQ(readFile(output), "new\n");
            EXPECT_EQ(fs::status(output).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);
        } else {
            // A refused name keeps both its type and its mode, so nothing was replaced or had its
            // permissions changed along the way.
            EXPECT_EQ(fs::symlink_status(output).type(), before.type());
            EXPECT_EQ(fs::symlink_status(output).permissions(), before.permissions());
        }
        EXPECT_EQ(readFile(victim), "precious\n");
        // Still 0666: a mode change that went through the link would have narrowed the victim's
        // permissions.
        EXPECT_EQ(fs::status(victim).permissions() & fs::perms::all, fs::perms(0666));
    }
    ::umask(previousMask);
}

} // namespace
