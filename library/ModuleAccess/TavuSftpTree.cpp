// The directory-wide operations of TavuSftp: copying a local tree to the
// module, removing a remote tree, and finding or deleting entries by name.
#include "ModuleAccess/TavuSftp.h"

#include "FileUtil.h"
#include "ModuleAccess/SftpHandle.h"
#include "TavuLog.h"

#include <array>
#include <optional>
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

int TavuSftp::forEachEntry(const std::string& remoteDir, const EntryVisitor& visitor)
{
    const Handle handle(*this, openDir(remoteDir));
    if (!handle) {
        TAVU_LOG("Invalid directory %s", remoteDir.c_str());
        return directoryNotOpened;
    }
    std::array<char, nameBufferBytes> name{};
    LIBSSH2_SFTP_ATTRIBUTES attributes{};
    int rc = 0;
    while ((rc = readdirRetry(name.data(), name.size(), handle.get(), attributes)) > 0) {
        if (visitor(std::string(name.data()), attributes) == Visit::stop) {
            return 0;
        }
    }
    if (rc < 0) {
        TAVU_LOG("Listing %s failed: %d, %s", remoteDir.c_str(), lastSftpError(),
                 lastSftpErrorText().c_str());
        return listingFailed;
    }
    return 0;
}

int TavuSftp::removeTree(const std::string& remoteDir)
{
    const int listed =
        forEachEntry(remoteDir, [this, &remoteDir](const std::string& entry,
                                                   const LIBSSH2_SFTP_ATTRIBUTES& attributes) {
            if (entry == "." || entry == "..") {
                return Visit::next;
            }
            const std::string path = remoteDir + "/" + entry;
            const bool isDirectory = (attributes.flags & LIBSSH2_SFTP_ATTR_PERMISSIONS) != 0 &&
                                     (attributes.permissions & LIBSSH2_SFTP_S_IFMT) == directoryBit;
            // Each entry's own failure shows in the log; the answer is whether
            // the directory itself could go.
            (void)(isDirectory ? removeTree(path) : removeFile(path));
            return Visit::next;
        });
    if (listed == directoryNotOpened) {
        return 1;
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
    std::optional<std::string> found;
    const int listed = forEachEntry(
        remoteDir, [&found, &pattern](const std::string& entry, const LIBSSH2_SFTP_ATTRIBUTES&) {
            if (entry.find(pattern) == std::string::npos) {
                return Visit::next;
            }
            found = entry;
            return Visit::stop;
        });
    if (listed != 0) {
        return 1;
    }
    if (!found) {
        TAVU_LOG("File doesn't exist");
        return nothingMatched;
    }
    name = *found;
    return 0;
}

int TavuSftp::listNamesStarting(std::vector<std::string>& names, const std::string& remoteDir,
                                const std::string& prefix)
{
    names.clear();
    const int listed = forEachEntry(
        remoteDir, [&names, &prefix](const std::string& entry, const LIBSSH2_SFTP_ATTRIBUTES&) {
            if (entry.rfind(prefix, 0) == 0) {
                names.push_back(entry);
            }
            return Visit::next;
        });
    if (listed != 0) {
        names.clear();
        return 1;
    }
    return 0;
}

int TavuSftp::deleteFilesContaining(const std::string& remoteDir, const std::string& pattern,
                                    const std::string& except)
{
    int result = 0;
    const int listed =
        forEachEntry(remoteDir, [this, &result, &remoteDir, &pattern, &except](
                                    const std::string& entry, const LIBSSH2_SFTP_ATTRIBUTES&) {
            // "." and ".." are never files to delete, whatever the pattern.
            if (entry == "." || entry == ".." || entry.find(pattern) == std::string::npos ||
                (!except.empty() && entry == except)) {
                return Visit::next;
            }
            if (removeFile(remoteDir + "/" + entry) != 0) {
                TAVU_LOG("Failed to delete %s in %s", entry.c_str(), remoteDir.c_str());
                result = 1;
                return Visit::stop;
            }
            return Visit::next;
        });
    if (listed == directoryNotOpened) {
        return 1;
    }
    if (listed != 0 || result != 0) {
        TAVU_LOG("Failed to delete the files containing %s in %s", pattern.c_str(),
                 remoteDir.c_str());
        return 1;
    }
    return 0;
}
