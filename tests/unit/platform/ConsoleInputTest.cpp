/*
 * Feeds bytes to RawConsole through a pipe or a pseudo-terminal and checks which keys readKey
 * makes of them and what happens to the terminal's echo and line mode. expectKeys does the
 * reading, and the pseudo-terminal's flags show whether the settings were switched off and brought
 * back. They must come back when the console is destroyed, when a signal ends the process and on
 * the crash path. Signals meant to kill are raised in a child process, and the parent then looks
 * at the terminal it still holds.
 */
#include "Platform/ConsoleInput.h"

#include "Platform/Clock.h"
#include "Platform/Result.h"
#include "Platform/Signals.h"
#include "PseudoTerminal.h"
#include "ScratchDirectory.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tavu::platform {
namespace {

using test::PseudoTerminal;

struct Expected {
    KeyKind kind;
    char ch;
};

// Reads keys until the end of input and checks every one and the end.
void expectKeys(RawConsole& console, const std::vector<Expected>& expected)
{
    // Reads just as many keys as are expected, so on a terminal it does not block waiting for
    // more. Tests that care about the end of input call readKey once more themselves.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "key " << i);
        Key key;
        int error = 0;
        ASSERT_EQ(console.readKey(key, error), kOk);
        EXPECT_EQ(key.kind, expected[i].kind);
        EXPECT_EQ(key.ch, expected[i].ch);
    }
}

