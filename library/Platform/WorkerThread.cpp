#include "Platform/WorkerThread.h"

#include "Platform/CrashHandler.h"
#include "Platform/Result.h"
#include "Platform/Signals.h"
#include "Platform/Thread.h"

#ifdef TAVU_TEST_TIME_SCALE
#include "Platform/PauseAccount.h"
#endif

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <utility>

namespace tavu::platform {

struct WorkerThread::State {
    Body body;
    WorkerThread* owner = nullptr;
    pthread_t handle{};
    // Set before the thread exists (its body may ask joinable()), cleared by
    // join and abandon.
    std::atomic<bool> running{false};
    std::atomic<std::uint32_t> threadId{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::mutex startedLock;
    std::condition_variable started; // signalled once threadId is set
    std::mutex stopLock;
    std::condition_variable stopSignal;     // signalled when stop is set
    std::condition_variable finishedSignal; // signalled when finished is set
};

namespace {

// The state of the worker running on this thread; null on other threads.
// The thread keeps its state alive (runWorker) for as long as it runs.
thread_local WorkerThread::State* currentWorker = nullptr;

// noexcept: an exception leaving the body calls std::terminate right here,
// with the throwing frames still on the stack for the crash report.
void* runWorker(void* argument) noexcept
{
    // The thread's own hold on its state: an abandoned thread outlives its
    // owner.
    const std::unique_ptr<std::shared_ptr<WorkerThread::State>> hold(
        static_cast<std::shared_ptr<WorkerThread::State>*>(argument));
    WorkerThread::State* state = hold->get();
    currentWorker = state;
#ifdef TAVU_TEST_TIME_SCALE
    // Working from its first instruction, whether or not it ever pauses.
    countThreadInPauses();
#endif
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
    // What the body held goes now, on this thread, even when nobody joins it.
    state->body = nullptr;
    {
        const std::lock_guard<std::mutex> ended(state->stopLock);
        state->finished = true;
    }
    state->finishedSignal.notify_all();
    currentWorker = nullptr;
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
    auto* threadHold = new std::shared_ptr<State>(state);
    const int created = ::pthread_create(&state->handle, nullptr, runWorker, threadHold);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (created != 0) {
        delete threadHold;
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
    if (state_ == nullptr) {
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(state_->stopLock);
        state_->stop.store(true);
    }
    state_->stopSignal.notify_all();
}

bool WorkerThread::stopRequested() const noexcept
{
    return state_ != nullptr && state_->stop.load();
}

bool WorkerThread::finished() const noexcept
{
    return state_ != nullptr && state_->finished.load();
}

bool WorkerThread::waitFinished(std::chrono::nanoseconds realTime) const
{
    if (state_ == nullptr) {
        return false;
    }
    State& state = *state_;
    std::unique_lock<std::mutex> hold(state.stopLock);
    return state.finishedSignal.wait_for(hold, realTime, [&state] { return state.finished.load(); });
}

int WorkerThread::abandon()
{
    if (!joinable()) {
        return kInvalidArgument;
    }
    ::pthread_detach(state_->handle);
    state_->running = false;
    return kOk;
}

bool currentThreadStopRequested() noexcept
{
    const WorkerThread::State* state = currentWorker;
    return state != nullptr && state->stop.load();
}

void sleepUnlessStopped(std::chrono::nanoseconds duration)
{
    WorkerThread::State* state = currentWorker;
    if (state == nullptr) {
        std::this_thread::sleep_for(duration);
        return;
    }
    std::unique_lock<std::mutex> hold(state->stopLock);
    state->stopSignal.wait_for(hold, duration, [state] { return state->stop.load(); });
}

} // namespace tavu::platform
