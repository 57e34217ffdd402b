#include "Enclosure/WritePermission.h"

#include "TavuLog.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int resultInvalidTarget = 22;
constexpr int resultNoWritePermission = 24;

// The directory part of `path` without its trailing separators; "/" for a
// file in the root, empty for a bare file name.
std::string directoryPart(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {};
    }
    std::string directory = path.substr(0, slash);
    while (!directory.empty() && directory.back() == '/') {
        directory.pop_back();
    }
    return directory.empty() ? std::string("/") : directory;
}

int tryWriteTestFile(const std::string& directory, const std::string& path)
{
    const std::string testFile =
        (directory == "/" ? directory : directory + "/") + writeTestFileName;
    // Never through a link: the directory may be shared with other users.
    const int fd = ::open(testFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        TAVU_LOG("Error: The user has no write permissions for specified path: %s", path.c_str());
        return resultNoWritePermission;
    }
    ::close(fd);
    (void)::unlink(testFile.c_str());
    return 0;
}

} // namespace

int checkWritePermission(const std::string& path, bool writeTest)
{
    if (path.empty()) {
        return 0;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            TAVU_LOG("Specified filename %s is a directory", path.c_str());
            return resultInvalidTarget;
        }
        return 0;
    }
    // ENOTDIR (a directory part that is a file) goes on too: the directory
    // test below refuses it.
    if (errno != ENOENT && errno != EACCES && errno != ENOTDIR) {
        TAVU_LOG("Invalid target file path %s", path.c_str());
        return resultInvalidTarget;
    }
    const std::string directory = directoryPart(path);
    if (directory.empty()) {
        return 0;
    }
    // A directory part that is missing, or that names a file, can never hold
    // the output.
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        TAVU_LOG("Invalid target file path %s", path.c_str());
        return resultInvalidTarget;
    }
    if (!writeTest) {
        return 0;
    }
    return tryWriteTestFile(directory, path);
}
