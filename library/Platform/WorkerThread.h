// The one way the library starts a thread: the new thread first installs the
// crash handling for itself (alternate signal stack, process-wide handlers),
// records its kernel thread id where the owner can read it, and keeps the
// console interrupt blocked so that only the interrupt watcher takes it.
//
// There is no forced termination: a thread that must end early is asked to
// through its stop flag, and its body checks stopRequested() at its pauses.
#pragma once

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

    // Cooperative stop: the owner asks, the body looks.
    void requestStop() noexcept;
    [[nodiscard]] bool stopRequested() const noexcept;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace tavu::platform
