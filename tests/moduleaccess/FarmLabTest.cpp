// TavuSsh, TavuSftp and TavuScp against the simulator's module farm: each
// Ethernet module of the scenario is a real sshd with the module command line
// and its own file tree ($TAVU_SIM_FARM/<address>/root).
#include "FarmControl.h"
#include "ModuleAccess/TavuScp.h"
#include "ModuleAccess/TavuSftp.h"
#include "PeerTimeouts.h"
#include "Platform/Clock.h"
#include "SshLab.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace tavu::test;
namespace platform = tavu::platform;

namespace {

// The Ethernet modules of the enclosure8-domain scenario.
const std::array<FarmModule, 4> modules{{{"127.0.10.11", "modpass1"},
                                         {"127.0.10.12", "modpass2"},
                                         {"127.0.10.15", "modpass5"},
                                         {"127.0.10.16", "modpass6"}}};
const FarmModule& primary = modules[0];
const FarmModule& other = modules[2];

void control(const nlohmann::json& request)
{
    farmControl(request);
}

class FarmLab : public ::testing::Test {
protected:
    void TearDown() override { control({{"command", "clearModuleFaults"}}); }
    ScratchDir scratch;
};

} // namespace

TEST_F(FarmLab, LoginRightWrongAndRefused)
{
    struct Case {
        const char* name;
        const char* password;
        bool refuse; // the module refuses the next login whatever the password
        int result;
    };
    for (const Case& c : {Case{"right", primary.password, false, 0},
                          Case{"wrong password", "not-the-password", false, 55},
                          Case{"login refused", primary.password, true, 55}}) {
        SCOPED_TRACE(c.name);
        if (c.refuse) {
            refuseNextLogin(primary);
        }
        TavuSsh ssh;
        EXPECT_EQ(ssh.createSession(primary.address, moduleUser, SecureBuffer(c.password)),
                  c.result);
        std::string output;
        EXPECT_EQ(send_commandCLI(ssh, "cli \"show /vwc zvm_mode\"", output), c.result == 0 ? 0 : 57);
    }
}

TEST_F(FarmLab, ModuleCommandLineOutputAndExitStatus)
{
    TavuSsh ssh;
    ASSERT_EQ(ssh.createSession(primary.address, moduleUser, SecureBuffer(primary.password)), 0);
    std::string output;
    ASSERT_EQ(send_commandCLI(ssh, "cli \"show /vwc zvm_mode\"", output), 0);
    EXPECT_EQ(output, "zvm_mode=primary\n");
    EXPECT_EQ(ssh.exitStatus(), 0);

    ASSERT_EQ(send_commandCLI(ssh, "cli \"show no_such_property\"", output), 0);
    EXPECT_EQ(ssh.exitStatus(), 1) << "a command failing on the module is no failure of the call";

    control({{"command", "moduleFault"}, {"kind", "exitStatus"}, {"address", primary.address},
             {"match", "apply.update"}, {"exitStatus", 3}, {"output", "image rejected\n"}});
    ASSERT_EQ(send_commandCLI(ssh, "apply.update zvg2enet.img", output), 0);
    EXPECT_EQ(output, "image rejected\n");
    EXPECT_EQ(ssh.exitStatus(), 3);
}

