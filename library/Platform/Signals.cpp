#include "Platform/Signals.h"

#include "Platform/Result.h"

#include <atomic>
#include <mutex>
#include <pthread.h>
#include <utility>

namespace tavu::platform {
namespace {

// One watcher per process; install and uninstall come from the main thread.
struct Watcher {
    std::mutex lock; // guards every field below against concurrent install/uninstall
    bool installed = false;
    pthread_t thread{};
    sigset_t previousMask{};
    InterruptCallback callback;
    std::atomic<bool> stopping{false};
};

Watcher& watcher()
{
    static Watcher instance;
    return instance;
}

sigset_t interruptSet()
{
    sigset_t set;
    ::sigemptyset(&set);
    ::sigaddset(&set, SIGINT);
    // A termination request (kill, a service manager) would otherwise end
    // the process at once, mid-update, leaving the temporary Bayward
    // administrator, the update lock and half-activated modules behind: it
    // is taken like the interrupt.
    ::sigaddset(&set, SIGTERM);
    // A hang-up (the operator's remote session dropped) and the quit key end
    // the process just as abruptly, with a core on top for the latter.
    ::sigaddset(&set, SIGHUP);
    ::sigaddset(&set, SIGQUIT);
    return set;
}

void* watchInterrupts(void* argument) noexcept
{
    auto* state = static_cast<Watcher*>(argument);
    const sigset_t set = interruptSet();
    for (;;) {
        int signalNumber = 0;
        if (::sigwait(&set, &signalNumber) != 0) {
            continue;
        }
        // uninstall wakes us with a SIGINT aimed at this thread.
        if (state->stopping.load()) {
            return nullptr;
        }
        state->callback(signalNumber);
    }
}

} // namespace

void ignoreBrokenPipe() noexcept
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
}

void blockInterruptSignals(sigset_t& previousOut) noexcept
{
    const sigset_t set = interruptSet();
    ::pthread_sigmask(SIG_BLOCK, &set, &previousOut);
}

int installInterruptWatcher(InterruptCallback callback, int& errnoOut)
{
    errnoOut = 0;
    Watcher& state = watcher();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!callback || state.installed) {
        return kInvalidArgument;
    }
    state.callback = std::move(callback);
    state.stopping.store(false);
    blockInterruptSignals(state.previousMask);
    const int created = ::pthread_create(&state.thread, nullptr, watchInterrupts, &state);
    if (created != 0) {
        ::pthread_sigmask(SIG_SETMASK, &state.previousMask, nullptr);
        state.callback = nullptr;
        errnoOut = created;
        return kSystemError;
    }
    state.installed = true;
    return kOk;
}

void uninstallInterruptWatcher() noexcept
{
    Watcher& state = watcher();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.installed) {
        return;
    }
    state.stopping.store(true);
    ::pthread_kill(state.thread, SIGINT);
    ::pthread_join(state.thread, nullptr);
    state.installed = false;
    state.callback = nullptr;
    ::pthread_sigmask(SIG_SETMASK, &state.previousMask, nullptr);
}

} // namespace tavu::platform
