/*
 * Drives the FTP reply reader with scripted input instead of a socket, then checks how the data
 * port is taken from the two kinds of passive reply. A read callback hands out bytes, returns 0 at
 * the end of the stream and -1 on an error. The reader may take in bytes of the following reply,
 * so all reads of one stream go through the same reader. The port checks work on plain strings and
 * share one case type.
 */
#include "Transfers/FtpReply.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace tavu::transfers;

// Serves the pieces in order, then the end of the stream.
ReadPiece piecesOf(std::vector<std::string>& pieces)
{
    // Holds the vector by reference and uses it up, so the vector must outlive the callback.
    return [&pieces](char* buffer, std::size_t size) -> ssize_t {
        if (pieces.empty()) {
            return 0;
        }
        std::string& next = pieces.front();
        const std::size_t count = std::min(size, next.size());
        next.copy(buffer, count);
        next.erase(0, count);
        // A used-up piece has to go at once: left at the front, it would make the next call return
        // 0, which reads as the end of the stream.
        if (next.empty()) {
            pieces.erase(pieces.begin());
        }
        return static_cast<ssize_t>(count);
    };
}

struct ReplyCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> replies; // read one after the other
    // Failed also covers a stream that simply ends, so it is the normal outcome once the replies
    // are used up.
    FtpReplyRead last;                // the outcome of one more read
};

TEST(FtpReplyReader, CompletesRepliesFromPieces)
{
    // A line ends a multi-line reply only with the opening code at its very start and a blank
    // after it: "221 b", "220-b" and " 230 continued" all leave the reply open.
    const ReplyCase cases[] = {
        {"one line", {"220 Ready\r\n"}, {"220 Ready\r\n"}, FtpReplyRead::Failed},
        {"line in pieces", {"22", "0 Re", "ady\r", "\n"}, {"220 Ready\r\n"}, FtpReplyRead::Failed},
        {"multi-line, last line in the first piece",
         {"220-Welcome\r\n220 Ready\r\n"},
         {"220-Welcome\r\n220 Ready\r\n"},
         FtpReplyRead::Failed},
        {"multi-line in pieces, inner line that mentions the code",
         {"230-Hello\r\n", "230-the 230 users\r\n 230 continued\r\n", "230 Done\r\n"},
         {"230-Hello\r\n230-the 230 users\r\n 230 continued\r\n230 Done\r\n"},
         FtpReplyRead::Failed},
        {"another code does not end it",
         {"220-a\r\n221 b\r\n", "220 c\r\n"},
         {"220-a\r\n221 b\r\n220 c\r\n"},
         FtpReplyRead::Failed},
        {"two replies in one piece",
         {"331 Pass\r\n230 In\r\n"},
         {"331 Pass\r\n", "230 In\r\n"},
         FtpReplyRead::Failed},
        {"bare line feeds", {"220 Ready\n"}, {"220 Ready\n"}, FtpReplyRead::Failed},
        {"closed inside a multi-line reply", {"220-Welcome\r\n"}, {}, FtpReplyRead::Failed},
        {"closed before the line end", {"220 Rea"}, {}, FtpReplyRead::Failed},
        {"no line end for ever", {std::string(70'000, 'x')}, {}, FtpReplyRead::TooLong},
        {"two multi-line replies, the second begun with the first's end",
         {"220-a\r\n", "220-b\r\n220 c\r\n230-d\r\n", "230 e\r\n"},
         {"220-a\r\n220-b\r\n220 c\r\n", "230-d\r\n230 e\r\n"},
         FtpReplyRead::Failed},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> pieces = c.pieces;
        const ReadPiece read = piecesOf(pieces);
        // The read that completes "331 Pass" may already have taken "230 In" from the same piece;
        // a new reader for each reply would lose it.
        FtpReplyReader reader;
        std::string reply;
        for (const std::string& expected : c.replies) {
            ASSERT_EQ(reader.read(read, reply), FtpReplyRead::Complete);
            EXPECT_EQ(reply, expected);
        }
        EXPECT_EQ(reader.read(read, reply), c.last);
    }
}

// A server may send a reply a byte at a time. Each byte used to make the
// reader look through every line of the reply again: a multi-line reply of
// 64 KiB in short lines took seconds of CPU (found by the fuzz target). Now
// each line is looked at once; the bound is far above that work on any
// machine, and far below the old one.
TEST(FtpReplyReader, ALongReplyByteByByteIsReadInLinearTime)
{
    std::string text = "211-Features\r\n";
    // Each pass adds 7 bytes, so the loop ends at no more than the limit less 10; the 9-byte last
    // line then brings the text to at most one byte under the limit.
    while (text.size() < kFtpReplyLimit - 16) {
        text += " 211x\r\n";
    }
    text += "211 End\r\n";
    std::size_t at = 0;
    const ReadPiece byteByByte = [&text, &at](char* buffer, std::size_t) -> ssize_t {
        if (at == text.size()) {
            return 0;
        }
        buffer[0] = text[at++];
        return 1;
    };
    FtpReplyReader reader;
    std::string reply;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(reader.read(byteByByte, reply), FtpReplyRead::Complete);
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(reply, text);
    EXPECT_LT(spent, std::chrono::seconds(2));
}

TEST(FtpReplyReader, ReadErrorEndsTheReply)
{
    // Counted to show that the reader does not try again after an error.
    int calls = 0;
    const ReadPiece failing = [&calls](char*, std::size_t) -> ssize_t {
        ++calls;
        return -1;
    };
    FtpReplyReader reader;
    std::string reply;
    EXPECT_EQ(reader.read(failing, reply), FtpReplyRead::Failed);
    EXPECT_EQ(calls, 1);
}

struct PortCase {
    const char* reply;
    std::optional<std::uint16_t> port;
};

TEST(FtpPassiveReply, Port)
{
    // The last two numbers are the port's high and low byte: 19 * 256 + 137 = 5001. Port 0, a
    // number above 255 and a four-digit number give no port.
    const PortCase cases[] = {
        {"227 Entering Passive Mode (127,0,0,1,19,137).\r\n", 5001},
        {"227 =(127,9,9,9,0,21)\r\n", 21},
        {"227 Entering Passive Mode 127,0,0,1,19,137\r\n", std::nullopt},
        {"227 (127,0,0,1,19)\r\n", std::nullopt},
        {"227 (127,0,0,1,19,256)\r\n", std::nullopt},
        {"227 (127,0,0,1,0,0)\r\n", std::nullopt},
        {"227 (127,0,0,1,1,2\r\n", std::nullopt},
        {"227 (127,0,0,1,-1,2)\r\n", std::nullopt},
        {"227 (127,0,0,1,0001,2)\r\n", std::nullopt},
    };
    for (const PortCase& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(passivePort(c.reply), c.port);
    }
}

TEST(FtpExtendedPassiveReply, Port)
{
    // The character after the parenthesis is the delimiter and must be the same in all four
    // places: "!!!65535!" passes, "|||6446!" does not.
    const PortCase cases[] = {
        {"229 Entering Extended Passive Mode (|||6446|)\r\n", 6446},
        {"229 (!!!65535!)\r\n", 65535},
        {"229 (|||65536|)\r\n", std::nullopt},
        {"229 (|||0|)\r\n", std::nullopt},
        {"229 (||6446|)\r\n", std::nullopt},
        {"229 (|||6446)\r\n", std::nullopt},
        {"229 (|||6446!)\r\n", std::nullopt},
        {"229 |||6446|\r\n", std::nullopt},
    };
    for (const PortCase& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(extendedPassivePort(c.reply), c.port);
    }
}

} // namespace
