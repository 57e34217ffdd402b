// Runs actions at a later time of the simulator's clock (divided by the test
// build's time scale, like every wait of the program), on one thread. What
// is still pending when the simulator stops is dropped.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace tavu::sim {

class Scheduler {
public:
    Scheduler();
    ~Scheduler() { stop(); }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs `action` after `delayMs` of simulated time (of real time when
    // `scaleTime` is false: for pauses that serve the simulator itself).
    void after(int delayMs, std::function<void()> action, bool scaleTime = true);

    // Waits `delayMs` of simulated time on the calling thread; false when
    // the scheduler stopped meanwhile (the caller gives up then).
    [[nodiscard]] bool wait(int delayMs);

    void stop();

private:
    void run();
    [[nodiscard]] static std::chrono::steady_clock::duration scaled(int delayMs, bool scaleTime = true);

    std::mutex mutex_; // guards pending_ and stopping_
    std::condition_variable changed_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> pending_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace tavu::sim
