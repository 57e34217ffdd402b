// Stopping a module's thread that the run can no longer wait for: its module
// stopped answering, its activation outlasted any sound limit, or the run is
// being ended early.
//
// The module is marked lost first, in one step with the stop request: from
// then on nothing the thread writes reaches its bay (updateBay drops the writes
// of a thread asked to stop). The thread is then given threadStopBound to end;
// one that does not is abandoned and ends by itself, on what it keeps alive.
#pragma once

#include "EnclosureRecords.h"
#include "Platform/Clock.h"
#include "Update/UpdateContext.h"

// The operator's text of a module whose thread was stopped.
inline constexpr const char* lostModuleText = "Lost communication with module";

// Asks the module's thread to stop and marks the module lost, with the
// enclosure's bays held exclusively: the record's result and the bay's update
// result become 1, the bay's image no longer waits for activation and its
// text is lostModuleText. The module lock is given up on the thread's behalf.
void markModuleLost(const EnclosureInfo_t& enclosure, BayInfo_t& bay, ModuleUpdateContext& record);

// Stores a module thread's result code in its record as the thread ends,
// unless the thread was asked to stop: the run has then marked the module
// lost, and that stands.
void storeThreadResult(ModuleUpdateContext& record, int result);

// The moment by which threads asked to stop now must have ended.
[[nodiscard]] tavu::platform::Clock::TimePoint threadStopDeadline();

// Waits until the record's thread, asked to stop, has ended or `deadline`
// has passed; joins an ended thread, abandons one still running (logged with
// the module's prefix). True when the thread ended.
bool endStoppedThread(const EnclosureInfo_t& enclosure, int bayNumber, ModuleUpdateContext& record,
                      tavu::platform::Clock::TimePoint deadline);
