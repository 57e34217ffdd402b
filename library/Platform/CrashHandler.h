// What happens when the program crashes: a fatal signal (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT) or a C++ exception nobody caught. The handler
// blanks the console line, tells the operator on standard output, writes a
// text crash report "Minidump.dmp" into the current directory (signal, fault
// address, thread and process id, backtrace) and ends the process by
// raising the signal again with its default action (SIGABRT for an
// exception), so the exit status tells what happened.
//
// The handler runs on an alternate signal stack so that a stack overflow is
// reported too; that stack is per thread, which is why every thread that can
// crash installs it (WorkerThread does so for its threads).
#pragma once

namespace tavu::platform {

inline constexpr const char* kCrashReportFileName = "Minidump.dmp";

// Installs the process-wide handlers (once) and the alternate signal stack
// of the calling thread (once per thread, released when the thread ends).
// Results: kOk; kSystemError with errnoOut when a handler or the stack
// could not be installed.
[[nodiscard]] int installCrashHandler(int& errnoOut);

} // namespace tavu::platform
