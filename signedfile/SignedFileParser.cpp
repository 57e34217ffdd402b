// Finding and reading the blocks of a signed file.
#include "SignedFile.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace signedfile {
namespace {

// The line feed is part of both begin markers, so a match covers the whole line: 39 bytes for the
// context marker, 43 for the fingerprint marker. These sizes also serve as distances, because
// findTrailer steps back by them from a length line to the start of its block.
constexpr std::string_view kContextBegin = "--=</Begin QV Signed File Context\\>=--\n";
constexpr std::string_view kFingerprintBegin = "--=</Begin QV Signed File Fingerprint\\>=--\n";
constexpr std::string_view kFingerprintEnd = "End QV Signed File Fingerprint";
constexpr std::string_view kContextLength = "Context Length:";
constexpr std::string_view kFingerprintLength = "Fingerprint Length:";
constexpr std::string_view kCertBegin = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kCertEnd = "-----END CERTIFICATE-----";
constexpr std::size_t kMaxLine = 1023;
// Block lengths are written with six digits; anything longer is not ours.
constexpr std::uint64_t kMaxBlockLength = 999999;
// A PEM certificate is a few kilobytes; text beyond this is no certificate,
// and must not make the reader hold a whole payload.
constexpr std::size_t kMaxCertificateText = 65536;

// An empty text means that nothing could be read at the offset, and the scanning loops here stop
// on it; without that stop they would stay at the same position.
struct Line {
    std::string text; // with its line feed when it has one
    std::uint64_t next = 0;
};

// One line of at most kMaxLine bytes from `offset`; empty at the end.
Line readLine(const ByteSource& source, std::uint64_t offset)
{
    Line line;
    // A longer line comes back in pieces: the first call returns 1023 bytes without a line feed,
    // and `next` points into the same line. This keeps memory bounded when the scan runs through
    // binary payload.
    char buffer[kMaxLine];
    const std::size_t got = source.read(offset, buffer, sizeof buffer);
    const std::string_view chunk(buffer, got);
    const std::size_t feed = chunk.find('\n');
    line.text.assign(feed == std::string_view::npos ? chunk : chunk.substr(0, feed + 1));
    line.next = offset + line.text.size();
    return line;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Decimal value after `label` on the first line from `offset` (within
// `limit`) that holds it; 0 when there is none or no digits follow.
std::uint64_t findBlockLength(const ByteSource& source, std::uint64_t offset, std::uint64_t limit,
    std::string_view label)
{
    // `limit` bounds where a line may start, not where it ends, so the last line examined can
    // reach past it.
    for (std::uint64_t pos = offset; pos < limit;) {
        const Line line = readLine(source, pos);
        if (line.text.empty())
            break;
        const std::size_t at = line.text.find(label);
        if (at != std::string::npos) {
            std::size_t i = at + label.size();
            while (i < line.text.size() && line.text[i] == ' ')
                ++i;
            std::uint64_t value = 0;
            for (; i < line.text.size() && std::isdigit(static_cast<unsigned char>(line.text[i])); ++i) {
                value = value * 10 + static_cast<unsigned>(line.text[i] - '0');
                // Checked after each digit, so the value cannot overflow however many digits
                // follow. "000512" gives 512, while "1234567" gives 0, which readBlock rejects as
                // too short.
                if (value > kMaxBlockLength)
                    return 0;
            }
            return value;
        }
        pos = line.next;
    }
    return 0;
}

std::string readBytes(const ByteSource& source, std::uint64_t offset, std::uint64_t count)
{
    std::string text(count, '\0');
    // A read that comes up short shortens the text, so near the end of the source a comparison
    // with a marker fails instead of matching padding.
    text.resize(source.read(offset, text.data(), count));
    return text;
}

// Locates a trailing block set in the last kTrailerSearch bytes.
bool findTrailer(const ByteSource& source, SignedLayout& layout)
{
    const std::uint64_t size = source.size();
    // The scan may start in the middle of a line; a source smaller than the window is scanned from
    // its beginning.
    std::uint64_t pos = size > kTrailerSearch ? size - kTrailerSearch : 0;
    while (pos < size) {
        const Line line = readLine(source, pos);
        if (line.text.empty())
            return false;
        // The first length line found decides the layout: a context label means that a context
        // block leads the set, a fingerprint label that there is none.
        const bool context = contains(line.text, kContextLength);
        if (context || contains(line.text, kFingerprintLength)) {
            const std::size_t marker = context ? kContextBegin.size() : kFingerprintBegin.size();
            if (pos < marker)
                return false;
            layout.contextPresent = context;
            // The length line has to follow its begin marker directly. With "Context Length:" on a
            // line at offset 5039, the block starts at 5000, and the 39 bytes there must equal the
            // marker. A mismatch ends the search; later lines are not tried.
            layout.blocksStart = pos - marker;
            return readBytes(source, layout.blocksStart, marker) == (context ? kContextBegin : kFingerprintBegin);
        }
        pos = line.next;
    }
    return false;
}

// Reads the PEM chain from `offset`. A chain in front of the payload ends at
// the first line after an END line that is not a BEGIN line; `chainEnd` gets
// the position after the last END line.
void readChain(const ByteSource& source, std::uint64_t offset, SignedLayout& layout, std::uint64_t& chainEnd)
{
    std::string certificate;
    bool afterEnd = false;
    chainEnd = offset;
    for (std::uint64_t pos = offset; pos < source.size();) {
        const Line line = readLine(source, pos);
        if (line.text.empty())
            break;
        // Payload bytes directly follow the last certificate in this layout, so the first line
        // that opens no further certificate belongs to the payload. With the blocks at the end of
        // the file, other text between certificates does not stop the loop.
        if (afterEnd && layout.binaryOnBottom && !contains(line.text, kCertBegin))
            break;
        afterEnd = false;
        certificate += line.text;
        // The cap applies to one certificate's text, since the text is cleared after an END line.
        // Breaking here leaves `chainEnd` after the last complete certificate, or at `offset` if
        // there was none.
        if (certificate.size() > kMaxCertificateText)
            break;
        if (contains(line.text, kCertEnd)) {
            // Certificates over the maximum are dropped but still move `chainEnd`. With seven in
            // front of the payload, five are kept and the payload starts after the seventh.
            if (layout.certificates.size() < kMaxCertificates)
                layout.certificates.push_back(certificate);
            certificate.clear();
            afterEnd = true;
            chainEnd = line.next;
        }
        pos = line.next;
    }
}

// Fills the key, hash and signature fields from "Name: value" lines. A repeated name overwrites
// the earlier value, and a missing Hash line leaves the default Sha512, whereas an unrecognised
// digest name gives Unknown.
void parseFingerprint(SignedLayout& layout)
{
    std::string_view text = layout.fingerprintText;
    bool first = true;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        const std::string_view line = text.substr(0, feed);
        text = feed == std::string_view::npos ? std::string_view{} : text.substr(feed + 1);
        // The first line is the begin marker, which readBlock has already matched.
        if (first) {
            first = false;
            continue;
        }
        if (contains(line, kFingerprintEnd))
            break;
        // Splitting at the first colon leaves later colons in the value. Lines without a colon are
        // skipped, so a signature has to stand on one line.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(0, colon);
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
            value.remove_prefix(1);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
            value.remove_suffix(1);
        if (name == "Key")
            layout.keyId = value;
        else if (name == "Hash")
            layout.hashType = lookupHashType(value);
        else if (name == "Signature") {
            layout.signatureBase64 = value;
            // Set even when the value is empty, so presence says nothing about whether the
            // signature can be decoded.
            layout.signaturePresent = true;
        }
    }
}

// Reads the block at `pos` that starts with `begin` and gives its length on
// a `label` line; advances `pos` past it.
bool readBlock(const ByteSource& source, std::uint64_t& pos, std::string_view begin, std::string_view label,
    std::uint64_t& length, std::string& text)
{
    if (readBytes(source, pos, begin.size()) != begin)
        return false;
    // The length line sits at the head of its block; never scan a payload.
    length = findBlockLength(source, pos, std::min(source.size(), pos + kTrailerSearch), label);
    // The length counts from the begin marker, marker included. A block at 0 with length 512
    // covers bytes 0 to 511 and the next one must begin at 512. The lower bound also rejects the 0
    // that stands for a missing or oversized length.
    if (length < begin.size() || pos + length > source.size())
        return false;
    text = readBytes(source, pos, length);
    pos += length;
    return true;
}

// `pos` carries the order of the format: context block if present, fingerprint block, then
// certificates. Success means that the blocks are well-formed; a layout without a signature or
// certificates also passes, so callers have to look at those fields.
bool readBlocks(const ByteSource& source, SignedLayout& layout, std::string& reason)
{
    const std::uint64_t size = source.size();
    std::uint64_t pos = layout.blocksStart;
    if (layout.contextPresent
        && !readBlock(source, pos, kContextBegin, kContextLength, layout.contextLength, layout.contextText)) {
        reason = "the context block is not valid";
        return false;
    }
    if (!readBlock(source, pos, kFingerprintBegin, kFingerprintLength, layout.fingerprintLength,
            layout.fingerprintText)) {
        reason = "the fingerprint block is not valid";
        return false;
    }
    std::uint64_t chainEnd = pos;
    readChain(source, pos, layout, chainEnd);
    if (layout.binaryOnBottom) {
        // A leading block set ends where the chain ends and the payload runs to the end of the
        // source; a trailing set leaves everything before its first block as payload.
        layout.payloadStart = chainEnd;
        layout.payloadEnd = size;
    } else {
        layout.payloadStart = 0;
        layout.payloadEnd = layout.blocksStart;
    }
    parseFingerprint(layout);
    return true;
}

} // namespace

std::size_t MemorySource::read(std::uint64_t offset, char* buffer, std::size_t count) const
{
    // Must come before the subtraction below, which would wrap around for an offset past the end.
    if (offset >= bytes_.size())
        return 0;
    const std::size_t n = std::min<std::uint64_t>(count, bytes_.size() - offset);
    std::copy_n(bytes_.data() + offset, n, buffer);
    return n;
}

// Accepts regular files; for anything else the descriptor is closed and reset to -1, so isOpen
// reports the failure and the destructor does not close it twice. The size is taken once, at
// opening.
FileSource::FileSource(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
    struct stat info {};
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode))
        size_ = static_cast<std::uint64_t>(info.st_size);
    else if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FileSource::~FileSource()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::size_t FileSource::read(std::uint64_t offset, char* buffer, std::size_t count) const
{
    std::size_t done = 0;
    while (done < count) {
        // pread may return fewer bytes than asked for, hence the loop. It takes its own offset and
        // moves no shared file position. An error ends the loop just as the end of the file does,
        // so callers see a short count in both cases.
        const ssize_t got = ::pread(fd_, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// Case and white space are ignored, other characters count: "SHA 256" is recognised, "SHA-256"
// gives Unknown.
HashType lookupHashType(std::string_view name)
{
    std::string lower;
    for (const char c : name.substr(0, 30))
        if (!std::isspace(static_cast<unsigned char>(c)))
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "sha1")
        return HashType::Sha1;
    if (lower == "sha256")
        return HashType::Sha256;
    if (lower == "sha512")
        return HashType::Sha512;
    return HashType::Unknown;
}

std::optional<std::string> decodeBase64(std::string_view text, std::size_t limit)
{
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=')
            break;
        if (value < 0)
            continue;
        // Bits above the pending ones are stale and get shifted out or masked off. For "TW" the
        // values 19 and 22 make 1238 with 12 bits pending; shifted right by 4 that is 77, the
        // letter M, and 4 bits wait for the next character.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            // Tested before appending, so a value of exactly `limit` bytes is accepted.
            if (out.size() == limit)
                return std::nullopt;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    // Bits left over that do not fill a byte are dropped; empty text gives an empty string, not a
    // missing value.
    return out;
}

std::optional<SignedLayout> parseSignedFile(const ByteSource& source, std::string& reason)
{
    SignedLayout layout;
    // A begin marker as the exact first line means that the blocks lead, which the layout's
    // defaults already describe: start 0 and payload behind. Otherwise the end of the source is
    // searched.
    const Line first = readLine(source, 0);
    if (first.text == kContextBegin)
        layout.contextPresent = true;
    else if (first.text != kFingerprintBegin) {
        layout.binaryOnBottom = false;
        if (!findTrailer(source, layout)) {
            reason = kNotSignedReason;
            return std::nullopt;
        }
    }
    // The reason set by readBlocks stays distinct from kNotSignedReason, so callers can tell
    // broken blocks from absent ones.
    if (!readBlocks(source, layout, reason))
        return std::nullopt;
    return layout;
}

} // namespace signedfile
