// Process signals outside crashes (those are CrashHandler's).
//
// The console interrupt never ends the program once the library has started,
// nor does a termination request, a hang-up of its terminal or the quit key:
// SIGINT, SIGTERM, SIGHUP and SIGQUIT are blocked in every thread and taken
// by one watcher thread with sigwait, which calls the registered callback on
// that ordinary thread, where logging is allowed (nothing is done inside a
// signal handler).
#pragma once

#include <functional>
#include <signal.h>

namespace tavu::platform {

// Ignores SIGPIPE, so a peer that closes a socket gives EPIPE on the write
// instead of ending the process.
void ignoreBrokenPipe() noexcept;

using InterruptCallback = std::function<void(int signalNumber)>;

// Blocks the watched signals in the calling thread and starts the watcher
// thread, which calls callback for every one of them. Call it from the main thread before any
// other thread starts: threads inherit the blocked set (WorkerThread blocks
// it too). Results: kOk; kInvalidArgument when a watcher is already
// installed or callback is empty; kSystemError with errnoOut when the
// watcher thread cannot start (both are then unblocked again).
[[nodiscard]] int installInterruptWatcher(InterruptCallback callback, int& errnoOut);

// Stops and joins the watcher and gives the signals their former mask in the
// calling thread (call it from the thread that installed it). No effect
// when none is installed. Must not be called from the callback.
void uninstallInterruptWatcher() noexcept;

// The set of signals the watcher takes (SIGINT, SIGTERM, SIGHUP, SIGQUIT),
// for threads that block it.
void blockInterruptSignals(sigset_t& previousOut) noexcept;

} // namespace tavu::platform
