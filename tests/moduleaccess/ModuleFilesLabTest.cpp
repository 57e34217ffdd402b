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
const FarmModule source{"127.0.10.15", "modpass5"};
const FarmModule target{"127.0.10.16", "modpass6"};

// The copies work with names relative to the current directory, as the
// library does inside its work directory.
class ModuleFilesLab : public ::testing::Test {
protected:
    void TearDown() override { farmControl({{"command", "clearModuleFaults"}}); }

    ScratchWorkDir scratch_;
    LogCapture log_;
};

} // namespace

TEST_F(ModuleFilesLab, DeleteRemovesPresentAndAbsentFilesAndRefusesPaths)
{
    writeBytes(farmTreeFile(source, "/images/archives/old.tgz"), randomBytes(100, 1));
    EXPECT_EQ(deleteRemoteFile("old.tgz", "/images/archives/", source.address,
                               SecureBuffer(source.password)),
              0);
    EXPECT_FALSE(pathExists(farmTreeFile(source, "/images/archives/old.tgz")));
    EXPECT_EQ(deleteRemoteFile("old.tgz", "/images/archives/", source.address,
                               SecureBuffer(source.password)),
              0)
        << "an absent file is nothing to delete";
    EXPECT_EQ(log_.count("Deleting remote file: /images/archives/old.tgz"), 2);

    // A name from peer data that would reach another directory.
    writeBytes(farmTreeFile(source, "/tmp/keep"), randomBytes(10, 2));
    EXPECT_EQ(deleteRemoteFile("../tmp/keep", "/images/archives/", source.address,
                               SecureBuffer(source.password)),
              1);
    EXPECT_TRUE(pathExists(farmTreeFile(source, "/tmp/keep")));

    refuseNextLogin(source);
    EXPECT_EQ(deleteRemoteFile("keep", "/tmp/", source.address, SecureBuffer(source.password)), 55);
    EXPECT_EQ(log_.count("ENET_CONNECT failed, errno = "), 1);
    EXPECT_TRUE(pathExists(farmTreeFile(source, "/tmp/keep")));
}

TEST_F(ModuleFilesLab, TimeStampOrZero)
{
    const std::string path = "/images/archives/zvmConfig.tgz";
    writeBytes(farmTreeFile(source, path), randomBytes(64, 3));
    const auto stamp = std::chrono::sys_seconds(std::chrono::seconds(1700000123));
    fs::last_write_time(farmTreeFile(source, path), std::chrono::file_clock::from_sys(stamp));
    EXPECT_EQ(getRemoteFileTime(path, source.address, SecureBuffer(source.password)), 1700000123);
    EXPECT_EQ(getRemoteFileTime("/images/archives/absent.tgz", source.address,
                                SecureBuffer(source.password)),
              0);
    refuseNextLogin(source);
    EXPECT_EQ(getRemoteFileTime(path, source.address, SecureBuffer(source.password)), 0);
    EXPECT_EQ(getRemoteFileTime(path, source.address, SecureBuffer("wrong")), 0);
}

TEST_F(ModuleFilesLab, CheckpointRenameNeverOverwrites)
{
    const std::vector<char> older = randomBytes(300, 4);
    const std::vector<char> newer = randomBytes(300, 5);
    writeBytes(farmTreeFile(source, "/images/archives/ckpt.new"), newer);
    ASSERT_EQ(renameRemoteCheckpoint("/images/archives/ckpt.new", "/images/archives/ckpt",
                                     source.address, SecureBuffer(source.password)),
              0);
    EXPECT_EQ(readBytes(farmTreeFile(source, "/images/archives/ckpt")), newer);
    EXPECT_FALSE(pathExists(farmTreeFile(source, "/images/archives/ckpt.new")));

    writeBytes(farmTreeFile(source, "/images/archives/ckpt.new"), older);
    EXPECT_EQ(renameRemoteCheckpoint("/images/archives/ckpt.new", "/images/archives/ckpt",
                                     source.address, SecureBuffer(source.password)),
              0);
    EXPECT_EQ(readBytes(farmTreeFile(source, "/images/archives/ckpt")), newer);
    EXPECT_EQ(readBytes(farmTreeFile(source, "/images/archives/ckpt.new")), older);

    EXPECT_EQ(renameRemoteCheckpoint("/images/archives/none", "/images/archives/none2",
                                     source.address, SecureBuffer(source.password)),
              123);
    EXPECT_EQ(log_.count("Checkpoint Rename failed\n"), 1);
    refuseNextLogin(source);
    EXPECT_EQ(renameRemoteCheckpoint("/images/archives/ckpt.new", "/images/archives/ckpt2",
                                     source.address, SecureBuffer(source.password)),
              56);
}

TEST_F(ModuleFilesLab, CopyBetweenTwoModules)
{
    const std::vector<char> archive = randomBytes(2500000, 6);
    writeBytes(farmTreeFile(source, "/images/archives/zvmConfig.tgz"), archive);
    fs::remove(farmTreeFile(target, "/images/archives/zvmConfig-4.45-SIM10ENC.tgz"));
    ASSERT_EQ(copyRemoteFileBetweenModules("/images/archives/zvmConfig.tgz", "/images/archives/",
                                           "zvmConfig-4.45-SIM10ENC.tgz", source.address,
                                           target.address, true, SecureBuffer(source.password),
                                           SecureBuffer(target.password)),
              0);
    EXPECT_EQ(readBytes(farmTreeFile(target, "/images/archives/zvmConfig-4.45-SIM10ENC.tgz")),
              archive);
    EXPECT_EQ(readBytes("zvmConfig-4.45-SIM10ENC.tgz"), archive) << "the local copy stays";

    // Without the download, the local file goes up as it is.
    const std::vector<char> local = randomBytes(1000, 7);
    writeBytes("restore.tgz", local);
    ASSERT_EQ(copyRemoteFileBetweenModules("/unused", "/images/archives/", "restore.tgz",
                                           "127.0.10.250", target.address, false, SecureBuffer(),
                                           SecureBuffer(target.password)),
              0);
    EXPECT_EQ(readBytes(farmTreeFile(target, "/images/archives/restore.tgz")), local);
}

