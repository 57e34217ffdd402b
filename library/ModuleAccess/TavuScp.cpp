#include "ModuleAccess/TavuScp.h"

#include "TavuLog.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace limits = tavu::moduleaccess;

namespace {

constexpr int scpFailed = 229;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

int TavuScp::sendFile(const std::string& localPath, const std::string& remotePath)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(localPath.c_str(), "rb"));
    if (!file) {
        TAVU_LOG("File open failed for %s; errno = %d", localPath.c_str(), errno);
        return scpFailed;
    }
    struct stat status {};
    if (::fstat(fileno(file.get()), &status) != 0) {
        TAVU_LOG("Failed to get Stat");
        return scpFailed;
    }
    LIBSSH2_CHANNEL* channel = openSendChannel(remotePath, status.st_size);
    if (channel == nullptr) {
        TAVU_LOG("Failed to get Channel");
        TAVU_LOG("SCP of %s refused: %d %s", remotePath.c_str(), lastErrno(),
                 lastErrorText().c_str());
        return scpFailed;
    }
    int result = copyFile(file.get(), channel, localPath);
    if (result == 0 && !confirmed(channel)) {
        TAVU_LOG("SCP of %s was not confirmed by the module: %d %s", remotePath.c_str(),
                 lastErrno(), lastErrorText().c_str());
        result = scpFailed;
    }
    closeChannel(channel);
    return result;
}

LIBSSH2_CHANNEL* TavuScp::openSendChannel(const std::string& remotePath, std::int64_t size)
{
    if (session() == nullptr) {
        return nullptr;
    }
    return retryOpen(limits::sshCallTries, [&] {
        return libssh2_scp_send64(session(), remotePath.c_str(), remoteFileMode, size, 0, 0);
    });
}

int TavuScp::copyFile(std::FILE* file, LIBSSH2_CHANNEL* channel, const std::string& localPath)
{
    std::vector<char> block(limits::writeChunkBytes);
    for (;;) {
        const std::size_t count = std::fread(block.data(), 1, block.size(), file);
        if (std::ferror(file) != 0) {
            TAVU_LOG("File read failed for %s; errno = %d", localPath.c_str(), errno);
            return scpFailed;
        }
        if (count == 0) {
            TAVU_LOG("Nothing to read from the stream");
            return 0;
        }
        const std::size_t written =
            writeAll(block.data(), count, "Channel", [channel](const char* bytes, std::size_t n) {
                return libssh2_channel_write_ex(channel, 0, bytes, n);
            });
        if (written < count) {
            return scpFailed;
        }
        if (std::feof(file) != 0) {
            return 0;
        }
    }
}

// Ends the data and waits for the module's end of output: its receiving end
// has then written the whole file and finished. Until then the copy is not
// done, and closing the channel early would cut the file short.
bool TavuScp::confirmed(LIBSSH2_CHANNEL* channel)
{
    const CallTimeLimit limit(*this, limits::writeStallLimit);
    if (retryCall(limits::sshCallTries,
                  [channel] { return libssh2_channel_send_eof(channel); }) != 0) {
        return false;
    }
    return retryCall(limits::sshReadTries,
                     [channel] { return libssh2_channel_wait_eof(channel); }) == 0;
}

void TavuScp::closeChannel(LIBSSH2_CHANNEL* channel)
{
    const CallTimeLimit limit(*this, limits::cleanupTimeLimit);
    (void)retryCall(limits::sshCallTries, [channel] { return libssh2_channel_close(channel); });
    (void)retryCall(limits::sshCallTries, [channel] { return libssh2_channel_free(channel); });
}
