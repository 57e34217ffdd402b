// The report action's run: what an update with this package would do to each
// module, changing nothing on the enclosure.
#include "CommandObject.h"
#include "Commands/ReportHandler.h"
#include "Operations/ModuleUpdateInfo.h"
#include "ModuleTables.h"
#include "TableFormatter.h"

#include <string>
#include <vector>
#include "EnclosureRecords.h"

namespace {

// A domain's primary Ethernet module downgraded without a rollback.
constexpr int domainWouldBeDestroyed = 143;
// The updateDecision that puts a module in the available table; a module that is not absent and
// has another value goes to the not-available table with its status text.
constexpr int decisionUpdate = 0;

} // namespace

using namespace moduletables;

// Connects before it resolves the package, so a failed login costs no download. The module list
// comes from the enclosure, and GetModuleUpdateInfo() then completes it with the decisions that
// printReport() reads.
int ReportHandler::execute(CommandObject& command)
{
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    showProgress(1, 2, "Initializing, please wait...", "");
    if (const int result = reportResult(connectTarget(command)); result != 0) {
        return result;
    }
    const std::string location = command.getOptionValue("l");
    if (location.empty()) {
        return 0;
    }
    int failure = 0;
    // Owns the resolved package until the run ends, so the path stays usable for the calls below.
    DownloadedPackage package(resolvePackagePath(location, failure));
    if (package.path.empty()) {
        return failure;
    }
    showProgress(2, 2, "Gathering module and package information", "");
    std::vector<ModuleInfo> modules;
    if (const int result = reportResult(iface().getModuleList(modules)); result != 0) {
        return result;
    }
    // The two zeros stand where the update action passes its force flags and Ethernet order, so
    // the report shows the decisions made without any force option.
    const int decided = GetModuleUpdateInfo(modules, iface(), package.path, 0, 0);
    // 143 is let through because the modules can still be listed; printReport() adds the warning.
    // Another nonzero code is reported and ends the run.
    if (decided != 0 && decided != domainWouldBeDestroyed) {
        return reportResult(decided);
    }
    // Must stay ahead of printReport(), which reads modules.front().
    if (modules.empty()) {
        console().print("No modules exist in specified target configuration");
        return 0;
    }
    return printReport(modules, decided);
}

int ReportHandler::printReport(const std::vector<ModuleInfo>& modules, int decided)
{
    // The first module's chassis kind sets the layout of both tables.
    const int kind = modules.front().chassisKind;
    TableFormatter available;
    TableFormatter notAvailable;
    if (!reportLayout(available, kind, enclosureKindTitle(kind), "New Version") ||
        !reportLayout(notAvailable, kind, enclosureKindTitle(kind), "Status")) {
        return decided;
    }
    for (const ModuleInfo& module : modules) {
        if (module.presence == presenceAbsent) {
            continue;
        }
        if (module.updateDecision == decisionUpdate) {
            addRow(available, module, currentOrUnknown(module), firmwareText(module.packageFirmware));
        } else {
            addRow(notAvailable, module, currentOrUnknown(module), module.statusText);
        }
    }
    if (available.rowCount() > 0) {
        console().print("The following modules are available for updating:");
        console().printEmptyLine();
        console().printTable(available);
    }
    if (notAvailable.rowCount() > 0) {
        // The blank line is needed only when the first table was printed above.
        if (available.rowCount() > 0) {
            console().printEmptyLine();
        }
        console().print("The following modules are NOT available for updating:");
        console().printEmptyLine();
        console().printTable(notAvailable);
    }
    // The method returns 0 after this warning, so 143 does not become the result of a report that
    // was shown.
    if (decided == domainWouldBeDestroyed) {
        console().print("Warning: Downgrade from the running Zevrin firmware version to the target "
                        "version would result in destruction of the Zevrin domain. Please "
                        "manually delete the Zevrin domain before performing the firmware "
                        "downgrade.");
    }
    return 0;
}
