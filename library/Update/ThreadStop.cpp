#include "Update/ThreadStop.h"

#include "Enclosure/BayRefresh.h"
#include "EngineLog.h"
#include "TavuLog.h"

#include <chrono>

namespace {

// How long one look for the end of a stopped thread lasts at most (real
// time; it ends as soon as the thread does).
constexpr std::chrono::milliseconds stoppedThreadLook{50};

} // namespace

void markModuleLost(const EnclosureInfo_t& enclosure, BayInfo_t& bay, ModuleUpdateContext& record)
{
    const auto hold = writeBays(enclosure);
    record.threadHandle.requestStop();
    record.result = 1;
    bay.update_result = 1;
    bay.imageApplied = false;
    bay.resultText.set(lostModuleText);
    record.lock.releaseThread();
    // A thread given up never says that its update ended: its partner in
    // the domain pair must not wait for an image that will not come.
    if (record.pairImages != nullptr) {
        record.pairImages->ended(makeModuleId(enclosure.serialNumber, bay.bayNumber));
    }
}

void storeThreadResult(ModuleUpdateContext& record, int result)
{
    if (record.enclosure == nullptr) {
        if (!tavu::platform::currentThreadStopRequested()) {
            record.result = result;
        }
        return;
    }
    (void)updateBay(*record.enclosure, [&record, result] { record.result = result; });
}

tavu::platform::Clock::TimePoint threadStopDeadline()
{
    return tavu::platform::clock().now() + tavu::platform::peerLimit(threadStopBound);
}

bool endStoppedThread(const EnclosureInfo_t& enclosure, int bayNumber, ModuleUpdateContext& record,
                      tavu::platform::Clock::TimePoint deadline)
{
    tavu::platform::WorkerThread& thread = record.threadHandle;
    if (!thread.joinable()) {
        return true;
    }
    // Not a pause on the clock: the waiting thread (the monitor) may have been
    // asked to stop itself, and its pauses would then end at once.
    while (!thread.waitFinished(stoppedThreadLook) && tavu::platform::clock().now() < deadline) {
    }
    if (thread.finished()) {
        (void)thread.join();
        logBay(enclosure, bayNumber, "The module's thread has stopped");
        return true;
    }
    (void)thread.abandon();
    logBay(enclosure, bayNumber,
           formatText("The module's thread did not stop within %d s; it is left to end by itself",
                      static_cast<int>(threadStopBound.count())));
    return false;
}
