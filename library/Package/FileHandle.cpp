/*
 * Owns file descriptors and moves whole buffers through them. The transfer loops add up partial
 * counts and repeat a call that a signal interrupted with EINTR. Failures come back as errno
 * values, except that readFull returns -1 and leaves the cause in errno.
 */
#include "Package/FileHandle.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavu::package {

UniqueFd::~UniqueFd()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    // Without this test a self-move would close the descriptor and then keep its stale number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.release();
    }
    return *this;
}

int UniqueFd::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

// The owner is emptied before the system call, so a second call returns 0 and the destructor
// cannot close a number that may have been reused.
int UniqueFd::close()
{
    if (fd_ < 0) {
        return 0;
    }
    // Linux releases the descriptor even when close reports an error, so it
    // is never retried.
    const int result = ::close(release());
    return result == 0 ? 0 : errno;
}

std::int64_t readFull(int fd, char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::read(fd, buffer + done, size - done);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        // With 60 bytes left and a size of 100, one pass may add 60; the next read returns 0 and
        // the result is 60.
        if (count == 0) {
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    return static_cast<std::int64_t>(done);
}

int preadFull(int fd, std::uint8_t* buffer, std::size_t size, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        // The position must advance with `done`: if 40 of 100 bytes at offset 4096 arrive, the
        // next call asks for 60 at 4136.
        const ssize_t count =
            ::pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (count == 0) {
            return EIO;
        }
        done += static_cast<std::size_t>(count);
    }
    return 0;
}

int writeAll(int fd, const char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::write(fd, buffer + done, size - done);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // A zero count leaves `done` unchanged, so continuing could loop forever.
        if (count == 0) {
            return ENOSPC;
        }
        done += static_cast<std::size_t>(count);
    }
    return 0;
}

void removePartialFile(const std::string& path, int dirFd)
{
    struct stat info {};
    // A file that is already gone fails the lookup and is passed over silently.
    if (fstatat(dirFd, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
        unlinkat(dirFd, path.c_str(), 0);
    }
}

std::string errorText(int error)
{
    char buffer[256] = {};
    // GNU strerror_r may return a static text instead of filling the buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

} // namespace tavu::package
