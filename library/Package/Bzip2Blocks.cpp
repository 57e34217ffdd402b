// One candidate range of a bzip2 stream decoded as a block of its own.
#include "Package/Bzip2Blocks.h"

#include "Package/FileHandle.h"

#include <algorithm>
#include <array>
#include <bzlib.h>
#include <cerrno>
#include <functional>
#include <iterator>

namespace tavu::package {

namespace {

constexpr std::size_t decodeChunkBytes = 64 * 1024;

// The 48 bits that stand right after a block's last coded bit in the wrapped
// stream are the end marker. That this proves the block ends exactly there
// rests on the marker not overlapping either magic by 1 to 7 bits (libbz2
// reads the bits after a block's end as the next magic, and an overlap of
// eight bits or more leaves bytes unread); checked here once and for all.
constexpr bool markerOverlaps(std::uint64_t magic, unsigned shift)
{
    return (bzip2StreamEndMagic >> shift) == (magic & ((1ULL << (bzip2MagicBits - shift)) - 1));
}
constexpr bool markerOverlapsByFewBits()
{
    for (unsigned shift = 1; shift < 8; ++shift) {
        if (markerOverlaps(bzip2BlockMagic, shift) || markerOverlaps(bzip2StreamEndMagic, shift)) {
            return true;
        }
    }
    return false;
}
static_assert(!markerOverlapsByFewBits());

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void put(std::uint32_t value, unsigned count) // count <= 32
    {
        bits_ =
            (bits_ << count) | (value & ((count == 32) ? 0xFFFFFFFFULL : ((1ULL << count) - 1)));
        pending_ += count;
        while (pending_ >= 8) {
            pending_ -= 8;
            out_.push_back(static_cast<std::uint8_t>(bits_ >> pending_));
        }
        bits_ &= (1ULL << pending_) - 1;
    }
    void flush()
    {
        if (pending_ > 0) {
            out_.push_back(static_cast<std::uint8_t>(bits_ << (8 - pending_)));
            pending_ = 0;
            bits_ = 0;
        }
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t bits_ = 0;
    unsigned pending_ = 0;
};

// A candidate range as a stream of its own, made as libbz2 reads it: "BZh"
// and the level, the range's bits re-aligned to bytes, and the end marker
// with the block's stored CRC as the stream's combined CRC. Only a piece of
// the range is in memory at a time.
class WrappedRange {
public:
    // 0; ERANGE when the range is too short to be a block; a read's errno.
    [[nodiscard]] int open(int fd, std::uint64_t startBit, std::uint64_t endBit, char level)
    {
        constexpr std::uint64_t minimumBlockBits = bzip2MagicBits + bzip2CrcBits + 1;
        if (endBit < startBit + minimumBlockBits) {
            return ERANGE;
        }
        fd_ = fd;
        firstByte_ = startBit / 8;
        shift_ = static_cast<unsigned>(startBit % 8);
        rawBytes_ = (endBit + 7) / 8 - firstByte_;
        wholeBytes_ = (endBit - startBit) / 8;
        const char header[] = {'B', 'Z', 'h', level};
        std::copy(std::begin(header), std::end(header), edge_.begin());
        edgeLength_ = sizeof header;
        // The block's CRC follows its magic; the bits after the last whole
        // byte go into the closing bytes.
        std::array<std::uint8_t, 6> bytes{};
        if (const int error = readRaw(bzip2MagicBits / 8, bytes.data(), 5); error != 0) {
            return error;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            blockCrc_ = (blockCrc_ << 8) | shifted(bytes.data(), i);
        }
        if (const int error = readRaw(wholeBytes_, bytes.data(), 2); error != 0) {
            return error;
        }
        std::vector<std::uint8_t> closing;
        BitWriter writer(closing);
        const unsigned tailBits = static_cast<unsigned>((endBit - startBit) % 8);
        if (tailBits > 0) {
            writer.put(shifted(bytes.data(), 0) >> (8 - tailBits), tailBits);
        }
        writer.put(static_cast<std::uint32_t>(bzip2StreamEndMagic >> 24), 24);
        writer.put(static_cast<std::uint32_t>(bzip2StreamEndMagic & 0xFFFFFF), 24);
        writer.put(blockCrc_, bzip2CrcBits);
        writer.flush();
        std::copy(closing.begin(), closing.end(), closing_.begin());
        closingLength_ = closing.size();
        return 0;
    }

    // Fills up to `capacity` (at least 16) bytes: the count, 0 at the end, or
    // -errno.
    [[nodiscard]] std::int64_t read(std::uint8_t* buffer, std::size_t capacity)
    {
        std::size_t filled = 0;
        if (edgeLength_ > 0) { // the header, once
            std::copy(edge_.begin(), edge_.begin() + static_cast<std::ptrdiff_t>(edgeLength_),
                      buffer);
            filled = edgeLength_;
            edgeLength_ = 0;
        }
        if (body_ < wholeBytes_) {
            const std::size_t count = static_cast<std::size_t>(
                std::min<std::uint64_t>(capacity - filled - 1, wholeBytes_ - body_));
            // One byte more than the count: each takes bits of the next.
            if (const int error = readRaw(body_, buffer + filled, count + 1); error != 0) {
                return -error;
            }
            for (std::size_t i = 0; i < count; ++i) {
                buffer[filled + i] = shifted(buffer + filled, i);
            }
            body_ += count;
            return static_cast<std::int64_t>(filled + count);
        }
        if (!closed_) {
            closed_ = true;
            std::copy(closing_.begin(),
                      closing_.begin() + static_cast<std::ptrdiff_t>(closingLength_),
                      buffer + filled);
            return static_cast<std::int64_t>(filled + closingLength_);
        }
        return static_cast<std::int64_t>(filled);
    }

