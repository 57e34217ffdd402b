/*
 * Lays out and fills the table shown before an update. reportLayout adds five columns and addRow
 * fills them by position, so the two must change together, and the layout must come first because
 * setCell ignores cells of missing columns.
 */
#include "ModuleTables.h"

#include "TavuLog.h"

#include <cstdio>

namespace moduletables {

std::string firmwareText(const FirmwareComponent& firmware)
{
    return firmware.version + " " + firmware.build;
}

std::string currentOrUnknown(const ModuleInfo& module)
{
    // One part is enough to count as known; "Unknown" needs both empty.
    return module.currentFirmware.version.empty() && module.currentFirmware.build.empty()
               ? "Unknown"
               : firmwareText(module.currentFirmware);
}

bool reportLayout(TableFormatter& table, int kind, const std::string& title, const char* last)
{
    if (kind != 0 && kind != 1) {
        TAVU_LOG("Error: Unknown Chassis type to display Module Type");
        return false;
    }
    table.addColumn(title, 10);
    table.addColumn(kind == 1 ? "Module ID" : "Bay", kind == 1 ? 6 : 3);
    table.addColumn("Module", kind == 1 ? 14 : 17);
    table.addColumn("Current Version", 20);
    table.addColumn(last, 20);
    return true;
}

void addRow(TableFormatter& table, const ModuleInfo& module, const std::string& current,
            const std::string& last)
{
    // Read once: the first setCell appends the row and raises the count.
    const std::size_t row = table.rowCount();
    table.setCell(row, 0, module.enclosureSerial);
    table.setCell(row, 1, std::to_string(module.bay));
    table.setCell(row, 2, module.moduleName);
    table.setCell(row, 3, current);
    table.setCell(row, 4, last);
}

DownloadedPackage::~DownloadedPackage()
{
    if (path == "localFirmwarePackageFile") {
        std::remove(path.c_str());
    }
}

} // namespace moduletables
