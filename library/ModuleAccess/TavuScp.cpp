#include "ModuleAccess/TavuScp.h"

#include "TavuLog.h"
#include "FileUtil.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace limits = tavu::moduleaccess;

namespace {

constexpr int scpFailed = 229;
// Longest part of a module's answer kept for the log.
constexpr std::size_t maxAnswerBytes = 200;

// The module's answer with its control characters (the protocol's status
// byte, line ends) shown as blanks.
std::string printableText(const std::string& text)
{
    std::string shown = text.substr(0, maxAnswerBytes);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = ' ';
        }
    }
    return shown;
}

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
    if (result == 0 && !confirmed(channel, remotePath)) {
        result = scpFailed;
    }
    if (!closeChannel(channel) && result == 0) {
        TAVU_LOG("SCP of %s: the module's copy did not end cleanly", remotePath.c_str());
        result = scpFailed;
    }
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

// Ends the file the way the copy protocol does (one zero byte), ends the
// data and reads the module's answer to its end: a single zero byte when the
// receiving end has written and closed the whole file, else its error text.
// Anything else (no answer, a cut connection) means the copy is not known to
// be complete, however many bytes went out.
bool TavuScp::confirmed(LIBSSH2_CHANNEL* channel, const std::string& remotePath)
{
    const CallTimeLimit limit(*this, peerTimeout(PeerTimeout::SshWriteStall));
    const char endOfFile = '\0';
    if (writeAll(&endOfFile, 1, "Channel", [channel](const char* bytes, std::size_t n) {
            return libssh2_channel_write_ex(channel, 0, bytes, n);
        }) != 1) {
        return false;
    }
    if (retryCall(limits::sshCallTries, [channel] { return libssh2_channel_send_eof(channel); }) !=
        0) {
        TAVU_LOG("SCP of %s: ending the data failed: %s", remotePath.c_str(),
                 lastErrorText().c_str());
        return false;
    }
    std::string answer;
    std::array<char, 256> block{};
    for (;;) {
        const ssize_t count = retryCall(limits::sshReadTries, [&] {
            return libssh2_channel_read_ex(channel, 0, block.data(), block.size());
        });
        if (count == 0) {
            break;
        }
        if (count < 0) {
            TAVU_LOG("SCP of %s: reading the module's answer failed: %d %s", remotePath.c_str(),
                     static_cast<int>(count), lastErrorText().c_str());
            return false;
        }
        if (answer.size() < maxAnswerBytes) {
            answer.append(block.data(), static_cast<std::size_t>(count));
        }
    }
    if (answer.size() == 1 && answer[0] == '\0') {
        return true;
    }
    if (answer.empty()) {
        TAVU_LOG("SCP of %s: the module ended without confirming the file", remotePath.c_str());
    } else {
        TAVU_LOG("SCP of %s refused by the module: %s", remotePath.c_str(),
                 printableText(answer).c_str());
    }
    return false;
}

// Closes the channel and reads the receiving end's exit status: true only
// for a clean close with status 0.
bool TavuScp::closeChannel(LIBSSH2_CHANNEL* channel)
{
    const CallTimeLimit limit(*this, peerTimeout(PeerTimeout::SshCleanup));
    const int rc =
        retryCall(limits::sshCallTries, [channel] { return libssh2_channel_close(channel); });
    int status = -1;
    if (rc == 0) {
        status = libssh2_channel_get_exit_status(channel);
        if (status != 0) {
            TAVU_LOG("SCP receiver on the module exited with status %d", status);
        }
    } else {
        TAVU_LOG("SCP channel close failed: %d %s", rc, lastErrorText().c_str());
    }
    (void)releaseCall(limits::sshCallTries, [channel] { return libssh2_channel_free(channel); });
    return rc == 0 && status == 0;
}
