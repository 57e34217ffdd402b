// The domain-manager pair's way back to automatic roles, owned once for the
// whole update run.
//
// The update thread of the primary domain-manager module sets the pair to
// the slave role before its image goes on: from then on the domain has no
// manager until the pair is set back to auto. Every way out of the run after
// that point takes this owner's step (the monitor's early exits, a failed
// activation driver, a stop, an order that ends early on the rollback road),
// except where the pair's own auto step succeeded or the pair was restarted
// into the configuration that a rollback restored.
//
// On the rollback road the owner also keeps what undoes the restore (the
// pre-run archive left aside on the lower module, the higher module's
// archives left in place) until the lowest bay came up as the primary on the
// restored configuration; a run that stops before that puts the pre-run
// archive back before it sets the pair to auto.
//
// Every member may be called from any thread of the run.
#pragma once

#include "ConfigRollback.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct EnclosureInfo_t;

// Tries of setting one module to auto, and the pause between them (a module
// may be restarting).
inline constexpr int pairAutoTries = 10;
inline constexpr int pairAutoPauseSeconds = 15;

class PairRoles {
public:
    PairRoles() = default;
    PairRoles(const PairRoles&) = delete;
    PairRoles& operator=(const PairRoles&) = delete;

    // The pair of bay `bayNumber` of `enclosure` is about to be set to
    // slave. The enclosure must outlive the run (UpdateRunData keeps it).
    void arm(EnclosureInfo_t& enclosure, int bayNumber);
    [[nodiscard]] bool armed() const;

    // The pair's own auto step succeeded: nothing is left to take.
    void release();

    // A rollback restore made the kept archive active on the lower module;
    // `restored` undoes it until commitRollback.
    void keepRollbackUndo(const RestoredArchive& restored);

    // The lowest bay came up as the primary on the restored configuration:
    // the pre-run archive aside and the higher module's archives go
    // (finishRollbackRestore), and the pair's roles are now the restored
    // configuration's. 0, or the clean-up's code (logged; the activation
    // goes on with the restored configuration).
    [[nodiscard]] int commitRollback();

    // Every way out of the run: when a rollback restore was not committed,
    // its pre-run archive goes back first; then, when armed, each module of
    // the pair (present and powered on) is set to auto on its own, tried
    // pairAutoTries times pairAutoPauseSeconds apart (once when `stopping`),
    // and in a domain the first one set is waited for as the primary (not
    // when `stopping`). Does nothing once released or taken. 0; 139 a module
    // was left in slave mode (logged, and kept for runErrors).
    int takeBack(bool stopping);

    // The lines that tell the operator what the owner could not undo, each
    // without its "ERROR: " prefix; empty when nothing remained.
    [[nodiscard]] std::vector<std::string> runErrors() const;

private:
    void undoRollback(const RestoredArchive& restored);
    // Sets the modules to auto; the ModuleIds of those left in slave mode.
    std::vector<std::string> setPairAuto(bool stopping);

    mutable std::mutex mutex_;
    // Guarded by mutex_.
    EnclosureInfo_t* enclosure_ = nullptr;
    int bayNumber_ = 0;
    bool armed_ = false;
    std::optional<RestoredArchive> undo_;
    std::vector<std::string> errors_;
};
