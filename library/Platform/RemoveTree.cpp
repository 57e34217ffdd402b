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
// that step fail instead of leading it outside the tree. The walk holds one
// directory open however deep the tree is: it goes down by name and back up
// by "..", which must lead to the directory it came from (a directory moved
// away meanwhile stops the removal rather than leading it elsewhere).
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

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
};

bool identify(int fd, Identity& identity)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return false;
    }
    identity = {status.st_dev, status.st_ino};
    return true;
}

// One directory on the way down: its name in its parent, the parent's
// identity for the way back, and the subdirectories still to remove.
struct Level {
    std::string name;
    Identity parent;
    std::vector<std::string> subdirectories;
};

// Removes every entry of the directory but its subdirectories, which it
// returns. The whole listing first, removal afterwards: removing entries
// while reading the directory may make some file systems skip entries.
std::vector<std::string> clearFiles(int directoryFd, int& firstError)
{
    std::vector<std::string> subdirectories;
    const int listingFd = ::openat(directoryFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* directory = listingFd < 0 ? nullptr : ::fdopendir(listingFd);
    if (directory == nullptr) {
        keepFirst(firstError, errno);
        if (listingFd >= 0) {
            ::close(listingFd);
        }
        return subdirectories;
    }
    std::vector<std::string> files;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(directory);
        if (entry == nullptr) {
            keepFirst(firstError, errno);
            break;
        }
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        (isDirectoryEntry(directoryFd, *entry) ? subdirectories : files).emplace_back(name);
    }
    ::closedir(directory);
    for (const std::string& file : files) {
        if (::unlinkat(directoryFd, file.c_str(), 0) != 0) {
            keepFirst(firstError, errno);
        }
    }
    return subdirectories;
}

// Removes the directory `name` of `parentFd` with everything below it.
void removeDirectory(int parentFd, const std::string& name, int& firstError)
{
    Identity top;
    int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || !identify(parentFd, top)) {
        keepFirst(firstError, errno);
        if (fd >= 0) {
            ::close(fd);
        }
        return;
    }
    std::vector<Level> path;
    path.push_back({name, top, clearFiles(fd, firstError)});
    while (path.size() > 1 || !path.back().subdirectories.empty()) {
        Level& here = path.back();
        if (!here.subdirectories.empty()) {
            const std::string child = std::move(here.subdirectories.back());
            here.subdirectories.pop_back();
            Identity self;
            const int childFd =
                ::openat(fd, child.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (childFd < 0 || !identify(fd, self)) {
                keepFirst(firstError, errno);
                if (childFd >= 0) {
                    ::close(childFd);
                }
                continue; // its removal below fails and is reported
            }
            ::close(fd);
            fd = childFd;
            path.push_back({child, self, clearFiles(fd, firstError)});
            continue;
        }
        // Everything below `here` is gone: back up, then remove it.
        const Level done = std::move(path.back());
        path.pop_back();
        Identity reached;
        const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parent < 0 || !identify(parent, reached) || reached.device != done.parent.device ||
            reached.inode != done.parent.inode) {
            keepFirst(firstError, parent < 0 ? errno : ESTALE);
            if (parent >= 0) {
                ::close(parent);
            }
            ::close(fd);
            return;
        }
        ::close(fd);
        fd = parent;
        if (::unlinkat(fd, done.name.c_str(), AT_REMOVEDIR) != 0) {
            keepFirst(firstError, errno);
        }
    }
    ::close(fd);
    if (::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) != 0) {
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
        removeDirectory(parentFd, name, firstError);
    }
    ::close(parentFd);
    errnoOut = firstError;
    return firstError == 0 ? kOk : kSystemError;
}

} // namespace tavu::platform
