// Replacing a module file without a moment in which a half-written copy
// stands under its name: the new content goes to a temporary name in the
// same directory first, and only a complete copy is renamed into place.
#include "ModuleAccess/TavuSftp.h"
#include "TavuLog.h"

namespace limits = tavu::moduleaccess;

namespace {

// SFTP version 3 (what the modules' servers speak) has no rename that
// overwrites: the flags are only sent from version 5 on, and a server of
// version 3 refuses a rename onto an existing name.
constexpr long plainRenameFlags = 0;

} // namespace

int TavuSftp::renameFile(const std::string& sourcePath, const std::string& destinationPath)
{
    if (sftp_ == nullptr) {
        return 1;
    }
    const int rc = retryCall(limits::sshCallTries, [&] {
        return libssh2_sftp_rename_ex(
            sftp_, sourcePath.c_str(), static_cast<unsigned>(sourcePath.size()),
            destinationPath.c_str(), static_cast<unsigned>(destinationPath.size()),
            plainRenameFlags);
    });
    if (rc != 0) {
        TAVU_LOG("sftp_rename of %s to %s failed, errno = %d, %s", sourcePath.c_str(),
                 destinationPath.c_str(), lastSftpError(), lastSftpErrorText().c_str());
        return 1;
    }
    return 0;
}

int TavuSftp::uploadReplacing(const std::string& localPath, const std::string& remotePath)
{
    const std::string incoming = remotePath + newCopySuffix;
    const std::string previous = remotePath + oldCopySuffix;
    // A run cut off between its two renames left the only whole copy under
    // the old name: put it back before anything else.
    if (!fileExists(remotePath) && fileExists(previous)) {
        if (renameFile(previous, remotePath) != 0) {
            return 1;
        }
        TAVU_LOG("Restored %s from %s, left by an interrupted replacement", remotePath.c_str(),
                 previous.c_str());
    }
    // Left-overs of an earlier run that was cut off.
    if (removeFile(incoming) != 0 || removeFile(previous) != 0) {
        return 1;
    }
    if (const int rc = upload(localPath, incoming); rc != 0) {
        TAVU_LOG("Upload of %s to %s failed; %s is left as it was", localPath.c_str(),
                 incoming.c_str(), remotePath.c_str());
        (void)removeFile(incoming);
        return rc;
    }
    const bool hadOld = fileExists(remotePath);
    if (hadOld && renameFile(remotePath, previous) != 0) {
        (void)removeFile(incoming);
        return 1;
    }
    if (renameFile(incoming, remotePath) != 0) {
        if (hadOld && renameFile(previous, remotePath) != 0) {
            TAVU_LOG("ERROR: %s could not be put back; the old copy is %s", remotePath.c_str(),
                     previous.c_str());
        }
        (void)removeFile(incoming);
        return 1;
    }
    if (hadOld && removeFile(previous) != 0) {
        TAVU_LOG("The old copy %s could not be removed", previous.c_str());
    }
    return 0;
}
