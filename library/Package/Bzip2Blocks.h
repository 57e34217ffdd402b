// The pieces of a bzip2 stream that can be decoded apart: its blocks. A block
// begins with a 48-bit magic at any bit position (blocks are not byte
// aligned) and ends where the next block's magic or the end-of-stream marker
// begins. The same 48 bits may also occur inside a block's coded data, so a
// position found here is only a candidate: a block's true extent is known
// only once it has been decoded (decodeBlockRange).
#pragma once

#include "Package/DecodedBytePool.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tavu::package {

inline constexpr std::uint64_t bzip2BlockMagic = 0x314159265359ULL;
inline constexpr std::uint64_t bzip2StreamEndMagic = 0x177245385090ULL;
inline constexpr unsigned bzip2MagicBits = 48;
inline constexpr unsigned bzip2CrcBits = 32;
// "BZh" and the level digit: the first block or the end marker follows.
inline constexpr std::uint64_t bzip2HeaderBits = 32;

enum class MagicKind : std::uint8_t { block, streamEnd };

struct MagicCandidate {
    std::uint64_t bit = 0; // position of the magic's first bit in the file
    MagicKind kind = MagicKind::block;
};

// Finds the candidates of a file, in order, reading it in pieces with pread.
// Only positions from bzip2HeaderBits on are reported.
class MagicScanner {
public:
    MagicScanner(int fd, std::uint64_t fileBytes);

    // 1 with the next candidate in `out`; 0 at the end of the file; -errno
    // when reading failed.
    [[nodiscard]] int next(MagicCandidate& out);

    // Reads `count` (at most 32) bits at bit position `bit`: 0, ERANGE when
    // they pass the end of the file, or the errno of a failed read.
    [[nodiscard]] int readBits(std::uint64_t bit, unsigned count, std::uint32_t& value) const;

    [[nodiscard]] std::uint64_t fileBits() const { return fileBytes_ * 8; }

private:
    [[nodiscard]] int fill(std::uint64_t byteOffset);
    [[nodiscard]] std::uint64_t scanLimit() const;

    int fd_;
    std::uint64_t fileBytes_;
    std::vector<std::uint8_t> window_;
    std::uint64_t windowStart_ = 0; // file offset of window_[0]
    std::size_t windowLength_ = 0;
    std::uint64_t nextByte_ = 1;      // the byte whose value the table looks up next
    std::uint16_t pendingShifts_ = 0; // hits of nextByte_ - 1 not yet reported
};

// The outcome of decoding one candidate range as a block.
struct BlockDecode {
    bool ok = false;            // the range is exactly one whole block
    std::uint32_t blockCrc = 0; // its stored (and checked) CRC
    std::uint64_t outputBytes = 0;
    bool outputKept = false;   // `pieces` hold all of it, in order
    std::vector<char*> pieces; // lent by the PieceLender given, to be given back
};

// Decodes the bits [startBit, endBit) of `fd` as one block of a stream of
// `level` ('1' to '9'): the bits are re-aligned behind a stream header of
// that level and closed by an end marker whose combined CRC is the block's
// own, so that libbz2 checks the block's CRC and that it ends exactly at
// endBit. The output is kept in pieces from `lender`; output beyond
// `keepBytes`, or beyond the pieces the lender gives, is counted, not kept
// (and what was kept is given back). A block whose output passes
// `maxOutputBytes` is not decoded to its end and counts as not whole; the
// pieces of a range that is not whole are given back. Returns 0 (the verdict
// in `result`), or the errno of a failed read.
[[nodiscard]] int decodeBlockRange(int fd, std::uint64_t startBit, std::uint64_t endBit, char level,
                                   std::size_t keepBytes, std::uint64_t maxOutputBytes,
                                   PieceLender& lender, BlockDecode& result);

// Takes output as it comes; 0, or an errno that ends the decoding.
using BlockOutputSink = std::function<int(const char* bytes, std::size_t count)>;

// Like decodeBlockRange, but hands the output of a range that
// decodeBlockRange found whole to `sink` as it comes. 0; 155 when it is no
// whole block after all; -errno when reading failed or the sink's.
[[nodiscard]] int writeBlockRange(int fd, std::uint64_t startBit, std::uint64_t endBit, char level,
                                  const BlockOutputSink& sink);

// bzip2's combined stream CRC after one more block.
[[nodiscard]] constexpr std::uint32_t combineBlockCrc(std::uint32_t combined,
                                                      std::uint32_t blockCrc)
{
    return ((combined << 1) | (combined >> 31)) ^ blockCrc;
}

} // namespace tavu::package
