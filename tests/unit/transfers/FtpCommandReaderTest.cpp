/*
 * Feeds byte streams to FtpCommandReader and checks the lines it hands back. Bytes go in through
 * append, and next is called until it has nothing more to give, which is also the answer while a
 * line is still incomplete. The main test runs each stream whole, byte by byte and cut in two,
 * since the result must not depend on how the network splits the data.
 */
#include "Transfers/FtpCommandReader.h"
#include "Transfers/FtpLimits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tavu::ftp::FtpCommandReader;
using tavu::ftp::kMaxCommandLength;
using Kind = FtpCommandReader::Kind;

// What the reader makes of a stream, shown as "C:text", "L" (too long) or
// "M" (malformed), whatever the stream was cut into.
std::vector<std::string> readAll(FtpCommandReader& reader, const std::vector<std::string>& reads)
{
    std::vector<std::string> lines;
    for (const std::string& bytes : reads) {
        reader.append(bytes);
        // One read can complete several lines, so the reader is drained before the next append. An
        // unfinished line stays in the reader and adds nothing to the result.
        while (auto line = reader.next()) {
            switch (line->kind) {
            case Kind::command: lines.push_back("C:" + line->text); break;
            case Kind::tooLong: lines.push_back("L"); break;
            case Kind::malformed: lines.push_back("M"); break;
            }
        }
    }
    return lines;
}

struct Case {
    const char* name;
    std::string stream;
    std::vector<std::string> expected;
};

std::vector<Case> cases()
{
    // The limit counts the text without its line end: this many characters plus CR LF still make a
    // command, and one character more does not.
    const std::string longest(kMaxCommandLength, 'A');
    return {
        {"crlf and lf line ends", "USER zvfcuser\r\nPASS x\nSYST\r\n",
         {"C:USER zvfcuser", "C:PASS x", "C:SYST"}},
        {"empty lines stay lines", "\r\n\n", {"C:", "C:"}},
        {"a line without its end waits", "SYST\r\nPWD", {"C:SYST"}},
        {"a lone cr makes the line malformed", "A\rB\r\nPWD\r\n", {"M", "C:PWD"}},
        {"longest line", longest + "\r\n", {"C:" + longest}},
        {"one more is too long", longest + "A\r\nSYST\r\n", {"L", "C:SYST"}},
        {"a huge line is reported once", std::string(5000, 'B') + "\nSYST\n", {"L", "C:SYST"}},
        {"nul byte", std::string("SYST\0X\r\nPWD\r\n", 13), {"M", "C:PWD"}},
        // Peer text reaches replies and the log: nothing but printable ASCII.
        {"terminal escape", "USER \x1b[2J\x1b]0;x\x07\r\nPWD\r\n", {"M", "C:PWD"}},
        {"tab", "CWD\t/zvfc2\r\n", {"M"}},
        {"delete", "RETR a\x7f\r\n", {"M"}},
        {"telnet interrupt", "\xff\xf4\xff\xfdQUIT\r\n", {"M"}},
        {"eight-bit control as UTF-8", "USER \xc2\x9b" "2J\r\n", {"M"}},
        {"printable edges", " ~\r\n", {"C: ~"}},
    };
}

TEST(FtpCommandReader, LinesWhateverTheReads)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        {
            // Each way of cutting gets its own reader, because a stream may leave an unfinished
            // line behind.
            FtpCommandReader reader;
            EXPECT_EQ(readAll(reader, {c.stream}), c.expected) << "in one read";
        }
        {
            std::vector<std::string> bytes;
            for (const char ch : c.stream) {
                bytes.emplace_back(1, ch);
            }
            FtpCommandReader reader;
            EXPECT_EQ(readAll(reader, bytes), c.expected) << "byte by byte";
        }
        // Cuts fall at 1, 8, 15 and so on, short of the stream's end, so neither half is empty.
        // For "\r\n\n" the cut at 1 parts a CR from its LF, which must still end just one line.
        for (std::size_t cut = 1; cut < c.stream.size(); cut += 7) {
            FtpCommandReader reader;
            EXPECT_EQ(readAll(reader, {c.stream.substr(0, cut), c.stream.substr(cut)}), c.expected)
                << "cut at " << cut;
        }
    }
}

TEST(FtpCommandReader, OverLongLineKeepsNoMoreThanTheLimit)
{
    FtpCommandReader reader;
    reader.append(std::string(kMaxCommandLength + 2, 'X'));
    // No line end has been sent yet: the line is reported as soon as it passes the limit, and once
    // only.
    const auto first = reader.next();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->kind, Kind::tooLong);
    // The rest of the line, however long, is dropped as it comes.
    for (int i = 0; i < 1000; ++i) {
        reader.append(std::string(4096, 'X'));
        EXPECT_FALSE(reader.next().has_value());
    }
    // The first line end closes the dropped line without producing another entry, so QUIT is the
    // next thing returned.
    reader.append("\r\nQUIT\r\n");
    const auto next = reader.next();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->kind, Kind::command);
    EXPECT_EQ(next->text, "QUIT");
}

} // namespace
