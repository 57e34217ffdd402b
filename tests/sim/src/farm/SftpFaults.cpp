// The "afterSftp" fault: a module that loses its connections, goes away for
// a while or for a count of the client's connections, or starts refusing requests right after a file operation, as when
// the session or the module is lost in the middle of a sequence of renames,
// or a fault is to strike the next step of a sequence and not the ones
// before.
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
                     {"then", fault->then},
                     {"awayConnections", fault->awayConnections}});
    if (fault->then == "cut") {
        cutConnections(address);
        return;
    }
    if (fault->then == "deny") {
        // Connections are taken in the loop that reads this log line, so the
        // next one the client opens already refuses.
        ModuleFault deny;
        deny.kind = ModuleFaultKind::SftpDeny;
        deny.address = address;
        deny.sftpRequests = fault->sftpRequests;
        deny.count = fault->connections;
        faults_.add(std::move(deny));
        return;
    }
    if (fault->awayConnections > 0) {
        awayForConnections(address, fault->awayConnections);
        return;
    }
    setAway(address, true);
    scheduler_.after(fault->awayMs, [this, address] { setAway(address, false); });
}

} // namespace tavu::sim
