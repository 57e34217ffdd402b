// extractPackage and extractReleaseNotes: the package's members and the
// ZV-FC2 tree go into the current directory (the work directory); nothing is
// written outside it but the operator's copy of the release notes.
#include "Package/Compression.h"
#include "Package/FileHandle.h"
#include "Package/PackageLoad.h"
#include "Package/PackageResults.h"
#include "Package/TarArchive.h"
#include "TavuErrors.h"
#include "TavuLog.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr mode_t treeDirectoryMode = 0777;
// The intermediate archive of the ZV-FC2 tree, removed on every path.
constexpr const char* fc2TreeArchive = "zvfc2/zvfc2.tgz";

int readImageNames(std::vector<std::string>& names)
{
    packageDocument document;
    if (const int result = loadPkgDescription(packageDescriptionFile, document); result != 0) {
        return result;
    }
    if (getImageNames(names, document) != 0) {
        TAVU_LOG("getImageNames failed");
        return PACKAGE_DESCRIPTION_NOT_PARSED;
    }
    return 0;
}

int extractFc2Tree()
{
    if (mkdir(fc2TreeDirectory, treeDirectoryMode) != 0 && errno != EEXIST) {
        const int error = errno;
        TAVU_LOG("Could not create directory %s - %s", fc2TreeDirectory,
                 tavu::package::errorText(error).c_str());
        return PACKAGE_FILE_NOT_OPENED;
    }
    int result = bunzip2File(fc2ImageFile, fc2TreeArchive);
    if (result == 0) {
        result = untarAll(fc2TreeArchive, fc2TreeDirectory);
    }
    tavu::package::removePartialFile(fc2TreeArchive);
    return result;
}

} // namespace

int extractPackage(const std::string& source)
{
    if (const int result = bunzip2File(source, packageArchiveFile); result != 0) {
        TAVU_LOG("Failure in extracting tar package file");
        return result;
    }
    if (const int result = untarMember(packageDescriptionFile, packageArchiveFile); result != 0) {
        TAVU_LOG("Failure in extracting package desc file");
        return result;
    }
    std::vector<std::string> names;
    if (const int result = readImageNames(names); result != 0) {
        return result;
    }
    bool hasFc2Tree = false;
    for (const std::string& name : names) {
        hasFc2Tree = hasFc2Tree || name == fc2ImageFile;
    }
    // The first image that cannot be taken out ends the unpacking without
    // failing it: the package then lacks that image and those after it. An
    // image that is there but cannot be written out (a full disk) is another
    // matter: the load fails rather than going on without it, which would
    // only show later as modules failing their update.
    for (const std::string& name : names) {
        const int result = untarMember(name, packageArchiveFile);
        if (result == TAVU_FAILED || result == PACKAGE_FILE_NOT_OPENED) {
            TAVU_LOG("Failure in extracting %s", name.c_str());
            return result;
        }
        if (result != 0) {
            break;
        }
    }
    return hasFc2Tree ? extractFc2Tree() : 0;
}

int extractReleaseNotes()
{
    if (const int result = untarMember(packageDescriptionFile, packageArchiveFile); result != 0) {
        return result;
    }
    if (const int result = untarMember(releaseNotesMember, packageArchiveFile); result != 0) {
        return result;
    }
    (void)std::remove(releaseNotesCopy);
    (void)std::rename(releaseNotesMember, releaseNotesCopy);
    (void)std::remove(packageArchiveFile);
    packageDocument document;
    return loadPkgDescription(packageDescriptionFile, document);
}
