/*
 * Carries out one-off file jobs on modules over SFTP, each in a ModuleSftpSession local to the
 * call, whose destructor ends the connection on whichever return is taken. Copies travel through a
 * file in the current directory: the source is downloaded under localName, its presence is
 * checked, and it is uploaded under the same name. No session outlives its call, but that local
 * file does, and a later copy without a download can send it again.
 */
#include "ModuleAccess/ModuleFiles.h"

#include "ModuleAccess/ModuleCommands.h"
#include "ModuleAccess/ModuleSftpSession.h"
#include "TavuLog.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

bool localFileExists(const std::string& name)
{
    // The error_code overload reports trouble without throwing: a path whose state cannot be read
    // counts as missing, and the copy then answers 1.
    std::error_code error;
    return std::filesystem::exists(name, error);
}

// The local name is also the name the file gets on the module; callers make
// it from module and enclosure data, so it must stay a plain file name.
bool plainLocalName(const std::string& localName)
{
    // A name with a slash, such as "../x", would lead the download out of the work directory and
    // the upload out of destinationDir, as both paths are built from it.
    if (isPlainRemoteName(localName)) {
        return true;
    }
    TAVU_LOG("File name (%s) is not a plain file name", localName.c_str());
    return false;
}

int uploadCopy(ModuleSftpSession& session, const std::string& localName,
               const std::string& remotePath)
{
    if (const int result = session->upload(localName, remotePath); result != 0) {
        TAVU_LOG("Error in uploading the backedup zvmConfig");
        return result;
    }
    return 0;
}

int downloadCopy(ModuleSftpSession& session, const std::string& remotePath,
                 const std::string& localName)
{
    if (const int result = session->download(remotePath, localName); result != 0) {
        TAVU_LOG("Error in copying the zvmConfig to local download from target module");
        return result;
    }
    return 0;
}

} // namespace

int deleteRemoteFile(const std::string& fileName, const std::string& directory,
                     const std::string& address, const SecureBuffer& password)
{
    if (!plainLocalName(fileName)) {
        return 1;
    }
    ModuleSftpSession session;
    if (const int result = session.open(address, password); result != 0) {
        TAVU_LOG("ENET_CONNECT failed, errno = %d", errno);
        return result;
    }
    // Plain joining: "/tmp/" and "a.xml" give "/tmp/a.xml", while "/tmp" would give "/tmpa.xml".
    const std::string path = directory + fileName;
    TAVU_LOG("Deleting remote file: %s", path.c_str());
    return session->removeFile(path);
}

std::int64_t getRemoteFileTime(const std::string& remotePath, const std::string& address,
                               const SecureBuffer& password)
{
    ModuleSftpSession session;
    if (session.open(address, password) != 0) {
        TAVU_LOG("ENET_CONNECT failed, errno = %d", errno);
        return 0;
    }
    std::int64_t seconds = 0;
    // The codes of open and statFile are both dropped for 0, so only the log tells an unreachable
    // module from a missing file.
    if (session->statFile(remotePath, seconds) != 0) {
        return 0;
    }
    return seconds;
}

int renameRemoteCheckpoint(const std::string& sourcePath, const std::string& destinationPath,
                           const std::string& address, const SecureBuffer& password)
{
    ModuleSftpSession session;
    if (session.open(address, password) != 0) {
        TAVU_LOG("ENET_CONNECT failed");
        // Stands in for whatever code open gave; deleteRemoteFile and deleteOldConfigBackups hand
        // that code on instead.
        return 56;
    }
    if (session->renameCheckpoint(sourcePath, destinationPath) != 0) {
        TAVU_LOG("Checkpoint Rename failed");
        return 123;
    }
    return 0;
}

int copyRemoteFileBetweenModules(const std::string& sourcePath, const std::string& destinationDir,
                                 const std::string& localName, const std::string& sourceAddress,
                                 const std::string& destinationAddress, bool downloadFirst,
                                 const SecureBuffer& sourcePassword,
                                 const SecureBuffer& destinationPassword)
{
    if (!plainLocalName(localName)) {
        return 1;
    }
    // Both sessions stay open until the copy returns.
    ModuleSftpSession source;
    // Without the download, source stays unopened and the source path, address and password go
    // unused: localName must already be there, for example from an earlier call that sent the same
    // file to another module.
    if (downloadFirst) {
        if (source.open(sourceAddress, sourcePassword) != 0) {
            TAVU_LOG("Create Session failed");
            return 56;
        }
        if (const int result = downloadCopy(source, sourcePath, localName); result != 0) {
            return result;
        }
    }
    // Needed on both ways in, but above all when nothing was downloaded. It tests presence only,
    // not content or age.
    if (!localFileExists(localName)) {
        TAVU_LOG("File doesn't exists on local");
        return 1;
    }
    // Tested after the download, so a call with an empty destination and downloadFirst set still
    // leaves the fetched file behind, although it answers 1.
    if (destinationAddress.empty()) {
        TAVU_LOG("No Valid destination ip");
        return 1;
    }
    ModuleSftpSession destination;
    if (destination.open(destinationAddress, destinationPassword) != 0) {
        TAVU_LOG("Create Session failed");
        return 56;
    }
    return uploadCopy(destination, localName, destinationDir + localName);
}

int copyRemoteFileOnModule(const std::string& sourcePath, const std::string& destinationDir,
                           const std::string& localName, const std::string& address,
                           const SecureBuffer& password)
{
    if (!plainLocalName(localName)) {
        return 1;
    }
    // One login serves both directions, so the download must have finished before the upload
    // starts on the same session.
    ModuleSftpSession session;
    if (session.open(address, password) != 0) {
        TAVU_LOG("Create Session failed");
        return 56;
    }
    if (const int result = downloadCopy(session, sourcePath, localName); result != 0) {
        return result;
    }
    if (!localFileExists(localName)) {
        TAVU_LOG("File doesn't exists on local");
        return 1;
    }
    return uploadCopy(session, localName, destinationDir + localName);
}

int deleteOldConfigBackups(const std::string& directory, const std::string& pattern,
                           const std::string& address, const SecureBuffer& password)
{
    ModuleSftpSession session;
    if (const int result = session.open(address, password); result != 0) {
        TAVU_LOG("Failed to create session");
        return result;
    }
    if (const int result = session->deleteFilesContaining(directory, pattern); result != 0) {
        TAVU_LOG("Error in deleting old backedup zvmConfig file");
        return result;
    }
    return 0;
}
