// The one-thread decoder taken up at a block boundary. libbz2 decodes only
// whole streams, so what it is given is one: a stream header, a small block
// made up here, and the file's bits from the boundary on, as they stand.
// The made-up block's CRC is the combined CRC of the blocks before the
// boundary, so that libbz2's combined CRC, when it reaches the end marker,
// is the one it would have computed from the start; its length is chosen so
// that it ends at the boundary's bit offset within a byte, so that the
// file's bytes follow unshifted and the stream ends exactly where the file
// does, as it would from the start.
#include "Package/Bzip2Resume.h"

#include "Package/Compression.h"
#include "Package/FileHandle.h"
#include "Package/PackageResults.h"

#include <algorithm>
#include <bzlib.h>
#include <cstring>

namespace tavu::package {

namespace {

constexpr std::uint64_t endMagic = 0x177245385090ULL;
constexpr unsigned magicBits = 48;
constexpr unsigned crcBits = 32;
constexpr std::size_t inputPieceBytes = 64 * 1024;

// bzip2's block CRC: CRC-32, most significant bit first, from all ones.
constexpr std::uint32_t crcPolynomial = 0x04C11DB7;

std::uint32_t crcAdd(std::uint32_t crc, std::uint8_t byte)
{
    crc ^= static_cast<std::uint32_t>(byte) << 24;
    for (int bit = 0; bit < 8; ++bit) {
        crc = (crc & 0x80000000U) != 0 ? (crc << 1) ^ crcPolynomial : crc << 1;
    }
    return crc;
}

// `bytes` followed by four bytes that give them all the block CRC `wanted`:
// the register after the four bytes is that before them, xored with them,
// shifted 32 times; so the four are found by shifting the wanted register
// back 32 times.
std::vector<char> withCrc(std::vector<char> bytes, std::uint32_t wanted)
{
    std::uint32_t before = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        before = crcAdd(before, static_cast<std::uint8_t>(byte));
    }
    std::uint32_t back = ~wanted;
    for (int step = 0; step < 32; ++step) {
        back = (back & 1U) != 0 ? ((back ^ crcPolynomial) >> 1) | 0x80000000U : back >> 1;
    }
    const std::uint32_t word = back ^ before;
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>(word >> shift));
    }
    return bytes;
}

std::uint64_t bitsAt(const std::vector<char>& bytes, std::uint64_t bit, unsigned count)
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint64_t at = bit + i;
        const auto byte = static_cast<std::uint8_t>(bytes[at / 8]);
        value = (value << 1) | ((byte >> (7 - at % 8)) & 1U);
    }
    return value;
}

// The bytes that stand before the file's bits: the stream header of
// `level` and one block whose CRC is `combinedCrc` and which ends `offset`
// bits into its last byte (its low bits are left for the file's). Also the
// count of bytes that block decodes to. False when none was found.
bool madeUpStart(char level, std::uint32_t combinedCrc, unsigned offset, std::vector<char>& start,
                 std::size_t& blockOutputBytes)
{
    constexpr int tries = 256;
    for (int length = 0; length < tries; ++length) {
        std::vector<char> plain;
        for (int i = 0; i < length; ++i) {
            plain.push_back(static_cast<char>(i * 0x9D + 0x31)); // no byte twice in a row
        }
        plain = withCrc(std::move(plain), combinedCrc);
        std::vector<char> packed(plain.size() * 2 + 600);
        auto packedBytes = static_cast<unsigned>(packed.size());
        if (BZ2_bzBuffToBuffCompress(packed.data(), &packedBytes, plain.data(),
                                     static_cast<unsigned>(plain.size()), 1, 0, 0) != BZ_OK) {
            return false;
        }
        packed.resize(packedBytes);
        // One block: the end marker and the combined CRC (the block's) end
        // the stream, padded to a byte.
        const std::uint64_t total = static_cast<std::uint64_t>(packedBytes) * 8;
        for (std::uint64_t end = total - magicBits - crcBits; end + magicBits + crcBits + 8 > total;
             --end) {
            if (bitsAt(packed, end, magicBits) != endMagic ||
                bitsAt(packed, end + magicBits, crcBits) != combinedCrc) {
                continue;
            }
            if (end % 8 != offset) {
                break;
            }
            packed.resize(static_cast<std::size_t>((end + 7) / 8));
            packed[3] = level;
            start = std::move(packed);
            blockOutputBytes = plain.size();
            return true;
        }
    }
    return false;
}

// The made-up start, then the file from the boundary on.
class ResumedInput {
public:
    ResumedInput(int fd, std::uint64_t fileBytes, std::vector<char> start, std::uint64_t firstByte)
        : fd_(fd), fileBytes_(fileBytes), start_(std::move(start)), next_(firstByte)
    {
    }

