#include "ModuleAccess/TavuSftp.h"

#include "ModuleAccess/SftpHandle.h"
#include "TavuLog.h"
#include "FileUtil.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace limits = tavu::moduleaccess;

namespace {


// The server's status codes (SSH_FX_*) as the log shows them.
const char* statusText(unsigned long status)
{
    static constexpr std::array<const char*, 22> texts{
        "OK",          "end of file",        "no such file",     "permission denied",
        "failure",     "bad message",        "no connection",    "connection lost",
        "unsupported", "invalid handle",     "no such path",     "file already exists",
        "write protected", "no media",       "no space on file system", "quota exceeded",
        "unknown principal", "lock conflict", "directory not empty", "not a directory",
        "invalid file name", "link loop"};
    return status < texts.size() ? texts[status] : "unknown status";
}

using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

TavuSftp::~TavuSftp() { shutdown(); }

int TavuSftp::createSession(const std::string& address, const std::string& user,
                            const SecureBuffer& password)
{
    shutdown();
    const int rc = TavuSsh::createSession(address, user, password);
    if (rc != 0) {
        TAVU_LOG("SSH connection could not be established");
        return rc;
    }
    if (session() == nullptr) {
        return 54;
    }
    // A module whose SFTP subsystem never answers must not hold the caller
    // for every try's full wait.
    {
        const CallTimeLimit limit(*this, peerTimeout(PeerTimeout::SftpStart));
        sftp_ = retryOpen(limits::sshCallTries, [this] { return libssh2_sftp_init(session()); });
    }
    if (sftp_ == nullptr) {
        if (lastErrno() != LIBSSH2_ERROR_EAGAIN) {
            TAVU_LOG("ERROR: sftp init failed, errno = %d, %s", lastErrno(), lastErrorText().c_str());
        } else {
            TAVU_LOG("ERROR: sftp init did not complete within %d s",
                     peerTimeoutSeconds(PeerTimeout::SftpStart));
        }
        return 46;
    }
    return 0;
}

int TavuSftp::shutdown()
{
    if (sftp_ == nullptr) {
        return 0;
    }
    const CallTimeLimit limit(*this, peerTimeout(PeerTimeout::SshCleanup));
    const int rc =
        releaseCall(limits::sshCallTries, [this] { return libssh2_sftp_shutdown(sftp_); });
    sftp_ = nullptr;
    if (rc != 0) {
        TAVU_LOG("ERROR: failed to shutdown Sftp: %d", rc);
        return 59;
    }
    return 0;
}

int TavuSftp::lastSftpError() const
{
    if (lastErrno() == LIBSSH2_ERROR_SFTP_PROTOCOL && sftp_ != nullptr) {
        return static_cast<int>(libssh2_sftp_last_error(sftp_));
    }
    return lastErrno();
}

std::string TavuSftp::lastSftpErrorText() const
{
    if (lastErrno() == LIBSSH2_ERROR_SFTP_PROTOCOL && sftp_ != nullptr) {
        return statusText(libssh2_sftp_last_error(sftp_));
    }
    return lastErrorText();
}

bool TavuSftp::lastWasNoSuchFile() const
{
    return lastErrno() == LIBSSH2_ERROR_SFTP_PROTOCOL && sftp_ != nullptr &&
           libssh2_sftp_last_error(sftp_) == LIBSSH2_FX_NO_SUCH_FILE;
}

LIBSSH2_SFTP_HANDLE* TavuSftp::openFile(const std::string& path, unsigned long flags, long mode,
                                        bool quiet)
{
    if (sftp_ == nullptr) {
        return nullptr;
    }
    LIBSSH2_SFTP_HANDLE* handle = retryOpen(limits::sshCallTries, [&] {
        return libssh2_sftp_open_ex(sftp_, path.c_str(), static_cast<unsigned>(path.size()), flags,
                                    mode, LIBSSH2_SFTP_OPENFILE);
    });
    if (handle == nullptr && !quiet && lastErrno() != LIBSSH2_ERROR_EAGAIN) {
        TAVU_LOG("SFTP open failed for %s: errno = %d, %s", path.c_str(), lastSftpError(),
                 lastSftpErrorText().c_str());
    }
    return handle;
}

LIBSSH2_SFTP_HANDLE* TavuSftp::openDir(const std::string& path, bool quiet)
{
    if (sftp_ == nullptr) {
        return nullptr;
    }
    LIBSSH2_SFTP_HANDLE* handle = retryOpen(limits::sshCallTries, [&] {
        return libssh2_sftp_open_ex(sftp_, path.c_str(), static_cast<unsigned>(path.size()), 0, 0,
                                    LIBSSH2_SFTP_OPENDIR);
    });
    if (handle == nullptr && !quiet && lastErrno() != LIBSSH2_ERROR_EAGAIN) {
        TAVU_LOG("SFTP opendir failed for %s: errno = %d, %s", path.c_str(), lastSftpError(),
                 lastSftpErrorText().c_str());
    }
    return handle;
}

int TavuSftp::closeHandle(LIBSSH2_SFTP_HANDLE* handle)
{
    if (handle == nullptr) {
        return 0;
    }
    const CallTimeLimit limit(*this, peerTimeout(PeerTimeout::SshCleanup));
    // The SSH library answers 0 when the module's reply to the close never
    // came (the session ended first) and records the failure only as the
    // session's last error: start from a clean one to tell the two apart.
    (void)libssh2_session_set_last_error(session(), 0, nullptr);
    // A close that still would block at the limit (a module that no longer
    // drains the writes) gives the connection up: the handle and the writes
    // it still holds are freed only by a close that ends.
    int rc =
        releaseCall(limits::sshCallTries, [handle] { return libssh2_sftp_close_handle(handle); });
    if (rc == 0 && lastErrno() != 0 && lastErrno() != LIBSSH2_ERROR_EAGAIN) {
        rc = lastErrno();
    }
    if (rc != 0) {
        TAVU_LOG("sftp_close_handle failed, return code = %d", rc);
    }
    return rc;
}

ssize_t TavuSftp::readHandle(char* buffer, std::size_t size, LIBSSH2_SFTP_HANDLE* handle)
{
    std::fill(buffer, buffer + size, '\0');
    return retryCall(limits::sshCallTries,
                     [&] { return libssh2_sftp_read(handle, buffer, size); });
}

int TavuSftp::readdirRetry(char* buffer, std::size_t size, LIBSSH2_SFTP_HANDLE* handle,
                           LIBSSH2_SFTP_ATTRIBUTES& attributes)
{
    std::fill(buffer, buffer + size, '\0');
    return retryCall(limits::sshCallTries, [&] {
        return libssh2_sftp_readdir_ex(handle, buffer, size, nullptr, 0, &attributes);
    });
}

std::size_t TavuSftp::writeHandle(LIBSSH2_SFTP_HANDLE* handle, const char* buffer,
                                  std::size_t count)
{
    return writeAll(buffer, count, "Sftp", [handle](const char* bytes, std::size_t size) {
        return libssh2_sftp_write(handle, bytes, size);
    });
}

int TavuSftp::download(const std::string& remotePath, const std::string& localPath)
{
    File file(std::fopen(localPath.c_str(), "wb"));
    if (!file) {
        TAVU_LOG("file open failed for %s;errno = %d", localPath.c_str(), errno);
        return 23;
    }
    int result = 46;
    {
        const Handle handle(*this, openFile(remotePath, sftpReadFlag, sftpFileMode));
        if (handle) {
            result = copyToLocal(handle.get(), file.get(), remotePath);
        }
    }
    if (std::fclose(file.release()) != 0 && result == 0) {
        TAVU_LOG("file write failed for %s;errno = %d", localPath.c_str(), errno);
        result = 25;
    }
    if (result != 0) {
        // A partial copy must never be taken for the file.
        std::remove(localPath.c_str());
    }
    return result;
}

int TavuSftp::copyToLocal(LIBSSH2_SFTP_HANDLE* handle, std::FILE* file,
                          const std::string& remotePath)
{
    std::vector<char> block(limits::readChunkBytes);
    for (;;) {
        const ssize_t count = readHandle(block.data(), block.size(), handle);
        if (count == 0) {
            return 0;
        }
        if (count < 0) {
            TAVU_LOG("sftp_read failed for %s: %d, %s", remotePath.c_str(), lastSftpError(),
                     lastSftpErrorText().c_str());
            return 47;
        }
        if (std::fwrite(block.data(), 1, static_cast<std::size_t>(count), file) !=
            static_cast<std::size_t>(count)) {
            TAVU_LOG("file write failed;errno = %d", errno);
            return 25;
        }
    }
}

int TavuSftp::upload(const std::string& localPath, const std::string& remotePath)
{
    const File file(std::fopen(localPath.c_str(), "rb"));
    if (!file) {
        TAVU_LOG("file open failed for %s;errno = %d", localPath.c_str(), errno);
        return 23;
    }
    Handle handle(*this, openFile(remotePath, sftpWriteFlags, sftpFileMode));
    if (!handle) {
        return 46;
    }
    const int result = copyToRemote(file.get(), handle.get(), localPath);
    // The module reports errors of its own file (a failed flush or close) on
    // the close: until it has answered, the copy is not known to be whole.
    if (handle.close() != 0 && result == 0) {
        TAVU_LOG("SFTP upload of %s not confirmed by the module's close", remotePath.c_str());
        return 49;
    }
    return result;
}

// Local reads of up to one chunk feed a window of at most two chunks, and
// each write hands the SSH library everything not yet acknowledged: the
// library keeps its requests in flight across chunk boundaries instead of
// draining them at the end of every chunk, which would stall the transfer
// once per megabyte.
int TavuSftp::copyToRemote(std::FILE* file, LIBSSH2_SFTP_HANDLE* handle,
                           const std::string& localPath)
{
    std::vector<char> window(2 * limits::writeChunkBytes);
    std::size_t begin = 0; // first byte not yet acknowledged
    std::size_t end = 0;   // end of the bytes read
    bool atEnd = false;
    for (;;) {
        if (!atEnd && end - begin < limits::writeChunkBytes) {
            std::memmove(window.data(), window.data() + begin, end - begin);
            end -= begin;
            begin = 0;
            const std::size_t count = std::fread(window.data() + end, 1, limits::writeChunkBytes, file);
            if (std::ferror(file) != 0) {
                // Not the end of the file: the copy on the module is incomplete.
                TAVU_LOG("file read failed for %s;errno = %d", localPath.c_str(), errno);
                return 8;
            }
            if (count == 0) {
                TAVU_LOG("Nothing to read from the stream");
            }
            end += count;
            atEnd = count == 0 || std::feof(file) != 0;
        }
        if (begin == end) {
            return 0;
        }
        const std::size_t written =
            writeAll(window.data() + begin, end - begin, "Sftp",
                     [handle](const char* bytes, std::size_t size) {
                         return libssh2_sftp_write(handle, bytes, size);
                     },
                     true);
        if (written == 0) {
            return 49;
        }
        begin += written;
    }
}

int TavuSftp::readFile(OutputBuffer* output, const std::string& remotePath)
{
    const Handle handle(*this, openFile(remotePath, sftpReadFlag, sftpFileMode));
    if (!handle) {
        return 46;
    }
    if (output == nullptr) {
        return 0;
    }
    std::vector<char> block(limits::readChunkBytes);
    for (;;) {
        const ssize_t count = readHandle(block.data(), block.size(), handle.get());
        if (count == 0) {
            break;
        }
        if (count < 0) {
            TAVU_LOG("sftp_read failed for %s: %d, %s", remotePath.c_str(), lastSftpError(),
                     lastSftpErrorText().c_str());
            output->release();
            return 47;
        }
        if (output->append(block.data(), static_cast<std::int32_t>(count)) == nullptr) {
            TAVU_LOG("Out of memory reading %s", remotePath.c_str());
            output->release();
            return 47;
        }
    }
    const char zero = '\0';
    (void)output->append(&zero, 1);
    return 0;
}
