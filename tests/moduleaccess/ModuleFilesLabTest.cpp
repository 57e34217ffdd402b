// The single-call module file operations against the simulator's module
// farm: delete, time stamps, the checkpoint rename that never overwrites,
// copies on one module and between two, clearing old backups, and the codes
// of refused logins, dropped connections and refused writes.
#include "FarmControl.h"
#include "ModuleAccess/ModuleFiles.h"
#include "SshLab.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace tavu::test;
namespace fs = std::filesystem;

namespace {

// Two Ethernet modules of the enclosure8-domain scenario.
const FarmModule sourceModule{"127.0.10.15", "modpass5"};
// The receiving end of the copies between two modules, and the module whose old backups are
// cleared.
const FarmModule targetModule{"127.0.10.16", "modpass6"};

// The copies work with names relative to the current directory, as the
// library does inside its work directory.
class ModuleFilesLab : public ::testing::Test {
protected:
    // Refusals and drops are planted in the farm and outlive the fixture, so they are cleared even
    // when a test stops early at an ASSERT.
    void TearDown() override { farmControl({{"command", "clearModuleFaults"}}); }

    // Local copies such as restore.tgz are written and read by bare name, so each test needs a
    // work directory of its own to find only its own files.
    ScratchWorkDir scratch_;
    LogCapture log_;
};

} // namespace

// Deleting counts as successful when the file is gone afterwards, whether or not it was there
// before. Other outcomes have their own codes: 1 for a refused name and 55 for a failed login.
TEST_F(ModuleFilesLab, DeleteRemovesPresentAndAbsentFilesAndRefusesPaths)
{
    writeBytes(farmTreeFile(sourceModule, "/images/archives/old.tgz"), randomBytes(100, 1));
    EXPECT_EQ(deleteRemoteFile("old.tgz", "/images/archives/", sourceModule.address,
                               SecureBuffer(sourceModule.password)),
              0);
    EXPECT_FALSE(pathExists(farmTreeFile(sourceModule, "/images/archives/old.tgz")));
    EXPECT_EQ(deleteRemoteFile("old.tgz", "/images/archives/", sourceModule.address,
                               SecureBuffer(sourceModule.password)),
              0)
        << "an absent file is nothing to delete";
    // Two calls, two lines: the message also appears for the file that was already absent, so it
    // records the attempt and not a removal.
    EXPECT_EQ(log_.count("Deleting remote file: /images/archives/old.tgz"), 2);

    // A name from peer data that would reach another directory.
    writeBytes(farmTreeFile(sourceModule, "/tmp/keep"), randomBytes(10, 2));
    EXPECT_EQ(deleteRemoteFile("../tmp/keep", "/images/archives/", sourceModule.address,
                               SecureBuffer(sourceModule.password)),
              1);
    EXPECT_TRUE(pathExists(farmTreeFile(sourceModule, "/tmp/keep")));

    // The fault is used up by the next login to this module, so it has to be planted directly
    // before the call it is meant for.
    refuseNextLogin(sourceModule);
    EXPECT_EQ(deleteRemoteFile("keep", "/tmp/", sourceModule.address, SecureBuffer(sourceModule.password)), 55);
    EXPECT_EQ(log_.count("ENET_CONNECT failed, errno = "), 1);
    EXPECT_TRUE(pathExists(farmTreeFile(sourceModule, "/tmp/keep")));
}

// The time comes back as the return value itself, with 0 standing for every failure: an absent
// file, a refused login or a wrong password. A caller can't tell these apart by the result.
TEST_F(ModuleFilesLab, TimeStampOrZero)
{
    const std::string path = "/images/archives/zvmConfig.tgz";
    writeBytes(farmTreeFile(sourceModule, path), randomBytes(64, 3));
    const auto stamp = std::chrono::sys_seconds(std::chrono::seconds(1700000123));
    // last_write_time takes a file_clock time, whose epoch need not be that of the system clock,
    // so the Unix seconds are converted first.
    fs::last_write_time(farmTreeFile(sourceModule, path), std::chrono::file_clock::from_sys(stamp));
    EXPECT_EQ(getRemoteFileTime(path, sourceModule.address, SecureBuffer(sourceModule.password)), 1700000123);
    // A time past 2038 stays itself (a 32-bit cut would make it negative).
    const auto later = std::chrono::sys_seconds(std::chrono::seconds(4102444800LL));
    // Cut to 32 bits, 4102444800 would turn into 4102444800 - 4294967296 = -192522496.
    fs::last_write_time(farmTreeFile(sourceModule, path), std::chrono::file_clock::from_sys(later));
    EXPECT_EQ(getRemoteFileTime(path, sourceModule.address, SecureBuffer(sourceModule.password)),
              4102444800LL);
    EXPECT_EQ(getRemoteFileTime("/images/archives/absent.tgz", sourceModule.address,
                                SecureBuffer(sourceModule.password)),
              0);
    refuseNextLogin(sourceModule);
    EXPECT_EQ(getRemoteFileTime(path, sourceModule.address, SecureBuffer(sourceModule.password)), 0);
    EXPECT_EQ(getRemoteFileTime(path, sourceModule.address, SecureBuffer("wrong")), 0);
}

