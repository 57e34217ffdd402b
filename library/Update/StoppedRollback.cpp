/*
 * Words the operator's account of a stopped rollback purely from the values passed in, without
 * asking a module. The caller first builds one of the two headlines, then hands it to
 * stoppedRollbackText, which adds a line for each module and closes with the steps to take. While
 * it writes the module lines it also sorts their ids into lists, and those lists decide which
 * steps appear and in what order.
 */
#include "StoppedRollback.h"

namespace {

// The order of the tests matters. A module that booted the image by itself usually has nothing
// staged any more, so it must be caught before the staged test, or it would be told as having
// nothing to do.
std::string moduleLine(const std::string& version, const StoppedPairModule& module)
{
    std::string line =
        module.moduleId + (module.running.empty() ? " runs a version that could not be read"
                                                  : " runs " + module.running);
    if (module.bootedOnPreRun) {
        line += ", which it booted without the run's restart on the configuration archive it "
                "had on " +
                module.ranBefore +
                " before the rollback: its domain manager runs that configuration until its "
                "next reset";
        // Here keeps holds the path of the copy that was made active; in the failure text below it
        // holds the list of archives found, which may be empty.
        if (module.keptActive) {
            return line + "; its copy kept for " + version + ", " + module.keeps +
                   ", is now its active archive";
        }
        return line + "; it keeps " +
               (module.keeps.empty() ? "no configuration archive" : module.keeps) +
               ": its kept configuration could not be made active";
    }
    if (!module.staged) {
        // Tested ahead of stagedUnknown, since both can be set, and only the unfinished update
        // calls for a reset.
        if (module.unfinished) {
            return line + "; nothing staged, but its update did not complete: the next run "
                          "refuses it until it is reset";
        }
        // Such a module is told but enters none of the step lists, so the operator is not asked to
        // reset it on a guess.
        return line + (module.stagedUnknown
                           ? "; whether " + version + " is staged could not be confirmed"
                           : "; nothing staged");
    }
    line += "; " + version + " staged";
    if (module.keptActive) {
        return line + ", its kept configuration active";
    }
    return line + ", but it keeps " +
           (module.keeps.empty() ? "no configuration archive" : module.keeps) +
           ": its kept configuration could not be made active";
}

// Three ids give "a and b and c". An empty list gives an empty text, so callers test for that
// before building a sentence around it.
std::string joined(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids) {
        text += (text.empty() ? "" : " and ") + id;
    }
    return text;
}

} // namespace

// Ends in a colon, as the module lines follow directly below it.
std::string stoppedBeforeRestartHeadline(const std::string& version, const std::string& step,
                                         const std::string& lowestId)
{
    return "The rollback to " + version + " stopped at " + step + ", before the restart of " +
           lowestId + ":";
}

std::string stoppedAfterRestartHeadline(const std::string& lowestId, bool backOnPrevious)
{
    if (backOnPrevious) {
        return "The rollback stopped: " + lowestId +
               " came back from its restart on the firmware it ran before, with the kept "
               "configuration active; its configuration archive from before the rollback is "
               "back in place for its next restart to load, and the kept one is back under its "
               "name:";
    }
    return "The rollback stopped after the restart of " + lowestId +
           ", which keeps the restored configuration:";
}

std::string stoppedRollbackText(const std::string& headline, const std::string& version,
                                const std::vector<StoppedPairModule>& modules,
                                const std::vector<std::string>& leftInSlave,
                                const std::vector<StoppedPairModule>& othersStaged)
{
    std::string text = headline;
    // A pair module goes into at most one of these: reset when it can be reset at once, notYet
    // when its archive must be made active first. One with nothing staged and no unfinished update
    // goes into neither.
    std::vector<std::string> reset;
    std::vector<std::string> notYet;
    for (const StoppedPairModule& module : modules) {
        text += "\n" + moduleLine(version, module);
        if (module.staged || module.bootedOnPreRun) {
            // A reset before its kept configuration is active would boot
            // the older firmware on the newer configuration.
            (module.keptActive ? reset : notYet).push_back(module.moduleId);
        } else if (module.unfinished) {
            // Its reset boots the firmware it runs, on the archive it has.
            reset.push_back(module.moduleId);
        }
    }
    std::vector<std::string> others;
    // Whatever is not staged is worded as unfinished, and each id joins the reset step, so the
    // caller must pass only modules of those two kinds.
    for (const StoppedPairModule& module : othersStaged) {
        // Not of the pair: it keeps no configuration of the domain.
        text += "\n" + module.moduleId +
                (module.running.empty() ? " runs a version that could not be read"
                                        : " runs " + module.running) +
                (module.staged ? "; " + version + " staged"
                               : std::string("; nothing staged, but its update did not "
                                             "complete: the next run refuses it until it is "
                                             "reset"));
        others.push_back(module.moduleId);
    }
    if (!leftInSlave.empty()) {
        text += "\nSet " + joined(leftInSlave) + " to auto first.";
    }
    if (!notYet.empty()) {
        text += "\nBefore " + joined(notYet) + " is reset, make its copy kept for " + version +
                " its active archive.";
    }
    // Modules in notYet are reset too, but after the line above has told what must come before.
    // With S:1 ready, S:2 in notYet and S:3 outside the pair, the text says "Before S:2 is reset",
    // then "Reset S:1 and S:2 and S:3".
    reset.insert(reset.end(), notYet.begin(), notYet.end());
    reset.insert(reset.end(), others.begin(), others.end());
    // The lists are merged by now, so empty means that no module needs a reset and only the new
    // run is left; "Then" is used when the line about auto stands before it.
    if (reset.empty()) {
        return text + (leftInSlave.empty() ? "\nRun" : "\nThen run") + " the update to " + version +
               " again.";
    }
    return text + "\nReset " + joined(reset) + ", then run the update to " + version + " again.";
}
