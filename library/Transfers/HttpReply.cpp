/*
 * Parses the status line and headers of an HTTP reply out of a buffer that may still be growing.
 * The parser first looks for the blank line within the size limit, then checks the status line,
 * then passes the header lines one at a time to a helper that picks out the length and the offered
 * file name. It keeps no state between calls, so a caller can add bytes and call again from the
 * start.
 */
#include "Transfers/HttpReply.h"

#include "StringUtil.h"

#include <charconv>

namespace tavu::transfers {
namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr std::string_view kFileNameLine = "Content-disposition: filename=";

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// "HTTP/1.x NNN": the status is the three characters after the first nine.
std::optional<int> statusOf(std::string_view statusLine)
{
    // The size test comes first because the later ones index up to character 11. Exactly 12
    // characters, with no reason phrase, is enough; "HTTP/1.1 404 Not Found" gives 4 * 100 + 0 *
    // 10 + 4 = 404.
    if (statusLine.size() < 12 || !statusLine.starts_with("HTTP/") || statusLine[8] != ' ' ||
        !isAsciiDigit(statusLine[9]) || !isAsciiDigit(statusLine[10]) || !isAsciiDigit(statusLine[11]) ||
        (statusLine.size() > 12 && statusLine[12] != ' ')) {
        return std::nullopt;
    }
    return (statusLine[9] - '0') * 100 + (statusLine[10] - '0') * 10 + (statusLine[11] - '0');
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool readLength(std::string_view value, std::uint64_t& out)
{
    value = trimBlanks(value);
    // Nineteen digits are at most 9999999999999999999, which still fits in 64 bits, so the
    // conversion cannot overflow.
    if (value.empty() || value.size() > 19) {
        return false;
    }
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), out);
    // The whole text must be consumed: "12, 12" stops at the comma and is refused. A sign is
    // refused as well, as from_chars takes none for an unsigned type.
    return error == std::errc() && end == value.data() + value.size();
}

// One header line; false when it makes the head invalid.
bool takeHeaderLine(std::string_view line, HttpReplyHead& head)
{
    // The first such line wins; a later one falls through to the length check and is ignored. The
    // prefix must match exactly, in case and spacing.
    if (line.starts_with(kFileNameLine) && !head.offeredFileName) {
        std::string_view name = line.substr(kFileNameLine.size());
        name = name.substr(0, name.find('='));
        head.offeredFileName = std::string(name);
        return true;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos ||
        !equalsIgnoreCase(trimBlanks(line.substr(0, colon)), "Content-Length")) {
        return true;
    }
    std::uint64_t length = 0;
    // A repeated Content-Length is accepted when it has the same value; two different ones leave
    // the end of the body undecided and make the head invalid.
    if (!readLength(line.substr(colon + 1), length) ||
        (head.contentLength && *head.contentLength != length)) {
        return false;
    }
    head.contentLength = length;
    return true;
}

} // namespace

HttpHeadParse parseHttpReplyHead(std::string_view bytes, HttpReplyHead& head)
{
    // Starting afresh on each call keeps anything from an earlier attempt out of the result.
    head = HttpReplyHead{};
    const std::string_view window = bytes.substr(0, kHttpHeadLimit);
    const std::size_t end = window.find(kHeadEnd);
    if (end == std::string_view::npos) {
        return bytes.size() >= kHttpHeadLimit ? HttpHeadParse::Invalid : HttpHeadParse::NeedMore;
    }
    // Keeping the last line's CR LF means each search below finds one. For "HTTP/1.1 200 OK", "A:
    // b" and the blank line, end is 21, the block is 23 bytes and headSize becomes 25.
    const std::string_view block = window.substr(0, end + 2); // each line with its CR LF
    std::size_t lineStart = block.find("\r\n");
    const auto status = statusOf(block.substr(0, lineStart));
    if (!status) {
        return HttpHeadParse::Invalid;
    }
    lineStart += 2;
    while (lineStart < block.size()) {
        const std::size_t lineEnd = block.find("\r\n", lineStart);
        if (!takeHeaderLine(block.substr(lineStart, lineEnd - lineStart), head)) {
            head = HttpReplyHead{};
            return HttpHeadParse::Invalid;
        }
        lineStart = lineEnd + 2;
    }
    head.status = *status;
    head.headSize = end + kHeadEnd.size();
    return HttpHeadParse::Complete;
}

} // namespace tavu::transfers
