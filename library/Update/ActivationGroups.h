// Activation groups: the modules that one step of an activation order names
// (by ModuleId) are activated by one thread each, and the order then waits
// for all of them.
//
// Both routines run on the update monitor's thread. A module is a member of
// the group when, in this order: its ModuleId is in the selection (case
// ignored), its bay has a record, its type is of the kind (0 Ethernet, 1
// Fibre Channel), it is upgradable (okToUpgrade), and its image awaits
// activation or was activated (imageApplied or rebooted).
#pragma once

#include "FcActivation.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct ModuleUpdateContext;
struct UpdateMonitorContext;

// The longest an activation group waits for one member's thread before it
// stops it as lost: the longest activation a module may take while it still
// answers (a ZV-FC2's, when every count of its steps is spent), and a quarter
// on top for the Bayward exchanges of its polls. A module that is slow but
// still answering ends with its activation's own code, never as lost.
inline constexpr std::chrono::milliseconds activationThreadLimit =
    fc2ActivationLongest + fc2ActivationLongest / 4;

inline constexpr int activationKindEnet = 0;
inline constexpr int activationKindFc = 1;

// What an activation thread does for one module. A body runs on the module's
// activation thread while that thread holds the module lock (taken before the
// body starts); it stores the module's result code in context.result (0
// activated; through storeThreadResult, so that a body that was stopped
// leaves the lost module's result alone) and returns. It neither takes nor gives up the lock: the thread
// gives it up after the body has returned, so a waiter that gets the lock
// reads the stored result.
using ActivationBody = std::function<void(ModuleUpdateContext& context)>;

struct ActivationBodies {
    ActivationBody enet; // kind 0
    ActivationBody fc;   // kind 1
};

// The bodies in force for the process: the Ethernet modules' activation
// (zvenetActivationBody, which the direct road of zvenetActivateFwThread runs
// too) and the Fibre Channel modules' (zvfcActivationBody).
[[nodiscard]] const ActivationBodies& activationBodies();

// Installs other bodies (tests) for the object's lifetime. Not thread-safe:
// install before any group starts.
class ScopedActivationBodies {
public:
    explicit ScopedActivationBodies(ActivationBodies bodies);
    ~ScopedActivationBodies();
    ScopedActivationBodies(const ScopedActivationBodies&) = delete;
    ScopedActivationBodies& operator=(const ScopedActivationBodies&) = delete;

private:
    ActivationBodies previous_;
};

// A test's seam, empty in the product: runs on an activation thread after the
// thread has given up its module lock, the last step of its work (the thread
// still holds the module's record). A test holds a thread there to see what
// the group does with a thread that has stored its result but not yet ended.
using ActivationLockGivenUp = std::function<void(const ModuleUpdateContext& context)>;

// Installs the seam (tests) for the object's lifetime. Not thread-safe:
// install before any group starts. A thread started meanwhile keeps its own
// copy.
class ScopedActivationLockGivenUp {
public:
    explicit ScopedActivationLockGivenUp(ActivationLockGivenUp seam);
    ~ScopedActivationLockGivenUp();
    ScopedActivationLockGivenUp(const ScopedActivationLockGivenUp&) = delete;
    ScopedActivationLockGivenUp& operator=(const ScopedActivationLockGivenUp&) = delete;

private:
    ActivationLockGivenUp previous_;
};

// Starts one activation thread per member that is accessible (present,
// powered, operational unless forced, read); an inaccessible member is logged
// ("Skipping module activation") and its context left alone. Fills the
// member's context (bayNumber, enclosure, bwAddressText, a fresh lock,
// threadHandle, threadId) and returns once every started thread holds its
// module lock. Always 0.
[[nodiscard]] int startModuleActivation(UpdateMonitorContext& monitor,
                                        const std::vector<std::string>& selectionList,
                                        int moduleKind);

// Waits, member after member, until each member's lock is free (2 s between
// attempts, 5 s after each member), and logs "Failed update with error %d"
// for every member whose result is not 0. 0 when every member's result was 0,
// 1 otherwise. Called after startModuleActivation with the same selection and
// kind; it waits for the members that the start skipped as well. A member
// still running after activationThreadLimit is stopped and reads as lost (its
// result 1); when the calling monitor is asked to stop, every member not yet
// done is stopped so, and the wait ends with 1 (each within threadStopBound).
// Each member's thread is joined once its lock was taken, or once it was
// stopped (let go when it does not end within the bound): no activation
// thread outlives the wait, and no member's record goes with its own thread.
[[nodiscard]] int waitModuleActivation(UpdateMonitorContext& monitor,
                                       const std::vector<std::string>& selectionList,
                                       int moduleKind);

