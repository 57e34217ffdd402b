/*
 * Moves an HTTP reply from a byte stream into memory and then into a file. The head is collected
 * in a string until the parser accepts it, and that string usually holds the first bytes of the
 * body too. The body copy therefore has to be given the same string and the same head: it writes
 * those bytes first and reads the stream only for what is left.
 */
#include "Transfers/HttpTransfer.h"

#include <algorithm>
#include <vector>

namespace tavu::transfers {
namespace {

// Large enough that a fast server is drained in few system calls.
constexpr std::size_t kBodyPieceSize = 64 * 1024;
constexpr std::size_t kHeadPieceSize = 4096;

} // namespace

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
        // The whole buffer is parsed again after each read, because the blank line may be split
        // between two reads. NeedMore comes only below 2048 bytes, so the buffer never grows past
        // 2047 + 4096 bytes.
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
    // The min keeps the offset within the view, since substr throws when it starts past the end.
    std::string_view first = received.substr(std::min(head.headSize, received.size()));
    // Without a Content-Length the largest value stands for no limit, and the end of the stream
    // finishes the copy.
    std::uint64_t left = head.contentLength.value_or(UINT64_MAX);
    // With a length of 10 and 25 bytes already received after the head, 10 are written, left
    // becomes 0 and the stream is not read again.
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
