/*
 * Checks how text from an FTP peer is made fit for a log line: each byte outside printable ASCII
 * becomes one question mark, and text over the limit is cut and marked with three dots.
 */
#include "Transfers/FtpSocket.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Peer text on its way into a log line.
TEST(FtpPrintableTest, OnlyPrintableAsciiPasses)
{
    struct PrintableCase {
        std::string text;
        // Bounds the bytes kept, not the result: "abcdef" with 4 gives "abcd...", seven
        // characters.
        std::size_t maxLength;
        std::string shown;
    };
    const PrintableCase cases[] = {
        {"zvfc.img", 64, "zvfc.img"},
        {"a\r\nb", 64, "a??b"},
        {"\x1b[2J\x07", 64, "?[2J?"},
        {std::string("x\0y", 3), 64, "x?y"},
        {"del\x7f", 64, "del?"},
        {"\xc2\x9b"
         "2J",
         64, "??2J"},
        {"\xff\xfe", 64, "??"},
        {" ~", 64, " ~"},
        {"abcdef", 4, "abcd..."},
        {"abcd", 4, "abcd"},
    };
    for (const PrintableCase& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(tavu::ftp::printable(c.text, c.maxLength), c.shown);
    }
}

} // namespace
