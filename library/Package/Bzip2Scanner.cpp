// The scan for block magics and end markers at every bit position.
#include "Package/Bzip2Blocks.h"
#include "Package/FileHandle.h"

#include <array>
#include <cerrno>

namespace tavu::package {

namespace {

constexpr std::uint64_t magicMask = (1ULL << bzip2MagicBits) - 1;
// What the scanner reads at a time; the last bytes of one piece are read
// again with the next, since a magic may straddle them.
constexpr std::size_t scanPieceBytes = 1024 * 1024;
constexpr std::size_t magicSpanBytes = 8; // bytes that hold a magic at any bit offset
// For every byte value, which magics at which bit offsets (bit s: block magic
// starting s bits into the byte before; bit 8 + s: the end marker) give that
// value to the first byte they cover wholly after their first byte (`first`)
// and to the byte after it (`second`). Both must agree for a candidate: one
// byte in 4096 passes, rather than one in 16.
struct ShiftTable {
    std::array<std::uint16_t, 256> first{};
    std::array<std::uint16_t, 256> second{};
    constexpr ShiftTable()
    {
        for (unsigned shift = 0; shift < 8; ++shift) {
            const auto block = static_cast<std::uint16_t>(1U << shift);
            const auto end = static_cast<std::uint16_t>(1U << (8 + shift));
            first[(bzip2BlockMagic >> (32 + shift)) & 0xFF] |= block;
            first[(bzip2StreamEndMagic >> (32 + shift)) & 0xFF] |= end;
            second[(bzip2BlockMagic >> (24 + shift)) & 0xFF] |= block;
            second[(bzip2StreamEndMagic >> (24 + shift)) & 0xFF] |= end;
        }
    }
};
constexpr ShiftTable shiftTable;

std::uint64_t loadBigEndian(const std::uint8_t* bytes, std::size_t available)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < magicSpanBytes; ++i) {
        value = (value << 8) | (i < available ? bytes[i] : 0U);
    }
    return value;
}

} // namespace

MagicScanner::MagicScanner(int fd, std::uint64_t fileBytes)
    : fd_(fd), fileBytes_(fileBytes),
      // A file smaller than one piece is read whole: no room beyond it.
      window_(fileBytes < scanPieceBytes + magicSpanBytes
                  ? static_cast<std::size_t>(fileBytes)
                  : scanPieceBytes + magicSpanBytes)
{
}

int MagicScanner::fill(std::uint64_t byteOffset)
{
    const std::uint64_t left = fileBytes_ - byteOffset;
    const std::size_t count =
        left < window_.size() ? static_cast<std::size_t>(left) : window_.size();
    if (const int error = preadFull(fd_, window_.data(), count, byteOffset); error != 0) {
        return error;
    }
    windowStart_ = byteOffset;
    windowLength_ = count;
    return 0;
}

std::uint64_t MagicScanner::scanLimit() const
{
    const std::uint64_t end = windowStart_ + windowLength_;
    return end == fileBytes_ ? end : end - (magicSpanBytes - 1);
}

int MagicScanner::next(MagicCandidate& out)
{
    for (;;) {
        // Hits of byte nextByte_ - 1, lowest bit offset first.
        while (pendingShifts_ != 0) {
            const std::uint64_t byte = nextByte_ - 1;
            for (unsigned shift = 0; shift < 8; ++shift) {
                const std::uint16_t pair = static_cast<std::uint16_t>(0x101U << shift);
                if ((pendingShifts_ & pair) == 0) {
                    continue;
                }
                pendingShifts_ = static_cast<std::uint16_t>(pendingShifts_ & ~pair);
                const std::uint64_t bit = (byte - 1) * 8 + shift;
                if (bit < bzip2HeaderBits || bit + bzip2MagicBits > fileBits()) {
                    break;
                }
                const std::size_t at = static_cast<std::size_t>(byte - 1 - windowStart_);
                const std::uint64_t bits =
                    (loadBigEndian(&window_[at], windowLength_ - at) >> (16 - shift)) & magicMask;
                if (bits == bzip2BlockMagic || bits == bzip2StreamEndMagic) {
                    out.bit = bit;
                    out.kind = bits == bzip2BlockMagic ? MagicKind::block : MagicKind::streamEnd;
                    return 1;
                }
                break;
            }
        }
        if (nextByte_ >= fileBytes_) {
            return 0;
        }
        // A byte is looked at once the window holds the byte before it and
        // the six after it (or the file ends first).
        if (windowLength_ == 0 || nextByte_ - 1 < windowStart_ || nextByte_ >= scanLimit()) {
            if (const int error = fill(nextByte_ - 1); error != 0) {
                return -error;
            }
        }
        const std::uint64_t limit = scanLimit();
        const std::uint8_t* bytes = window_.data();
        std::uint64_t index = nextByte_;
        // The byte after the last one looked at is in the window: a magic
        // found from a byte near the end of the file would pass it anyway.
        const std::uint64_t pairLimit = limit < fileBytes_ ? limit : limit - 1;
        std::uint16_t hits = 0;
        while (index < pairLimit) {
            const std::uint8_t* at = bytes + (index - windowStart_);
            hits = shiftTable.first[at[0]] & shiftTable.second[at[1]];
            if (hits != 0) {
                break;
            }
            ++index;
        }
        nextByte_ = index < pairLimit ? index : limit;
        if (index < pairLimit) {
            pendingShifts_ = hits;
            ++nextByte_;
        }
    }
}

int MagicScanner::readBits(std::uint64_t bit, unsigned count, std::uint32_t& value) const
{
    if (count > 32 || bit + count > fileBits()) {
        return ERANGE;
    }
    std::array<std::uint8_t, magicSpanBytes> bytes{};
    const std::uint64_t first = bit / 8;
    const std::size_t needed = static_cast<std::size_t>((bit + count + 7) / 8 - first);
    if (const int error = preadFull(fd_, bytes.data(), needed, first); error != 0) {
        return error;
    }
    const std::uint64_t word = loadBigEndian(bytes.data(), needed);
    value = static_cast<std::uint32_t>((word >> (64 - (bit % 8) - count)) & ((1ULL << count) - 1));
    return 0;
}

} // namespace tavu::package