TEST_F(FarmLab, SftpOperationsInTheModuleTree)
{
    TavuSftp sftp;
    ASSERT_EQ(sftp.createSession(other.address, moduleUser, SecureBuffer(other.password)), 0);
    const std::vector<char> image = randomBytes(3000000, 31);
    writeBytes(scratch.path() + "/zvenet.img", image);
    ASSERT_EQ(sftp.upload(scratch.path() + "/zvenet.img", "/tmp/update.firmware/zvenet.img"), 0);
    EXPECT_EQ(readBytes(farmTreeFile(other, "/tmp/update.firmware/zvenet.img")), image);

    ASSERT_EQ(sftp.download("/tmp/update.firmware/zvenet.img", scratch.path() + "/back.img"), 0);
    EXPECT_EQ(readBytes(scratch.path() + "/back.img"), image);

    // The old firmware's update progress: 42 percent, state 1.
    writeBytes(farmTreeFile(other, "/tmp/.lan_update_0000"), {0, 0, 0, 42, 0, 0, 0, 1});
    OutputBuffer progress;
    ASSERT_EQ(sftp.readFile(&progress, "/tmp/.lan_update_0000"), 0);
    ASSERT_EQ(progress.size(), 9);
    EXPECT_EQ(progress.data()[3], 42);
    EXPECT_EQ(progress.data()[7], 1);

    ASSERT_EQ(sftp.writeFile("/tmp/staging"), 0);
    EXPECT_TRUE(sftp.fileExists("/tmp/staging"));
    EXPECT_EQ(sftp.removeFile("/tmp/staging"), 0);
    EXPECT_EQ(sftp.removeFile("/tmp/staging"), 0) << "a missing file is nothing to remove";

    ASSERT_EQ(sftp.writeFile("/images/archives/ckpt.new"), 0);
    ASSERT_EQ(sftp.renameCheckpoint("/images/archives/ckpt.new", "/images/archives/ckpt"), 0);
    ASSERT_EQ(sftp.writeFile("/images/archives/ckpt.new"), 0);
    EXPECT_EQ(sftp.renameCheckpoint("/images/archives/ckpt.new", "/images/archives/ckpt"), 0);
    EXPECT_TRUE(sftp.fileExists("/images/archives/ckpt.new")) << "no overwrite: both stay";

    std::int64_t seconds = 0;
    ASSERT_EQ(sftp.statFile("/images/archives/ckpt", seconds), 0);
    std::filesystem::file_time_type written =
        std::filesystem::last_write_time(farmTreeFile(other, "/images/archives/ckpt"));
    EXPECT_EQ(seconds, std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::file_clock::to_sys(written).time_since_epoch())
                           .count());

    std::string name = "stale";
    EXPECT_EQ(sftp.findFileContaining(name, "/images/archives", "zvmConfig-"),
              TavuSftp::nothingMatched);
    EXPECT_EQ(name, "");
    ASSERT_EQ(sftp.writeFile("/images/archives/zvmConfig-4.50-SN1.tgz"), 0);
    EXPECT_EQ(sftp.findFileContaining(name, "/images/archives", "zvmConfig-"), 0);
    EXPECT_EQ(name, "zvmConfig-4.50-SN1.tgz");
    EXPECT_EQ(sftp.deleteFilesContaining("/images/archives", "zvmConfig-"), 0);
    EXPECT_FALSE(sftp.fileExists("/images/archives/zvmConfig-4.50-SN1.tgz"));

    // A tree, copied and removed again.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(scratch.path());
    std::filesystem::create_directories("zvfc2/sub");
    writeBytes("zvfc2/a.bin", randomBytes(5000, 32));
    writeBytes("zvfc2/sub/b.bin", randomBytes(7000, 33));
    EXPECT_EQ(sftp.uploadDirectory("zvfc2", "/images/archives/"), 0);
    EXPECT_EQ(readBytes(farmTreeFile(other, "/images/archives/zvfc2/sub/b.bin")),
              readBytes("zvfc2/sub/b.bin"));
    std::filesystem::current_path(previous);
    EXPECT_EQ(sftp.removeTree("/images/archives/zvfc2"), 0);
    EXPECT_FALSE(pathExists(farmTreeFile(other, "/images/archives/zvfc2")));
}

TEST_F(FarmLab, ScpSendsTheFileWithItsMode)
{
    const std::vector<char> image = randomBytes(2000000, 34);
    writeBytes(scratch.path() + "/fc.img", image);
    TavuScp scp;
    ASSERT_EQ(scp.createSession(other.address, moduleUser, SecureBuffer(other.password)), 0);
    ASSERT_EQ(scp.sendFile(scratch.path() + "/fc.img", "/images/fc.img"), 0);
    EXPECT_EQ(readBytes(farmTreeFile(other, "/images/fc.img")), image);
    EXPECT_EQ(modeOf(farmTreeFile(other, "/images/fc.img")), 0744U);
}

TEST_F(FarmLab, ConnectionDroppedMidTransfer)
{
    writeBytes(scratch.path() + "/big.img", randomBytes(8000000, 35));
    for (const bool useScp : {false, true}) {
        SCOPED_TRACE(useScp ? "scp" : "sftp");
        control({{"command", "moduleFault"}, {"kind", "drop"}, {"address", other.address},
                 {"afterKiB", 1024}, {"count", 1}});
        const auto start = platform::clock().now();
        int result = 0;
        if (useScp) {
            TavuScp scp;
            ASSERT_EQ(scp.createSession(other.address, moduleUser, SecureBuffer(other.password)),
                      0);
            result = scp.sendFile(scratch.path() + "/big.img", "/images/dropped.img");
            EXPECT_EQ(result, 229);
        } else {
            TavuSftp sftp;
            ASSERT_EQ(sftp.createSession(other.address, moduleUser, SecureBuffer(other.password)),
                      0);
            result = sftp.upload(scratch.path() + "/big.img", "/images/dropped.img");
            EXPECT_EQ(result, 49);
        }
        EXPECT_LT(std::chrono::duration<double>(platform::clock().now() - start).count(), 60.0);
    }
}

