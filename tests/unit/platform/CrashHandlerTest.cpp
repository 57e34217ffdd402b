/*
 * Lets child processes crash in various ways and checks what they leave behind: the signal they
 * died of, the message on the console and the report file. crashInWorker runs a fault on a
 * WorkerThread in a child that has changed into a scratch directory, where the report is then
 * looked for; the tests with workers do not call installCrashHandler themselves. Those that crash
 * the main thread do. An exit status instead of a signal means that the child failed to set up or
 * survived the fault.
 */
#include "Platform/CrashHandler.h"

#include "Platform/ConsoleInput.h"
#include "Platform/Result.h"
#include "Platform/Thread.h"
#include "Platform/WorkerThread.h"
#include "PseudoTerminal.h"
#include "ScratchDirectory.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavu::platform {
namespace {

constexpr char kCreatedLine[] = "A minidump file has been created in the current directory.\n";

// The console lines before the one about the report file.
std::string screenStart()
{
    // Returning to column 0, writing 65 blanks and returning again wipes up to 65 columns of
    // whatever stood on the line.
    return "\r" + std::string(65, ' ') + "\r" +
           "ERROR: An unexpected problem occurred that prevents the firmware\n"
           "update operation from continuing.\n\n";
}

// Far beyond any thread stack; volatile so the recursion stays a recursion.
volatile int stackDepthLimit = 1 << 30;

// Each call takes over 1 KiB of stack, so 8 MiB would be gone after some 8000 calls, long before
// the limit of 2^30.
int overflowStack(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth > stackDepthLimit) {
        return 0;
    }
    // Using frame after the call keeps this from being a tail call, which could become a loop that
    // needs no stack.
    return overflowStack(depth + 1) + frame[0];
}

