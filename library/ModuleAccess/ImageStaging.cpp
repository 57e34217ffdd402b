/*
 * Copies firmware images and a package description from local files to a module over SFTP. The two
 * kinds with a flag are staged once per run: the lock is held for the whole transfer, so a second
 * thread waits and then finds the work done, and the flag is set only after a complete upload, so
 * the next call repeats a failed attempt. transfer_imagefiles keeps no such state and uploads on
 * each call.
 */
#include "ModuleAccess/ImageStaging.h"

#include "ModuleAccess/CliCommands.h"
#include "ModuleAccess/ModuleCommands.h"
#include "ModuleAccess/TavuSftp.h"
#include "TavuLog.h"

#include <mutex>

namespace {

const std::string archiveDirectory = "/images/archives/";
const std::string fc2Directory = "zvfc2";
const std::string enetImageDirectory = "/tmp/update.firmware/";
const std::string packageDescription = "PackageDesc.xml";
const std::string queuedDirectory = "/tmp/queued.firmware/";

// Set at the first successful staging of the kind, never cleared: the
// images are the same for the whole run. Guarded by fcImageLock() and
// fc2ImageLock().
bool fcImageStaged = false;
bool fc2ImageStaged = false;

// The SFTP session of one staging, ended on every path.
class StagingSession {
public:
    StagingSession() = default;
    // Runs after a failed open too, so the early returns below need no cleanup of their own.
    ~StagingSession()
    {
        sftp_.shutdown();
        sftp_.closeSession();
    }
    StagingSession(const StagingSession&) = delete;
    StagingSession& operator=(const StagingSession&) = delete;

    [[nodiscard]] int open(const std::string& address, const SecureBuffer& password)
    {
        const int result = sftp_.createSession(address, cliModuleUser, password);
        if (result != 0) {
            TAVU_LOG("SFTP create failed");
        }
        return result;
    }
    TavuSftp* operator->() { return &sftp_; }

private:
    TavuSftp sftp_;
};

// The image name comes from the package and becomes a path on the module.
bool plainImageName(const std::string& imageName)
{
    // The name is appended to a directory path, so one with a directory part could land outside
    // the intended directory.
    if (isPlainRemoteName(imageName)) {
        return true;
    }
    TAVU_LOG("Image name (%s) is not a plain file name", imageName.c_str());
    return false;
}

} // namespace

tavu::platform::CriticalSection& fcImageLock()
{
    // Built on first use, which C++ does once even with several threads calling. Returned by
    // reference because callers must share the one lock.
    static tavu::platform::CriticalSection lock;
    return lock;
}

tavu::platform::CriticalSection& fc2ImageLock()
{
    static tavu::platform::CriticalSection lock;
    return lock;
}

int transfer_fc_image(const std::string& address, const std::string& imageName,
                      const SecureBuffer& password)
{
    if (!plainImageName(imageName)) {
        return 1;
    }
    // The name is checked before this, so a bad one gives 1 even after staging. Declared ahead of
    // the session, the guard lets go after the session has ended.
    const std::lock_guard hold(fcImageLock());
    // The flag counts for the kind, not for one address or name: after a success, a call with
    // another address also returns 0 without a transfer.
    if (fcImageStaged) {
        return 0;
    }
    StagingSession session;
    if (const int result = session.open(address, password); result != 0) {
        return result;
    }
    const std::string destination = archiveDirectory + imageName;
    if (session->fileExists(destination)) {
        (void)session->removeFile(destination);
    }
    // imageName is both the local file to read and the name on the module. The removal's result is
    // dropped above; this upload decides the outcome.
    if (const int result = session->upload(imageName, destination); result != 0) {
        TAVU_LOG("ZVFC image transfer failed");
        return result;
    }
    fcImageStaged = true;
    return 0;
}

// The image name is ignored: source and target are the fixed zvfc2 directory, so there is no name
// to check.
int transfer_fc2_image(const std::string& address, const std::string& /*imageName*/,
                       const SecureBuffer& password)
{
    const std::lock_guard hold(fc2ImageLock());
    if (fc2ImageStaged) {
        TAVU_LOG("ZVFC2 image already transfered");
        return 0;
    }
    StagingSession session;
    if (const int result = session.open(address, password); result != 0) {
        return result;
    }
    // A tree left by an earlier run or a failed attempt goes first, so no
    // stale file of another image version stays beside the new ones.
    if (session->dirExists(archiveDirectory + fc2Directory)) {
        (void)session->removeTree(archiveDirectory + fc2Directory);
    }
    if (const int result = session->uploadDirectory(fc2Directory, archiveDirectory); result != 0) {
        TAVU_LOG("ZVFC2 image transfer failed");
        return result;
    }
    TAVU_LOG("ZVFC2 image transferred successfully to %s%s", archiveDirectory.c_str(),
             fc2Directory.c_str());
    fc2ImageStaged = true;
    return 0;
}

int transfer_imagefiles(const std::string& address, const std::string& imageName,
                        const SecureBuffer& password)
{
    if (!plainImageName(imageName)) {
        return 1;
    }
    StagingSession session;
    if (const int result = session.open(address, password); result != 0) {
        return result;
    }
    // The image goes first and a failure returns at once, so this call never sends a description
    // whose image did not arrive.
    if (const int result = session->upload(imageName, enetImageDirectory + imageName);
        result != 0) {
        TAVU_LOG("ZVEnet image transfer failed");
        return result;
    }
    if (const int result =
            session->upload(packageDescription, queuedDirectory + packageDescription);
        result != 0) {
        TAVU_LOG("ZVEnet package xml file transfer failed");
        return result;
    }
    return 0;
}
