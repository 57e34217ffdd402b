#include "Platform/WorkerThread.h"

#include "Platform/CrashHandler.h"
#include "Platform/Result.h"
#include "Platform/Signals.h"
#include "Platform/Thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <utility>

namespace tavu::platform {

struct WorkerThread::State {
    Body body;
    WorkerThread* owner = nullptr;
    pthread_t handle{};
    // Set before the thread exists (its body may ask joinable()), cleared by join.
    std::atomic<bool> running{false};
    std::atomic<std::uint32_t> threadId{0};
    std::atomic<bool> stop{false};
    std::mutex startedLock;
    std::condition_variable started; // signalled once threadId is set
};

namespace {

// noexcept: an exception leaving the body calls std::terminate right here,
// with the throwing frames still on the stack for the crash report.
void* runWorker(void* argument) noexcept
{
    auto* state = static_cast<WorkerThread::State*>(argument);
    int crashErrno = 0;
    // A thread without its own crash stack still crashes loudly through the
    // process-wide handler; only a stack overflow would go unreported.
    (void)installCrashHandler(crashErrno);
    {
        std::lock_guard<std::mutex> guard(state->startedLock);
        state->threadId.store(currentThreadId());
    }
    state->started.notify_all();
    state->body(*state->owner);
    return nullptr;
}

} // namespace

WorkerThread::~WorkerThread()
{
    if (joinable()) {
        (void)join();
    }
}

int WorkerThread::start(Body body, int& errnoOut)
{
    errnoOut = 0;
    if (!body || joinable()) {
        return kInvalidArgument;
    }
    auto state = std::make_shared<State>();
    state->body = std::move(body);
    state->owner = this;

    // In place before the thread runs: its body may ask stopRequested().
    state->running = true;
    state_ = state;

    // The new thread inherits the mask, so the interrupt never lands on it.
    sigset_t previous;
    blockInterruptSignals(previous);
    const int created = ::pthread_create(&state->handle, nullptr, runWorker, state.get());
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (created != 0) {
        state_.reset();
        errnoOut = created;
        return kSystemError;
    }
    std::unique_lock<std::mutex> guard(state->startedLock);
    state->started.wait(guard, [&state] { return state->threadId.load() != 0; });
    return kOk;
}

int WorkerThread::join()
{
    if (!joinable() || ::pthread_equal(state_->handle, ::pthread_self()) != 0) {
        return kInvalidArgument;
    }
    ::pthread_join(state_->handle, nullptr);
    state_->running = false;
    return kOk;
}

bool WorkerThread::joinable() const noexcept
{
    return state_ != nullptr && state_->running;
}

std::uint32_t WorkerThread::threadId() const noexcept
{
    return state_ != nullptr ? state_->threadId.load() : 0;
}

void WorkerThread::requestStop() noexcept
{
    if (state_ != nullptr) {
        state_->stop.store(true);
    }
}

bool WorkerThread::stopRequested() const noexcept
{
    return state_ != nullptr && state_->stop.load();
}

} // namespace tavu::platform
