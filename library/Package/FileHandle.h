// Small owners of file descriptors and the full-length read and write loops
// that the archive and compression code shares. Nothing here logs: the caller
// knows which file and operation failed and says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavu::package {

// Owns one descriptor; moving empties the source, so a descriptor is closed
// exactly once. close() reports the close error that the destructor cannot.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Hands the descriptor to the caller, who then closes it.
    [[nodiscard]] int release();
    // Closes now; 0, or the errno of a failed close (the descriptor is gone
    // either way).
    [[nodiscard]] int close();

private:
    int fd_ = -1;
};

// Reads until `size` bytes arrived, the end of the file, or an error.
// Returns the count read (short only at the end of the file), or -1 with
// errno set.
[[nodiscard]] std::int64_t readFull(int fd, char* buffer, std::size_t size);

// Reads `size` bytes at `offset` (pread, the descriptor's offset stays);
// 0, or the errno of the failure (EIO when the file ends first).
[[nodiscard]] int preadFull(int fd, std::uint8_t* buffer, std::size_t size, std::uint64_t offset);

// Writes all `size` bytes; 0, or the errno of the failure (ENOSPC for a
// write that makes no progress).
[[nodiscard]] int writeAll(int fd, const char* buffer, std::size_t size);

// Removes a file that a failed operation left incomplete: only a regular
// file, never what a name may point to otherwise (a device given as target
// stays, and a symbolic link is not followed). `dirFd` as for unlinkat.
void removePartialFile(const std::string& path, int dirFd = -100 /* AT_FDCWD */);

// The system's text for an errno value.
[[nodiscard]] std::string errorText(int error);

// Pieces in which file contents are moved: large enough that big images
// stream at disk speed, small enough to live beside the stack of any thread.
inline constexpr std::size_t copyChunkBytes = 64 * 1024;

} // namespace tavu::package
