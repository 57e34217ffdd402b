#include "KeptArchive.h"

#include "EnclosureRecords.h"
#include "FileUtil.h"
#include "ModuleAccess/ModuleSftpSession.h"
#include "Package/TarArchive.h"
#include "TavuLog.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr int keptRenameFailed = 123;
constexpr int keptSizeDiffers = 49;
constexpr int keptStepFailed = 1;

int openSession(ModuleSftpSession& session, const BayInfo_t& bay)
{
    const int result = session.open(bay.moduleAddress, bay.modulePassword);
    if (result != 0) {
        TAVU_LOG("ENET_CONNECT failed on %s", bay.moduleAddress.c_str());
    }
    return result;
}

void removeLocal(const std::string& name)
{
    std::error_code error;
    std::filesystem::remove(name, error);
}

// The uploaded copy holds as many bytes as the local one.
int compareSize(TavuSftp& sftp, const std::string& localName, const std::string& remotePath)
{
    std::error_code error;
    const std::uintmax_t localBytes = std::filesystem::file_size(localName, error);
    std::uint64_t remoteBytes = 0;
    if (error || sftp.fileSize(remotePath, remoteBytes) != 0 || remoteBytes != localBytes) {
        TAVU_LOG("%s holds %llu bytes, the local copy %llu", remotePath.c_str(),
                 static_cast<unsigned long long>(remoteBytes),
                 static_cast<unsigned long long>(error ? 0 : localBytes));
        return keptSizeDiffers;
    }
    return 0;
}

// Uploads to incomingKeptPath and checks the size; a failed copy is removed
// where the session still allows.
int uploadIncoming(TavuSftp& sftp, const std::string& localName)
{
    if (sftp.removeFile(incomingKeptPath) != 0) {
        return keptStepFailed;
    }
    int result = sftp.upload(localName, incomingKeptPath);
    if (result == 0) {
        result = compareSize(sftp, localName, incomingKeptPath);
    }
    if (result != 0) {
        TAVU_LOG("The new kept copy did not arrive whole; the kept copies stay as they were");
        (void)sftp.removeFile(incomingKeptPath);
    }
    return result;
}

// The kept copy of the name that stepped aside goes back under its name
// when the new one did not come in; through new sessions while the module
// cannot be reached. What stays aside, the next store or lookup puts back.
void putBackReplaced(ModuleSftpLink& link, const std::string& keptPath,
                     const std::string& replacedPath)
{
    if (!link.isOpen() && link.reopen() != 0) {
        TAVU_LOG("ERROR: the kept copy %s may stand as %s until %s is back; the next store or "
                 "lookup puts it back",
                 keptPath.c_str(), replacedPath.c_str(), link.bay().moduleAddress.c_str());
        return;
    }
    bool keptThere = false;
    bool replacedThere = false;
    if (link->lookUpFile(keptPath, keptThere) == 0 &&
        link->lookUpFile(replacedPath, replacedThere) == 0 && (keptThere || !replacedThere)) {
        return;
    }
    if (renameLooked(link, replacedPath, keptPath) != 0) {
        TAVU_LOG("ERROR: the kept copy %s could not be put back; it is %s", keptPath.c_str(),
                 replacedPath.c_str());
    }
}

// The incoming copy that did not take a kept name goes where the session
// allows; the next store removes one that stays.
void discardIncoming(ModuleSftpLink& link)
{
    if (link.isOpen()) {
        (void)link->removeFile(incomingKeptPath);
    }
}

// A kept copy of the same name steps aside while the new one takes its
// place, and comes back when the new one did not come in. A rename whose
// answer was lost is looked at through a new session before it counts as
// failed.
int renameIncoming(ModuleSftpLink& link, const std::string& keptPath,
                   const std::string& replacedPath)
{
    bool hadSame = false;
    if (link->lookUpFile(keptPath, hadSame) != 0) {
        discardIncoming(link);
        return keptStepFailed;
    }
    if (hadSame && renameLooked(link, keptPath, replacedPath) != 0) {
        putBackReplaced(link, keptPath, replacedPath);
        discardIncoming(link);
        return keptRenameFailed;
    }
    if (renameLooked(link, incomingKeptPath, keptPath) != 0) {
        if (hadSame) {
            putBackReplaced(link, keptPath, replacedPath);
        }
        discardIncoming(link);
        return keptRenameFailed;
    }
    return 0;
}

