// Update markers, the signature-override file, the module's FTP
// credentials and the run's progress poll against the simulator's module
// farm.
#include "Enclosure/UpdateMarkers.h"
#include "Enclosure/UpdateProgress.h"
#include "FarmControl.h"
#include "ModuleModels.h"
#include "PeerTimeouts.h"
#include "SshLab.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace tavu::test;

namespace {

const std::string address = "127.0.10.16";
const char* const password = "modpass6";

void fillBay(BayInfo_t& bay, int moduleType, const std::string& moduleAddress)
{
    bay.moduleType = moduleType;
    bay.bayNumber = 6;
    bay.moduleAddress = moduleAddress;
    bay.modulePassword.assign(password);
}

std::string tree(const std::string& remotePath)
{
    return farmTreeFile(address, remotePath);
}

std::string markerFile(std::string_view word)
{
    return tree("/tmp/fwupdate-" + std::string(word));
}

void refuseNextLogin()
{
    farmControl(
        {{"command", "moduleFault"}, {"kind", "refuseLogin"}, {"address", address}, {"count", 1}});
}

class UpdateMarkersLab : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillBay(bay_, MODULE_TYPE_ZV_ENETFCOE, address);
        for (std::string_view word : updateMarkerProbeOrder) {
            std::filesystem::remove(markerFile(word));
        }
    }
    void TearDown() override { farmControl({{"command", "clearModuleFaults"}}); }

    // The first marker found in the order a later run asks for them.
    static std::string firstMarker()
    {
        TavuSftp sftp;
        EXPECT_EQ(sftp.createSession(address, moduleUser, SecureBuffer(password)), 0);
        for (std::string_view word : updateMarkerProbeOrder) {
            if (updateMarkerExists(sftp, std::string(word))) {
                return std::string(word);
            }
        }
        return "none";
    }

    BayInfo_t bay_;
    LogCapture log_;
};

} // namespace

TEST_F(UpdateMarkersLab, WrittenProbedInOrderAndRemoved)
{
    const std::vector<char> zeros(256, 0);
    EXPECT_EQ(firstMarker(), "none");
    // The update engine's order; each later stage outranks the earlier ones
    // when a later run probes.
    struct Step {
        const char* write;
        const char* remove;
        const char* first;
    };
    const Step steps[] = {
        {"slave", nullptr, "slave"},        {"staging", nullptr, "staging"},
        {"staged", "staging", "staged"},    {"updating", nullptr, "updating"},
        {"updated", "updating", "updated"}, {"checkpoint", nullptr, "checkpoint"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.write);
        if (step.remove != nullptr) {
            EXPECT_EQ(removeUpdateMarker(bay_, step.remove), 0);
            EXPECT_FALSE(pathExists(markerFile(step.remove)));
        }
        EXPECT_EQ(writeUpdateMarker(bay_, step.write), 0);
        EXPECT_EQ(readBytes(markerFile(step.write)), zeros);
        EXPECT_EQ(firstMarker(), step.first);
    }
    for (const char* left : {"slave", "staged", "updated", "checkpoint"}) {
        EXPECT_TRUE(pathExists(markerFile(left))) << left;
    }

    // A marker that is there already is emptied and written again.
    writeBytes(markerFile("staged"), randomBytes(5000, 1));
    EXPECT_EQ(writeUpdateMarker(bay_, "staged"), 0);
    EXPECT_EQ(readBytes(markerFile("staged")), zeros);

    // Removing one that is not there fails quietly: the session's own
    // records, nothing of the removal.
    const std::size_t before = log_.text().size();
    EXPECT_EQ(removeUpdateMarker(bay_, "staging"), 1);
    const std::string added = log_.text().substr(before);
    EXPECT_EQ(added.find("UpdateMarkers.cpp"), std::string::npos) << added;
    EXPECT_EQ(added.find("unlink"), std::string::npos) << added;
}

TEST_F(UpdateMarkersLab, FibreChannelBaysAreLeftAlone)
{
    // No address at all: any session attempt would fail and show.
    BayInfo_t fc;
    fillBay(fc, MODULE_TYPE_ZV_FC2, "");
    EXPECT_EQ(writeUpdateMarker(fc, "staging"), 0);
    EXPECT_EQ(removeUpdateMarker(fc, "staging"), 0);
    EXPECT_EQ(touchOverrideSignaturesFile(fc), 0);
    EXPECT_EQ(log_.text(), "");
}

