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
    for (const StoppedPairModule& module : modules) {
        text += "\n" + moduleLine(version, module);
        if (module.staged) {
            reset += (reset.empty() ? "" : " and ") + module.moduleId;
        }
    }
    text += "\nReset " + reset + ", then run the update to " + version + " again.";
    return text;
}
