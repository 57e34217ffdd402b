// The small single-file operations of TavuSftp: markers, secrets, the
// checkpoint rename, times, existence tests and directories.
#include "ModuleAccess/TavuSftp.h"

#include "ModuleAccess/SftpHandle.h"
#include "TavuLog.h"

#include <array>

namespace limits = tavu::moduleaccess;

namespace {

// Each function here takes a remote path, works on it through the SFTP session in sftp_ and
// answers with a code, 0 for success, or with a bool. Those that need the file itself open it
// through a Handle and test that first, while those that work by name pass the path and its length
// straight to libssh2. statFile and fileSize share readAttributes and differ only in the attribute
// they ask for. Values go back through reference parameters.
constexpr long renameFlags =
    LIBSSH2_SFTP_RENAME_OVERWRITE | LIBSSH2_SFTP_RENAME_ATOMIC | LIBSSH2_SFTP_RENAME_NATIVE;
constexpr std::size_t markerBytes = 256;

} // namespace

// Makes one readHandle call for at most buffer.length() bytes. The caller is not told the count: 0
// bytes and a read error both give 1, and a file that does not open gives 46.
int TavuSftp::readFileSecure(const std::string& remotePath, SecureBuffer& buffer)
{
    const Handle handle(*this, openFile(remotePath, sftpReadFlag, sftpFileMode));
    if (!handle) {
        return 46;
    }
    if (buffer.data() == nullptr || buffer.length() == 0) {
        return 1;
    }
    const ssize_t count = readHandle(buffer.data(), buffer.length(), handle.get());
    return count < 1 ? 1 : 0;
}

int TavuSftp::writeFile(const std::string& remotePath)
{
    const Handle handle(*this, openFile(remotePath, sftpWriteFlags, sftpFileMode));
    if (!handle) {
        return 1;
    }
    const std::array<char, markerBytes> zeros{};
    // A short count is a failure too: 100 of the 256 bytes written gives 49, not 0.
    if (writeHandle(handle.get(), zeros.data(), zeros.size()) < zeros.size()) {
        TAVU_LOG("sftp_write failed, errorno = %d", lastSftpError());
        return 49;
    }
    return 0;
}

// The open is only a probe. A missing file counts as removed, which lets uploadReplacing clear its
// temporary names without testing for them first.
int TavuSftp::removeFile(const std::string& remotePath)
{
    const Handle handle(*this, openFile(remotePath, sftpReadFlag, sftpFileMode));
    // Only a file that is not there is nothing to remove; one that merely
    // cannot be read may still be removable, and its unlink says so.
    if (!handle && lastWasNoSuchFile()) {
        return 0;
    }
    if (!handle && sftp_ == nullptr) {
        return 1;
    }
    // startSession makes the session non-blocking, so a libssh2 call can end with "try again"; the
    // lambda lets retryCall repeat it with the same arguments.
    const int rc = retryCall(limits::sshCallTries, [&] {
        return libssh2_sftp_unlink_ex(sftp_, remotePath.c_str(),
                                      static_cast<unsigned>(remotePath.size()));
    });
    if (rc != 0) {
        TAVU_LOG("sftp_unlink failed, errorno = %d, %s", lastSftpError(),
                 lastSftpErrorText().c_str());
        return 1;
    }
    return 0;
}

// An existing destination also gives 0 and leaves the source under its own name, so 0 does not
// prove that a rename took place.
int TavuSftp::renameCheckpoint(const std::string& sourcePath, const std::string& destinationPath)
{
    const Handle existing(*this, openFile(destinationPath, sftpReadFlag, 0, true));
    if (existing) {
        TAVU_LOG("Checkpoint already existed. Can not overwrite.");
        return 0;
    }
    // A probe that failed for whatever reason leads here; with a session present, the rename's own
    // result decides.
    if (sftp_ == nullptr) {
        return 123;
    }
    const int rc = retryCall(limits::sshCallTries, [&] {
        return libssh2_sftp_rename_ex(sftp_, sourcePath.c_str(),
                                      static_cast<unsigned>(sourcePath.size()),
                                      destinationPath.c_str(),
                                      static_cast<unsigned>(destinationPath.size()), renameFlags);
    });
    if (rc != 0) {
        TAVU_LOG("Checkpoint Rename failed, errno = %d, %s", lastSftpError(),
                 lastSftpErrorText().c_str());
        return 123;
    }
    return 0;
}

