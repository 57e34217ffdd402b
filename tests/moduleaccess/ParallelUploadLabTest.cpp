// Module threads copy their images at the same time, each over its own
// session: SFTP and SCP uploads to three modules at once, started together,
// must each arrive byte for byte, with no session's data in another's file.
#include "ModuleAccess/TavuScp.h"
#include "ModuleAccess/TavuSftp.h"
#include "SshLab.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

using namespace tavu::test;

namespace {

struct Upload {
    int module;
    bool scp;
    std::string name;
    std::vector<char> bytes;
    int result = -1;
};

// Logs in, waits for every other upload to be ready, then copies: the
// writes of all uploads overlap.
void runUpload(Upload& upload, const std::string& source, std::latch& ready)
{
    const std::string remote = "/images/par/" + upload.name;
    if (upload.scp) {
        TavuScp scp;
        const int login = scp.createSession(moduleAddress(upload.module), moduleUser,
                                            modulePassword());
        ready.arrive_and_wait();
        upload.result = login != 0 ? login : scp.sendFile(source, remote);
    } else {
        TavuSftp sftp;
        const int login = sftp.createSession(moduleAddress(upload.module), moduleUser,
                                             modulePassword());
        ready.arrive_and_wait();
        upload.result = login != 0 ? login : sftp.upload(source, remote);
    }
}

} // namespace

TEST(ParallelUploadLab, SimultaneousSftpAndScpCopiesArriveWhole)
{
    // Several windows' worth each, so that the writes interleave for long.
    constexpr std::size_t size = 6 * 1024 * 1024 + 12345;
    const ScratchDir scratch;
    std::vector<Upload> uploads;
    for (int module = 1; module <= 3; ++module) {
        for (const bool scp : {false, true}) {
            const auto seed = static_cast<std::uint32_t>(module * 2 + (scp ? 1 : 0));
            std::filesystem::create_directories(moduleFile(module, "/images/par"));
            uploads.push_back({module, scp, std::string(scp ? "scp" : "sftp") + ".bin",
                               randomBytes(size, seed)});
        }
    }
    std::vector<std::string> sources;
    for (const Upload& upload : uploads) {
        sources.push_back(scratch.path() + "/" + std::to_string(upload.module) + upload.name);
        writeBytes(sources.back(), upload.bytes);
    }
    std::latch ready(static_cast<std::ptrdiff_t>(uploads.size()));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < uploads.size(); ++i) {
        threads.emplace_back([&upload = uploads[i], &source = sources[i], &ready] {
            runUpload(upload, source, ready);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const Upload& upload : uploads) {
        SCOPED_TRACE(std::to_string(upload.module) + " " + upload.name);
        EXPECT_EQ(upload.result, 0);
        EXPECT_EQ(readBytes(moduleFile(upload.module, "/images/par/" + upload.name)),
                  upload.bytes);
    }
    for (int module = 1; module <= 3; ++module) {
        std::error_code error;
        std::filesystem::remove_all(moduleFile(module, "/images/par"), error);
    }
}