// Once the new copy is whole and in place the older ones may go: the one
// of its name that stepped aside and every other kept copy. A session lost
// meanwhile gets one more through a new one.
int removeOlderCopies(ModuleSftpLink& link, const std::string& replacedPath,
                      const std::string& keptName)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (link.isOpen() && link->removeFile(replacedPath) == 0 &&
            link->deleteFilesContaining(zvmArchivesDirectory, keptArchivePrefix, keptName) == 0) {
            return 0;
        }
        if (attempt == 0 && link.reopen() != 0) {
            break;
        }
    }
    TAVU_LOG("Error in deleting old backedup zvmConfig file");
    return keptStepFailed;
}

} // namespace

int fetchWholeArchive(const BayInfo_t& bay, const std::string& remotePath,
                      const std::string& localName)
{
    ModuleSftpSession session;
    if (const int result = openSession(session, bay); result != 0) {
        return result;
    }
    if (const int result = session->download(remotePath, localName); result != 0) {
        TAVU_LOG("Error in copying the zvmConfig to local download from target module");
        return result;
    }
    if (checkWholeGzipTar(localName) != 0) {
        TAVU_LOG("%s on %s is no whole configuration archive", remotePath.c_str(),
                 bay.moduleAddress.c_str());
        removeLocal(localName);
        return keptStepFailed;
    }
    return 0;
}

int installKeptCopy(const BayInfo_t& bay, const std::string& localName, const std::string& keptName)
{
    ModuleSftpLink link(bay);
    if (const int result = link.open(); result != 0) {
        return result;
    }
    // A replacement cut off before is finished first, so that its kept copy
    // is found under its name and counted among the older ones. One that
    // cannot be finished now stays aside and does not stand in the way: the
    // new copy, once whole, is the newer one anyway.
    (void)finishKeptReplacements(link.sftp());
    if (const int result = uploadIncoming(link.sftp(), localName); result != 0) {
        TAVU_LOG("Error in uploading the backedup zvmConfig");
        // A session lost in the upload could not remove the partial copy:
        // a new one does, once the module is back.
        bool left = true;
        if ((link->lookUpFile(incomingKeptPath, left) != 0 || left) && link.reopen() == 0) {
            discardIncoming(link);
        }
        return result;
    }
    const std::string keptPath = std::string(zvmArchivesDirectory) + keptName;
    const std::string replacedPath = replacedKeptPath(keptName);
    if (const int result = renameIncoming(link, keptPath, replacedPath); result != 0) {
        return result;
    }
    return removeOlderCopies(link, replacedPath, keptName);
}

int copyIntoActive(const BayInfo_t& bay, const std::string& sourcePath)
{
    const std::string localName = sourcePath.substr(sourcePath.rfind('/') + 1);
    const LocalFileRemover remover(localName);
    if (const int result = fetchWholeArchive(bay, sourcePath, localName); result != 0) {
        return result;
    }
    ModuleSftpLink link(bay);
    if (const int result = link.open(); result != 0) {
        return result;
    }
    if (const int result = uploadIncoming(link.sftp(), localName); result != 0) {
        bool left = true;
        if ((link->lookUpFile(incomingKeptPath, left) != 0 || left) && link.reopen() == 0) {
            discardIncoming(link);
        }
        return result;
    }
    // A rename never overwrites: an active archive that came meanwhile
    // stays, and the copy goes.
    if (renameLooked(link, incomingKeptPath, zvmConfigArchivePath) != 0) {
        discardIncoming(link);
        return keptRenameFailed;
    }
    return 0;
}
