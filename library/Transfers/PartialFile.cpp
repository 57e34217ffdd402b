#include "Transfers/PartialFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tavu::transfers {

PartialFile::~PartialFile() { discard(); }

bool PartialFile::create(const std::string& target)
{
    discard();
    target_ = target;
    temporary_ = target + ".partial";
    written_ = 0;
    // A file of that name left by an interrupted run, or planted there by
    // another user, is never written into: its mode, its owner or a link
    // would decide who reads what is saved. The new one is readable by its
    // owner only, whatever the umask, and keeps that mode when it takes the
    // target's name: a configuration backup holds the domain's accounts.
    (void)::unlink(temporary_.c_str());
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        temporary_.clear();
        return false;
    }
    return true;
}

bool PartialFile::write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t done = ::write(fd_, bytes, size);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return false;
        }
        bytes += done;
        size -= static_cast<std::size_t>(done);
        written_ += static_cast<std::size_t>(done);
    }
    return true;
}

bool PartialFile::commit()
{
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!closed || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void PartialFile::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

} // namespace tavu::transfers
