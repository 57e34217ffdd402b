// What the Ethernet activation orders are made of: the groups of pending
// modules they hand to the activation groups, a module's direct activation
// on the monitor's own thread, the progress steps, the operator's delay
// (-we) and the wait for a valid checkpoint between steps.
//
// A pending module is an Ethernet module whose image waits for activation
// (imageApplied). Everything here runs on the update monitor's thread.
#pragma once

#include "Enclosure/BayPosition.h"
#include "EnclosureRecords.h"
#include "Update/UpdateContext.h"

#include <string>
#include <vector>

// The time a checkpoint wait of an activation order may take.
inline constexpr int enetCheckpointBudgetSeconds = 5400;

// The odd side of an enclosure is bays 1, 3, 5, 7; the even side 2, 4, 6, 8.
enum class EnetSide { all, odd, even };

// True for a record of an Ethernet module whose image waits for activation.
[[nodiscard]] bool isPendingEnet(const BayInfo_t* bay);

// The ModuleIds of the pending modules on `side` of every enclosure of the
// run, enclosures in the run's order and bays ascending. In an enclosure with
// the primary flag the positions in `leftOut` are not taken.
[[nodiscard]] std::vector<std::string>
pendingEnetModules(const UpdateMonitorContext& monitor, EnetSide side,
                   const std::vector<BayPosition>& leftOut = {});

// Starts the group and waits for it; a non-zero start logs `startFailed`, a
// non-zero wait `waitFailed`. The wait's result (0, or 1 when a member
// failed).
[[nodiscard]] int runEnetGroup(UpdateMonitorContext& monitor, const std::vector<std::string>& group,
                               const char* startFailed, const char* waitFailed);

// Logs "Activate Progress: N% completed" and stores N in the primary
// enclosure's updatePercent.
void reportEnetProgress(EnclosureInfo_t& primary, int percent);

// Sleeps the operator's delay between activation steps (-we, in minutes).
void sleepEnetDelay(const UpdateMonitorContext& monitor);

// Activates the module at `position` of `enclosure` on the calling thread
// (zvenetActivateFwThread with the module's own record): 0 activated and
// verified, 1 otherwise (also for a position without a record). The bay's
// record is the same afterwards, read afresh in place.
[[nodiscard]] int activateEnetDirectly(EnclosureInfo_t& enclosure, BayPosition position);

// The wait for a valid, synchronised checkpoint (waitForCheckpoint with the
// domain's credentials and the run's force flags) at the primary
// enclosure's current primary position; with `oddSideManaged` the odd-side
// modules must also be managed normally. 0 or the wait's result.
[[nodiscard]] int waitForEnetCheckpoint(const UpdateMonitorContext& monitor,
                                        EnclosureInfo_t& primary, bool oddSideManaged);

// The two lines that say a further activation would destroy the domain's
// configuration.
void logEnetAbortPair();
