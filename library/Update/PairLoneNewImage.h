// An upgrade that ends before its restarts (a failed step, a stop) with a
// module of the domain pair that already runs the new firmware: it hung,
// and the hang ended as a restart that booted the image staged on it, while
// its partner still runs the firmware the domain ran. The pair is then not
// in sync, and the next run refuses for it; only the partner's reset, which
// boots the image staged on it, brings the pair together again. The run
// says what each module runs and boots next, as the modules say it at that
// moment, keeps the configuration for a rollback from the module that still
// runs the older firmware where no copy is kept yet, and gives the step.
#pragma once

#include "EnclosureRecords.h"
#include "Update/ConfigRollback.h"
#include "Update/PairArchiveDecider.h"

#include <string>
#include <vector>

struct UpdateMonitorContext;

// One module of the pair as it answered at the run's end.
struct PairModuleAtExit {
    int index = -1;
    const BayInfo_t* bay = nullptr;
    std::string moduleId;
    ModuleLogin login;
    // The firmware it ran when the run read it before its steps.
    std::string ranBefore;
    // The run restarted it (its restart was asked and answered).
    bool restartedByRun = false;
    // The run took its image for applied.
    bool applied = false;
    NextBootReading reading;
    // 0 when `reading` holds what the module said.
    int said = -1;
};

// The pair's module versions read once more, each within a bound: one that
// cannot be reached is asked again a few times, a pause apart (a module
// back from a hang may come up a moment later); one that still cannot say
// keeps its failure in `said` and `reading.unread`.
void readPairAtExit(std::vector<PairModuleAtExit>& modules);

// When a module of `modules` runs other firmware than it ran before the
// run (`ranBefore`) without a restart by the run, `told` is the operator's ERROR text
// (without its "ERROR: " prefix, a console line each, "\n" between them):
// what each module runs and boots next, whether a copy of the
// configuration for `olderVersion` is kept and where, and the reset that
// brings the pair in sync; before that, the module that runs
// `olderVersion` keeps its configuration for it (on both modules where the
// partner answers) unless it keeps one already. False, and nothing done,
// when no module runs other firmware so.
bool tellPairBootedOnItsOwn(const UpdateMonitorContext& monitor, EnclosureInfo_t& primary,
                            const std::string& olderVersion,
                            const std::vector<PairModuleAtExit>& modules, std::string& told);
