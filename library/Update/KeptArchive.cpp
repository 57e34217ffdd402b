#include "KeptArchive.h"

#include "Enclosure/ModuleRoles.h"
#include "EnclosureRecords.h"
#include "ModuleAccess/ModuleSftpSession.h"
#include "Package/TarArchive.h"
#include "TavuLog.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr int keptRenameFailed = 123;
constexpr int keptSizeDiffers = 49;
constexpr int keptStepFailed = 1;
// A module that went away while its archive stood aside gets this long to
// come back before the restore gives up on putting the archive back.
constexpr int putBackAttempts = moduleComebackAttempts;
constexpr int putBackPauseSeconds = moduleComebackPauseSeconds;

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

// A restore cut off before left the old archive aside: back it goes when
// the active archive is missing; beside an active archive it is the old one
// of a finished restore.
int finishEarlierRestore(TavuSftp& sftp)
{
    if (!sftp.fileExists(asideArchivePath)) {
        return 0;
    }
    if (sftp.fileExists(zvmConfigArchivePath)) {
        return sftp.removeFile(asideArchivePath);
    }
    TAVU_LOG("Putting back the configuration archive left aside by an interrupted restore");
    return sftp.renameFile(asideArchivePath, zvmConfigArchivePath) == 0 ? 0 : keptRenameFailed;
}

// One look after a rename-in that failed: 0 when it took effect after all,
// keptRenameFailed when the old archive is back (or there was none), 1
// when it is aside and could not be put back, or the session's code.
int lookAndPutBack(const BayInfo_t& bay, const std::string& keptPath, bool hadActive)
{
    ModuleSftpSession session;
    if (const int result = openSession(session, bay); result != 0) {
        return result;
    }
    if (session->fileExists(zvmConfigArchivePath)) {
        // With no kept copy to look for, the archive simply stands.
        return keptPath.empty() || session->fileExists(keptPath) ? keptRenameFailed : 0;
    }
    if (!hadActive) {
        return keptRenameFailed;
    }
    if (session->renameFile(asideArchivePath, zvmConfigArchivePath) != 0) {
        return keptStepFailed;
    }
    TAVU_LOG("The old configuration archive is back as %s on %s", zvmConfigArchivePath,
             bay.moduleAddress.c_str());
    return keptRenameFailed;
}

int confirmOrPutBack(const BayInfo_t& bay, const std::string& keptPath, bool hadActive)
{
    for (int attempt = 1;; ++attempt) {
        const int result = lookAndPutBack(bay, keptPath, hadActive);
        if (result == 0 || result == keptRenameFailed) {
            return result;
        }
        if (attempt == putBackAttempts) {
            TAVU_LOG("ERROR: %s has no active configuration archive; the old one is %s",
                     bay.moduleAddress.c_str(), asideArchivePath);
            return keptRenameFailed;
        }
        pauseSeconds(putBackPauseSeconds);
    }
}

// Finishes an earlier restore and moves the active archive aside (when
// there is one). 0; the session's code; keptRenameFailed when nothing could
// be moved (the archive then stands as it stood).
int moveActiveAside(const BayInfo_t& bay, bool& hadActive)
{
    ModuleSftpSession session;
    if (const int result = openSession(session, bay); result != 0) {
        return result;
    }
    if (finishEarlierRestore(session.sftp()) != 0) {
        return keptRenameFailed;
    }
    hadActive = session->fileExists(zvmConfigArchivePath);
    if (hadActive && session->renameFile(zvmConfigArchivePath, asideArchivePath) != 0) {
        // Its answer may be lost with the session: look again.
        (void)confirmOrPutBack(bay, std::string(), true);
        TAVU_LOG("The active configuration archive could not be moved aside; it stays");
        return keptRenameFailed;
    }
    return 0;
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

int swapInKeptArchive(const BayInfo_t& bay, const std::string& keptPath, bool& hadActive)
{
    hadActive = false;
    if (const int result = moveActiveAside(bay, hadActive); result != 0) {
        return result;
    }
    // The kept copy comes in through a session of its own: one that breaks
    // here, or a module that is gone, finds the old archive aside and puts
    // it back below.
    {
        ModuleSftpSession session;
        if (openSession(session, bay) == 0 &&
            session->renameFile(keptPath, zvmConfigArchivePath) == 0) {
            return 0;
        }
    }
    return confirmOrPutBack(bay, keptPath, hadActive);
}

int dropAsideArchive(const BayInfo_t& bay)
{
    ModuleSftpLink link(bay);
    // A session lost meanwhile gets one more look through a new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int opened = attempt == 0 && link.open() == 0 ? 0 : link.reopen();
        bool aside = false;
        if (opened == 0 && link->lookUpFile(asideArchivePath, aside) == 0 &&
            (!aside || link->removeFile(asideArchivePath) == 0)) {
            return 0;
        }
    }
    TAVU_LOG("The old configuration archive %s stays on %s", asideArchivePath,
             bay.moduleAddress.c_str());
    return keptStepFailed;
}

int swapOutKeptArchive(const BayInfo_t& bay, const std::string& keptPath, bool hadActive)
{
    ModuleSftpLink link(bay);
    if (link.open() != 0 && link.reopen() != 0) {
        TAVU_LOG("ERROR: %s holds the kept archive %s as its active archive; the one from "
                 "before the rollback is %s",
                 bay.moduleAddress.c_str(), keptPath.c_str(), asideArchivePath);
        return keptStepFailed;
    }
    if (const int result = renameLooked(link, zvmConfigArchivePath, keptPath); result != 0) {
        TAVU_LOG("ERROR: %s holds the kept archive %s as its active archive; the one from "
                 "before the rollback is %s",
                 bay.moduleAddress.c_str(), keptPath.c_str(), asideArchivePath);
        return result;
    }
    if (!hadActive) {
        return 0;
    }
    if (const int result = renameLooked(link, asideArchivePath, zvmConfigArchivePath);
        result != 0) {
        TAVU_LOG("ERROR: %s has no active configuration archive; the one from before the "
                 "rollback is %s",
                 bay.moduleAddress.c_str(), asideArchivePath);
        return result;
    }
    TAVU_LOG("The configuration archive from before the rollback is back as %s on %s",
             zvmConfigArchivePath, bay.moduleAddress.c_str());
    return 0;
}