    // 0 with the next bytes in `buffer` (`count` of them, 0 at the end), or
    // the errno of a failed read.
    [[nodiscard]] int read(char* buffer, std::size_t capacity, std::size_t& count)
    {
        count = std::min(capacity, start_.size() - used_);
        std::copy_n(start_.begin() + static_cast<std::ptrdiff_t>(used_), count, buffer);
        used_ += count;
        const std::size_t fromFile = static_cast<std::size_t>(
            std::min<std::uint64_t>(capacity - count, fileBytes_ - std::min(next_, fileBytes_)));
        if (fromFile > 0) {
            if (const int error = preadFull(fd_, reinterpret_cast<std::uint8_t*>(buffer + count),
                                            fromFile, next_);
                error != 0) {
                return error;
            }
            next_ += fromFile;
            read_ += fromFile;
            count += fromFile;
        }
        return 0;
    }
    [[nodiscard]] bool atEnd() const { return used_ == start_.size() && next_ >= fileBytes_; }
    [[nodiscard]] std::uint64_t fileBytesRead() const { return read_; }

private:
    int fd_;
    std::uint64_t fileBytes_;
    std::vector<char> start_;
    std::size_t used_ = 0;
    std::uint64_t next_;
    std::uint64_t read_ = 0;
};

// Output in the one-thread decoder's pieces: a piece is written when it is
// whole, or at the end of the stream; the bound is checked before each.
class PieceWriter {
public:
    PieceWriter(int fd, std::uint64_t maxOutputBytes, const Bzip2ResumePoint& from,
                std::size_t dropBytes)
        : fd_(fd), max_(maxOutputBytes), done_(from.outputBytes - from.unwritten.size()),
          piece_(copyChunkBytes), filled_(from.unwritten.size()), drop_(dropBytes)
    {
        std::copy(from.unwritten.begin(), from.unwritten.end(), piece_.begin());
    }
    char* space() { return piece_.data() + filled_; }
    [[nodiscard]] std::size_t room() const { return piece_.size() - filled_; }
    // `count` bytes were put at space(); the made-up block's are dropped.
    [[nodiscard]] int add(std::size_t count, bool streamEnded)
    {
        const std::size_t dropped = std::min(drop_, count);
        std::memmove(space(), space() + dropped, count - dropped);
        drop_ -= dropped;
        filled_ += count - dropped;
        if (filled_ < piece_.size() && !streamEnded) {
            return 0;
        }
        done_ += filled_;
        if (done_ > max_) {
            return bunzip2OutputBoundReached;
        }
        const int error = writeAll(fd_, piece_.data(), filled_);
        filled_ = 0;
        return -error;
    }

private:
    int fd_;
    std::uint64_t max_;
    std::uint64_t done_; // bytes in whole pieces before piece_
    std::vector<char> piece_;
    std::size_t filled_;
    std::size_t drop_;
};

// The loop of libbz2's own file reader, which the one-thread decoder uses:
// a piece is lost when the stream turns out damaged or cut short before it
// is whole.
int decode(ResumedInput& input, PieceWriter& output)
{
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) {
        return PACKAGE_FIRMWARE_NOT_EXTRACTED;
    }
    std::vector<char> buffer(inputPieceBytes);
    int result = 0;
    for (;;) {
        if (stream.avail_in == 0 && !input.atEnd()) {
            std::size_t count = 0;
            if (input.read(buffer.data(), buffer.size(), count) != 0) {
                result = PACKAGE_FIRMWARE_NOT_EXTRACTED;
                break;
            }
            stream.next_in = buffer.data();
            stream.avail_in = static_cast<unsigned>(count);
        }
        stream.next_out = output.space();
        stream.avail_out = static_cast<unsigned>(output.room());
        const int status = BZ2_bzDecompress(&stream);
        if ((status != BZ_OK && status != BZ_STREAM_END) ||
            (status == BZ_OK && input.atEnd() && stream.avail_in == 0 && stream.avail_out > 0)) {
            result = PACKAGE_FIRMWARE_NOT_EXTRACTED;
            break;
        }
        const std::size_t produced = output.room() - stream.avail_out;
        result = output.add(produced, status == BZ_STREAM_END);
        if (result != 0 || status == BZ_STREAM_END) {
            break;
        }
    }
    BZ2_bzDecompressEnd(&stream);
    return result;
}

} // namespace

int bunzip2Resume(int sourceFd, std::uint64_t fileBytes, int targetFd, std::uint64_t maxOutputBytes,
                  const Bzip2ResumePoint& from, std::uint64_t* bytesRead)
{
    std::vector<char> start;
    std::size_t madeUpBytes = 0;
    const auto offset = static_cast<unsigned>(from.bit % 8);
    if (from.bit / 8 >= fileBytes || from.unwritten.size() != from.outputBytes % copyChunkBytes ||
        !madeUpStart(from.level, from.combinedCrc, offset, start, madeUpBytes)) {
        return bzip2ResumeImpossible;
    }
    std::uint64_t firstByte = from.bit / 8;
    if (offset != 0) {
        // The byte that holds the made-up block's last bits and the file's
        // first ones.
        std::uint8_t shared = 0;
        if (preadFull(sourceFd, &shared, 1, firstByte) != 0) {
            return PACKAGE_FIRMWARE_NOT_EXTRACTED;
        }
        const auto fileMask = static_cast<std::uint8_t>(0xFFU >> offset);
        start.back() = static_cast<char>((static_cast<std::uint8_t>(start.back()) & ~fileMask) |
                                         (shared & fileMask));
        ++firstByte;
    }
    ResumedInput input(sourceFd, fileBytes, std::move(start), firstByte);
    PieceWriter output(targetFd, maxOutputBytes, from, madeUpBytes);
    const int result = decode(input, output);
    if (bytesRead != nullptr) {
        *bytesRead = input.fileBytesRead() + (offset != 0 ? 1 : 0);
    }
    return result;
}

} // namespace tavu::package
