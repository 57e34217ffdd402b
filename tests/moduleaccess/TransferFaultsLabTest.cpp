// SCP, transfers cut off by the module, and transfers to several modules at
// once.
#include "ModuleAccess/TavuScp.h"
#include "ModuleAccess/TavuSftp.h"
#include "SshLab.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using namespace tavu::test;

namespace {

// Creates a flag file in the module's /tmp for the lifetime of the object;
// the module shell reads it at every request.
class ModuleFault {
public:
    ModuleFault(int module, const char* flag)
        : path_(moduleFile(module, std::string("/tmp/") + flag))
    {
        writeBytes(path_, {});
    }
    ~ModuleFault() { std::remove(path_.c_str()); }
    ModuleFault(const ModuleFault&) = delete;
    ModuleFault& operator=(const ModuleFault&) = delete;

private:
    std::string path_;
};

} // namespace

TEST(ScpLab, SendsTheFileWithItsMode)
{
    const ScratchDir scratch;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1040000}, std::size_t{2500001}}) {
        SCOPED_TRACE(size);
        const LogCapture log;
        const std::vector<char> bytes = randomBytes(size, 11);
        writeBytes(scratch.path() + "/fc.img", bytes);
        std::remove(moduleFile(2, "/images/fc.img").c_str());
        TavuScp scp;
        ASSERT_EQ(scp.createSession(moduleAddress(2), moduleUser, modulePassword()), 0);
        ASSERT_EQ(scp.sendFile(scratch.path() + "/fc.img", "/images/fc.img"), 0) << log.text();
        EXPECT_EQ(readBytes(moduleFile(2, "/images/fc.img")), bytes);
        EXPECT_EQ(modeOf(moduleFile(2, "/images/fc.img")), 0744U);
        EXPECT_EQ(scp.host(), moduleAddress(2)) << "the session stays open for the caller";
    }
}

TEST(ScpLab, RefusedSendsFail)
{
    const ScratchDir scratch;
    writeBytes(scratch.path() + "/fc.img", randomBytes(100, 12));
    TavuScp scp;
    ASSERT_EQ(scp.createSession(moduleAddress(2), moduleUser, modulePassword()), 0);
    const LogCapture log;
    EXPECT_EQ(scp.sendFile(scratch.path() + "/missing.img", "/images/x.img"), 229);
    EXPECT_EQ(log.count("Failed to get Channel"), 0) << "no channel for a missing local file";
    EXPECT_EQ(scp.sendFile(scratch.path() + "/fc.img", "/no/such/dir/fc.img"), 229);
    EXPECT_EQ(log.count("Failed to get Channel"), 1) << log.text();
    // The session is still usable after a refused send.
    EXPECT_EQ(scp.sendFile(scratch.path() + "/fc.img", "/images/ok.img"), 0);
}

// Sends that went out whole but that the module did not confirm: a receiver
// that swallows the data and ends, and one whose file system fills up. Both
// must fail, whatever the module's end of the connection looked like.
TEST(ScpLab, UnconfirmedSendsFail)
{
    struct Case {
        const char* fault; // flag file in the module's /tmp, or none
        const char* target;
        std::size_t size;
        const char* logged;
    };
    const std::array cases{
        Case{".scp-swallow", "/images/swallowed.img", 100000, "ended without confirming"},
        Case{nullptr, "/small/full.img", 200000, "No space left on device"},
    };
    const ScratchDir scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        writeBytes(scratch.path() + "/fc.img", randomBytes(c.size, 15));
        std::optional<ModuleFault> fault;
        if (c.fault != nullptr) {
            fault.emplace(2, c.fault);
        }
        TavuScp scp;
        ASSERT_EQ(scp.createSession(moduleAddress(2), moduleUser, modulePassword()), 0);
        const LogCapture log;
        EXPECT_EQ(scp.sendFile(scratch.path() + "/fc.img", c.target), 229);
        EXPECT_EQ(log.count(c.logged), 1) << log.text();
    }
}

