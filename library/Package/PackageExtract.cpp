// extractPackage and extractReleaseNotes: the package's members and the
// ZV-FC2 tree go into the current directory (the work directory); nothing is
// written outside it but the operator's copy of the release notes.
#include "Package/Compression.h"
#include "Package/FileHandle.h"
#include "Package/PackageLoad.h"
#include "Package/PackageResults.h"
#include "Package/TarArchive.h"
#include "Package/WriteBudget.h"
#include "TavuErrors.h"
#include "TavuLog.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using tavu::package::WriteBudget;

constexpr mode_t treeDirectoryMode = 0777;
// The intermediate archive of the ZV-FC2 tree, removed on every path. It lies
// beside the tree, not in it, so that no entry of the tree can name it.
constexpr const char* fc2TreeArchive = "zvfc2.tgz";

// Files the run itself keeps in the work directory besides the library log:
// an image under one of these names would overwrite one of them (the log, the
// archive being read, the payload it came from, the downloaded package, the
// update's lock, the configuration archive's working files).
constexpr const char* runFileNames[] = {
    verifiedPayloadFile,        packageArchiveFile, fc2TreeDirectory, fc2TreeArchive,
    "localFirmwarePackageFile", "lockfile.txt",     "httpout.txt",    "Minidump.dmp",
    "tavuwritetest.tmp",        "config.dat",       "config.tar",     "configNew.dat",
    "tempConfig.dat",           "Config",
};

bool isRunFileName(const std::string& name, const std::string& source)
{
    for (const char* runFile : runFileNames) {
        if (name == runFile) {
            return true;
        }
    }
    TavuLog* logger = getLogger();
    const std::string logPath = logger != nullptr ? logger->getPath() : std::string();
    const std::string logName = logPath.substr(logPath.find_last_of('/') + 1);
    // The package itself when it lies in the work directory (a download).
    return (!logName.empty() && name == logName) || name == source;
}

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

int extractFc2Tree(WriteBudget& budget)
{
    if (mkdir(fc2TreeDirectory, treeDirectoryMode) != 0 && errno != EEXIST) {
        const int error = errno;
        TAVU_LOG("Could not create directory %s - %s", fc2TreeDirectory,
                 tavu::package::errorText(error).c_str());
        return PACKAGE_FILE_NOT_OPENED;
    }
    int result = bunzip2File(fc2ImageFile, fc2TreeArchive, budget);
    if (result == 0) {
        result = untarAll(fc2TreeArchive, fc2TreeDirectory, &budget);
    }
    tavu::package::removePartialFile(fc2TreeArchive);
    return result;
}

// The images the descriptor names, in its order. One that the archive lacks
// ends the unpacking without failing it: the package then lacks that image
// and those after it. One that is there but cannot be taken out whole (cut
// short, followed by damage, refused by name, not writable) fails the load:
// going on without it would only show later as modules failing their update.
int extractImages(const std::vector<std::string>& names, const std::string& source,
                  WriteBudget& budget)
{
    for (const std::string& name : names) {
        if (isRunFileName(name, source)) {
            TAVU_LOG("Refusing %s in %s: the name is one of the run's own files", name.c_str(),
                     packageArchiveFile);
            return PACKAGE_NOT_EXTRACTED;
        }
        const int result = untarMember(name, packageArchiveFile, &budget);
        if (result == PACKAGE_FILE_NOT_FOUND) {
            return 0;
        }
        if (result != 0) {
            TAVU_LOG("Failure in extracting %s", name.c_str());
            return result;
        }
    }
    return 0;
}

} // namespace

int extractPackage(const std::string& source, WriteBudget& budget)
{
    if (const int result = bunzip2File(source, packageArchiveFile, budget); result != 0) {
        TAVU_LOG("Failure in extracting tar package file");
        return result;
    }
    return extractPackageArchive(source, budget);
}

int extractPackageArchive(const std::string& source, WriteBudget& budget)
{
    if (const int result = untarMember(packageDescriptionFile, packageArchiveFile, &budget);
        result != 0) {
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
    if (const int result = extractImages(names, source, budget); result != 0) {
        return result;
    }
    return hasFc2Tree ? extractFc2Tree(budget) : 0;
}

int extractReleaseNotes(WriteBudget& budget)
{
    if (const int result = untarMember(packageDescriptionFile, packageArchiveFile, &budget);
        result != 0) {
        return result;
    }
    if (const int result = untarMember(releaseNotesMember, packageArchiveFile, &budget);
        result != 0) {
        return result;
    }
    (void)std::remove(releaseNotesCopy);
    (void)std::rename(releaseNotesMember, releaseNotesCopy);
    (void)std::remove(packageArchiveFile);
    packageDocument document;
    return loadPkgDescription(packageDescriptionFile, document);
}
