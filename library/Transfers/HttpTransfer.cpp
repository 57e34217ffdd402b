#include "Transfers/HttpTransfer.h"

#include "TavuLog.h"

#include <algorithm>
#include <vector>

namespace tavu::transfers {
namespace {

// Large enough that a fast server is drained in few system calls.
constexpr std::size_t kBodyPieceSize = 64 * 1024;
constexpr std::size_t kHeadPieceSize = 4096;

struct StatusText {
    int status;
    const char* text;
};

constexpr StatusText kStatusTexts[] = {
    {301, "HTTP Error: Moved/Redirect (Please check the URL)"},
    {302, "HTTP Error: Found/Redirect (Please check the URL)"},
    {400, "HTTP Error: Bad Request"},
    {401, "HTTP Error: Unauthorized"},
    {403, "HTTP Error: Forbidden"},
    {404, "HTTP Error: Not found"},
    {500, "HTTP Error: Internal Error"},
    {501, "HTTP Error: Not implemented"},
};

constexpr int kHttpMethodError = 154;
constexpr int kUnknownHttpError = 152;

} // namespace

int httpStatusMessage(int status)
{
    if (status == 200) {
        TAVU_LOG("Download succeeded");
        return 0;
    }
    for (const StatusText& entry : kStatusTexts) {
        if (entry.status == status) {
            TAVU_LOG("%s", entry.text);
            return kHttpMethodError;
        }
    }
    TAVU_LOG("HTTP Error: Unknown (%d)", status);
    return kUnknownHttpError;
}

HeadRead readReplyHead(ByteStream& in, std::string& received, HttpReplyHead& head)
{
    received.clear();
    char piece[kHeadPieceSize];
    for (;;) {
        const ssize_t got = in.readSome(piece, sizeof piece);
        if (got < 0) {
            return HeadRead::Failed;
        }
        if (got == 0) {
            return received.empty() ? HeadRead::Empty : HeadRead::Invalid;
        }
        received.append(piece, static_cast<std::size_t>(got));
        switch (parseHttpReplyHead(received, head)) {
        case HttpHeadParse::Complete:
            return HeadRead::Complete;
        case HttpHeadParse::Invalid:
            return HeadRead::Invalid;
        case HttpHeadParse::NeedMore:
            break;
        }
    }
}

BodyCopy copyReplyBody(ByteStream& in, std::string_view received, const HttpReplyHead& head,
                       PartialFile& file)
{
    std::string_view first = received.substr(std::min(head.headSize, received.size()));
    std::uint64_t left = head.contentLength.value_or(UINT64_MAX);
    if (first.size() > left) {
        first = first.substr(0, static_cast<std::size_t>(left));
    }
    if (!first.empty() && !file.write(first.data(), first.size())) {
        return BodyCopy::WriteFailed;
    }
    left -= first.size();
    std::vector<char> piece(kBodyPieceSize);
    while (left > 0) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
        const ssize_t got = in.readSome(piece.data(), wanted);
        if (got < 0) {
            return BodyCopy::Failed;
        }
        if (got == 0) {
            return head.contentLength ? BodyCopy::Short : BodyCopy::Complete;
        }
        if (!file.write(piece.data(), static_cast<std::size_t>(got))) {
            return BodyCopy::WriteFailed;
        }
        left -= static_cast<std::uint64_t>(got);
    }
    return BodyCopy::Complete;
}

} // namespace tavu::transfers
