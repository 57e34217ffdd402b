/*
 * Steps through an archive of 512-byte blocks, turning headers into entries and leaving their
 * contents to be read or passed over. next() first clears away what the previous entry left, then
 * reads blocks until one describes a member; readContent() may follow to stream that member's
 * bytes. Both rely on remaining_ and padding_, which must match the source's place in the stream,
 * since a wrong count would make content be read as a header.
 */
#include "Package/TarReader.h"

#include "Package/FileHandle.h"
#include "StringUtil.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavu::package {

namespace {

constexpr std::size_t nameOffset = 0;
constexpr std::size_t nameLength = 100;
constexpr std::size_t sizeOffset = 124;
constexpr std::size_t sizeLength = 12;
constexpr std::size_t checksumOffset = 148;
constexpr std::size_t checksumLength = 8;
constexpr std::size_t typeOffset = 156;
constexpr std::size_t magicOffset = 257;
// The sixth byte is a blank where POSIX ustar has a NUL, so archives in the POSIX layout are
// refused as damaged.
constexpr std::string_view gnuMagic = "ustar ";

// The outer modulo turns 512 into 0 for sizes that already fill their last block: 1024 needs no
// padding, 513 needs 511.
constexpr std::uint64_t paddingFor(std::uint64_t size)
{
    return (tarBlockBytes - size % tarBlockBytes) % tarBlockBytes;
}

bool isZeroBlock(const char* block)
{
    return std::all_of(block, block + tarBlockBytes, [](char c) { return c == 0; });
}

// GNU tar accepts the sum of the bytes taken as unsigned or as signed (old
// writers differ); either must match the stored value.
bool checksumMatches(const char* block)
{
    std::uint64_t stored = 0;
    if (!parseTarNumber(block + checksumOffset, checksumLength, stored)) {
        return false;
    }
    std::int64_t unsignedSum = 0;
    std::int64_t signedSum = 0;
    for (std::size_t i = 0; i < tarBlockBytes; ++i) {
        const bool inField = i >= checksumOffset && i < checksumOffset + checksumLength;
        const char c = inField ? ' ' : block[i];
        // The two sums part only for bytes from 0x80 up: 0xE9 adds 233 to one and -23 to the
        // other.
        unsignedSum += static_cast<unsigned char>(c);
        signedSum += static_cast<signed char>(c);
    }
    return static_cast<std::int64_t>(stored) == unsignedSum ||
           static_cast<std::int64_t>(stored) == signedSum;
}

} // namespace

const char* tarStatusText(TarStatus status)
{
    switch (status) {
    case TarStatus::ok:
        return "ok";
    case TarStatus::end:
        return "end of archive";
    case TarStatus::missingEnd:
        return "the archive has no end block";
    case TarStatus::truncated:
        return "the archive is truncated";
    case TarStatus::damaged:
        return "a header is damaged or the file is no tar archive";
    case TarStatus::readError:
        return "the archive cannot be read";
    case TarStatus::sinkError:
        return "the content could not be stored";
    }
    return "unknown";
}

bool isTarRegularFile(char type)
{
    // '7' is a contiguous file, stored and read like a regular one.
    return type == '0' || type == '\0' || type == '7';
}

bool isTarDirectory(char type)
{
    return type == '5';
}

bool parseTarNumber(const char* field, std::size_t length, std::uint64_t& value)
{
    value = 0;
    const auto first = static_cast<unsigned char>(field[0]);
    // Only 0x80 selects the binary form. 0xFF, which GNU tar uses for negative numbers, falls
    // through to the octal scan and is refused there for having no digit.
    if (first == 0x80) {
        // Base-256: big-endian bytes after the marker; only what fits in 63
        // bits is taken.
        for (std::size_t i = 1; i < length; ++i) {
            // The limit is 2^55 - 1, so the shift and the added byte reach at most 2^63 - 1 and no
            // bits are lost.
            if (value > (std::numeric_limits<std::uint64_t>::max() >> 9)) {
                return false;
            }
            value = (value << 8) | static_cast<unsigned char>(field[i]);
        }
        return value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    }
    std::size_t i = 0;
    while (i < length && field[i] == ' ') {
        ++i;
    }
    const std::size_t digitsStart = i;
    for (; i < length && field[i] >= '0' && field[i] <= '7'; ++i) {
        if (value > (static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) >> 3)) {
            return false;
        }
        value = value * 8 + static_cast<std::uint64_t>(field[i] - '0');
    }
    // A field of blanks or NULs alone is refused instead of passing for zero.
    if (i == digitsStart) {
        return false;
    }
    return i == length || field[i] == '\0' || field[i] == ' ';
}

int FdTarSource::open(int fd)
{
    fd_ = fd;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        return errno;
    }
    seekable_ = S_ISREG(info.st_mode);
    size_ = static_cast<std::uint64_t>(info.st_size);
    // Counting starts at 0, and skip() seeks to absolute offsets built from this count, so the
    // descriptor must stand at the start of the file when it is handed in.
    position_ = 0;
    return 0;
}

std::int64_t FdTarSource::read(char* buffer, std::size_t size)
{
    const std::int64_t count = readFull(fd_, buffer, size);
    if (count > 0) {
        position_ += static_cast<std::uint64_t>(count);
    }
    return count;
}

