// What the operator is told when a rollback stops while the pair's modules
// run different firmware or have the older image staged: what each module
// runs, has staged and will load, and the step that finishes the rollback.
// Before the lowest bay's restart, the run leaves each module with the
// older image staged the configuration kept for that image active, so that
// the reset the operator asks for boots the older firmware on it; after
// that restart, the partner with the older image staged gets the same. A
// pure function of what the run knows, so that its text can be checked
// without modules.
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
    // Nothing known staged, but the answer of its apply was lost and the
    // module could not tell whether it applied the image.
    bool stagedUnknown = false;
    // It booted the older image the run staged on it without the run's
    // restart (a reset of its own), on the archive it had before the
    // rollback: its domain manager runs that configuration until its next
    // reset. `keptActive` says whether its copy kept for that image is its
    // active archive now, `keeps` that copy's path (or, when it could not
    // be made active, what it keeps); `ranBefore` the firmware it ran.
    bool bootedOnPreRun = false;
    std::string ranBefore{};
    // Nothing staged, but its update left the marks of an unfinished update
    // (its apply failed): the next run refuses it until a reset clears them,
    // so it is reset in the same round as the rest.
    bool unfinished = false;
};

// The first line of the account of a rollback to `version` that stopped at
// `step`, before the restart of the lowest bay `lowestId`.
[[nodiscard]] std::string stoppedBeforeRestartHeadline(const std::string& version,
                                                       const std::string& step,
                                                       const std::string& lowestId);

// The first line of the account of a rollback that stopped after the
// restart of the lowest bay `lowestId`: it keeps the restored configuration
// (it was restarted into the older firmware, whether or not it was back
// when the verification ended), or, `backOnPrevious`, it came back on the
// firmware it ran before and its pre-run archive is back for its next
// restart.
[[nodiscard]] std::string stoppedAfterRestartHeadline(const std::string& lowestId,
                                                      bool backOnPrevious);

// The ERROR text (without its "ERROR: " prefix), a console line each, "\n"
// between them: `headline`; what each module in `modules` runs, has staged
// and will load; and the operator's next step: set to auto the pair's
// modules `leftInSlave` (first: a reset of its partner would leave the
// domain without a manager), reset the modules that have `version` staged
// (one whose kept configuration could not be made active only once the
// operator made it so), and those whose update did not complete
// (`unfinished`), then run the update to `version` again.
// `othersStaged`: the run's Ethernet modules outside the pair with `version`
// staged and not restarted, or `unfinished` (their `running` filled), told
// and reset in the same round: a later run refuses every module whose
// update was not completed.
[[nodiscard]] std::string
stoppedRollbackText(const std::string& headline, const std::string& version,
                    const std::vector<StoppedPairModule>& modules,
                    const std::vector<std::string>& leftInSlave,
                    const std::vector<StoppedPairModule>& othersStaged = {});
