// File-to-file bzip2 and gzip conversions: the firmware package and its image
// tree (bzip2), the domain configuration archive (gzip both ways). Data moves
// in fixed pieces; memory use does not grow with the file size. Every target
// is created or truncated; a target left incomplete by a failure is removed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tavu::package {
class WriteBudget;
}

// How far a bzip2 file may expand: a decompression bomb (a few kilobytes
// that unpack to gigabytes) is refused once its output passes
// maxBzip2Expansion times its own size plus bzip2ExpansionSlackBytes, and in
// any case at maxBzip2OutputBytes. Firmware images hardly compress, so real
// packages stay far below; the slack lets small packages carry zero-padded
// images. A package load holds all its stages together to the same multiple
// of the package's size (WriteBudget).
inline constexpr std::uint64_t maxBzip2Expansion = 16;
inline constexpr std::uint64_t bzip2ExpansionSlackBytes = 32ULL * 1024 * 1024;
inline constexpr std::uint64_t maxBzip2OutputBytes = 4ULL * 1024 * 1024 * 1024;

// The output bound for a bzip2 file of `sourceBytes` bytes.
[[nodiscard]] std::uint64_t bzip2OutputLimit(std::uint64_t sourceBytes);

// Decompresses the first bzip2 stream of `source` into `target`, on every CPU
// the process may use when `source` is a regular file, taking what it writes
// from `budget`. Bytes after that stream (the signature trailer of a signed
// package) are ignored.
// Returns 0; 23 when either file cannot be opened; 155 when the compressed
// data is damaged or cut short, would write more than the budget has left
// (logged as a decompression bomb), or the target cannot be written or closed
// (logged with the system's reason, "File too large" included).
[[nodiscard]] int bunzip2File(const std::string& source, const std::string& target,
                              tavu::package::WriteBudget& budget);

// Decompresses the gzip file `source` (concatenated members included; bytes
// after the last member that do not begin another member are ignored) into
// `target`. Returns 0, or 1 when either file cannot be opened, the data is
// damaged or cut short, or a read, write or close fails.
[[nodiscard]] int gunzipFile(const std::string& source, const std::string& target);

// Compresses `source` into the gzip file `target` at zlib's default level.
// Returns 0, or 1 when either file cannot be opened or a read, write or close
// fails.
[[nodiscard]] int gzipFile(const std::string& source, const std::string& target);

namespace tavu::package {

// The answer of the bzip2 decoders when the output would pass the bound they
// were given. No errno value, so that a write that fails with EFBIG (a
// file-size limit, a file system's largest file) stays a write error.
inline constexpr int bunzip2OutputBoundReached = -0x10000;

// The decompression cores on open streams, so that they can also be fed from
// memory. They log nothing about file names; the file routines above do.
// `source` stays the caller's; `targetFd` stays open.
// bunzip2 (on one thread): 0; 155 damaged or cut short;
// bunzip2OutputBoundReached when the output would pass `maxOutputBytes`;
// -errno when writing failed (-EFBIG too: a file-size limit, not the
// bound). The first
// `skipBytes` of the output are decoded and counted but not written (the
// parallel decoder wrote them already).
[[nodiscard]] int bunzip2Stream(std::FILE* source, int targetFd,
                                std::uint64_t maxOutputBytes = maxBzip2OutputBytes,
                                std::uint64_t skipBytes = 0);
// gunzip of `sourceFd` (read from its current offset; the descriptor is
// duplicated, the caller's stays open): 0; 1 damaged, cut short or unreadable;
// -errno when writing failed.
[[nodiscard]] int gunzipStream(int sourceFd, int targetFd);

} // namespace tavu::package
