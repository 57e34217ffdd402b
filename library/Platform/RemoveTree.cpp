#include "Platform/RemoveTree.h"

#include "Platform/Result.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Every step works relative to an open directory and opens the next one
// with O_NOFOLLOW, so swapping an entry for a symlink while we work makes
// that step fail instead of leading it outside the tree.
namespace tavu::platform {
namespace {

void keepFirst(int& firstError, int error)
{
    if (firstError == 0) {
        firstError = error;
    }
}

// The components of an absolute path without "" and "."; false when the
// path is relative or has a ".." component.
bool splitAbsolute(const std::string& path, std::vector<std::string_view>& components)
{
    if (path.empty() || path.front() != '/') {
        return false;
    }
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part == "..") {
            return false;
        }
        if (!part.empty() && part != ".") {
            components.push_back(part);
        }
    }
    return true;
}

bool isDirectoryEntry(int parentFd, const dirent& entry)
{
    if (entry.d_type != DT_UNKNOWN) {
        return entry.d_type == DT_DIR;
    }
    struct stat status {};
    return ::fstatat(parentFd, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode);
}

void removeDirectory(int parentFd, const char* name, int& firstError);

struct Entry {
    std::string name;
    bool directory;
};

// The whole listing first, removal afterwards: removing entries while
// reading the directory may make some file systems skip entries.
void removeContents(int directoryFd, int& firstError)
{
    DIR* directory = ::fdopendir(directoryFd);
    if (directory == nullptr) {
        keepFirst(firstError, errno);
        ::close(directoryFd);
        return;
    }
    std::vector<Entry> entries;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(directory);
        if (entry == nullptr) {
            keepFirst(firstError, errno);
            break;
        }
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") {
            entries.push_back({std::string(name), isDirectoryEntry(directoryFd, *entry)});
        }
    }
    for (const Entry& entry : entries) {
        if (entry.directory) {
            removeDirectory(directoryFd, entry.name.c_str(), firstError);
        } else if (::unlinkat(directoryFd, entry.name.c_str(), 0) != 0) {
            keepFirst(firstError, errno);
        }
    }
    ::closedir(directory);
}

void removeDirectory(int parentFd, const char* name, int& firstError)
{
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        keepFirst(firstError, errno);
        return;
    }
    removeContents(fd, firstError);
    if (::unlinkat(parentFd, name, AT_REMOVEDIR) != 0) {
        keepFirst(firstError, errno);
    }
}

} // namespace

int removeDirectoryTree(const std::string& absolutePath, int& errnoOut)
{
    errnoOut = 0;
    std::vector<std::string_view> components;
    if (!splitAbsolute(absolutePath, components) || components.empty()) {
        errnoOut = EINVAL;
        return kInvalidArgument;
    }
    std::string parent = "/";
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        parent.append(components[i]).append("/");
    }
    const std::string name(components.back());

    const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        errnoOut = errno;
        return kSystemError;
    }
    int firstError = 0;
    struct stat status {};
    if (::fstatat(parentFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        firstError = errno;
    } else if (S_ISLNK(status.st_mode)) {
        if (::unlinkat(parentFd, name.c_str(), 0) != 0) {
            firstError = errno;
        }
    } else if (!S_ISDIR(status.st_mode)) {
        firstError = ENOTDIR;
    } else {
        removeDirectory(parentFd, name.c_str(), firstError);
    }
    ::close(parentFd);
    errnoOut = firstError;
    return firstError == 0 ? kOk : kSystemError;
}

} // namespace tavu::platform