// wanted is the flag bit of the attribute the caller needs. Servers may leave attributes out, so a
// successful fstat without that bit still gives 1.
int TavuSftp::readAttributes(const std::string& remotePath, unsigned long wanted,
                             LIBSSH2_SFTP_ATTRIBUTES& attributes)
{
    const Handle handle(*this, openFile(remotePath, sftpReadFlag, sftpFileMode, true));
    if (!handle) {
        TAVU_LOG("Error: Failed to open sftp file %s", remotePath.c_str());
        return 46;
    }
    const int rc = retryCall(limits::sshCallTries, [&] {
        return libssh2_sftp_fstat_ex(handle.get(), &attributes, 0);
    });
    if (rc != 0 || (attributes.flags & wanted) == 0) {
        // Logs 0 when the call itself worked and only the wanted attribute was absent.
        TAVU_LOG("sftp_fstat failed, errorno = %d", rc != 0 ? lastSftpError() : 0);
        return 1;
    }
    return 0;
}

int TavuSftp::statFile(const std::string& remotePath, std::int64_t& modificationTime)
{
    LIBSSH2_SFTP_ATTRIBUTES attributes{};
    const int result = readAttributes(remotePath, LIBSSH2_SFTP_ATTR_ACMODTIME, attributes);
    // On failure the caller's variable keeps its earlier value.
    if (result == 0) {
        modificationTime = static_cast<std::int64_t>(attributes.mtime);
    }
    return result;
}

int TavuSftp::fileSize(const std::string& remotePath, std::uint64_t& bytes)
{
    LIBSSH2_SFTP_ATTRIBUTES attributes{};
    const int result = readAttributes(remotePath, LIBSSH2_SFTP_ATTR_SIZE, attributes);
    if (result == 0) {
        bytes = attributes.filesize;
    }
    return result;
}

// False means only that the file could not be opened; lookUpFile tells a missing file from other
// failures.
bool TavuSftp::fileExists(const std::string& remotePath)
{
    const Handle handle(*this, openFile(remotePath, sftpReadFlag, sftpFileMode, true));
    return static_cast<bool>(handle);
}

int TavuSftp::lookUpFile(const std::string& remotePath, bool& exists)
{
    const Handle handle(*this, openFile(remotePath, sftpReadFlag, sftpFileMode, true));
    exists = static_cast<bool>(handle);
    // exists is an answer only when this returns 0: a missing file gives 0 and false, a refused
    // open 1 and false.
    return exists || lastWasNoSuchFile() ? 0 : 1;
}

bool TavuSftp::dirExists(const std::string& remotePath)
{
    const Handle handle(*this, openDir(remotePath, true));
    return static_cast<bool>(handle);
}

// Creates one level only, so parents must be made first.
int TavuSftp::makeDirectory(const std::string& remotePath)
{
    if (sftp_ == nullptr) {
        return 1;
    }
    const int rc = retryCall(limits::sshCallTries, [&] {
        return libssh2_sftp_mkdir_ex(sftp_, remotePath.c_str(),
                                     static_cast<unsigned>(remotePath.size()), sftpFileMode);
    });
    if (rc != 0) {
        TAVU_LOG("sftp_mkdir failed, errorno = %d, %s", lastSftpError(),
                 lastSftpErrorText().c_str());
        return 1;
    }
    return 0;
}

// The directory must be empty by now; removeTree deletes the entries first and takes this result
// as its own.
int TavuSftp::removeDirectory(const std::string& remotePath)
{
    if (sftp_ == nullptr) {
        return 1;
    }
    const int rc = retryCall(limits::sshCallTries, [&] {
        return libssh2_sftp_rmdir_ex(sftp_, remotePath.c_str(),
                                     static_cast<unsigned>(remotePath.size()));
    });
    if (rc != 0) {
        TAVU_LOG("sftp_rmdir failed, errorno = %d, %s", lastSftpError(),
                 lastSftpErrorText().c_str());
        return 1;
    }
    return 0;
}
