// The report action's run: what an update with this package would do to each
// module, changing nothing on the enclosure.
#include "CommandObject.h"
#include "Commands/ReportHandler.h"
#include "Operations/ModuleUpdateInfo.h"
#include "TableFormatter.h"
#include "TavuLog.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A domain's primary Ethernet module downgraded without a rollback.
constexpr int domainWouldBeDestroyed = 143;
constexpr int decisionUpdate = 0;
constexpr int presenceAbsent = 2;
constexpr const char* downloadedPackage = "localFirmwarePackageFile";

std::string firmwareText(const FirmwareComponent& firmware)
{
    return firmware.version + " " + firmware.build;
}

std::string currentOrUnknown(const ModuleInfo& module)
{
    if (module.currentFirmware.version.empty() && module.currentFirmware.build.empty()) {
        return "Unknown";
    }
    return firmwareText(module.currentFirmware);
}

void addLayout(TableFormatter& table, int kind, const std::string& title, const char* last)
{
    table.addColumn(title, 10);
    table.addColumn(kind == 1 ? "Module ID" : "Bay", kind == 1 ? 6 : 3);
    table.addColumn("Module", kind == 1 ? 14 : 17);
    table.addColumn("Current Version", 20);
    table.addColumn(last, 20);
}

void addRow(TableFormatter& table, const ModuleInfo& module, const std::string& last)
{
    const std::size_t row = table.rowCount();
    table.setCell(row, 0, module.enclosureSerial);
    table.setCell(row, 1, std::to_string(module.bay));
    table.setCell(row, 2, module.moduleName);
    table.setCell(row, 3, currentOrUnknown(module));
    table.setCell(row, 4, last);
}

// Removes the downloaded package however the action ends.
struct DownloadedPackage {
    std::string path;
    ~DownloadedPackage()
    {
        if (path == downloadedPackage) {
            std::remove(path.c_str());
        }
    }
};

} // namespace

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
    DownloadedPackage package{resolvePackagePath(location, failure)};
    if (package.path.empty()) {
        return failure;
    }
    showProgress(2, 2, "Gathering module and package information", "");
    std::vector<ModuleInfo> modules;
    if (const int result = reportResult(iface().getModuleList(modules)); result != 0) {
        return result;
    }
    const int decided = GetModuleUpdateInfo(modules, iface(), package.path, 0, 0);
    if (decided != 0 && decided != domainWouldBeDestroyed) {
        return reportResult(decided);
    }
    if (modules.empty()) {
        console().print("No modules exist in specified target configuration");
        return 0;
    }
    return printReport(modules, decided);
}

int ReportHandler::printReport(const std::vector<ModuleInfo>& modules, int decided)
{
    const int kind = modules.front().chassisKind;
    if (kind != 0 && kind != 1) {
        TAVU_LOG("Error: Unknown Chassis type to display Module Type");
        return decided;
    }
    TableFormatter available;
    TableFormatter notAvailable;
    addLayout(available, kind, enclosureKindTitle(kind), "New Version");
    addLayout(notAvailable, kind, enclosureKindTitle(kind), "Status");
    for (const ModuleInfo& module : modules) {
        if (module.presence == presenceAbsent) {
            continue;
        }
        if (module.updateDecision == decisionUpdate) {
            addRow(available, module, firmwareText(module.packageFirmware));
        } else {
            addRow(notAvailable, module, module.statusText);
        }
    }
    if (available.rowCount() > 0) {
        console().print("The following modules are available for updating:");
        console().printEmptyLine();
        console().printTable(available);
    }
    if (notAvailable.rowCount() > 0) {
        if (available.rowCount() > 0) {
            console().printEmptyLine();
        }
        console().print("The following modules are NOT available for updating:");
        console().printEmptyLine();
        console().printTable(notAvailable);
    }
    if (decided == domainWouldBeDestroyed) {
        console().print("Warning: Downgrade from the running Zevrin firmware version to the target "
                        "version would result in destruction of the Zevrin domain. Please "
                        "manually delete the Zevrin domain before performing the firmware "
                        "downgrade.");
    }
    return 0;
}
