/*
 * Checks how ConsoleWriter wraps text for the console and copies each line to a log file. Output
 * goes to a MemoryConsole, or to a broken pipe in one test, and the log goes to a scratch
 * directory. The main table compares both sides for the same call, since one console line must
 * give one log record. The remaining tests cover the blanking before a line, the message prefixes
 * and what happens when the console or the log cannot be used.
 */
#include "ConsoleWriter.h"

#include "MemoryConsole.h"
#include "ScratchFile.h"

#include <csignal>
#include <gtest/gtest.h>
#include <regex>
#include <unistd.h>

namespace {

// Returns to the start of the line, overwrites 77 columns with blanks and returns again, so that
// the next text starts in column one.
const std::string kBlank = "\r" + std::string(77, ' ') + "\r";

// Repeats the alphabet, so the text contains no blank to break at and a lost or doubled piece is
// visible: letters(28) ends in "ab".
std::string letters(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    return text;
}

// The log records without their time stamps.
std::vector<std::string> logLines(const std::string& path)
{
    std::vector<std::string> lines;
    // The stamp has the form weekday, month, day padded with a blank, time and year in brackets.
    // The group behind it captures the text, which may be empty.
    const std::regex record(R"(^\[\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}\] (.*)$)");
    for (const std::string& line : readLines(path)) {
        std::smatch match;
        // A line of another form fails the test but is skipped, so the remaining records are still
        // compared.
        if (!std::regex_match(line, match, record)) {
            ADD_FAILURE() << "not a front-end log record: '" << line << "'";
            continue;
        }
        lines.push_back(match[1]);
    }
    return lines;
}

struct WrapCase {
    const char* name;
    std::string text;
    bool newline;
    std::string shown;               // console output without blanking
    std::vector<std::string> logged; // one record per console line
};

TEST(ConsoleWriterTest, WrapsAtTheConsoleWidthAndLogsEveryLine)
{
    const std::string long79 = letters(79);
    const std::string words = "The quick brown fox jumps over the lazy dog and keeps running "
                              "through the field until the sun goes down";
    // A line holds at most 79 characters, and the blank at a break is dropped. 100 letters without
    // a blank split into 79 and 21. 70 letters, a blank and 20 letters break at index 70. The
    // first line of the sentence is exactly 79 long, so a blank at index 79 still counts as a
    // place to break. With newline false the last piece stays open, unless the text itself
    // contains a line end: "a\nb" is closed after b as well.
    const WrapCase cases[] = {
        {"exactly 79 characters", long79, true, long79 + "\n", {long79}},
        {"100 characters without a blank",
         letters(100),
         true,
         letters(100).substr(0, 79) + "\n" + letters(100).substr(79) + "\n",
         {letters(100).substr(0, 79), letters(100).substr(79)}},
        {"blank at index 79 is dropped", long79 + " ", true, long79 + "\n", {long79}},
        {"blank inside the first 80",
         letters(70) + " " + letters(20),
         true,
         letters(70) + "\n" + letters(20) + "\n",
         {letters(70), letters(20)}},
        {"words wrap at the last blank",
         words,
         true,
         "The quick brown fox jumps over the lazy dog and keeps running through the field\n"
         "until the sun goes down\n",
         {"The quick brown fox jumps over the lazy dog and keeps running through the field",
          "until the sun goes down"}},
        {"trailing line end gives an empty line", "abc\n", true, "abc\n\n", {"abc", ""}},
        {"leading line end gives an empty line first", "\nabc", true, "\nabc\n", {"", "abc"}},
        {"a line end forces one after the rest", "a\nb", false, "a\nb\n", {"a", "b"}},
        {"prompt stays open", "Name: ", false, "Name: ", {"Name: "}},
        {"wrapped prompt stays open after its last piece",
         letters(79) + " x",
         false,
         letters(79) + "\nx",
         {letters(79), "x"}},
        {"empty text is one empty line", "", true, "\n", {""}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each row keeps the records of earlier rows out of the comparison.
        ScratchDirectory scratch;
        MemoryConsole console;
        ConsoleWriter writer(console.stream());
        writer.setLogPath(scratch.file("front.log"));
        writer.print(c.text, c.newline);
        EXPECT_EQ(console.text(), c.shown);
        EXPECT_EQ(logLines(scratch.file("front.log")), c.logged);
    }
}

// Uses raw() because text() leaves the blanking out. The sequence precedes every line and not just
// every call: "one\ntwo" is a single print but is blanked twice.
TEST(ConsoleWriterTest, EveryPrintFirstBlanksThePendingLine)
{
    MemoryConsole console;
    ConsoleWriter writer(console.stream());
    writer.print("Password: ", false);
    writer.print("next");
    writer.print("one\ntwo");
    EXPECT_EQ(console.raw(),
              kBlank + "Password: " + kBlank + "next\n" + kBlank + "one\n" + kBlank + "two\n");
}

TEST(ConsoleWriterTest, PrefixesAndRepeatedLines)
{
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to a plain function pointer and each row
        // can call a different method.
        void (*write)(ConsoleWriter&);
        const char* shown;
    };
    const Case cases[] = {
        {"error with detail", [](ConsoleWriter& w) { w.printError("Invalid option format", "-x"); },
         "ERROR: Invalid option format : -x\n"},
        {"error without detail", [](ConsoleWriter& w) { w.printError("Invalid input"); },
         "ERROR: Invalid input\n"},
        {"success", [](ConsoleWriter& w) { w.printSuccess("Collect information saved"); },
         "SUCCESS: Collect information saved\n"},
        {"success with detail, no line end",
         [](ConsoleWriter& w) { w.printSuccess("Saved", "a.txt", false); },
         "SUCCESS: Saved : a.txt"},
        {"dash line", [](ConsoleWriter& w) { w.printRepeated(5, "-"); }, "-----\n"},
        {"empty line", [](ConsoleWriter& w) { w.printEmptyLine(); }, "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryConsole console;
        ConsoleWriter writer(console.stream());
        c.write(writer);
        EXPECT_EQ(console.text(), c.shown);
    }
}

// An empty path and a path in a missing directory must both leave the console output as it is. The
// writer does not create the missing directory either, as the last check shows.
TEST(ConsoleWriterTest, WithoutLogPathOrWithAnUnopenableLogTheConsoleStillShowsEverything)
{
    ScratchDirectory scratch;
    for (const std::string& path : {std::string(), scratch.file("missing/dir/front.log")}) {
        SCOPED_TRACE(path);
        MemoryConsole console;
        ConsoleWriter writer(console.stream());
        writer.setLogPath(path);
        writer.print("still shown");
        EXPECT_EQ(console.text(), "still shown\n");
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.file("missing")));
}

// A console that went away (a hung-up terminal, a pipe whose reader left:
// every write fails) loses what it would show, never the run's account of
// it: every line still reaches the log, in order.
TEST(ConsoleWriterTest, AConsoleThatWentAwayStillLogsEveryLine)
{
    ScratchDirectory scratch;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    // As the library has it while it runs: a closed reader is an error, not
    // the end of the process.
    struct sigaction ignore {};
    // Keeps the former handling of SIGPIPE, which applies to the whole process and is restored
    // after the writes for the tests that follow.
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);
    // Takes over the write end of the pipe, so closing the stream later closes the descriptor too.
    // The read end is already closed, which makes writes to the pipe fail.
    std::FILE* gone = ::fdopen(ends[1], "w");
    ASSERT_NE(gone, nullptr);
    {
        // The inner block ends the writer's life before the stream it uses is closed.
        ConsoleWriter writer(gone);
        writer.setLogPath(scratch.file("front.log"));
        writer.print("first");
        writer.printError("second");
        writer.print("progress", false);
        writer.print("third");
    }
    // Proves that the console really was broken. Without this check a pipe that still worked would
    // let the log comparison pass for the wrong reason.
    EXPECT_NE(std::ferror(gone), 0) << "the writes did fail";
    (void)std::fclose(gone);
    ::sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_EQ(logLines(scratch.file("front.log")),
              (std::vector<std::string>{"first", "ERROR: second", "progress", "third"}));
}

TEST(ConsoleWriterTest, LogNeverFollowsALinkPlantedUnderItsName)
{
    ScratchDirectory scratch;
    {
        std::ofstream(scratch.file("target")) << "keep\n";
    }
    // The log's name already exists as a link to another file. After the print that file must
    // still hold its one line, so the record was not written through the link.
    std::filesystem::create_symlink(scratch.file("target"), scratch.file("front.log"));
    MemoryConsole console;
    ConsoleWriter writer(console.stream());
    writer.setLogPath(scratch.file("front.log"));
    writer.print("secret line");
    EXPECT_EQ(readLines(scratch.file("target")), std::vector<std::string>{"keep"});
}

} // namespace
