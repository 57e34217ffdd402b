// The tables that close an update (the modules updated, not successful and
// not attempted) and the health problems that stop one before it starts.
#include "CommandHandler.h"
#include "EnclosureRecords.h"
#include "ModuleTables.h"
#include "TableFormatter.h"
#include "TavuLog.h"

namespace {

// Values of updateState that sort modules into the three closing tables. They differ, so a module
// appears in at most one.
constexpr int stateSuccess = 6;
constexpr int stateFailed = 7;
constexpr int stateNotAttempted = 8;

} // namespace

// Returns true only when all four columns are in place and rows may be added. An empty list leaves
// the table without columns; an unknown chassis kind leaves the first column but no rows.
bool CommandHandler::resultLayout(const std::vector<ModuleInfo>& modules, TableFormatter& table,
                                  const char* last)
{
    table.clear();
    if (modules.empty()) {
        return false;
    }
    // The first module decides the titles for the whole list, so the modules passed in are taken
    // to share one chassis kind.
    const int kind = modules.front().chassisKind;
    table.addColumn(enclosureKindTitle(kind), 10);
    if (kind != 0 && kind != 1) {
        console().printError("Unknown chassis type");
        TAVU_LOG("Error: Unknown Chassis type to display Module Type");
        return false;
    }
    table.addColumn(kind == 1 ? "Module ID" : "Bay", kind == 1 ? 6 : 3);
    table.addColumn("Module", 25);
    table.addColumn(last, 30);
    return true;
}

// Shared by the three tables below, which differ in the last column's title, the filter and the
// last cell's text. Both callbacks are plain function pointers, so a lambda passed here cannot
// capture anything.
void CommandHandler::buildResultTable(const std::vector<ModuleInfo>& modules, TableFormatter& table,
                                      const char* last, bool (*wanted)(const ModuleInfo&),
                                      std::string (*cell)(const ModuleInfo&))
{
    if (!resultLayout(modules, table, last)) {
        return;
    }
    for (const ModuleInfo& module : modules) {
        if (!wanted(module)) {
            continue;
        }
        // Counting the table's own rows keeps them free of gaps: if only the first and third
        // modules are wanted, they become rows 0 and 1.
        const std::size_t row = table.rowCount();
        table.setCell(row, 0, module.enclosureSerial);
        table.setCell(row, 1, std::to_string(module.bay));
        table.setCell(row, 2, module.moduleName);
        table.setCell(row, 3, cell(module));
    }
}

void CommandHandler::buildUpdatedTable(const std::vector<ModuleInfo>& modules,
                                       TableFormatter& table)
{
    // The firmware the module runs now is the new version.
    buildResultTable(
        modules, table, "New Version",
        [](const ModuleInfo& m) {
            return m.presence == presencePresent && m.updateState == stateSuccess;
        },
        [](const ModuleInfo& m) { return moduletables::firmwareText(m.currentFirmware); });
}

// The presence test is wider than for updated modules: anything not marked absent is listed, not
// just what is marked present.
void CommandHandler::buildFailedTable(const std::vector<ModuleInfo>& modules, TableFormatter& table)
{
    buildResultTable(
        modules, table, "Status",
        [](const ModuleInfo& m) {
            return m.presence != presenceAbsent && m.updateState == stateFailed;
        },
        [](const ModuleInfo& m) { return m.statusText; });
}

// Presence is not tested at all, so a module that is absent still shows up here with its status
// text.
void CommandHandler::buildNotAttemptedTable(const std::vector<ModuleInfo>& modules,
                                            TableFormatter& table)
{
    buildResultTable(
        modules, table, "Status",
        [](const ModuleInfo& m) { return m.updateState == stateNotAttempted; },
        [](const ModuleInfo& m) { return m.statusText; });
}

// Prints the entries that belong to no module, marked by a moduleIndex of -1. The heading waits
// for the first such entry, so nothing is printed when there is none.
void CommandHandler::printDomainHealthProblems(const std::vector<HealthEntry>& entries)
{
    bool first = true;
    for (const HealthEntry& entry : entries) {
        if (entry.moduleIndex != -1) {
            continue;
        }
        if (first) {
            console().printEmptyLine();
            console().print("The domain status of Zevrin Manager is not OK. Update will not "
                            "continue.");
            console().printEmptyLine();
            first = false;
        }
        console().print(entry.text);
    }
}

// The counterpart of printDomainHealthProblems: it takes the entries whose index points into the
// modules list, so both calls need the same entries and the list those indexes were made for. A
// module with two entries gets two rows, each with its own status.
void CommandHandler::printUnhealthyModules(const std::vector<ModuleInfo>& modules,
                                           const std::vector<HealthEntry>& entries)
{
    TableFormatter table;
    table.addColumn("Enclosure", 10);
    table.addColumn("Bay", 3);
    table.addColumn("Module", 17);
    table.addColumn("Current Version", 20);
    table.addColumn("Status", 20);
    for (const HealthEntry& entry : entries) {
        // An index that names no module of the list is passed over rather
        // than read past the list's end.
        if (entry.moduleIndex < 0 ||
            static_cast<std::size_t>(entry.moduleIndex) >= modules.size()) {
            continue;
        }
        const ModuleInfo& module = modules[static_cast<std::size_t>(entry.moduleIndex)];
        const std::size_t row = table.rowCount();
        table.setCell(row, 0, module.enclosureSerial);
        table.setCell(row, 1, std::to_string(module.bay));
        table.setCell(row, 2, module.moduleName);
        table.setCell(row, 3, moduletables::currentOrUnknown(module));
        table.setCell(row, 4, entry.text);
    }
    // The heading says the update will not continue, so it must not appear when no entry named a
    // module.
    if (table.rowCount() == 0) {
        return;
    }
    console().printEmptyLine();
    console().print("The health status of one or more modules in the domain is not OK. Update "
                    "will not continue. Refer to list below for unhealthy modules.");
    console().printEmptyLine();
    console().printTable(table);
    console().printEmptyLine();
}
