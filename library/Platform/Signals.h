// Process signals outside crashes (those are CrashHandler's).
//
// The console interrupt never ends the program once the library has started,
// nor does a termination request: SIGINT and SIGTERM are blocked in every
// thread and taken by one watcher thread with sigwait, which calls the
// registered callback on that ordinary thread, where logging is allowed
// (nothing is done inside a signal handler).
#pragma once

#include <functional>
#include <signal.h>

namespace tavu::platform {

// Ignores SIGPIPE, so a peer that closes a socket gives EPIPE on the write
// instead of ending the process.
void ignoreBrokenPipe() noexcept;

using InterruptCallback = std::function<void(int signalNumber)>;

// Blocks SIGINT and SIGTERM in the calling thread and starts the watcher
// thread, which calls callback for every one of them. Call it from the main thread before any
// other thread starts: threads inherit the blocked set (WorkerThread blocks
// it too). Results: kOk; kInvalidArgument when a watcher is already
// installed or callback is empty; kSystemError with errnoOut when the
// watcher thread cannot start (both are then unblocked again).
[[nodiscard]] int installInterruptWatcher(InterruptCallback callback, int& errnoOut);

// Stops and joins the watcher and gives both signals their former mask in the
// calling thread (call it from the thread that installed it). No effect
// when none is installed. Must not be called from the callback.
void uninstallInterruptWatcher() noexcept;

// The set of signals the watcher takes (SIGINT, SIGTERM), for threads that
// block it.
void blockInterruptSignals(sigset_t& previousOut) noexcept;

} // namespace tavu::platform
