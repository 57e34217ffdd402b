#include "StoppedRollback.h"

namespace {

std::string moduleLine(const std::string& version, const StoppedPairModule& module)
{
    std::string line =
        module.moduleId + (module.running.empty() ? " runs a version that could not be read"
                                                  : " runs " + module.running);
    if (!module.staged) {
        return line + "; nothing staged";
    }
    line += "; " + version + " staged";
    if (module.keptActive) {
        return line + ", its kept configuration active";
    }
    if (module.leftAsIs) {
        return line + ", its archives left as they were: " +
               (module.keeps.empty() ? "no configuration archive" : module.keeps);
    }
    return line + ", but it keeps " +
           (module.keeps.empty() ? "no configuration archive" : module.keeps) +
           ": its kept configuration could not be made active";
}

} // namespace

std::string stoppedRollbackText(const std::string& version, const std::string& step,
                                const std::string& lowestId,
                                const std::vector<StoppedPairModule>& modules)
{
    std::string text = "The rollback to " + version + " stopped at " + step +
                       ", before the restart of " + lowestId + ":";
    std::string reset;
    std::string notYet;
    for (const StoppedPairModule& module : modules) {
        text += "\n" + moduleLine(version, module);
        if (module.staged) {
            // A reset before its kept configuration is active would boot
            // the older firmware on the newer configuration.
            std::string& list = module.keptActive ? reset : notYet;
            list += (list.empty() ? "" : " and ") + module.moduleId;
        }
    }
    if (!notYet.empty()) {
        text += "\nBefore " + notYet + " is reset, make its copy kept for " + version +
                " its active archive.";
    }
    text += "\nReset " +
            (reset.empty() ? notYet : reset + (notYet.empty() ? "" : " and " + notYet)) +
            ", then run the update to " + version + " again.";
    return text;
}