TEST_F(ModuleFilesLab, CopyFailuresAndTheirCodes)
{
    writeBytes(farmTreeFile(source, "/images/archives/zvmConfig.tgz"), randomBytes(4000000, 8));
    const SecureBuffer sourcePassword(source.password);
    const SecureBuffer targetPassword(target.password);
    const std::size_t targetLogins = farmSshEvents(target.address, {{"event", "login"}}).size();

    // No download and no local file: no module is contacted.
    EXPECT_EQ(copyRemoteFileBetweenModules("/images/archives/zvmConfig.tgz", "/images/archives/",
                                           "missing.tgz", source.address, target.address, false,
                                           sourcePassword, targetPassword),
              1);
    EXPECT_EQ(log_.count("File doesn't exists on local"), 1);

    // Downloaded, but nowhere to go.
    EXPECT_EQ(copyRemoteFileBetweenModules("/images/archives/zvmConfig.tgz", "/images/archives/",
                                           "empty-dest.tgz", source.address, "", true,
                                           sourcePassword, targetPassword),
              1);
    EXPECT_EQ(log_.count("No Valid destination ip"), 1);
    EXPECT_TRUE(pathExists("empty-dest.tgz"));
    EXPECT_EQ(farmSshEvents(target.address, {{"event", "login"}}).size(), targetLogins);

    struct Case {
        const char* name;
        const char* localName;
        const char* sourcePath;
        const char* destinationDir;
        const char* refuse; // the module whose next login is refused, or null
        long afterKiB;      // the connection to the target is cut after this, or 0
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
        LogCapture log;
        if (c.refuse != nullptr) {
            refuseNextLogin(std::string(c.refuse) == "src" ? source : target);
        }
        if (c.afterKiB > 0) {
            farmControl({{"command", "moduleFault"},
                         {"kind", "drop"},
                         {"address", target.address},
                         {"afterKiB", c.afterKiB},
                         {"count", 1}});
        }
        EXPECT_EQ(copyRemoteFileBetweenModules(c.sourcePath, c.destinationDir, c.localName,
                                               source.address, target.address, true, sourcePassword,
                                               targetPassword),
                  c.expected);
        EXPECT_EQ(log.count(c.message), 1);
        farmControl({{"command", "clearModuleFaults"}});
    }
}

TEST_F(ModuleFilesLab, CopyOnOneModule)
{
    const std::vector<char> archive = randomBytes(300000, 9);
    writeBytes(farmTreeFile(source, "/images/archives/zvmConfig.tgz"), archive);
    ASSERT_EQ(copyRemoteFileOnModule("/images/archives/zvmConfig.tgz", "/images/archives/",
                                     "zvmConfig-4.45-SIM10ENC.tgz", source.address,
                                     SecureBuffer(source.password)),
              0);
    EXPECT_EQ(readBytes(farmTreeFile(source, "/images/archives/zvmConfig-4.45-SIM10ENC.tgz")),
              archive);
    EXPECT_EQ(readBytes("zvmConfig-4.45-SIM10ENC.tgz"), archive);

    EXPECT_EQ(copyRemoteFileOnModule("/images/archives/absent.tgz", "/images/archives/",
                                     "absent.tgz", source.address, SecureBuffer(source.password)),
              46);
    EXPECT_FALSE(pathExists("absent.tgz")) << "no partial local copy";
    refuseNextLogin(source);
    EXPECT_EQ(copyRemoteFileOnModule("/images/archives/zvmConfig.tgz", "/images/archives/", "x.tgz",
                                     source.address, SecureBuffer(source.password)),
              56);
}

TEST_F(ModuleFilesLab, OldBackupsGoTheArchiveStays)
{
    const char* const names[] = {"zvmConfig-2015.tgz", "old_zvmConfig-1.tgz", "zvmConfig.tgz",
                                 "other.img"};
    for (const char* name : names) {
        writeBytes(farmTreeFile(target, std::string("/images/archives/") + name),
                   randomBytes(50, 10));
    }
    EXPECT_EQ(deleteOldConfigBackups("/images/archives/", "zvmConfig-", target.address,
                                     SecureBuffer(target.password)),
              0);
    EXPECT_FALSE(pathExists(farmTreeFile(target, "/images/archives/zvmConfig-2015.tgz")));
    EXPECT_FALSE(pathExists(farmTreeFile(target, "/images/archives/old_zvmConfig-1.tgz")));
    EXPECT_TRUE(pathExists(farmTreeFile(target, "/images/archives/zvmConfig.tgz")));
    EXPECT_TRUE(pathExists(farmTreeFile(target, "/images/archives/other.img")));

    EXPECT_EQ(deleteOldConfigBackups("/no/such/dir", "zvmConfig-", target.address,
                                     SecureBuffer(target.password)),
              1);
    EXPECT_EQ(log_.count("Error in deleting old backedup zvmConfig file"), 1);
    refuseNextLogin(target);
    EXPECT_EQ(deleteOldConfigBackups("/images/archives/", "zvmConfig-", target.address,
                                     SecureBuffer(target.password)),
              55);
    EXPECT_EQ(log_.count("Failed to create session"), 1);
}
