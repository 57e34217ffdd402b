/*
 * Checks the parser for the head of an HTTP reply, which works on the bytes received so far. It
 * answers that the head is complete, that more bytes are needed or that the head is invalid; only
 * a complete head has its status, size, length and offered file name compared. Each case gets a
 * fresh result object, so no value carries over from the case before.
 */
#include "Transfers/HttpReply.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace tavu::transfers;

struct HeadCase {
    const char* name;
    std::string bytes;
    HttpHeadParse parse;
    int status;
    // Counts through the blank line, so it is also the offset of the body: 17 + 20 + 2 = 39 in the
    // first case.
    std::size_t headSize;
    // No value means that the head named no length, which differs from a length of 0.
    std::optional<std::uint64_t> length;
    std::optional<std::string> offered;
};

TEST(HttpReplyHead, Parse)
{
    const std::string padded = "HTTP/1.0 200 OK\r\nX: " + std::string(2100, 'x') + "\r\n\r\n";
    // The 24 bytes are the status line (17), "X: " (3) and the two line ends (4), so the head is
    // 2048 bytes, the largest accepted. The padded head above comes to 2124.
    const std::string exactLimit =
        "HTTP/1.0 200 OK\r\nX: " + std::string(2048 - 24, 'x') + "\r\n\r\n";
    // Content-Length is recognised in any case, but an offered name only under the exact spelling
    // "Content-disposition". Conflicting or unreadable lengths make the whole head invalid instead
    // of being ignored.
    const HeadCase cases[] = {
        {"plain", "HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\nbody", HttpHeadParse::Complete,
         200, 39, 12, std::nullopt},
        {"no reason text", "HTTP/1.1 404\r\n\r\n", HttpHeadParse::Complete, 404, 16,
         std::nullopt, std::nullopt},
        {"length in any case, blanks around", "HTTP/1.0 200 OK\r\ncontent-length:  7 \r\n\r\n",
         HttpHeadParse::Complete, 200, 40, 7, std::nullopt},
        {"offered file name", "HTTP/1.1 200 OK\r\nContent-disposition: filename=zv-20261212.dat\r\n\r\n",
         HttpHeadParse::Complete, 200, 66, std::nullopt, "zv-20261212.dat"},
        {"offered name ends at the next equals sign",
         "HTTP/1.1 200 OK\r\nContent-disposition: filename=a.dat=b\r\n\r\n",
         HttpHeadParse::Complete, 200, 58, std::nullopt, "a.dat"},
        {"other spelling is no offer",
         "HTTP/1.1 200 OK\r\nContent-Disposition: filename=a.dat\r\n\r\n",
         HttpHeadParse::Complete, 200, 56, std::nullopt, std::nullopt},
        {"blank line inside the body does not matter",
         "HTTP/1.0 200 OK\r\n\r\nA\r\n\r\nB", HttpHeadParse::Complete, 200, 19, std::nullopt,
         std::nullopt},
        {"head ends exactly at the limit", exactLimit, HttpHeadParse::Complete, 200, 2048,
         std::nullopt, std::nullopt},
        {"incomplete", "HTTP/1.0 200 OK\r\nContent-Length: 1", HttpHeadParse::NeedMore, 0, 0,
         std::nullopt, std::nullopt},
        {"head beyond the limit", padded, HttpHeadParse::Invalid, 0, 0, std::nullopt,
         std::nullopt},
        {"short status line", "HTTP/1.0 20\r\n\r\n", HttpHeadParse::Invalid, 0, 0, std::nullopt,
         std::nullopt},
        {"status not a number", "HTTP/1.0 2x0 OK\r\n\r\n", HttpHeadParse::Invalid, 0, 0,
         std::nullopt, std::nullopt},
        {"status too long", "HTTP/1.0 2000 OK\r\n\r\n", HttpHeadParse::Invalid, 0, 0,
         std::nullopt, std::nullopt},
        {"not HTTP", "SSH-2.0-x OK 200\r\n\r\n", HttpHeadParse::Invalid, 0, 0, std::nullopt,
         std::nullopt},
        {"length not a number", "HTTP/1.0 200 OK\r\nContent-Length: 12abc\r\n\r\n",
         HttpHeadParse::Invalid, 0, 0, std::nullopt, std::nullopt},
        {"negative length", "HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n",
         HttpHeadParse::Invalid, 0, 0, std::nullopt, std::nullopt},
        {"two different lengths",
         "HTTP/1.0 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
         HttpHeadParse::Invalid, 0, 0, std::nullopt, std::nullopt},
        {"length beyond 64 bits", "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n",
         HttpHeadParse::Invalid, 0, 0, std::nullopt, std::nullopt},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        HttpReplyHead head;
        ASSERT_EQ(parseHttpReplyHead(c.bytes, head), c.parse);
        // The zeros in the rows for unfinished and invalid heads are fillers and are not compared.
        if (c.parse != HttpHeadParse::Complete) {
            continue;
        }
        EXPECT_EQ(head.status, c.status);
        EXPECT_EQ(head.headSize, c.headSize);
        EXPECT_EQ(head.contentLength, c.length);
        EXPECT_EQ(head.offeredFileName, c.offered);
    }
}

} // namespace
