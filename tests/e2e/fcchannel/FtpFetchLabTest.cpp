// A module fetching its image over FTP, with a real FTP client, from a
// vsftpd that serves it with one account, after the program wrote the
// location and account blocks.
#include "FcLab.h"
#include "Transfers/FtpLocalIp.h"
#include "VsftpdPeer.h"

#include <filesystem>
#include <utility>

namespace tavu::test {
namespace {

// In the location block this address becomes the bytes 7F 00 0A 3C, and port 2121 becomes 08 49 (8
// * 256 + 73).
constexpr const char* kServerAddress = "127.0.10.60";
constexpr int kServerPort = 2121;
constexpr const char* kFtpUser = "fcimage";
// The space and the double quote must survive the account block and the module's FTP login
// unchanged. The log check searches for the part before the quote, so it matches however the quote
// might be escaped there.
constexpr const char* kFtpPassword = "ftp pass 7\"x";

// A vsftpd of the lab, at kServerAddress:kServerPort unless told otherwise.
class StagingServer : public VsftpdPeer {
public:
    explicit StagingServer(std::string address = kServerAddress, int port = kServerPort)
        : VsftpdPeer(std::move(address), port, kFtpUser, kFtpPassword)
    {
    }
    // Puts a file of `size` random bytes into the served directory and
    // returns its path (what the module must receive).
    std::string publish(const std::string& name, std::size_t size, unsigned seed) const
    {
        // The name may include a subdirectory, but that must already exist, because writing the
        // file creates no directories.
        const std::string path = dir() + "/root/" + name;
        writeRandomImage(path, size, seed);
        // Sets the mode outright, so the file is readable by the server's account whatever umask
        // the test runs under.
        std::filesystem::permissions(path, std::filesystem::perms(0644));
        return path;
    }
};

// The server is shared by the whole suite, so published files stay in place from one test to the
// next, and each test publishes the images it relies on. The modules, in contrast, are restarted
// before each test by the base SetUp.
class FtpFetch : public FcLabTest {
protected:
    // Held by pointer so that the server starts when the suite begins, not during static
    // initialisation of the test binary.
    static void SetUpTestSuite() { server_ = new StagingServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        FcLabTest::SetUp();
        // A fatal failure here keeps the test body from running, so a missing server is not
        // mistaken for a failed fetch.
        ASSERT_TRUE(server_->ready()) << "vsftpd did not start";
    }

    // The first generation's activate command and its completion status.
    int activateFirst(int code)
    {
        // The command must carry an id other than the one the module last showed, or its
        // completion could not be told from the previous command's. The next id is one higher, and
        // 255 wraps to 1.
        int previous = 0;
        EXPECT_EQ(fc_get_previous_cmdID(session_.get(), kFirstGenerationBay, &previous), 0);
        const int id = fcNextCommandId(previous);
        EXPECT_EQ(fc_execCommand(session_.get(), kFirstGenerationBay, id, code), 0);
        // Starts at -1 so that a poll that never fills it in cannot pass for status 0, success.
        int status = -1;
        // The poll returns 0 even when the command ended in failure, and hands over the failure as
        // the status. Callers therefore compare the returned status, for example 0x0F, while this
        // line checks just that the id was seen.
        EXPECT_EQ(
            fc_poll_command_complete_tmo(session_.get(), kFirstGenerationBay, id, &status), 0);
        return status;
    }

