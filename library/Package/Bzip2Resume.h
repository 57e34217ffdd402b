// The one-thread bzip2 decoder taken up at a block boundary rather than at
// the start of the stream: where the parallel decoder stops (a block it
// cannot vouch for), only what is left is decoded, with the result and the
// bytes written that the one-thread decoder would give from the start.
#pragma once

#include <cstdint>
#include <vector>

namespace tavu::package {

inline constexpr int bzip2ResumeImpossible = -0x10001;

// Where a stream is taken up: the bit where the next block (or the end
// marker) begins, after blocks whose output and combined CRC are known.
struct Bzip2ResumePoint {
    char level = '9';              // the stream header's level digit
    std::uint64_t bit = 0;         // beyond the stream header
    std::uint32_t combinedCrc = 0; // of the blocks before `bit`
    std::uint64_t outputBytes = 0; // decoded before `bit`
    // The last outputBytes % copyChunkBytes of them, not yet in the target:
    // the one-thread decoder writes whole pieces of copyChunkBytes, and a
    // piece is written only when it is whole.
    std::vector<char> unwritten;
};

// Decodes the stream in the regular file `sourceFd` (`fileBytes` long, read
// with pread) from `from` on into `targetFd`. Results as bunzip2Stream from
// the start of the stream: 0; 155 damaged, cut short or unreadable;
// bunzip2OutputBoundReached when the whole output would pass
// `maxOutputBytes`; -errno when writing failed; bzip2ResumeImpossible, with
// nothing written, when the stream cannot be taken up there (for the caller
// to decode it from the start). `bytesRead`, when given, counts the bytes of
// the file read.
[[nodiscard]] int bunzip2Resume(int sourceFd, std::uint64_t fileBytes, int targetFd,
                                std::uint64_t maxOutputBytes, const Bzip2ResumePoint& from,
                                std::uint64_t* bytesRead = nullptr);

} // namespace tavu::package