// The module acknowledged every write but the session ended on the close:
// the upload is not known to be whole.
TEST(TransferFaultsLab, UploadWithoutAConfirmedCloseFails)
{
    const ScratchDir scratch;
    writeBytes(scratch.path() + "/image.bin", randomBytes(300000, 16));
    const ModuleFault fault(2, ".sftp-drop-close");
    TavuSftp sftp;
    ASSERT_EQ(sftp.createSession(moduleAddress(2), moduleUser, modulePassword()), 0);
    const LogCapture log;
    EXPECT_EQ(sftp.upload(scratch.path() + "/image.bin", "/images/unclosed.bin"), 49);
    EXPECT_EQ(log.count("not confirmed by the module's close"), 1) << log.text();
}

// Runs `transfer` on a thread while module 3 stalls the data; once the module
// shell reports the stall, the module's connections are cut. Answers the
// transfer's result and how long it went on after the cut, in real time: the
// lab's clock runs twenty times faster, so on it a moment of a loaded machine
// would count as seconds.
template <typename Transfer> std::pair<int, double> transferCutOff(Transfer transfer)
{
    const int stalledBefore = moduleShellLogCount(3, "stalled");
    int result = -1;
    std::chrono::steady_clock::time_point end{};
    std::thread worker([&result, &end, &transfer] {
        result = transfer();
        end = std::chrono::steady_clock::now();
    });
    // Bounded: 20 s of real time for the module to reach the stall.
    for (int i = 0; i < 2000 && moduleShellLogCount(3, "stalled") == stalledBefore; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(moduleShellLogCount(3, "stalled"), stalledBefore) << "the module never stalled";
    const auto cut = std::chrono::steady_clock::now();
    cutModuleConnections(3);
    worker.join();
    return {result, std::chrono::duration<double>(end - cut).count()};
}

// A transfer that noticed the cut returns within moments; one that did not
// waits out a peer limit, in real time: at least the SSH socket wait (10 s),
// or the write stall (120 s). The bound lies between, far above what load
// adds.
constexpr double cutNoticedWithin = 5.0;

TEST(TransferFaultsLab, ConnectionDroppedDuringUpload)
{
    const ScratchDir scratch;
    const std::string image = scratch.path() + "/image.bin";
    writeBytes(image, randomBytes(12000000, 13));
    const ModuleFault fault(3, ".stall-upload");
    const LogCapture log;
    {
        TavuSftp sftp;
        ASSERT_EQ(sftp.createSession(moduleAddress(3), moduleUser, modulePassword()), 0);
        const auto [result, seconds] =
            transferCutOff([&sftp, &image] { return sftp.upload(image, "/images/image.bin"); });
        EXPECT_EQ(result, 49);
        EXPECT_LT(seconds, cutNoticedWithin) << log.text();
    }
    {
        TavuScp scp;
        ASSERT_EQ(scp.createSession(moduleAddress(3), moduleUser, modulePassword()), 0);
        const auto [result, seconds] =
            transferCutOff([&scp, &image] { return scp.sendFile(image, "/images/scp.bin"); });
        EXPECT_EQ(result, 229);
        EXPECT_LT(seconds, cutNoticedWithin) << log.text();
    }
}

TEST(TransferFaultsLab, ConnectionDroppedDuringDownloadRemovesThePartialFile)
{
    const ScratchDir scratch;
    writeBytes(moduleFile(3, "/images/dump.bin"), randomBytes(12000000, 14));
    const ModuleFault fault(3, ".stall-download");
    const LogCapture log;
    TavuSftp sftp;
    ASSERT_EQ(sftp.createSession(moduleAddress(3), moduleUser, modulePassword()), 0);
    const std::string copy = scratch.path() + "/dump.bin";
    const auto [result, seconds] =
        transferCutOff([&sftp, &copy] { return sftp.download("/images/dump.bin", copy); });
    EXPECT_EQ(result, 47);
    EXPECT_LT(seconds, cutNoticedWithin) << log.text();
    EXPECT_FALSE(pathExists(copy)) << "a partial download was left behind";
}

// The module stops taking data: the write gives up at its stall limit, in
// real time (the lab's scaled clock must not shorten a peer's limit), and
// the close that follows gives up at the clean-up limit.
TEST(TransferFaultsLab, WriteThatNeverDrainsGivesUpAtTheStallLimit)
{
    const ScratchDir scratch;
    writeBytes(scratch.path() + "/image.bin", randomBytes(12000000, 15));
    const ModuleFault fault(3, ".stall-upload");
    constexpr std::chrono::seconds stall(3);
    constexpr std::chrono::seconds cleanup(3);
    const ScopedPeerTimeout shortStall(PeerTimeout::SshWriteStall, stall);
    const ScopedPeerTimeout shortCleanup(PeerTimeout::SshCleanup, cleanup);
    const LogCapture log;
    // The upload's writes that the module never took must go with the
    // session (megabytes of the image otherwise stay on the heap).
    const std::size_t heapBefore = heapBytesInUse();
    {
        TavuSftp sftp;
        ASSERT_EQ(sftp.createSession(moduleAddress(3), moduleUser, modulePassword()), 0);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(sftp.upload(scratch.path() + "/image.bin", "/images/image.bin"), 49);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        EXPECT_GE(seconds.count(), stall.count());
        // The slack covers the first 3 MB and a loaded machine.
        EXPECT_LT(seconds.count(), stall.count() + 3 * cleanup.count() + 30.0) << log.text();
        EXPECT_EQ(log.count("ERROR: Sftp write made no progress for 3 s"), 1) << log.text();
    }
    const std::size_t heapAfter = heapBytesInUse();
    EXPECT_LT(heapAfter, heapBefore + 256 * 1024)
        << "the upload's memory was not freed: " << heapAfter - heapBefore << " bytes more";
    cutModuleConnections(3);
}

TEST(TransferFaultsLab, SftpSubsystemThatDiesFailsTheSession)
{
    const ModuleFault fault(3, ".sftp-dead");
    constexpr std::chrono::seconds limit(3);
    const ScopedPeerTimeout shortStart(PeerTimeout::SftpStart, limit);
    const LogCapture log;
    TavuSftp sftp;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sftp.createSession(moduleAddress(3), moduleUser, modulePassword()), 46);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    EXPECT_LT(seconds.count(), limit.count() + 30.0) << "the SFTP start must end at its time limit";
    EXPECT_EQ(log.count("ERROR: sftp init"), 1) << log.text();
}