// Owns both ends of a pipe. Bytes wait in the kernel's buffer until they are read, so a test can
// write, close and then read in one thread.
class Pipe {
public:
    Pipe()
    {
        if (::pipe(fds_) != 0) {
            ADD_FAILURE() << "pipe";
        }
    }
    ~Pipe()
    {
        closeWriter();
        ::close(fds_[0]);
    }
    void write(const std::string& bytes)
    {
        ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void closeWriter()
    {
        if (fds_[1] >= 0) {
            ::close(fds_[1]);
            // Marks the end as closed, since the destructor calls closeWriter again and must not
            // close a descriptor number that has been reused.
            fds_[1] = -1;
        }
    }
    [[nodiscard]] int reader() const { return fds_[0]; }

private:
    int fds_[2] = {-1, -1};
};

TEST(ConsoleInputTest, PipeGivesKeysThenEndOfInputForEver)
{
    Pipe input;
    // Eleven bytes that give one key each. On a pipe '\r' is no Return, whereas the terminal test
    // below gets an enter key for it.
    input.write(std::string("a Z~{\r\n\x7f\b\x03\xe9", 11));
    // Each escape sequence must be consumed whole and give one key whose ch is the escape byte; a
    // leftover such as the 'A' of arrow up would show as a typed letter.
    input.write("\x1b[3~"  // Delete
                "\x1b[A"   // arrow up: not a letter
                "\x1bOP"   // F1
                "\x1b[15~" // F5
                "\x1b[24~" // F12
                "\x1b[5~"  // Page Up
                "\x04"     // Ctrl-D is only the end on a terminal
                "x\n");
    // Without this, readKey would block after the last byte instead of reporting the end.
    input.closeWriter();

    RawConsole console(input.reader());
    EXPECT_FALSE(console.isTerminal());
    EXPECT_FALSE(console.echoDisabled());
    expectKeys(console, {
                            {KeyKind::character, 'a'},      {KeyKind::character, ' '},
                            {KeyKind::character, 'Z'},      {KeyKind::character, '~'},
                            {KeyKind::character, '{'},      {KeyKind::other, '\r'},
                            {KeyKind::enter, '\n'},         {KeyKind::backspace, '\x7f'},
                            {KeyKind::backspace, '\b'},     {KeyKind::other, '\x03'},
                            {KeyKind::character, '\xe9'},   {KeyKind::deleteKey, '\x1b'},
                            {KeyKind::other, '\x1b'},       {KeyKind::functionKey, '\x1b'},
                            {KeyKind::functionKey, '\x1b'}, {KeyKind::functionKey, '\x1b'},
                            {KeyKind::other, '\x1b'},       {KeyKind::other, '\x04'},
                            {KeyKind::character, 'x'},      {KeyKind::enter, '\n'},
                        });
    for (int round = 0; round < 3; ++round) {
        Key key;
        int error = 0;
        EXPECT_EQ(console.readKey(key, error), kEndOfInput);
    }
}

TEST(ConsoleInputTest, LoneEscapeAtTheEndIsAKeyOfItsOwn)
{
    Pipe input;
    // An escape byte may start a sequence, so the reader has to look further; the end of input
    // must turn it into a key, not swallow it.
    input.write("\x1b");
    input.closeWriter();
    RawConsole console(input.reader());
    expectKeys(console, {{KeyKind::other, '\x1b'}});
    Key key;
    int error = 0;
    EXPECT_EQ(console.readKey(key, error), kEndOfInput);
}

TEST(ConsoleInputTest, ReadErrorIsReportedWithErrno)
{
    RawConsole console(-1);
    Key key;
    int error = 0;
    EXPECT_EQ(console.readKey(key, error), kSystemError);
    EXPECT_EQ(error, EBADF);
}

TEST(ConsoleInputTest, TerminalReadsKeysWithoutEchoAndRestoresIt)
{
    PseudoTerminal pty;
    // The terminal has to start with echo on, or the check after the console is gone would prove
    // nothing.
    ASSERT_NE(pty.localFlags() & ECHO, 0u);
    {
        RawConsole console(pty.terminal());
        EXPECT_TRUE(console.isTerminal());
        ASSERT_TRUE(console.echoDisabled());
        EXPECT_EQ(pty.localFlags() & (ECHO | ICANON), 0u);
        struct sigaction during {};
        ::sigaction(SIGINT, nullptr, &during);
        EXPECT_NE(during.sa_handler, SIG_DFL) << "an interrupt would leave echo off";

        // Keys arrive one by one, before any Return.
        pty.type("s");
        expectKeys(console, {{KeyKind::character, 's'}});
        pty.type("3cr\x7f\r");
        expectKeys(console, {{KeyKind::character, '3'},
                             {KeyKind::character, 'c'},
                             {KeyKind::character, 'r'},
                             {KeyKind::backspace, '\x7f'},
                             {KeyKind::enter, '\n'}});
        EXPECT_EQ(pty.screen(), "") << "typed keys were echoed";

        // With ICANON off the terminal driver no longer turns Ctrl-D into an end of file: the byte
        // arrives and the console has to interpret it.
        pty.type("\x04");
        Key key;
        int error = 0;
        EXPECT_EQ(console.readKey(key, error), kEndOfInput) << "Ctrl-D";
    }
    EXPECT_NE(pty.localFlags() & ECHO, 0u);
    EXPECT_NE(pty.localFlags() & ICANON, 0u);
    // The guard went with the console: the interrupt means what it did.
    struct sigaction after {};
    ::sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
}

// The operator interrupts a password prompt before the library took over the
// interrupt: the process ends as before, but the terminal echoes again.
TEST(ConsoleInputTest, InterruptDuringRawInputRestoresTheTerminal)
{
    struct Case {
        int signalNumber;
    };
    for (const Case entry : {Case{SIGINT}, Case{SIGTERM}, Case{SIGHUP}}) {
        SCOPED_TRACE(entry.signalNumber);
        PseudoTerminal pty;
        const int terminal = pty.terminal();
        // Exit status 3 means echo was not off, 4 that the process outlived the signal; neither
        // counts as WIFSIGNALED. A killed process runs no destructors, so the restoring cannot
        // come from the console's.
        const test::ChildResult child = test::runInChild([terminal, entry] {
            RawConsole console(terminal);
            if (!console.echoDisabled()) {
                ::_exit(3);
            }
            (void)::raise(entry.signalNumber);
            ::_exit(4);
        });
        ASSERT_TRUE(WIFSIGNALED(child.status));
        EXPECT_EQ(WTERMSIG(child.status), entry.signalNumber);
        EXPECT_NE(pty.localFlags() & ECHO, 0u);
    }
}

TEST(ConsoleInputTest, NestedConsoleLeavesTheSettingsToTheOuterOne)
{
    PseudoTerminal pty;
    {
        RawConsole outer(pty.terminal());
        ASSERT_TRUE(outer.echoDisabled());
        {
            RawConsole inner(pty.terminal());
            // inner reports echo as off although outer changed the settings and has to restore
            // them.
            EXPECT_TRUE(inner.echoDisabled());
            pty.type("k");
            expectKeys(inner, {{KeyKind::character, 'k'}});
        }
        EXPECT_EQ(pty.localFlags() & ECHO, 0u) << "inner console ended the outer one's mode";
        pty.type("j");
        expectKeys(outer, {{KeyKind::character, 'j'}});
        EXPECT_EQ(pty.screen(), "");
    }
    EXPECT_NE(pty.localFlags() & ECHO, 0u) << "echo not restored after nesting";
}

// After library start-up the interrupt is the watcher's: a prompt goes on
// reading, still without echo.
TEST(ConsoleInputTest, InterruptTakenByTheWatcherLeavesThePromptReading)
{
    PseudoTerminal pty;
    std::atomic<int> interrupts{0};
    int error = 0;
    // Installed before the console, so that the console finds the interrupt already taken.
    ASSERT_EQ(installInterruptWatcher([&interrupts](int) { ++interrupts; }, error), kOk);
    {
        RawConsole console(pty.terminal());
        ASSERT_TRUE(console.echoDisabled());
        ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
        // The callback need not have run when kill() returns, so the count is polled; the deadline
        // turns a lost signal into a failure instead of a hang.
        const auto deadline = clock().now() + std::chrono::seconds(10);
        while (interrupts.load() == 0 && clock().now() < deadline) {
            sleepMs(1);
        }
        EXPECT_EQ(interrupts.load(), 1);
        EXPECT_EQ(pty.localFlags() & ECHO, 0u);
        pty.type("q");
        expectKeys(console, {{KeyKind::character, 'q'}});
    }
    uninstallInterruptWatcher();
    EXPECT_NE(pty.localFlags() & ECHO, 0u);
}

TEST(ConsoleInputTest, CrashPathRestoresTheTerminal)
{
    PseudoTerminal pty;
    RawConsole console(pty.terminal());
    ASSERT_TRUE(console.echoDisabled());
    // Called while the console still exists, as in a crash, where its destructor would not run.
    restoreConsoleSettings();
    EXPECT_NE(pty.localFlags() & ECHO, 0u);
}

} // namespace
} // namespace tavu::platform
