// Appending to the logs, and writing the collections, without following
// links: the front-end log, the library log merged into it at the end, and
// the show-all files may live in a shared directory such as /tmp, where
// anyone can plant a link, a FIFO or a directory under the name the program
// is about to use.
#include "FileUtil.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t copyChunkBytes = 64 * 1024;

// Writes all of `bytes`, retrying short writes; 0 or an errno value.
int writeAll(int fd, const char* bytes, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        const ssize_t result = ::write(fd, bytes + written, size - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            return result < 0 ? errno : EIO;
        }
        written += static_cast<std::size_t>(result);
    }
    return 0;
}

// Opens with O_NOFOLLOW and O_NONBLOCK (a FIFO would otherwise block the
// open) and keeps the descriptor only for a regular file.
int openRegular(const std::string& path, int flags, mode_t mode)
{
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

int openForAppend(const std::string& path)
{
    // A directory at the name fails the open itself (EISDIR).
    return openRegular(path, O_WRONLY | O_APPEND | O_CREAT, 0600);
}

int openPrivateOutput(const std::string& path)
{
    const int fd = openRegular(path, O_WRONLY | O_CREAT, 0600);
    if (fd < 0) {
        return -1;
    }
    // Narrowed before anything is written, and emptied only once it is ours.
    if (::fchmod(fd, 0600) != 0 || ::ftruncate(fd, 0) != 0) {
        const int failed = errno;
        ::close(fd);
        errno = failed;
        return -1;
    }
    return fd;
}

int appendToFile(const std::string& path, const std::string& bytes)
{
    const int fd = openForAppend(path);
    if (fd < 0) {
        return errno;
    }
    const int result = writeAll(fd, bytes.data(), bytes.size());
    ::close(fd);
    return result;
}

int appendFileToFile(const std::string& source, const std::string& target)
{
    const int in = openRegular(source, O_RDONLY, 0);
    if (in < 0) {
        return errno;
    }
    const int out = openForAppend(target);
    if (out < 0) {
        const int failed = errno;
        ::close(in);
        return failed;
    }
    int result = 0;
    char chunk[copyChunkBytes];
    for (;;) {
        const ssize_t got = ::read(in, chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            result = got < 0 ? errno : 0;
            break;
        }
        if ((result = writeAll(out, chunk, static_cast<std::size_t>(got))) != 0) {
            break;
        }
    }
    ::close(in);
    ::close(out);
    return result;
}

bool isRegularFileNoFollow(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
