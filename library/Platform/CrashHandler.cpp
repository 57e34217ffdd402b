/*
 * Reports a crash to the operator and to a file, then ends the process by the same signal.
 * Installation sets the signal and terminate handlers once for the process, and gives each calling
 * thread its own alternate stack. A fatal signal and an uncaught exception enter by different
 * handlers but take one path from there: claim the report, restore the console, print the notice,
 * write the file, die. The claim comes first because the exception text and the report file are
 * shared by all threads. Nothing on that path returns to the code that crashed.
 */
#include "Platform/CrashHandler.h"

#include "Platform/ConsoleInput.h"
#include "Platform/Result.h"
#include "Platform/Thread.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

// Everything reached from a signal handler below uses only async-signal-safe
// calls: write, open, close, time, sigaction, pthread_sigmask, raise, pause,
// tcsetattr, and backtrace, whose first (allocating) call is made at
// installation.
namespace tavu::platform {
namespace {

// The table drives three things: which signals get the handler, which are blocked while it runs,
// and the name printed in the report. The names are literals, so a handler can print them without
// allocating.
struct FatalSignal {
    int number;
    const char* name;
};
constexpr FatalSignal kFatalSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"},
    {SIGILL, "SIGILL"},   {SIGABRT, "SIGABRT"},
};

// The first return moves to the start of the line, the spaces overwrite a partly written line such
// as a progress display, and the second return lets the message start at column one.
constexpr char kBlankLine[] =
    "\r                                                                 \r";
constexpr char kCrashLine1[] = "ERROR: An unexpected problem occurred that prevents the firmware\n";
constexpr char kCrashLine2[] = "update operation from continuing.\n\n";
constexpr char kReportWritten[] = "A minidump file has been created in the current directory.\n";
constexpr char kReportFailed[] = "A minidump file could not be created in the current directory.\n";

constexpr std::size_t kAltStackBytes = std::size_t{64} * 1024;
constexpr int kMaxFrames = 64;

// The thread that is writing the report; 0 while nobody is.
std::atomic<std::uint32_t> reportingThread{0};
// what() of the uncaught exception, copied before the report starts.
char exceptionText[512];

// A write may take only part of the text: if 10 of 30 bytes go out, the loop continues with the
// remaining 20. An interrupted write is repeated; any other error, or a write of nothing, gives up
// silently, since a crashing process has nowhere to report it.
void writeAll(int fd, const char* text, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, std::strlen(text));
}

// Fills the buffer from its end, lowest digit first, so no reversal is needed: 255 in base 16
// stores 'f', then 'f' before it. The loop body runs once even for zero, which prints "0". The
// base must be 2 to 16 to stay within the digit string; 24 places hold the 20 decimal digits of
// the largest 64-bit value.
void writeNumber(int fd, unsigned long long value, unsigned base)
{
    char digits[24];
    std::size_t at = sizeof(digits);
    do {
        digits[--at] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && at > 0);
    writeAll(fd, digits + at, sizeof(digits) - at);
}

const char* signalName(int number)
{
    for (const FatalSignal& entry : kFatalSignals) {
        if (entry.number == number) {
            return entry.name;
        }
    }
    return "unknown";
}

// SIGABRT is left out because it is raised by a call, not by an access to some address.
bool hasFaultAddress(int number)
{
    return number == SIGSEGV || number == SIGBUS || number == SIGFPE || number == SIGILL;
}

void writeReason(int fd, int number, const void* faultAddress, bool fromException)
{
    if (fromException) {
        writeText(fd, "Reason: uncaught exception: ");
        writeText(fd, exceptionText);
        writeText(fd, "\n");
        return;
    }
    writeText(fd, "Reason: signal ");
    writeNumber(fd, static_cast<unsigned>(number), 10);
    writeText(fd, " (");
    writeText(fd, signalName(number));
    writeText(fd, ")\n");
    if (hasFaultAddress(number)) {
        writeText(fd, "Fault address: 0x");
        writeNumber(fd, reinterpret_cast<std::uintptr_t>(faultAddress), 16);
        writeText(fd, "\n");
    }
}

bool writeReport(int number, const void* faultAddress, bool fromException)
{
    // An earlier report is overwritten. O_NOFOLLOW makes the open fail if the name is a symbolic
    // link, so the link's target is not truncated; mode 0600 keeps a newly created report readable
    // by its owner only.
    const int fd =
        ::open(kCrashReportFileName, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    writeText(fd, "tavu crash report\n");
    writeReason(fd, number, faultAddress, fromException);
    writeText(fd, "Time: ");
    writeNumber(fd, static_cast<unsigned long long>(::time(nullptr)), 10);
    writeText(fd, " (seconds since 1970-01-01 UTC)\nProcess id: ");
    writeNumber(fd, currentProcessId(), 10);
    writeText(fd, "\nThread id: ");
    writeNumber(fd, currentThreadId(), 10);
    writeText(fd, "\nBacktrace:\n");
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
    return ::close(fd) == 0;
}

// Inside a handler the signal is still blocked, so raise alone would leave it pending. Restoring
// the default action and then unblocking makes raise end the process at once, with the signal in
// its exit status. The _exit call is the fallback should raise return: 139 for SIGSEGV (11).
[[noreturn]] void dieBy(int number)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
    sigset_t set;
    ::sigemptyset(&set);
    ::sigaddset(&set, number);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    (void)::raise(number);
    ::_exit(128 + number);
}

