/*
 * Finds the end of an FTP reply in a growing buffer and takes the data port out of passive-mode
 * replies. FtpReplyReader appends pieces to pending_, asks ftpReplyEnd whether a reply is complete
 * and cuts it off the front, while scanFrom_ carries the search position between attempts. The
 * port parsers need only the reply's text and return nothing as soon as something does not fit.
 */
#include "Transfers/FtpReply.h"

#include <array>
#include <charconv>

namespace tavu::transfers {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool hasCode(std::string_view line)
{
    return line.size() >= 3 && isDigit(line[0]) && isDigit(line[1]) && isDigit(line[2]);
}

// Reads a decimal number of at most `maxDigits` digits at `text`; moves
// `text` past it.
std::optional<unsigned> takeNumber(std::string_view& text, std::size_t maxDigits)
{
    std::size_t digits = 0;
    while (digits < text.size() && isDigit(text[digits])) {
        ++digits;
    }
    // Too many digits are refused, not cut short: "1234" with a limit of 3 gives nothing and
    // leaves `text` where it was. The callers' limits of 3 and 5 also keep the value within an
    // unsigned.
    if (digits == 0 || digits > maxDigits) {
        return std::nullopt;
    }
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + digits, value);
    text.remove_prefix(digits);
    return value;
}

} // namespace

std::optional<std::size_t> ftpReplyEnd(std::string_view text)
{
    std::size_t scanFrom = 0;
    return ftpReplyEnd(text, scanFrom);
}

std::optional<std::size_t> ftpReplyEnd(std::string_view text, std::size_t& scanFrom)
{
    // 0 means that the first line is not judged yet. Once a "ddd-" line is passed the offset is at
    // least 5, so the two states cannot be confused.
    if (scanFrom == 0) {
        const std::size_t firstEnd = text.find('\n');
        if (firstEnd == std::string_view::npos) {
            return std::nullopt;
        }
        if (!hasCode(text) || text.size() < 4 || text[3] != '-') {
            // Any other first line is a whole reply, even one without a code. "220 Hi\n" ends at
            // 7.
            return firstEnd + 1;
        }
        scanFrom = firstEnd + 1;
    }
    const std::string_view code = text.substr(0, 3);
    for (;;) {
        const std::size_t lineEnd = text.find('\n', scanFrom);
        if (lineEnd == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view line = text.substr(scanFrom, lineEnd - scanFrom);
        // In "230-A\n230 B\n" the search starts at 6 and the reply ends at 12. A "230-" line or
        // another code does not end it.
        if (line.size() >= 4 && line.substr(0, 3) == code && line[3] == ' ') {
            return lineEnd + 1;
        }
        // Moves past whole lines only, so a line cut off by the end of a piece is looked at from
        // its start when the rest arrives.
        scanFrom = lineEnd + 1;
    }
}

FtpReplyRead FtpReplyReader::read(const ReadPiece& readPiece, std::string& reply)
{
    reply.clear();
    std::array<char, 4096> piece{};
    // What is pending may already hold the next reply; after that only a
    // piece with a line end can complete one.
    bool lineEnded = true;
    for (;;) {
        if (lineEnded) {
            if (const auto end = ftpReplyEnd(pending_, scanFrom_)) {
                if (*end > kFtpReplyLimit) {
                    // pending_ keeps its bytes, so a further read gives TooLong again.
                    return FtpReplyRead::TooLong;
                }
                reply.assign(pending_, 0, *end);
                pending_.erase(0, *end);
                // The next reply now starts at the front, and its first line has to be judged
                // anew.
                scanFrom_ = 0;
                return FtpReplyRead::Complete;
            }
        }
        // Checked before each read, so pending_ holds at most 65535 + 4096 = 69631 bytes.
        if (pending_.size() > kFtpReplyLimit) {
            return FtpReplyRead::TooLong;
        }
        const ssize_t got = readPiece(piece.data(), piece.size());
        if (got <= 0) {
            return FtpReplyRead::Failed;
        }
        const std::size_t count = static_cast<std::size_t>(got);
        lineEnded = std::string_view(piece.data(), count).find('\n') != std::string_view::npos;
        pending_.append(piece.data(), count);
    }
}

std::optional<std::uint16_t> passivePort(std::string_view reply)
{
    const std::size_t open = reply.find('(');
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = reply.substr(open + 1);
    std::array<unsigned, 6> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto number = takeNumber(rest, 3);
        // Three digits reach 999, so the range of a byte needs its own check.
        if (!number || *number > 255) {
            return std::nullopt;
        }
        numbers[i] = *number;
        const char separator = i + 1 < numbers.size() ? ',' : ')';
        if (rest.empty() || rest.front() != separator) {
            return std::nullopt;
        }
        rest.remove_prefix(1);
    }
    // A reply ending in "195,80)" gives 195 * 256 + 80 = 50000. The largest, 255 * 256 + 255 =
    // 65535, still fits the return type.
    const unsigned port = numbers[4] * 256 + numbers[5];
    if (port == 0) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(port);
}

std::optional<std::uint16_t> extendedPassivePort(std::string_view reply)
{
    const std::size_t open = reply.find('(');
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = reply.substr(open + 1);
    // "(<d><d><d>port<d>)": the delimiter is whatever printable character
    // the server chose, "|" in practice.
    if (rest.size() < 3 || rest[0] != rest[1] || rest[1] != rest[2] || isDigit(rest[0])) {
        return std::nullopt;
    }
    const char delimiter = rest[0];
    rest.remove_prefix(3);
    const auto port = takeNumber(rest, 5);
    // "(|||50000|)" gives 50000. Five digits reach 99999, hence the upper bound, and the size is
    // tested before the two closing characters are read.
    if (!port || *port == 0 || *port > 65535 || rest.size() < 2 || rest[0] != delimiter ||
        rest[1] != ')') {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(*port);
}

} // namespace tavu::transfers
