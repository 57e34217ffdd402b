// The "afterSftp" fault: a module that loses its connections, or goes away
// for a while, right after a file operation, as when the session or the
// module is lost in the middle of a sequence of renames.
#include "ModuleFarm.h"

namespace tavu::sim {

void ModuleFarm::actAfterSftp(const std::string& address, const nlohmann::json& event)
{
    const std::string operation = event.value("operation", "");
    const std::string path = event.value("path", "");
    const auto fault =
        faults_.take(ModuleFaultKind::AfterSftp, address,
                     [&operation, &path](const ModuleFault& planned) {
                         return planned.sftpOperation == operation &&
                                path.find(planned.command) != std::string::npos;
                     });
    if (!fault) {
        return;
    }
    journal_.record({{"service", "ssh"},
                     {"address", address},
                     {"event", "fault"},
                     {"kind", "afterSftp"},
                     {"operation", operation},
                     {"path", path},
                     {"then", fault->then}});
    if (fault->then == "cut") {
        cutConnections(address);
        return;
    }
    setAway(address, true);
    scheduler_.after(fault->awayMs, [this, address] { setAway(address, false); });
}

} // namespace tavu::sim