// Makes the calling thread the one that reports. Another crashing thread
// waits for it to end the process; a fault inside the report ends it at once.
void claimReport(int number)
{
    const std::uint32_t self = currentThreadId();
    // A failed exchange stores the current holder in expected, which tells a second fault on this
    // thread from a crash on another one.
    std::uint32_t expected = 0;
    if (!reportingThread.compare_exchange_strong(expected, self)) {
        if (expected == self) {
            dieBy(number); // the report itself failed: leave without it
        }
        // Another thread is reporting and will end the process; do not end
        // it first with half a report.
        for (;;) {
            ::pause();
        }
    }
}

[[noreturn]] void reportAndDie(int number, const void* faultAddress, bool fromException)
{
    // Comes before any output: dieBy runs no destructors, so a RawConsole would otherwise leave
    // the terminal without echo.
    restoreConsoleSettings();
    writeText(STDOUT_FILENO, kBlankLine);
    writeText(STDOUT_FILENO, kCrashLine1);
    writeText(STDOUT_FILENO, kCrashLine2);
    const bool written = writeReport(number, faultAddress, fromException);
    writeText(STDOUT_FILENO, written ? kReportWritten : kReportFailed);
    dieBy(number);
}

void onFatalSignal(int number, siginfo_t* info, void* /*context*/)
{
    claimReport(number);
    reportAndDie(number, info != nullptr ? info->si_addr : nullptr, false);
}

void onTerminate()
{
    claimReport(SIGABRT); // before exceptionText is written
    // The default text stays when the exception is of some other type. strncpy fills the rest of
    // its range with zeros, so a shorter what() leaves no tail of this text, and the last byte of
    // the array is never written and stays zero.
    std::strncpy(exceptionText, "not a std::exception", sizeof(exceptionText) - 1);
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            // Throwing it again is how the handler learns the type and reaches what().
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            std::strncpy(exceptionText, error.what(), sizeof(exceptionText) - 1);
        } catch (...) {
        }
    } else {
        std::strncpy(exceptionText, "std::terminate without an exception",
                     sizeof(exceptionText) - 1);
    }
    reportAndDie(SIGABRT, nullptr, true);
}

int installProcessHandlers()
{
    // The first backtrace loads the unwinder, which allocates: do it now.
    void* frames[2];
    (void)::backtrace(frames, 2);

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    // SA_ONSTACK moves the handler to the alternate stack; after a stack overflow there would be
    // no room for its frame on the normal one.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ::sigemptyset(&action.sa_mask);
    // Blocks the whole set during the handler, so a second fatal signal sent to this thread cannot
    // interrupt a report half way.
    for (const FatalSignal& entry : kFatalSignals) {
        ::sigaddset(&action.sa_mask, entry.number);
    }
    for (const FatalSignal& entry : kFatalSignals) {
        if (::sigaction(entry.number, &action, nullptr) != 0) {
            return errno;
        }
    }
    std::set_terminate(onTerminate);
    return 0;
}

// The calling thread's alternate signal stack; the one it had before (the
// sanitizers keep their own) comes back when the thread ends.
class AltStack {
public:
    int install()
    {
        if (memory_ != nullptr) {
            return 0;
        }
        const long minimum = ::sysconf(_SC_SIGSTKSZ);
        // sysconf returns -1 when it has no value; 64 KiB is then used. A larger system minimum
        // wins, as the saved register state can be big on some processors.
        size_ = std::max<std::size_t>(kAltStackBytes, minimum > 0 ? std::size_t(minimum) : 0);
        void* memory =
            ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            return errno;
        }
        stack_t stack{};
        stack.ss_sp = memory;
        stack.ss_size = size_;
        if (::sigaltstack(&stack, &previous_) != 0) {
            // Saved first because munmap may change errno.
            const int error = errno;
            ::munmap(memory, size_);
            return error;
        }
        // Set only once the stack is in force, so after a failure the destructor has nothing to
        // undo and a later call can try again.
        memory_ = memory;
        return 0;
    }

    ~AltStack()
    {
        if (memory_ == nullptr) {
            return;
        }
        // The kernel must stop using this memory before it is unmapped, so the earlier state is
        // put back first: disabled if there was no stack, otherwise the earlier stack.
        if ((previous_.ss_flags & SS_DISABLE) != 0) {
            stack_t disable{};
            disable.ss_flags = SS_DISABLE;
            ::sigaltstack(&disable, nullptr);
        } else {
            ::sigaltstack(&previous_, nullptr);
        }
        ::munmap(memory_, size_);
    }

private:
    void* memory_ = nullptr;
    std::size_t size_ = 0;
    stack_t previous_{};
};

} // namespace

int installCrashHandler(int& errnoOut)
{
    errnoOut = 0;
    static std::once_flag once;
    // Kept for the whole process: after a failed installation every later call, on any thread,
    // returns the same error without another attempt.
    static int processError = 0;
    std::call_once(once, [] { processError = installProcessHandlers(); });
    if (processError != 0) {
        errnoOut = processError;
        return kSystemError;
    }
    // Built when a thread first gets here and destroyed when that thread ends; further calls on
    // the thread find the stack in place.
    thread_local AltStack altStack;
    const int stackError = altStack.install();
    if (stackError != 0) {
        errnoOut = stackError;
        return kSystemError;
    }
    return kOk;
}

} // namespace tavu::platform
