/*
 * Runs delayed actions on one thread, taking them from a map ordered by due time. The mutex and
 * condition variable are shared by that thread, by callers that add actions and by callers blocked
 * in wait, so a stop wakes them all.
 */
#include "Scheduler.h"

#include "Platform/Clock.h"

namespace tavu::sim {

Scheduler::Scheduler() : thread_([this] { run(); }) {}

std::chrono::steady_clock::duration Scheduler::scaled(int delayMs, bool scaleTime)
{
    // With a time scale of 10, a delay of 5000 ms lasts 500 ms of real time.
    const auto real = std::chrono::duration<double, std::milli>(delayMs) /
                      (scaleTime ? platform::timeScale() : 1.0);
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(real);
}

void Scheduler::after(int delayMs, std::function<void()> action, bool scaleTime)
{
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (stopping_) {
            return;
        }
        pending_.emplace(std::chrono::steady_clock::now() + scaled(delayMs, scaleTime),
                         std::move(action));
    }
    changed_.notify_all();
}

bool Scheduler::wait(int delayMs)
{
    std::unique_lock<std::mutex> hold(mutex_);
    return !changed_.wait_for(hold, scaled(delayMs), [this] { return stopping_; });
}

void Scheduler::stop()
{
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
        pending_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        // Waits for an action still running, so an action must not call stop itself.
        thread_.join();
    }
}

void Scheduler::run()
{
    std::unique_lock<std::mutex> hold(mutex_);
    while (!stopping_) {
        if (pending_.empty()) {
            changed_.wait(hold);
            continue;
        }
        const auto due = pending_.begin()->first;
        if (std::chrono::steady_clock::now() < due) {
            // Loops back after waking, because an earlier action may have been added meanwhile.
            changed_.wait_until(hold, due);
            continue;
        }
        std::function<void()> action = std::move(pending_.begin()->second);
        pending_.erase(pending_.begin());
        // Unlocked so that the action can call after, which takes the same mutex.
        hold.unlock();
        action();
        hold.lock();
    }
}

} // namespace tavu::sim