TEST_F(FarmLab, ConcurrentUploadsToEveryEthernetModule)
{
    std::array<std::vector<char>, modules.size()> images;
    std::array<int, modules.size()> results{};
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        images[i] = randomBytes(5000000 + i, static_cast<std::uint32_t>(40 + i));
        writeBytes(scratch.path() + "/image" + std::to_string(i), images[i]);
    }
    for (std::size_t i = 0; i < modules.size(); ++i) {
        threads.emplace_back([i, &results, this] {
            TavuSftp sftp;
            results[i] = sftp.createSession(modules[i].address, moduleUser,
                                            SecureBuffer(modules[i].password));
            if (results[i] == 0) {
                results[i] = sftp.upload(scratch.path() + "/image" + std::to_string(i),
                                         "/tmp/update.firmware/parallel.img");
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < modules.size(); ++i) {
        SCOPED_TRACE(modules[i].address);
        EXPECT_EQ(results[i], 0);
        EXPECT_EQ(readBytes(farmTreeFile(modules[i], "/tmp/update.firmware/parallel.img")),
                  images[i]);
    }
}

// A module whose SSH handshake stalls holds back no other module: while its
// start-up waits for an answer, the sessions to the others start, run a
// command and copy a file; the stalled one goes on once the module answers.
// The hold is long beside the others' work (about a second on a quiet
// machine, 8 s on one running sixteen labs); the wait on a session's socket
// is made longer than the hold, so that the stalled start-up waits it out.
TEST_F(FarmLab, StalledHandshakeHoldsBackNoOtherModule)
{
    constexpr int holdMs = 20000;
    const ScopedPeerTimeout longWait(PeerTimeout::SshSocketWait, std::chrono::seconds(40));
    const FarmModule& stalled = modules[3];
    control({{"command", "moduleFault"},
             {"kind", "stallHandshake"},
             {"address", stalled.address},
             {"holdMs", holdMs},
             {"count", 1}});
    const std::vector<char> image = randomBytes(1500000, 61);
    writeBytes(scratch.path() + "/quick.img", image);

    const auto start = std::chrono::steady_clock::now();
    std::atomic<bool> stalledDone{false};
    int stalledResult = -1;
    std::string stalledOutput;
    std::thread slow([&stalledDone, &stalledResult, &stalledOutput] {
        TavuSsh ssh;
        stalledResult =
            ssh.createSession(stalled.address, moduleUser, SecureBuffer(stalled.password));
        if (stalledResult == 0) {
            stalledResult = send_commandCLI(ssh, "cli \"show /vwc zvm_mode\"", stalledOutput);
        }
        stalledDone = true;
    });
    // Until the stalled start-up is under way (it connects at once).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    std::array<int, 3> results{-1, -1, -1};
    std::array<std::string, 3> outputs;
    std::vector<std::thread> others;
    for (std::size_t i = 0; i < results.size(); ++i) {
        others.emplace_back([i, &results, &outputs, this] {
            TavuSftp sftp;
            results[i] = sftp.createSession(modules[i].address, moduleUser,
                                            SecureBuffer(modules[i].password));
            if (results[i] == 0) {
                results[i] = send_commandCLI(sftp, "cli \"show /vwc zvm_mode\"", outputs[i]);
            }
            if (results[i] == 0) {
                results[i] = sftp.upload(scratch.path() + "/quick.img", "/tmp/quick.img");
            }
        });
    }
    for (std::thread& thread : others) {
        thread.join();
    }
    const std::chrono::duration<double> othersTook = std::chrono::steady_clock::now() - start;
    const bool stalledStillWaiting = !stalledDone.load();
    slow.join();
    const std::chrono::duration<double> stalledTook = std::chrono::steady_clock::now() - start;

    EXPECT_TRUE(stalledStillWaiting) << "the other modules were done only after the stalled one ("
                                     << othersTook.count() << " s): its handshake held them back";
    EXPECT_LT(othersTook.count(), holdMs / 1000.0) << "the others waited for the stalled module";
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(modules[i].address);
        EXPECT_EQ(results[i], 0);
        EXPECT_EQ(outputs[i].rfind("zvm_mode=", 0), 0U) << outputs[i];
        EXPECT_EQ(readBytes(farmTreeFile(modules[i], "/tmp/quick.img")), image);
    }
    // The fault acted: the module held that connection for the whole time,
    // and the session started once it answered.
    const auto held = farmSshEventsAtLeast(stalled.address, {{"event", "handshakeHeld"}}, 1);
    ASSERT_EQ(held.size(), 1U);
    EXPECT_EQ(held[0].value("outcome", ""), "released");
    EXPECT_GE(held[0].value("heldMs", 0), holdMs);
    EXPECT_GE(stalledTook.count(), holdMs / 1000.0);
    EXPECT_EQ(stalledResult, 0);
    EXPECT_EQ(stalledOutput.rfind("zvm_mode=", 0), 0U) << stalledOutput;
}

// A stalled module that stays silent past the start-up's time limit: the
// session start gives up at that limit, and the module's hold ends with the
// client's leaving (nothing is left waiting in the farm).
TEST_F(FarmLab, StalledHandshakePastTheLimitGivesUp)
{
    const FarmModule& stalled = modules[2];
    control({{"command", "moduleFault"},
             {"kind", "stallHandshake"},
             {"address", stalled.address},
             {"holdMs", 60000},
             {"count", 1}});
    const ScopedPeerTimeout shortStart(PeerTimeout::SshHandshake, std::chrono::seconds(2));
    TavuSsh ssh;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ssh.createSession(stalled.address, moduleUser, SecureBuffer(stalled.password)), 54);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took.count(), 2.0);
    EXPECT_LT(took.count(), 30.0) << "the start-up must give up at its time limit";

    const auto held = farmSshEventsAtLeast(stalled.address, {{"event", "handshakeHeld"}}, 1);
    ASSERT_EQ(held.size(), 1U);
    EXPECT_EQ(held[0].value("outcome", ""), "clientLeft");
    EXPECT_LT(held[0].value("heldMs", 0), 60000);
    // The next connection is served as usual.
    TavuSsh next;
    EXPECT_EQ(next.createSession(stalled.address, moduleUser, SecureBuffer(stalled.password)), 0);
}