void touchForbiddenPage()
{
    // PROT_NONE maps the page but forbids access, so the write gives a real SIGSEGV rather than a
    // raised one.
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

// Runs fault on a worker thread of a child whose current directory is the
// scratch directory; returns the child's result. The worker writes its id
// into the pipe first so the test can find it in the report.
test::ChildResult crashInWorker(const std::string& directory, std::function<void()> fault)
{
    return test::runInChild([&directory, &fault] {
        if (::chdir(directory.c_str()) != 0) {
            ::_exit(10);
        }
        WorkerThread worker;
        int error = 0;
        // A child that is not killed exits with 10, 11 or 12: no chdir, no worker, or a fault
        // without effect. Callers check WIFSIGNALED first, so each of these fails the test.
        if (worker.start([&fault](WorkerThread&) { fault(); }, error) != kOk) {
            ::_exit(11);
        }
        (void)worker.join();
        ::_exit(12); // the fault did not end the process
    });
}

// As if the exception left main: nothing above catches it (the test
// framework in this child would).
void escapeUncaught(void (*thrower)()) noexcept
{
    // An exception leaving a noexcept function calls std::terminate, so it does not reach the
    // handlers further up.
    thrower();
}

std::string reportLine(const std::string& report, const std::string& label)
{
    // The newline in front ties the label to the start of a line. For "tavu crash report\nReason:
    // x\n", at is 17 and end 27, which gives the 9 characters "Reason: x", label included.
    const std::size_t at = report.find("\n" + label);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t end = report.find('\n', at + 1);
    return report.substr(at + 1, end - at - 1);
}

TEST(CrashHandlerTest, WorkerCrashesAreReportedAndEndTheProcess)
{
    struct Case {
        const char* name;
        std::function<void()> fault;
        int signalNumber;
        std::string reason;
    };
    // The signal numbers are those of Linux on x86 and ARM. An uncaught exception also ends in
    // SIGABRT, but its reason must give the exception's text instead of the signal.
    const Case cases[] = {
        {"segmentation fault", touchForbiddenPage, SIGSEGV, "Reason: signal 11 (SIGSEGV)"},
        {"stack overflow", [] { (void)overflowStack(0); }, SIGSEGV, "Reason: signal 11 (SIGSEGV)"},
        {"raised SIGBUS", [] { (void)::raise(SIGBUS); }, SIGBUS, "Reason: signal 7 (SIGBUS)"},
        {"raised SIGFPE", [] { (void)::raise(SIGFPE); }, SIGFPE, "Reason: signal 8 (SIGFPE)"},
        {"raised SIGILL", [] { (void)::raise(SIGILL); }, SIGILL, "Reason: signal 4 (SIGILL)"},
        {"abort", [] { ::abort(); }, SIGABRT, "Reason: signal 6 (SIGABRT)"},
        {"uncaught exception", [] { throw std::runtime_error("bay 3 went away"); }, SIGABRT,
         "Reason: uncaught exception: bay 3 went away"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new directory for each case, so that a report left by an earlier one cannot pass for
        // this one's.
        test::ScratchDirectory scratch;
        const test::ChildResult child = crashInWorker(scratch.path(), entry.fault);
        ASSERT_TRUE(WIFSIGNALED(child.status))
            << "exit status " << (WIFEXITED(child.status) ? WEXITSTATUS(child.status) : -1);
        EXPECT_EQ(WTERMSIG(child.status), entry.signalNumber);
        EXPECT_EQ(child.output, screenStart() + kCreatedLine);

        const std::string report = test::readFile(scratch.at(kCrashReportFileName));
        EXPECT_EQ(report.rfind("tavu crash report\n", 0), 0u) << report;
        EXPECT_EQ(reportLine(report, "Reason:"), entry.reason);
        const std::string thread = reportLine(report, "Thread id: ");
        const std::string process = reportLine(report, "Process id: ");
        EXPECT_FALSE(thread.empty());
        // 11 and 12 are the lengths of the two labels. On Linux the main thread's id equals the
        // process id, so a difference shows that another thread was reported.
        EXPECT_NE(thread.substr(11), process.substr(12)) << "not the main thread's id";
        const std::size_t backtrace = report.find("\nBacktrace:\n");
        ASSERT_NE(backtrace, std::string::npos);
        // The heading with its two newlines is 12 characters long; anything beyond it counts as a
        // frame.
        EXPECT_GT(report.size(), backtrace + 12) << "no frame in the backtrace";
        struct stat status {};
        ASSERT_EQ(::stat(scratch.at(kCrashReportFileName).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
}

TEST(CrashHandlerTest, FaultAddressIsInTheReport)
{
    test::ScratchDirectory scratch;
    const test::ChildResult child = crashInWorker(scratch.path(), [] {
        // A real fault at a known address the compiler cannot prove null.
        volatile std::uintptr_t address = 8;
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the bad pointer is the point
        *reinterpret_cast<volatile int*>(address) = 1;
    });
    ASSERT_TRUE(WIFSIGNALED(child.status));
    const std::string report = test::readFile(scratch.at(kCrashReportFileName));
    EXPECT_EQ(reportLine(report, "Fault address: "), "Fault address: 0x8");
}

TEST(CrashHandlerTest, OldReportIsReplaced)
{
    test::ScratchDirectory scratch;
    // If the old file were overwritten without being truncated, a shorter report would leave a run
    // of o's after it.
    test::writeFile(scratch.at(kCrashReportFileName), std::string(100000, 'o'));
    const test::ChildResult child = crashInWorker(scratch.path(), [] { (void)::raise(SIGSEGV); });
    ASSERT_TRUE(WIFSIGNALED(child.status));
    const std::string report = test::readFile(scratch.at(kCrashReportFileName));
    EXPECT_EQ(report.find("ooo"), std::string::npos);
    EXPECT_EQ(report.rfind("tavu crash report\n", 0), 0u);
}

// Telling the operator a report exists when there is none would send them
// looking for a file: the last line says it could not be written.
TEST(CrashHandlerTest, UnwritableReportIsNotAnnouncedAsWritten)
{
    test::ScratchDirectory scratch;
    // A directory of that name cannot be opened for writing even by root, whom file permissions
    // would not stop.
    ASSERT_EQ(::mkdir(scratch.at(kCrashReportFileName).c_str(), 0700), 0);
    const test::ChildResult child = crashInWorker(scratch.path(), [] { (void)::raise(SIGSEGV); });
    ASSERT_TRUE(WIFSIGNALED(child.status));
    EXPECT_EQ(WTERMSIG(child.status), SIGSEGV);
    EXPECT_EQ(child.output,
              screenStart() + "A minidump file could not be created in the current directory.\n");
}

TEST(CrashHandlerTest, MainThreadCrashAfterInstallIsReportedOnce)
{
    test::ScratchDirectory scratch;
    const std::string& directory = scratch.path();
    const test::ChildResult child = test::runInChild([&directory] {
        int error = 0;
        if (::chdir(directory.c_str()) != 0 || installCrashHandler(error) != kOk) {
            ::_exit(10);
        }
        // abort() from the terminate path must not print a second report.
        escapeUncaught([] { throw std::logic_error("main gave up"); });
    });
    ASSERT_TRUE(WIFSIGNALED(child.status));
    EXPECT_EQ(WTERMSIG(child.status), SIGABRT);
    EXPECT_EQ(child.output, screenStart() + kCreatedLine);
    const std::string report = test::readFile(scratch.at(kCrashReportFileName));
    EXPECT_EQ(reportLine(report, "Reason:"), "Reason: uncaught exception: main gave up");
    // Here the two ids must be equal, as the crash is on the main thread.
    EXPECT_EQ(reportLine(report, "Thread id: ").substr(11),
              reportLine(report, "Process id: ").substr(12));
}

TEST(CrashHandlerTest, ThreadsCrashingTogetherGiveOneReport)
{
    test::ScratchDirectory scratch;
    const std::string& directory = scratch.path();
    const test::ChildResult child = test::runInChild([&directory] {
        if (::chdir(directory.c_str()) != 0) {
            ::_exit(10);
        }
        std::atomic<bool> go{false};
        WorkerThread first;
        WorkerThread second;
        // Both workers spin until go is set, so neither crashes before the other has been started
        // and the two faults come close together.
        const auto crash = [&go](WorkerThread&) {
            while (!go.load()) {
                yieldThread();
            }
            touchForbiddenPage();
        };
        int error = 0;
        if (first.start(crash, error) != kOk || second.start(crash, error) != kOk) {
            ::_exit(11);
        }
        go = true;
        (void)first.join();
        (void)second.join();
        ::_exit(12);
    });
    ASSERT_TRUE(WIFSIGNALED(child.status));
    EXPECT_EQ(WTERMSIG(child.status), SIGSEGV);
    // The exact comparison fails if the second thread adds a message of its own.
    EXPECT_EQ(child.output, screenStart() + kCreatedLine);
}

// A crash while a password prompt has echo off must not leave the
// operator's terminal without echo.
TEST(CrashHandlerTest, CrashDuringAPromptRestoresTheTerminal)
{
    test::ScratchDirectory scratch;
    test::PseudoTerminal pty;
    const int terminal = pty.terminal();
    const std::string& directory = scratch.path();
    const test::ChildResult child = test::runInChild([terminal, &directory] {
        // The signal kills the child while console is still in scope, so its destructor does not
        // run and the crash path has to restore the terminal.
        RawConsole console(terminal);
        if (!console.echoDisabled() || ::chdir(directory.c_str()) != 0) {
            ::_exit(10);
        }
        int error = 0;
        if (installCrashHandler(error) != kOk) {
            ::_exit(11);
        }
        (void)::raise(SIGSEGV);
    });
    ASSERT_TRUE(WIFSIGNALED(child.status));
    EXPECT_EQ(WTERMSIG(child.status), SIGSEGV);
    EXPECT_NE(pty.localFlags() & ECHO, 0u);
    EXPECT_NE(pty.localFlags() & ICANON, 0u);
}

} // namespace
} // namespace tavu::platform