TEST(TransferFaultsLab, ConcurrentTransfersToSeveralModules)
{
    const ScratchDir scratch;
    constexpr int modules = 3;
    std::array<std::vector<char>, modules> images;
    for (int m = 0; m < modules; ++m) {
        images[m] = randomBytes(6000000 + static_cast<std::size_t>(m) * 1000, 20 + m);
        writeBytes(scratch.path() + "/image" + std::to_string(m), images[m]);
    }
    std::array<int, modules> sftpResults{};
    std::array<int, modules> scpResults{};
    std::vector<std::thread> threads;
    for (int m = 0; m < modules; ++m) {
        threads.emplace_back([m, &scratch, &sftpResults, &scpResults] {
            const std::string local = scratch.path() + "/image" + std::to_string(m);
            TavuSftp sftp;
            sftpResults[m] = sftp.createSession(moduleAddress(m + 1), moduleUser, modulePassword());
            if (sftpResults[m] == 0) {
                sftpResults[m] = sftp.upload(local, "/images/parallel.bin");
            }
            TavuScp scp;
            scpResults[m] = scp.createSession(moduleAddress(m + 1), moduleUser, modulePassword());
            if (scpResults[m] == 0) {
                scpResults[m] = scp.sendFile(local, "/images/parallel-scp.bin");
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int m = 0; m < modules; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(sftpResults[m], 0);
        EXPECT_EQ(scpResults[m], 0);
        EXPECT_EQ(readBytes(moduleFile(m + 1, "/images/parallel.bin")), images[m]);
        EXPECT_EQ(readBytes(moduleFile(m + 1, "/images/parallel-scp.bin")), images[m]);
    }
}
