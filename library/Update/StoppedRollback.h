// What the operator is told when a rollback stops before the lowest bay's
// restart while the pair's modules have the older image staged: the run
// leaves each of them the configuration kept for that image active, so that
// the restart the operator asks for boots the older firmware on it. A pure
// function of what the run knows, so that its text can be checked without
// modules.
#pragma once

#include <string>
#include <vector>

// One module of the domain-manager pair as the stopped rollback leaves it.
struct StoppedPairModule {
    // "serial:bay".
    std::string moduleId;
    // The firmware it runs ("4.45 2026-01-05"), empty when it could not be
    // read.
    std::string running;
    // The image staged for its next restart; empty when none is.
    bool staged = false;
    // Its active archive is the configuration kept for the staged image.
    bool keptActive = false;
    // What it keeps when the kept configuration is not active
    // (listConfigArchives); empty otherwise.
    std::string keeps;
    // The program left its archives as they were, not trying.
    bool leftAsIs = false;
};

// The ERROR text (without its "ERROR: " prefix), a console line each,
// "\n" between them: the rollback to `version` stopped at `step` before
// the restart of the lowest bay `lowestId`; what each module in `modules`
// runs, has staged and will load; and the operator's next step: reset the
// modules that have the image staged (one whose kept configuration could
// not be made active only once the operator made it so), then run the
// update to `version` again.
[[nodiscard]] std::string stoppedRollbackText(const std::string& version, const std::string& step,
                                              const std::string& lowestId,
                                              const std::vector<StoppedPairModule>& modules);