    static StagingServer* server_;
};

StagingServer* FtpFetch::server_ = nullptr;

TEST_F(FtpFetch, FirstGenerationFetchesItsImage)
{
    const std::string image = server_->publish("zvfc.img", 300 * 1024, 1);
    // Set before the fetch, because the module compares what arrives with expectedImage. The new
    // revision shows up after the reset at the end of the test.
    ferlo(kFirstGenerationBay, {{"expectedImage", image}, {"newRevision", "2.01"}});
    // Taken before the blocks are written, so that writesTo finds this test's location block and
    // nothing earlier.
    const std::size_t from = mark();
    ASSERT_EQ(set_firmwareLocation(session_.get(), kFirstGenerationBay, kServerAddress, "zvfc.img",
                                   kServerPort, true),
              0);
    ASSERT_EQ(set_ftpCredentials(session_.get(), kFirstGenerationBay, kFtpUser,
                                 SecureBuffer(kFtpPassword)),
              0);
    // 127.0.10.60, the path, zeros, port 2121 in the last two bytes.
    EXPECT_EQ(writesTo(from, 24),
              std::vector<std::string>{"7F000A3C7A7666632E696D67" + std::string(62, '0') + "0849"});
    EXPECT_EQ(activateFirst(FC_ACTIVATE_FIRMWARE_PORT), 0);
    const nlohmann::json module = ferlo(kFirstGenerationBay);
    EXPECT_EQ(module["lastFetchUrl"], "ftp://127.0.10.60:2121/zvfc.img");
    EXPECT_EQ(module["lastFetchStatus"], 0);
    // Staged means fetched and accepted but not yet running; the hard reset below boots it.
    EXPECT_EQ(module["update"], "staged");
    EXPECT_FALSE(logged("ftp pass 7")) << "the FTP password reached the log";

    // Activation used up an id, so the previous one is read again before the reset is sent.
    int previous = 0;
    ASSERT_EQ(fc_get_previous_cmdID(session_.get(), kFirstGenerationBay, &previous), 0);
    const int id = fcNextCommandId(previous);
    ASSERT_EQ(fc_execCommand(session_.get(), kFirstGenerationBay, id, FC_RESET_HARD), 0);
    int status = -1;
    ASSERT_EQ(fc_poll_command_complete_tmo(session_.get(), kFirstGenerationBay, id, &status), 0);
    // The reset command completes before the module is back, so the revision is read after this
    // wait.
    waitBack(kFirstGenerationBay);
    std::string revision;
    ASSERT_EQ(fw_get_revision_info(session_.get(), kFirstGenerationBay, revision), 0);
    EXPECT_EQ(revision, "2.01");
}

TEST_F(FtpFetch, FailedFetchesAreFailureStatuses)
{
    const std::string image = server_->publish("good.img", 64 * 1024, 2);
    // Same size as the good image but from another seed, so the module has to compare contents to
    // tell them apart. The case below refers to it by file name, so the returned path is not
    // needed.
    const std::string other = server_->publish("other.img", 64 * 1024, 3);
    // Two kinds of failure are told apart: 0x0F when the fetch itself fails, and 0x0E when a file
    // arrives whole but is not the expected one.
    const struct {
        const char* name;
        const char* path;
        const char* password;
        bool plantFailure;
        int status;
    } cases[] = {
        {"wrong password", "good.img", "not-it", false, 0x0F},
        {"missing file", "none.img", kFtpPassword, false, 0x0F},
        {"another image", "other.img", kFtpPassword, false, 0x0E},
        {"planted failure", "good.img", kFtpPassword, true, 0x0F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a restarted module, so a failed update left by the case before
        // cannot satisfy the check.
        nlohmann::json settings = {{"restart", true}, {"expectedImage", image}};
        if (c.plantFailure) {
            settings["fault"] = "fetchFailure";
        }
        ferlo(kFirstGenerationBay, settings);
        ASSERT_EQ(set_firmwareLocation(session_.get(), kFirstGenerationBay, kServerAddress, c.path,
                                       kServerPort, true),
                  0);
        ASSERT_EQ(set_ftpCredentials(session_.get(), kFirstGenerationBay, kFtpUser,
                                     SecureBuffer(c.password)),
                  0);
        EXPECT_EQ(activateFirst(FC_ACTIVATE_FIRMWARE_PORT), c.status);
        EXPECT_EQ(ferlo(kFirstGenerationBay)["update"], "failed");
    }
    (void)other;
}

// The planted cut ends the module's client part-way through the file: the
// fetch fails as any broken transfer does, and the next fetch, the fault
// spent, brings the whole image.
TEST_F(FtpFetch, PlantedCutEndsTheFetchPartWay)
{
    // At 1 MiB the file is far larger than the 64 KiB at which the cut falls, so the transfer is
    // certainly unfinished.
    const std::string image = server_->publish("large.img", 1024 * 1024, 4);
    // The order matters: the first fetch uses up the fault and the second shows that nothing of it
    // remains.
    const struct {
        const char* name;
        bool plantCut;
        int status;
        const char* update;
    } cases[] = {
        {"cut after 64 KiB", true, 0x0F, "failed"},
        {"the next fetch", false, 0, "staged"},
    };
    // Planted once, outside the loop. Setting it for each case would cut the second fetch as well.
    ferlo(kFirstGenerationBay, {{"restart", true},
                                {"expectedImage", image},
                                {"fault", "cutFetch"},
                                {"afterKiB", 64}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(set_firmwareLocation(session_.get(), kFirstGenerationBay, kServerAddress,
                                       "large.img", kServerPort, true),
                  0);
        ASSERT_EQ(set_ftpCredentials(session_.get(), kFirstGenerationBay, kFtpUser,
                                     SecureBuffer(kFtpPassword)),
                  0);
        EXPECT_EQ(activateFirst(FC_ACTIVATE_FIRMWARE_PORT), c.status);
        const nlohmann::json module = ferlo(kFirstGenerationBay);
        EXPECT_EQ(module["update"], c.update);
        EXPECT_EQ(module["lastFetchCut"], c.plantCut);
        // The client's own status is -1 when it was cut off, while the command reports the general
        // fetch failure 0x0F.
        EXPECT_EQ(module["lastFetchStatus"], c.plantCut ? -1 : 0);
    }
}

TEST_F(FtpFetch, SecondGenerationReportsTheFetchThroughUpdateStatus)
{
    // The second generation fetches an image directory: it changes into it,
    // lists it and fetches every file.
    std::filesystem::create_directories(server_->dir() + "/root/zvfc2");
    server_->publish("zvfc2/zvfc2-boot.bin", 64 * 1024, 4);
    server_->publish("zvfc2/zvfc2-main.bin", 128 * 1024, 6);
    // For this generation the expected image is a directory, and each file in it counts.
    const std::string image = server_->dir() + "/root/zvfc2";
    ferlo(kSecondGenerationBay, {{"expectedImage", image}});
    const std::size_t from = mark();
    // With generated ports off the second generation is told port 21
    // whatever the caller passes.
    ASSERT_EQ(fc_set_firmwareLocation(session_.get(), kSecondGenerationBay, kServerAddress, "zvfc2",
                                      kServerPort, false),
              0);
    // The port is the last four of the block's 90 hex digits, which start at offset 86; 0015 is
    // 21.
    EXPECT_EQ(writesTo(from, 24).at(0).substr(86), "0015");
    // Written again with generated ports on, since the block above names port 21 and the server
    // listens on 2121.
    ASSERT_EQ(fc_set_firmwareLocation(session_.get(), kSecondGenerationBay, kServerAddress, "zvfc2",
                                      kServerPort, true),
              0);
    ASSERT_EQ(fc_set_ftpCredentials(session_.get(), kSecondGenerationBay, kFtpUser,
                                    SecureBuffer(kFtpPassword)),
              0);
    int previous = 0;
    ASSERT_EQ(fc2_get_previous_cmdID(session_.get(), kSecondGenerationBay, &previous), 0);
    const int id = fcNextCommandId(previous);
    ASSERT_EQ(fc2_execCommand(session_.get(), kSecondGenerationBay, id,
                              FC2_ACTIVATE_FIRMWARE_UPDATE),
              0);
    // This waits for the activate command to complete, which says nothing yet about how the fetch
    // went. The outcome comes from the separate status command below, sent with the next id.
    ASSERT_EQ(fc_poll_for_commandComplete(session_.get(), kSecondGenerationBay, id), 0);
    int status = -1;
    ASSERT_EQ(fc2_execAndWait(session_.get(), kSecondGenerationBay, fcNextCommandId(id), &status),
              0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ferlo(kSecondGenerationBay)["lastFetchStatus"], 0);
    // The escaped slash makes the path absolute, so the client changes into /zvfc2 from the
    // server's root.
    EXPECT_EQ(ferlo(kSecondGenerationBay)["lastFetchUrl"], "ftp://127.0.10.60:2121/%2Fzvfc2");

    // One file that differs is another image.
    const std::string expected = server_->dir() + "/expected";
    // The copy fails on files that already exist, so leftovers are removed first. It lies beside
    // the served root, so republishing a file there leaves it untouched.
    std::filesystem::remove_all(expected);
    std::filesystem::copy(image, expected);
    // Same name and size as before, but seed 8 instead of 6: the contents of one file differ and
    // the boot file still matches.
    server_->publish("zvfc2/zvfc2-main.bin", 128 * 1024, 8);
    // The location and account blocks are not written again, so the second fetch relies on the
    // module keeping them across the restart.
    ferlo(kSecondGenerationBay, {{"restart", true}, {"expectedImage", expected}});
    ASSERT_EQ(fc2_get_previous_cmdID(session_.get(), kSecondGenerationBay, &previous), 0);
    const int again = fcNextCommandId(previous);
    ASSERT_EQ(fc2_execCommand(session_.get(), kSecondGenerationBay, again,
                              FC2_ACTIVATE_FIRMWARE_UPDATE),
              0);
    // Completion is reported here even though the image is wrong; the mismatch appears as status
    // 0x0E from the command that follows.
    ASSERT_EQ(fc_poll_for_commandComplete(session_.get(), kSecondGenerationBay, again), 0);
    ASSERT_EQ(fc2_execAndWait(session_.get(), kSecondGenerationBay, fcNextCommandId(again),
                              &status),
              0);
    EXPECT_EQ(status, 0x0E);
}

// The program hands a module the address through which this host reaches
// the module's Bayward: an image server listening there serves the module.
TEST_F(FtpFetch, TheAddressFoundTowardTheBaywardServesTheModule)
{
    // The lookup fills this record, and the address, path, user and password given to the module
    // below all come from it rather than from the constants.
    TransferCredentials record;
    ASSERT_EQ(get_ftp_server_ip(record, kFtpUser, "", "zvfc.img", kActiveBayward,
                                SecureBuffer(kFtpPassword), getlocalip),
              0);
    // Port 2122 keeps this server clear of the suite's own, which holds 2121 for as long as the
    // suite runs.
    const int port = kServerPort + 1;
    const StagingServer local(record.serverAddress, port);
    // Starting a server on the address proves that it belongs to this host, before the module is
    // asked to reach it.
    ASSERT_TRUE(local.ready()) << "no server at " << record.serverAddress;
    const std::string image = local.publish("zvfc.img", 64 * 1024, 5);
    ferlo(kFirstGenerationBay, {{"expectedImage", image}});
    ASSERT_EQ(set_firmwareLocation(session_.get(), kFirstGenerationBay, record.serverAddress,
                                   record.imagePath, port, true),
              0);
    ASSERT_EQ(set_ftpCredentials(session_.get(), kFirstGenerationBay, record.user,
                                 SecureBuffer(record.password.c_str())),
              0);
    EXPECT_EQ(activateFirst(FC_ACTIVATE_FIRMWARE_PORT), 0);
    EXPECT_EQ(ferlo(kFirstGenerationBay)["lastFetchUrl"],
              "ftp://" + record.serverAddress + ":" + std::to_string(port) + "/zvfc.img");
}

} // namespace
} // namespace tavu::test