TEST_F(UpdateMarkersLab, NoSessionAndRefusedWrites)
{
    refuseNextLogin();
    EXPECT_EQ(writeUpdateMarker(bay_, "slave"), 52);
    refuseNextLogin();
    EXPECT_EQ(removeUpdateMarker(bay_, "slave"), -1);
    EXPECT_EQ(log_.count("Failed to check for previous firmware updates."), 2);
    refuseNextLogin();
    EXPECT_EQ(touchOverrideSignaturesFile(bay_), 52);
    EXPECT_EQ(log_.count("Failed to touch remote file."), 1);
    EXPECT_FALSE(pathExists(markerFile("slave")));

    // The module refuses the write: its directory is gone.
    const std::string queued = tree("/tmp/queued.firmware");
    std::filesystem::remove_all(queued);
    EXPECT_EQ(touchOverrideSignaturesFile(bay_), 1);
    std::filesystem::create_directory(queued);
    EXPECT_EQ(touchOverrideSignaturesFile(bay_), 0);
    EXPECT_EQ(readBytes(tree(std::string(overrideSignaturesFile))), std::vector<char>(256, 0));
}

TEST_F(UpdateMarkersLab, FtpCredentials)
{
    const std::string file = tree(std::string(ftpCredentialFile));
    struct Case {
        const char* name;
        const char* contents; // null: no file
        int result;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"both lines", "user=zvftp\npassword=ftp-Secret-77\n", 0, "zvftp", "ftp-Secret-77"},
        {"empty password", "user=zvftp\npassword=\n", 1, "zvftp", ""},
        {"no file", nullptr, 46, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        if (c.contents != nullptr) {
            const std::string text = c.contents;
            writeBytes(file, std::vector<char>(text.begin(), text.end()));
        }
        std::string user;
        SecureBuffer secret;
        EXPECT_EQ(getFtpCredentials(bay_, user, secret), c.result);
        if (c.result != 46) {
            EXPECT_EQ(user, c.user);
            EXPECT_STREQ(secret.c_str(), c.password);
        }
    }
    EXPECT_EQ(log_.count("getFileContents failed"), 1);
    refuseNextLogin();
    std::string user;
    SecureBuffer secret;
    EXPECT_EQ(getFtpCredentials(bay_, user, secret), 55);
    EXPECT_EQ(log_.count("SFTP create failed"), 1);
    EXPECT_EQ(log_.count("zvftp"), 0) << "the user name is never logged";
    EXPECT_EQ(log_.count("ftp-Secret-77"), 0);
}

// The progress poll is the run's watch on its modules. A module that goes
// silent on the poll's own read once the poll logged in (after the module's
// thread ended, nothing else of the run comes to it to end the silence)
// must not hold that watch for the hour a command's output may take: the
// poll gives up within its bound, with no reading and no failed connection
// counted (the login worked).
TEST_F(UpdateMarkersLab, AProgressPollOnAModuleSilentAfterItsLoginEndsWithinItsBound)
{
    const ScopedPeerTimeout bound(PeerTimeout::ProgressRead, std::chrono::seconds(2));
    bay_.moduleInfoAvailable = 1;
    bay_.okToUpgrade = 1;
    bay_.toBeUpdated = true;
    farmControl({{"command", "moduleFault"},
                 {"kind", "silent"},
                 {"address", address},
                 {"match", "update_state"}});
    std::atomic<bool> done{false};
    int progress = 0;
    int result = 0;
    std::thread poll([this, &done, &progress, &result] {
        result = getModuleUpdateProgress(bay_, progress);
        done = true;
    });
    // Far beyond the bound, far short of the hour.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done.load() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const bool endedWithinBound = done.load();
    // The module back either way, its hung connection cut: the poll ends.
    farmControl({{"command", "moduleBack"}, {"address", address}});
    poll.join();
    EXPECT_TRUE(endedWithinBound);
    EXPECT_FALSE(farmSshEvents(address, {{"outcome", "silent"}}).empty());
    EXPECT_NE(result, 0);
    EXPECT_EQ(progress, -1);
    EXPECT_EQ(bay_.failedAttempts.load(), 0);
}