// A module that goes silent in the middle of a command: the command's wait
// ends at the caller's bound for the whole exchange, and the session that
// can no longer say its goodbyes is still freed: a channel and a session
// left behind hold some 60 kB of the heap.
TEST_F(FarmLab, ASessionWhoseModuleWentSilentIsStillFreed)
{
    const FarmModule& silent = modules[3];
    // A whole session first: what the SSH and crypto libraries keep for the
    // process's life is then in place before the heap is measured.
    {
        TavuSsh ssh;
        ASSERT_EQ(ssh.createSession(silent.address, moduleUser, SecureBuffer(silent.password)), 0);
        OutputBuffer output;
        ASSERT_EQ(ssh.execCommand("cli \"show /vwc zvm_mode\"", &output), 0);
    }
    control({{"command", "moduleFault"},
             {"kind", "silent"},
             {"address", silent.address},
             {"match", "apply.update"}});
    const std::size_t heapBefore = heapBytesInUse();
    {
        TavuSsh ssh;
        ASSERT_EQ(ssh.createSession(silent.address, moduleUser, SecureBuffer(silent.password)), 0);
        OutputBuffer output;
        const auto start = std::chrono::steady_clock::now();
        // The bound of a caller's whole exchange with the module: it has
        // passed by the time the session says its goodbyes.
        ssh.limitTo(platform::clock().now() + std::chrono::seconds(2));
        (void)ssh.execCommand("apply.update zvg2enet.img", &output);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took.count(), 30.0) << "the command's wait must end at its bound";
        const auto start2 = std::chrono::steady_clock::now();
        EXPECT_EQ(ssh.closeSession(), 0);
        const std::chrono::duration<double> closing = std::chrono::steady_clock::now() - start2;
        EXPECT_LT(closing.count(), 30.0) << "the goodbyes to a silent module must not hold";
    }
    const std::size_t heapAfter = heapBytesInUse();
    EXPECT_LT(heapAfter, heapBefore + 16 * 1024)
        << "the session's memory was not freed: " << heapAfter - heapBefore << " bytes more";
    EXPECT_FALSE(farmSshEvents(silent.address, {{"outcome", "silent"}}).empty())
        << "the module never went silent";
    control({{"command", "moduleBack"}, {"address", silent.address}});
}