// Renames ckpt.new to ckpt first with the target free, then with it taken, then from a source that
// doesn't exist, and last with the login refused. The steps build on each other: the second needs
// the checkpoint that the first one leaves.
TEST_F(ModuleFilesLab, CheckpointRenameNeverOverwrites)
{
    const std::vector<char> older = randomBytes(300, 4);
    // Both contents are 300 bytes long, so only comparing the bytes, not the size, tells which one
    // a file holds.
    const std::vector<char> newer = randomBytes(300, 5);
    writeBytes(farmTreeFile(sourceModule, "/images/archives/ckpt.new"), newer);
    ASSERT_EQ(renameRemoteCheckpoint("/images/archives/ckpt.new", "/images/archives/ckpt",
                                     sourceModule.address, SecureBuffer(sourceModule.password)),
              0);
    EXPECT_EQ(readBytes(farmTreeFile(sourceModule, "/images/archives/ckpt")), newer);
    EXPECT_FALSE(pathExists(farmTreeFile(sourceModule, "/images/archives/ckpt.new")));

    writeBytes(farmTreeFile(sourceModule, "/images/archives/ckpt.new"), older);
    // The result is 0 although nothing was renamed. A caller that gets 0 knows that the checkpoint
    // exists, not that its own file became the checkpoint; both files keep their contents.
    EXPECT_EQ(renameRemoteCheckpoint("/images/archives/ckpt.new", "/images/archives/ckpt",
                                     sourceModule.address, SecureBuffer(sourceModule.password)),
              0);
    EXPECT_EQ(readBytes(farmTreeFile(sourceModule, "/images/archives/ckpt")), newer);
    EXPECT_EQ(readBytes(farmTreeFile(sourceModule, "/images/archives/ckpt.new")), older);

    EXPECT_EQ(renameRemoteCheckpoint("/images/archives/none", "/images/archives/none2",
                                     sourceModule.address, SecureBuffer(sourceModule.password)),
              123);
    EXPECT_EQ(log_.count("Checkpoint Rename failed\n"), 1);
    // A refused login gives 56 here and in the copies, but 55 in deleteRemoteFile and
    // deleteOldConfigBackups.
    refuseNextLogin(sourceModule);
    EXPECT_EQ(renameRemoteCheckpoint("/images/archives/ckpt.new", "/images/archives/ckpt2",
                                     sourceModule.address, SecureBuffer(sourceModule.password)),
              56);
}

// The copy goes through the work directory: the archive is downloaded under the new name and then
// uploaded from there. The flag after the two addresses decides whether the download takes place.
TEST_F(ModuleFilesLab, CopyBetweenTwoModules)
{
    const std::vector<char> archive = randomBytes(2500000, 6);
    writeBytes(farmTreeFile(sourceModule, "/images/archives/zvmConfig.tgz"), archive);
    // Clears any file of this name left on the target by an earlier run, so the comparison below
    // can only pass through this copy. Removing an absent file is no error for fs::remove.
    fs::remove(farmTreeFile(targetModule, "/images/archives/zvmConfig-4.45-SIM10ENC.tgz"));
    ASSERT_EQ(copyRemoteFileBetweenModules("/images/archives/zvmConfig.tgz", "/images/archives/",
                                           "zvmConfig-4.45-SIM10ENC.tgz", sourceModule.address,
                                           targetModule.address, true, SecureBuffer(sourceModule.password),
                                           SecureBuffer(targetModule.password)),
              0);
    EXPECT_EQ(readBytes(farmTreeFile(targetModule, "/images/archives/zvmConfig-4.45-SIM10ENC.tgz")),
              archive);
    EXPECT_EQ(readBytes("zvmConfig-4.45-SIM10ENC.tgz"), archive) << "the local copy stays";

    // Without the download, the local file goes up as it is.
    const std::vector<char> local = randomBytes(1000, 7);
    writeBytes("restore.tgz", local);
    // With the flag false the source side plays no part, so a filler path, another address and an
    // empty password still give 0.
    ASSERT_EQ(copyRemoteFileBetweenModules("/unused", "/images/archives/", "restore.tgz",
                                           "127.0.10.250", targetModule.address, false, SecureBuffer(),
                                           SecureBuffer(targetModule.password)),
              0);
    EXPECT_EQ(readBytes(farmTreeFile(targetModule, "/images/archives/restore.tgz")), local);
}

