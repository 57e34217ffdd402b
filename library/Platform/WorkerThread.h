// The one way the library starts a thread: the new thread first installs the
// crash handling for itself (alternate signal stack, process-wide handlers),
// records its kernel thread id where the owner can read it, and keeps the
// console interrupt blocked so that only the interrupt watcher takes it.
//
// There is no forced termination: a thread that must end early is asked to
// through its stop flag. Its body checks stopRequested() where it decides, and
// the waits of the program (the real clock's pauses, socket waits, SSH and
// SOAP calls) end early for it on their own: they ask
// currentThreadStopRequested(). A thread that does not end in time can be let
// go (abandon), never killed.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace tavu::platform {

class WorkerThread {
public:
    using Body = std::function<void(WorkerThread& self)>;

    WorkerThread() = default;
    // Joins a thread that is still joinable: an owner going away never leaves
    // a thread running on its data.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    // Moving is only allowed while no thread runs (the body holds a reference
    // to this object).
    WorkerThread(WorkerThread&&) = delete;
    WorkerThread& operator=(WorkerThread&&) = delete;

    // Starts body on a new thread and returns once the thread has recorded
    // its id. Results: kOk; kInvalidArgument when a thread is already
    // running or body is empty; kSystemError with errnoOut set when the
    // thread could not be created. An exception escaping body is a crash
    // (crash report, process ends), like a fault.
    [[nodiscard]] int start(Body body, int& errnoOut);

    // Waits for the thread to end. kOk, or kInvalidArgument when there is no
    // thread to join (never started, already joined, or called from the
    // thread itself).
    [[nodiscard]] int join();

    [[nodiscard]] bool joinable() const noexcept;

    // The kernel id of the thread (as in log records); 0 before start().
    [[nodiscard]] std::uint32_t threadId() const noexcept;

    // Cooperative stop: the owner asks, the body and the thread's waits look.
    void requestStop() noexcept;
    [[nodiscard]] bool stopRequested() const noexcept;

    // True once the body has returned (the thread may still be on its way
    // out); false before start().
    [[nodiscard]] bool finished() const noexcept;
    // Waits up to `realTime` for the body to return; true when it has.
    // A plain wait of real time: it does not end early on a stop request of
    // the waiting thread.
    [[nodiscard]] bool waitFinished(std::chrono::nanoseconds realTime) const;

    // Lets the thread run on by itself: it is no longer joined (not by join(),
    // nor by the destructor) and releases its own resources when its body
    // returns. From then on the body must not touch `self` or anything else
    // that it does not keep alive itself. kOk, or kInvalidArgument when there
    // is no thread to let go (never started, already joined or let go).
    [[nodiscard]] int abandon();

    struct State;

private:
    std::shared_ptr<State> state_;
};

// True when the calling thread runs the body of a WorkerThread whose stop
// was requested; false on any other thread.
[[nodiscard]] bool currentThreadStopRequested() noexcept;

// Blocks the calling thread for `duration` of real time, or, on a worker
// thread, until its stop is requested, whichever comes first.
void sleepUnlessStopped(std::chrono::nanoseconds duration);

} // namespace tavu::platform