    [[nodiscard]] bool atEnd() const { return closed_; }
    [[nodiscard]] std::uint32_t blockCrc() const { return blockCrc_; }

private:
    // Range bytes from `offset` on; those past the range's end read as 0.
    [[nodiscard]] int readRaw(std::uint64_t offset, std::uint8_t* buffer, std::size_t count) const
    {
        std::fill(buffer, buffer + count, 0);
        const std::uint64_t available = offset < rawBytes_ ? rawBytes_ - offset : 0;
        return preadFull(fd_, buffer,
                         static_cast<std::size_t>(std::min<std::uint64_t>(count, available)),
                         firstByte_ + offset);
    }
    // The re-aligned byte i of raw bytes that begin at a range byte.
    [[nodiscard]] std::uint8_t shifted(const std::uint8_t* raw, std::size_t i) const
    {
        return shift_ == 0
                   ? raw[i]
                   : static_cast<std::uint8_t>((raw[i] << shift_) | (raw[i + 1] >> (8 - shift_)));
    }

    int fd_ = -1;
    std::uint64_t firstByte_ = 0;
    unsigned shift_ = 0;
    std::uint64_t rawBytes_ = 0;
    std::uint64_t wholeBytes_ = 0;
    std::uint64_t body_ = 0; // whole bytes handed out
    std::uint32_t blockCrc_ = 0;
    std::array<std::uint8_t, 4> edge_{};
    std::size_t edgeLength_ = 0;
    std::array<std::uint8_t, 16> closing_{};
    std::size_t closingLength_ = 0;
    bool closed_ = false;
};

using OutputSink = BlockOutputSink;

// Runs libbz2 over a wrapped range, handing the output to `sink` as it
// comes. True when the range was exactly one whole, intact block; false
// when not, or when reading or the sink failed (its errno in `error`).
bool runDecoder(WrappedRange& range, const OutputSink& sink, int& error)
{
    error = 0;
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) {
        return false;
    }
    std::vector<std::uint8_t> input(decodeChunkBytes);
    std::vector<char> chunk(decodeChunkBytes);
    int status = BZ_OK;
    for (;;) {
        if (stream.avail_in == 0 && !range.atEnd()) {
            const std::int64_t count = range.read(input.data(), input.size());
            if (count < 0) {
                error = static_cast<int>(-count);
                break;
            }
            stream.next_in = reinterpret_cast<char*>(input.data());
            stream.avail_in = static_cast<unsigned>(count);
        }
        const unsigned offered = stream.avail_in;
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<unsigned>(chunk.size());
        status = BZ2_bzDecompress(&stream);
        const std::size_t produced = chunk.size() - stream.avail_out;
        if (status != BZ_OK && status != BZ_STREAM_END) {
            break;
        }
        if (produced > 0) {
            error = sink(chunk.data(), produced);
            if (error != 0) {
                break;
            }
        }
        // Nothing taken and nothing given: the range ended inside the
        // block, so it is cut short.
        if (status == BZ_STREAM_END || (produced == 0 && stream.avail_in == offered)) {
            break;
        }
    }
    const bool whole =
        status == BZ_STREAM_END && stream.avail_in == 0 && range.atEnd() && error == 0;
    BZ2_bzDecompressEnd(&stream);
    return whole;
}

} // namespace

int decodeBlockRange(int fd, std::uint64_t startBit, std::uint64_t endBit, char level,
                     std::size_t keepBytes, std::uint64_t maxOutputBytes, PieceLender& lender,
                     BlockDecode& result)
{
    result = BlockDecode{};
    WrappedRange range;
    if (const int error = range.open(fd, startBit, endBit, level); error != 0) {
        return error == ERANGE ? 0 : error;
    }
    result.outputKept = true;
    const auto drop = [&result, &lender] {
        result.outputKept = false;
        lender.giveBack(result.pieces);
    };
    const OutputSink keep = [&result, &lender, &drop, keepBytes,
                             maxOutputBytes](const char* bytes, std::size_t count) {
        std::uint64_t at = result.outputBytes;
        result.outputBytes += count;
        if (result.outputBytes > maxOutputBytes) {
            return EFBIG; // could never be written: decoding it on is wasted
        }
        if (result.outputKept && result.outputBytes > keepBytes) {
            drop();
        }
        while (result.outputKept && count > 0) {
            const auto used = static_cast<std::size_t>(at % decodedPieceBytes);
            if (used == 0) {
                char* piece = lender.lend();
                if (piece == nullptr) {
                    drop();
                    break;
                }
                result.pieces.push_back(piece);
            }
            const std::size_t taken = std::min(count, decodedPieceBytes - used);
            std::copy_n(bytes, taken, result.pieces.back() + used);
            bytes += taken;
            count -= taken;
            at += taken;
        }
        return 0;
    };
    int error = 0;
    result.ok = runDecoder(range, keep, error);
    if (result.ok) {
        result.blockCrc = range.blockCrc();
    } else {
        drop();
    }
    return error == EFBIG ? 0 : error;
}

int writeBlockRange(int fd, std::uint64_t startBit, std::uint64_t endBit, char level,
                    const BlockOutputSink& sink)
{
    WrappedRange range;
    if (const int error = range.open(fd, startBit, endBit, level); error != 0) {
        return error == ERANGE ? 155 : -error;
    }
    int error = 0;
    if (runDecoder(range, sink, error)) {
        return 0;
    }
    return error != 0 ? -error : 155;
}

} // namespace tavu::package