TarStatus FdTarSource::skip(std::uint64_t count)
{
    // min() keeps the subtraction from wrapping if the file grew after open() and reads went past
    // the recorded size.
    if (seekable_) {
        // A seek past the end succeeds silently; the size tells truncation.
        if (count > size_ - std::min(position_, size_)) {
            return TarStatus::truncated;
        }
        if (lseek(fd_, static_cast<off_t>(position_ + count), SEEK_SET) < 0) {
            return TarStatus::readError;
        }
        position_ += count;
        return TarStatus::ok;
    }
    std::vector<char> scratch(copyChunkBytes);
    while (count > 0) {
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, scratch.size()));
        const std::int64_t got = read(scratch.data(), piece);
        if (got < 0) {
            return TarStatus::readError;
        }
        if (static_cast<std::size_t>(got) < piece) {
            return TarStatus::truncated;
        }
        count -= piece;
    }
    return TarStatus::ok;
}

std::int64_t MemoryTarSource::read(char* buffer, std::size_t size)
{
    const std::size_t count = std::min(size, size_ - position_);
    std::memcpy(buffer, data_ + position_, count);
    position_ += count;
    return static_cast<std::int64_t>(count);
}

TarStatus MemoryTarSource::skip(std::uint64_t count)
{
    // Comparing with the remainder before the cast keeps position_ within size_, so the
    // subtraction in read() cannot wrap.
    if (count > size_ - position_) {
        return TarStatus::truncated;
    }
    position_ += static_cast<std::size_t>(count);
    return TarStatus::ok;
}

TarStatus TarReader::skipRest()
{
    // The sum cannot overflow: sizes stay within 63 bits and padding below 512. Both counts are
    // cleared before the skip, so a failed skip is not repeated by the next call.
    const std::uint64_t rest = remaining_ + padding_;
    remaining_ = 0;
    padding_ = 0;
    return rest == 0 ? TarStatus::ok : source_.skip(rest);
}

TarStatus TarReader::readHeader(const char* block, TarEntry& entry)
{
    if (std::memcmp(block + magicOffset, gnuMagic.data(), gnuMagic.size()) != 0 ||
        !checksumMatches(block) || !parseTarNumber(block + sizeOffset, sizeLength, entry.size)) {
        return TarStatus::damaged;
    }
    entry.type = block[typeOffset];
    entry.name = copyCString(std::string_view(block + nameOffset, nameLength));
    // The counts are set whatever the type, so a directory or link whose size is not zero has that
    // many bytes skipped too.
    remaining_ = entry.size;
    padding_ = paddingFor(entry.size);
    return TarStatus::ok;
}

TarStatus TarReader::readLongName(std::uint64_t size, std::string& name)
{
    if (size > maxTarLongNameBytes) {
        return TarStatus::damaged;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    const std::int64_t got = source_.read(text.data(), text.size());
    if (got < 0) {
        return TarStatus::readError;
    }
    if (static_cast<std::uint64_t>(got) < size) {
        return TarStatus::truncated;
    }
    // The name is consumed but its padding is not: for 105 bytes, skipRest() below passes over the
    // other 407.
    remaining_ = 0;
    // Writers differ on whether the stored name carries its terminator.
    name = copyCString(std::string_view(text.data(), text.size()));
    return skipRest();
}

TarStatus TarReader::next(TarEntry& entry)
{
    if (const TarStatus skipped = skipRest(); skipped != TarStatus::ok) {
        return skipped;
    }
    std::string longName;
    bool haveLongName = false;
    std::array<char, tarBlockBytes> block{};
    for (;;) {
        const std::int64_t got = source_.read(block.data(), block.size());
        if (got < 0) {
            return TarStatus::readError;
        }
        if (got == 0) {
            return haveLongName ? TarStatus::truncated : TarStatus::missingEnd;
        }
        if (static_cast<std::size_t>(got) < block.size()) {
            return TarStatus::truncated;
        }
        // This test has to precede readHeader(), which would refuse a zero block for its missing
        // magic. One such block is enough; nothing after it is read.
        if (isZeroBlock(block.data())) {
            // A long name must be followed by the entry it names.
            return haveLongName ? TarStatus::damaged : TarStatus::end;
        }
        // entry also serves as scratch for 'L' and 'K' headers, so its fields count only when ok
        // is returned.
        if (const TarStatus header = readHeader(block.data(), entry); header != TarStatus::ok) {
            return header;
        }
        if (entry.type == 'L') {
            haveLongName = true;
            if (const TarStatus read = readLongName(entry.size, longName); read != TarStatus::ok) {
                return read;
            }
            continue;
        }
        // haveLongName survives this branch, so a long link target may stand between a long name
        // and its entry.
        if (entry.type == 'K') { // long link target: links are never created
            if (const TarStatus skipped = skipRest(); skipped != TarStatus::ok) {
                return skipped;
            }
            continue;
        }
        if (haveLongName) {
            entry.name = longName;
        }
        return TarStatus::ok;
    }
}

TarStatus TarReader::readContent(const std::function<bool(const char*, std::size_t)>& sink)
{
    std::vector<char> buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, copyChunkBytes)));
    while (remaining_ > 0) {
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, buffer.size()));
        const std::int64_t got = source_.read(buffer.data(), piece);
        if (got < 0) {
            return TarStatus::readError;
        }
        if (static_cast<std::size_t>(got) < piece) {
            // With the source exhausted, the counts are dropped so that a later next() does not
            // try to skip bytes that are not there.
            remaining_ = 0;
            padding_ = 0;
            return TarStatus::truncated;
        }
        // Deducted before the sink runs: even when the sink refuses a piece, the source has moved
        // past it, and next() must skip only what follows.
        remaining_ -= piece;
        if (!sink(buffer.data(), piece)) {
            return TarStatus::sinkError;
        }
    }
    return TarStatus::ok;
}

} // namespace tavu::package
