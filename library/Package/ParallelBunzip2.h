// bzip2 decompression on several CPUs: the blocks of the stream are decoded
// by worker threads side by side and written in order by the caller's
// thread. The result and the bytes written are those of the one-thread
// decoder (bunzip2Stream) for every input, damaged ones included. A magic
// inside a block's data is passed over by decoding the block up to a later
// candidate; whatever else the parallel road cannot vouch for (a block that
// does not decode, a chain of blocks that does not meet, a bad stream CRC,
// output near the limit) is handed to the one-thread decoder, which takes up
// the stream after the last block written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavu::package {

// Compressed bytes a block may span before the parallel road gives up on it
// (a block that bzip2 writes spans at most about 1 MB).
inline constexpr std::uint64_t maxParallelBlockBytes = 4ULL * 1024 * 1024;
// Decoded bytes a worker keeps of one block; a block that decodes to more
// (long runs of one byte) is decoded a second time by the writer, straight
// into the target, so memory stays bounded.
inline constexpr std::size_t keptBlockOutputBytes = 2 * 1024 * 1024;

// What the parallel road did: the blocks it wrote, of them those whose range
// had to be joined over a magic inside their data, and whether (and after
// how many output bytes, at which bit of the stream, reading how much of
// the file) the one-thread decoder took over.
struct ParallelBunzip2Report {
    std::uint64_t blocksWritten = 0;
    std::uint64_t joinedRanges = 0;
    bool handedOver = false;
    std::uint64_t handedOverAtByte = 0; // whole pieces in the target then
    std::uint64_t handedOverAtBit = 0;  // 0: from the start of the file
    std::uint64_t bytesReadAfterHandOver = 0;
    std::uint64_t decodedBytesHighWater = 0; // the most decoded bytes waiting at once
};

// Decoded bytes that wait for the writer at once, in blocks being decoded
// and in blocks decoded, whatever the blocks decode to and however many
// threads decode them: a worker whose block is not the next to be written
// waits for room, and one block's kept output of it is left for the next
// block to be written, which never waits. With six workers on a quiet
// machine, 8 MB held them back (a 256 MB load 4.0 s, lbzip2 -n 6 2.9 s);
// 12 MB gave 3.65 s, and the load's peak with blocks that decode to just
// under 2 MB stays at 46 MB.
inline constexpr std::size_t decodedBytesInFlight = 12 * 1024 * 1024;

// The decoding threads of one file at most: each holds libbz2's state of up
// to 3.6 MB besides the decoded bytes in flight.
inline constexpr unsigned maxParallelWorkers = 6;

struct ParallelBunzip2Options {
    unsigned workers = 2; // decoding threads; 0: the one-thread decoder alone
    std::size_t keepBytes = keptBlockOutputBytes;
    ParallelBunzip2Report* report = nullptr; // filled in when given
};

// Decodes the first bzip2 stream of the regular file `sourceFd` (read with
// pread from its start; its offset may move) into `targetFd`, which stays
// open. Results as bunzip2Stream: 0; 155 damaged or cut short;
// bunzip2OutputBoundReached when the output would pass `maxOutputBytes`;
// -errno when reading or writing failed.
[[nodiscard]] int bunzip2Parallel(int sourceFd, int targetFd, std::uint64_t maxOutputBytes,
                                  const ParallelBunzip2Options& options);

} // namespace tavu::package