// Checks the two early exits first, then one row for each way in which a login, the download or
// the upload can fail. The steps run in the order local name, source, target, and the code and
// message show where the copy stopped.
TEST_F(ModuleFilesLab, CopyFailuresAndTheirCodes)
{
    // 4000000 bytes are about 3906 KiB, well beyond the 1024 KiB after which the "dropped upload"
    // row cuts the connection.
    writeBytes(farmTreeFile(sourceModule, "/images/archives/zvmConfig.tgz"), randomBytes(4000000, 8));
    const SecureBuffer sourcePassword(sourceModule.password);
    const SecureBuffer targetPassword(targetModule.password);

    // No download and no local file: no module is contacted.
    EXPECT_EQ(copyRemoteFileBetweenModules("/images/archives/zvmConfig.tgz", "/images/archives/",
                                           "missing.tgz", sourceModule.address, targetModule.address, false,
                                           sourcePassword, targetPassword),
              1);
    EXPECT_EQ(log_.count("File doesn't exists on local"), 1);

    // Downloaded, but nowhere to go.
    EXPECT_EQ(copyRemoteFileBetweenModules("/images/archives/zvmConfig.tgz", "/images/archives/",
                                           "empty-dest.tgz", sourceModule.address, "", true,
                                           sourcePassword, targetPassword),
              1);
    EXPECT_EQ(log_.count("No Valid destination ip"), 1);
    // The file is here although the call failed: the empty destination is only noticed after the
    // download, and the local copy is kept.
    EXPECT_TRUE(pathExists("empty-dest.tgz"));
    // (The program's own log, not the farm's journal: the farm journals a
    // login when its connection ends, which may be one of the last test's.)
    EXPECT_EQ(log_.count("Connection established to " + targetModule.address), 0);

    // One failing copy. The source path, destination directory and local name go into the call,
    // refuse and afterKiB choose the fault planted before it, and expected and message are what
    // must come out.
    struct Case {
        const char* name;
        const char* localName;
        const char* sourcePath;
        const char* destinationDir;
        const char* refuse; // the module whose next login is refused, or null
        long afterKiB;      // the connection to the targetModule is cut after this, or 0
        int expected;
        const char* message;
    };
    const Case cases[] = {
        {"source refuses", "a.tgz", "/images/archives/zvmConfig.tgz", "/images/archives/", "src", 0,
         56, "Create Session failed"},
        {"target refuses", "b.tgz", "/images/archives/zvmConfig.tgz", "/images/archives/", "dst", 0,
         56, "Create Session failed"},
        {"no such source", "c.tgz", "/images/archives/absent.tgz", "/images/archives/", nullptr, 0,
         46, "Error in copying the zvmConfig to local download from target module"},
        {"write refused", "d.tgz", "/images/archives/zvmConfig.tgz", "/no/such/dir/", nullptr, 0,
         46, "Error in uploading the backedup zvmConfig"},
        {"dropped upload", "e.tgz", "/images/archives/zvmConfig.tgz", "/images/archives/", nullptr,
         1024, 49, "Error in uploading the backedup zvmConfig"},
        {"not a plain name", "../e.tgz", "/images/archives/zvmConfig.tgz", "/images/archives/",
         nullptr, 0, 1, "is not a plain file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several rows expect the same message, so each row counts in a capture of its own.
        LogCapture log;
        if (c.refuse != nullptr) {
            // "src" selects the source module; any other value that isn't null selects the target.
            refuseNextLogin(std::string(c.refuse) == "src" ? sourceModule : targetModule);
        }
        if (c.afterKiB > 0) {
            // The drop is tied to the target's address, so the download from the source runs to
            // its end and only the upload is cut.
            farmControl({{"command", "moduleFault"},
                         {"kind", "drop"},
                         {"address", targetModule.address},
                         {"afterKiB", c.afterKiB},
                         {"count", 1}});
        }
        EXPECT_EQ(copyRemoteFileBetweenModules(c.sourcePath, c.destinationDir, c.localName,
                                               sourceModule.address, targetModule.address, true, sourcePassword,
                                               targetPassword),
                  c.expected);
        EXPECT_EQ(log.count(c.message), 1);
        // Clears a fault that the row did not use up, so that the next row meets only its own.
        farmControl({{"command", "clearModuleFaults"}});
    }
}

// A copy within one module also takes the way through the work directory: the archive comes down
// and goes up again under the new name, and the local file stays.
TEST_F(ModuleFilesLab, CopyOnOneModule)
{
    const std::vector<char> archive = randomBytes(300000, 9);
    writeBytes(farmTreeFile(sourceModule, "/images/archives/zvmConfig.tgz"), archive);
    ASSERT_EQ(copyRemoteFileOnModule("/images/archives/zvmConfig.tgz", "/images/archives/",
                                     "zvmConfig-4.45-SIM10ENC.tgz", sourceModule.address,
                                     SecureBuffer(sourceModule.password)),
              0);
    EXPECT_EQ(readBytes(farmTreeFile(sourceModule, "/images/archives/zvmConfig-4.45-SIM10ENC.tgz")),
              archive);
    EXPECT_EQ(readBytes("zvmConfig-4.45-SIM10ENC.tgz"), archive);

    // An absent source gives 46, the same code as a failed download between two modules.
    EXPECT_EQ(copyRemoteFileOnModule("/images/archives/absent.tgz", "/images/archives/",
                                     "absent.tgz", sourceModule.address, SecureBuffer(sourceModule.password)),
              46);
    EXPECT_FALSE(pathExists("absent.tgz")) << "no partial local copy";
    refuseNextLogin(sourceModule);
    EXPECT_EQ(copyRemoteFileOnModule("/images/archives/zvmConfig.tgz", "/images/archives/", "x.tgz",
                                     sourceModule.address, SecureBuffer(sourceModule.password)),
              56);
}

// The pattern may stand anywhere in a name, so "zvmConfig-" matches old_zvmConfig-1.tgz as well as
// zvmConfig-2015.tgz. The live archive zvmConfig.tgz survives only because it has no dash after
// zvmConfig; a pattern without the dash would match it too.
TEST_F(ModuleFilesLab, OldBackupsGoTheArchiveStays)
{
    const char* const names[] = {"zvmConfig-2015.tgz", "old_zvmConfig-1.tgz", "zvmConfig.tgz",
                                 "other.img"};
    for (const char* name : names) {
        writeBytes(farmTreeFile(targetModule, std::string("/images/archives/") + name),
                   randomBytes(50, 10));
    }
    EXPECT_EQ(deleteOldConfigBackups("/images/archives/", "zvmConfig-", targetModule.address,
                                     SecureBuffer(targetModule.password)),
              0);
    EXPECT_FALSE(pathExists(farmTreeFile(targetModule, "/images/archives/zvmConfig-2015.tgz")));
    EXPECT_FALSE(pathExists(farmTreeFile(targetModule, "/images/archives/old_zvmConfig-1.tgz")));
    EXPECT_TRUE(pathExists(farmTreeFile(targetModule, "/images/archives/zvmConfig.tgz")));
    EXPECT_TRUE(pathExists(farmTreeFile(targetModule, "/images/archives/other.img")));

    // A directory that can't be listed is a failure with code 1.
    EXPECT_EQ(deleteOldConfigBackups("/no/such/dir", "zvmConfig-", targetModule.address,
                                     SecureBuffer(targetModule.password)),
              1);
    EXPECT_EQ(log_.count("Error in deleting old backedup zvmConfig file"), 1);
    refuseNextLogin(targetModule);
    EXPECT_EQ(deleteOldConfigBackups("/images/archives/", "zvmConfig-", targetModule.address,
                                     SecureBuffer(targetModule.password)),
              55);
    EXPECT_EQ(log_.count("Failed to create session"), 1);
}
