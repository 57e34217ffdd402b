// The directory-wide operations of TavuSftp: copying a local tree to the
// module, removing a remote tree, and finding or deleting entries by name.
#include "ModuleAccess/TavuSftp.h"

#include "FileUtil.h"
#include "ModuleAccess/SftpHandle.h"
#include "TavuLog.h"

#include <array>
#include <vector>

namespace {

// Entry names longer than this are cut by the listing, as the modules' own
// tools do; module file names are far shorter.
constexpr std::size_t nameBufferBytes = 256;
constexpr unsigned long directoryBit = LIBSSH2_SFTP_S_IFDIR;

} // namespace

int TavuSftp::uploadDirectory(const std::string& localDir, const std::string& remotePrefix)
{
    std::vector<std::string> directories;
    std::vector<std::string> files;
    (void)listDirectory(localDir, directories, files, true);
    if (files.empty()) {
        return 1;
    }
    // The listing names what lies below localDir, not localDir itself, which
    // must exist on the module before anything can be put into it.
    const std::string top = remotePrefix + localDir;
    if (!dirExists(top)) {
        const int rc = makeDirectory(top);
        if (rc != 0) {
            TAVU_LOG("Directory Creation failed");
            return rc;
        }
    }
    for (const std::string& path : directories) {
        const int rc = makeDirectory(remotePrefix + path);
        if (rc != 0) {
            TAVU_LOG("Directory Creation failed");
            return rc;
        }
    }
    for (const std::string& path : files) {
        const int rc = upload(path, remotePrefix + path);
        if (rc != 0) {
            TAVU_LOG("File copy failed");
            return rc;
        }
    }
    return 0;
}

int TavuSftp::removeTree(const std::string& remoteDir)
{
    {
        const Handle handle(*this, openDir(remoteDir));
        if (!handle) {
            TAVU_LOG("Invalid directory %s", remoteDir.c_str());
            return 1;
        }
        std::array<char, nameBufferBytes> name{};
        LIBSSH2_SFTP_ATTRIBUTES attributes{};
        while (readdirRetry(name.data(), name.size(), handle.get(), attributes) > 0) {
            const std::string entry(name.data());
            if (entry == "." || entry == "..") {
                continue;
            }
            const std::string path = remoteDir + "/" + entry;
            const bool isDirectory = (attributes.flags & LIBSSH2_SFTP_ATTR_PERMISSIONS) != 0 &&
                                     (attributes.permissions & LIBSSH2_SFTP_S_IFMT) == directoryBit;
            // Each entry's own failure shows in the log; the answer is whether
            // the directory itself could go.
            (void)(isDirectory ? removeTree(path) : removeFile(path));
        }
    }
    const int rc = removeDirectory(remoteDir);
    if (rc != 0) {
        TAVU_LOG("Failed to remove directory %s", remoteDir.c_str());
    }
    return rc;
}

int TavuSftp::findFileContaining(std::string& name, const std::string& remoteDir,
                                 const std::string& pattern)
{
    // Never leave an earlier answer behind: a stale name taken for a find
    // would point at the wrong file.
    name.clear();
    const Handle handle(*this, openDir(remoteDir));
    if (!handle) {
        TAVU_LOG("Invalid directory %s", remoteDir.c_str());
        return 1;
    }
    std::array<char, nameBufferBytes> entry{};
    LIBSSH2_SFTP_ATTRIBUTES attributes{};
    int rc = 0;
    while ((rc = readdirRetry(entry.data(), entry.size(), handle.get(), attributes)) > 0) {
        if (std::string_view(entry.data()).find(pattern) != std::string_view::npos) {
            name = entry.data();
            return 0;
        }
    }
    if (rc < 0) {
        TAVU_LOG("Listing %s failed: %d, %s", remoteDir.c_str(), lastSftpError(),
                 lastSftpErrorText().c_str());
        return 1;
    }
    TAVU_LOG("File doesn't exist");
    return nothingMatched;
}

int TavuSftp::deleteFilesContaining(const std::string& remoteDir, const std::string& pattern)
{
    int result = 0;
    {
        const Handle handle(*this, openDir(remoteDir));
        if (!handle) {
            TAVU_LOG("Invalid directory %s", remoteDir.c_str());
            return 1;
        }
        std::array<char, nameBufferBytes> entry{};
        LIBSSH2_SFTP_ATTRIBUTES attributes{};
        int rc = 0;
        while ((rc = readdirRetry(entry.data(), entry.size(), handle.get(), attributes)) > 0) {
            const std::string entryName(entry.data());
            // "." and ".." are never files to delete, whatever the pattern.
            if (entryName == "." || entryName == ".." ||
                entryName.find(pattern) == std::string::npos) {
                continue;
            }
            if (removeFile(remoteDir + "/" + entryName) != 0) {
                TAVU_LOG("Failed to delete %s in %s", entryName.c_str(), remoteDir.c_str());
                result = 1;
                break;
            }
        }
        if (rc < 0) {
            TAVU_LOG("Listing %s failed: %d, %s", remoteDir.c_str(), lastSftpError(),
                     lastSftpErrorText().c_str());
            result = 1;
        }
    }
    if (result != 0) {
        TAVU_LOG("Failed to delete the files containing %s in %s", pattern.c_str(),
                 remoteDir.c_str());
    }
    return result;
}
