// The copy roads of the Fibre Channel modules: the image goes onto the module
// by SFTP as the fixed upload account (first generation) or by SCP as the
// account the module reports (second generation and third model), and the
// module checks what arrived when it is told to start the update.
#include "FcLab.h"
#include "ModuleAccess/TavuScp.h"
#include "ModuleAccess/TavuSftp.h"

#include <filesystem>

namespace tavu::test {
namespace {

// The modules' addresses in "enclosure8-domain", by bay.
std::string addressOf(int bay)
{
    return "127.0.10.1" + std::to_string(bay);
}

// The first generation's fixed upload account: name and password are the
// same word.
constexpr const char* kUploadAccount = "fwload";

class CopyRoads : public FcLabTest {
protected:
    void SetUp() override
    {
        FcLabTest::SetUp();
        std::string pattern = "/tmp/tavu-fc-copy-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        FcLabTest::TearDown();
    }

    // A file of `size` random bytes in the scratch directory.
    std::string image(const std::string& name, std::size_t size, unsigned seed) const
    {
        const std::string path = dir_ + "/" + name;
        writeRandomImage(path, size, seed);
        return path;
    }

    // The first generation's road: location, SFTP upload, start.
    int sftpRoad(const std::string& localImage)
    {
        std::string location;
        EXPECT_EQ(fc_get_image_directory(session_.get(), kFirstGenerationBay, &location), 0);
        TavuSftp sftp;
        const int opened = sftp.createSession(addressOf(kFirstGenerationBay), kUploadAccount,
                                              SecureBuffer(kUploadAccount));
        if (opened != 0) {
            return opened;
        }
        EXPECT_EQ(sftp.upload(localImage, "/" + location), 0);
        return fc_runCommand(session_.get(), kFirstGenerationBay, FC_START_FIRMWARE_UPDATE);
    }

    // The second generation's road: reported account and directory, SCP,
    // start.
    int scpRoad(int bay, const std::string& localImage, const std::string& name)
    {
        std::string user;
        SecureBuffer password;
        std::string directory;
        EXPECT_EQ(fc2_get_scp_credentials(session_.get(), bay, &user, &password, &directory), 0);
        TavuScp scp;
        const int opened = scp.createSession(addressOf(bay), user, password);
        if (opened != 0) {
            return opened;
        }
        EXPECT_EQ(scp.sendFile(localImage, directory + "/" + name), 0);
        return fc2_runCommand(session_.get(), bay, FC_START_FIRMWARE_UPDATE);
    }

    std::string dir_;
};

TEST_F(CopyRoads, FirstGenerationTakesItsImageBySftpAsTheUploadAccount)
{
    const std::string expected = image("zvfc.img", 700 * 1024, 1);
    ferlo(kFirstGenerationBay, {{"expectedImage", expected}});
    ASSERT_EQ(sftpRoad(expected), 0);
    const nlohmann::json module = ferlo(kFirstGenerationBay);
    EXPECT_EQ(module["copiedImage"], "/images/update");
    EXPECT_EQ(module["copiedImageCheck"], "ok");
    int percent = 0;
    ASSERT_EQ(fc_get_update_progress(session_.get(), kFirstGenerationBay, &percent), 0);
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(ferlo(kFirstGenerationBay)["update"], "staged");
}

TEST_F(CopyRoads, SecondGenerationAndThirdModelTakeTheirImageByScpAsTheReportedAccount)
{
    for (const int bay : {kSecondGenerationBay, kThirdModelBay}) {
        SCOPED_TRACE(bay);
        const std::string expected = image("zvfc2.img", 1500 * 1024 + 7, 2);
        ferlo(bay, {{"expectedImage", expected}});
        ASSERT_EQ(scpRoad(bay, expected, "zvfc2.img"), 0);
        const nlohmann::json module = ferlo(bay);
        EXPECT_EQ(module["copiedImage"], "/images/update/zvfc2.img");
        EXPECT_EQ(module["copiedImageCheck"], "ok");
        int percent = 0;
        ASSERT_EQ(fc2_get_update_progress(session_.get(), bay, &percent), 0);
        EXPECT_EQ(percent, 100);
    }
}

// A module given another image, or none where it looks, refuses to start the
// update. The first generation's start counts as taken once the module shows
// it took it (its failure shows in the update); the second generation's never
// completes, and the channel gives up after its reads.
TEST_F(CopyRoads, WrongOrMissingImagesFailTheStart)
{
    const std::string expected = image("good.img", 64 * 1024, 3);
    const std::string other = image("other.img", 64 * 1024, 4);
    ferlo(kFirstGenerationBay, {{"expectedImage", expected}, {"takeReads", 1}});
    EXPECT_EQ(sftpRoad(other), 0);
    EXPECT_EQ(ferlo(kFirstGenerationBay)["copiedImageCheck"], "wrong");
    EXPECT_EQ(ferlo(kFirstGenerationBay)["update"], "failed");

    ferlo(kSecondGenerationBay, {{"expectedImage", expected}});
    EXPECT_EQ(scpRoad(kSecondGenerationBay, other, "zvfc2.img"), 81);
    EXPECT_EQ(ferlo(kSecondGenerationBay)["copiedImageCheck"], "wrong");
    EXPECT_TRUE(logged("Status returned = 0xe"));

    // Told to start with nothing where the module looks.
    ferlo(kThirdModelBay, {{"expectedImage", expected}, {"imageDirectory", "/images/archives"}});
    EXPECT_EQ(fc2_runCommand(session_.get(), kThirdModelBay, FC_START_FIRMWARE_UPDATE), 81);
    EXPECT_EQ(ferlo(kThirdModelBay)["copiedImageCheck"], "missing");
    EXPECT_EQ(ferlo(kThirdModelBay)["update"], "failed");
}

// Each road has its own account: the Ethernet modules' account, or the other
// road's, is no way onto a Fibre Channel module, and neither has a command
// line.
TEST_F(CopyRoads, OnlyTheRoadsOwnAccountLogsIn)
{
    TavuSftp sftp;
    EXPECT_EQ(
        sftp.createSession(addressOf(kFirstGenerationBay), "zvmadm_", SecureBuffer(kUploadAccount)),
        55);
    EXPECT_EQ(sftp.createSession(addressOf(kFirstGenerationBay), kUploadAccount,
                                 SecureBuffer("fc-copy-pass")),
              55);
    TavuSsh ssh;
    ASSERT_EQ(
        ssh.createSession(addressOf(kSecondGenerationBay), "fcadmin", SecureBuffer("fc-copy-pass")),
        0);
    OutputBuffer output;
    ASSERT_EQ(ssh.execCommand("show version", &output), 0);
    EXPECT_NE(ssh.exitStatus(), 0);
}

} // namespace
} // namespace tavu::test
