// What the update action shows of modules around a run: the health report
// that stops it, and the tables of its outcome.
#include "CommandHandler.h"
#include "MemoryConsole.h"
#include "TableFormatter.h"

#include <gtest/gtest.h>

namespace {

// The using-declarations make the table builders and health printers public here, so the tests can
// call them and take their addresses. The base gets a pointer to the caller's writer, not a copy,
// which is why each test declares its writer before its handler.
class TablesHandler final : public CommandHandler {
public:
    explicit TablesHandler(ConsoleWriter& console) { setConsole(&console); }
    using CommandHandler::buildFailedTable;
    using CommandHandler::buildNotAttemptedTable;
    using CommandHandler::buildUpdatedTable;
    using CommandHandler::printDomainHealthProblems;
    using CommandHandler::printUnhealthyModules;
};

// Fills a record with a fixed enclosure and chassis kind 0; a test that needs another kind
// overwrites chassisKind afterwards. Version and build default to empty, which the health report
// below prints as "Unknown".
ModuleInfo module(int bay, const char* name, int presence, int state, const char* status,
                  const char* version = "", const char* build = "")
{
    ModuleInfo m;
    m.enclosureSerial = "SIM10ENC";
    m.bay = bay;
    m.moduleName = name;
    m.presence = presence;
    m.updateState = state;
    m.statusText = status;
    m.currentFirmware.version = version;
    m.currentFirmware.build = build;
    m.chassisKind = 0;
    return m;
}

std::vector<std::string> titles(const TableFormatter& table)
{
    std::vector<std::string> out;
    for (const TableColumn& column : table.columns()) {
        out.push_back(column.title);
    }
    return out;
}

std::vector<std::uint32_t> widths(const TableFormatter& table)
{
    std::vector<std::uint32_t> out;
    for (const TableColumn& column : table.columns()) {
        out.push_back(column.maximumWidth);
    }
    return out;
}

} // namespace

// State and presence together choose the table. State 6 goes to updated, 7 to failed, 8 to not
// attempted, and bay 7 with state 4 lands in none of them. Bay 5 has state 6 but presence 1, so
// the updated table leaves it out, while bay 6 with state 7 and presence 1 is still reported as
// failed. Bay 3 failed with presence 2 and is dropped; bay 4 has presence 2 as well and is listed.
TEST(UpdateTables, EachResultTableTakesItsOwnModules)
{
    // Present and updated, failed, an absent failed one, an absent one not
    // attempted, a subsumed bay (presence 1) updated and failed.
    const std::vector<ModuleInfo> modules = {
        module(1, "ZV ENET Module", 3, 6, "Success", "3.80", "B3.80"),
        module(2, "ZV ENET Module", 3, 7, "Update Failed", "3.70", "B3.70"),
        module(3, "ZV FC Module", 2, 7, "Update Failed"),
        module(4, "ZV FC Module", 2, 8, "Not Attempted"),
        module(5, "ZV ENET Module", 1, 6, "Success", "3.80", "B3.80"),
        module(6, "ZV FC Module", 1, 7, "Update Failed"),
        module(7, "ZV FC Module", 3, 4, "Success"),
    };
    MemoryConsole memory;
    ConsoleWriter console(memory.stream());
    TablesHandler handler(console);
    TableFormatter table;
    // The table starts with a foreign column and row, so a builder that did not clear it first
    // would fail the title and row checks.
    table.addColumn("left over", 5);
    table.setCell(0, 0, "row");

    struct Expected {
        const char* name;
        // Naming a builder through the using-declaration yields a pointer to a base class member,
        // which converts implicitly to this pointer to a TablesHandler member.
        void (TablesHandler::*build)(const std::vector<ModuleInfo>&, TableFormatter&);
        const char* last;
        std::vector<TableFormatter::Row> rows;
    };
    // The last cell of an updated row joins version and build with a blank: "3.80" and "B3.80"
    // give "3.80 B3.80". The other two tables put the status text there.
    const Expected cases[] = {
        {"updated: present, and the firmware it runs now",
         &TablesHandler::buildUpdatedTable,
         "New Version",
         {{"SIM10ENC", "1", "ZV ENET Module", "3.80 B3.80"}}},
        {"not successful: any presence but absent",
         &TablesHandler::buildFailedTable,
         "Status",
         {{"SIM10ENC", "2", "ZV ENET Module", "Update Failed"},
          {"SIM10ENC", "6", "ZV FC Module", "Update Failed"}}},
        {"not attempted: whatever the presence",
         &TablesHandler::buildNotAttemptedTable,
         "Status",
         {{"SIM10ENC", "4", "ZV FC Module", "Not Attempted"}}},
    };
    // One table serves all three builders in turn, so each must also remove the rows of the one
    // before.
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.name);
        (handler.*c.build)(modules, table);
        EXPECT_EQ(titles(table), (std::vector<std::string>{"Enclosure", "Bay", "Module", c.last}));
        EXPECT_EQ(widths(table), (std::vector<std::uint32_t>{10, 3, 25, 30}));
        EXPECT_EQ(table.rows(), c.rows);
    }
    // Building only fills the table; the console has to stay empty.
    EXPECT_EQ(memory.text(), "");
}

// The chassis kind of the modules picks the headings. Kind 0 gives Enclosure and Bay in the test
// above, kind 1 gives Rack and Module ID, and the unknown kind 5 leaves a single Chassis column,
// no rows and one error line on the console.
TEST(UpdateTables, RackModulesAndUnknownChassis)
{
    MemoryConsole memory;
    ConsoleWriter console(memory.stream());
    TablesHandler handler(console);
    std::vector<ModuleInfo> modules = {module(1, "ZV Rack Module", 3, 6, "Success", "4.10", "B1")};
    modules[0].chassisKind = 1;
    TableFormatter table;
    handler.buildUpdatedTable(modules, table);
    EXPECT_EQ(titles(table),
              (std::vector<std::string>{"Rack", "Module ID", "Module", "New Version"}));
    // The second column is allowed 6 characters here instead of the 3 that a bay number gets.
    EXPECT_EQ(widths(table), (std::vector<std::uint32_t>{10, 6, 25, 30}));
    EXPECT_EQ(table.rowCount(), 1U);

    modules[0].chassisKind = 5;
    handler.buildNotAttemptedTable(modules, table);
    EXPECT_EQ(titles(table), (std::vector<std::string>{"Chassis"}));
    EXPECT_EQ(table.rowCount(), 0U);
    EXPECT_EQ(memory.text(), "ERROR: Unknown chassis type\n");

    // No modules: an empty table, nothing shown.
    handler.buildFailedTable({}, table);
    // With an empty list even the Chassis column of the previous call is gone, and the console
    // still holds just the one error line from that call.
    EXPECT_EQ(table.columnCount(), 0U);
    EXPECT_EQ(memory.text(), "ERROR: Unknown chassis type\n");
}

// An entry pairs a text with an index: -1 stands for the domain, 0 and up for a position in the
// module list. The domain printer takes the first kind and the module printer the second, so both
// can be given the same list.
TEST(UpdateTables, HealthReportOfTheDomainAndItsModules)
{
    const std::vector<ModuleInfo> modules = {
        module(1, "ZV ENET Module", 3, 0, "", "3.70", "2026-01-05"),
        module(2, "ZV ENET Module", 3, 0, ""),
        module(3, "ZV FC Module", 3, 0, "", "1.03", "1.02"),
    };
    // Rows follow the order of the entries, not of the modules: index 1 comes before index 0, so
    // bay 2 is printed above bay 1. The index counts from zero and is not the bay number. The
    // third module has no entry and does not appear.
    const std::vector<HealthEntry> entries = {
        {"Stacking Connection: Failed", -1},
        {"Power: Off", 1},
        {"Stacking Redundancy: No Redundancy", -1},
        {"Health: Degraded", 0},
        // An index past the list names no module: it is passed over.
        {"Power: Reboot", 3},
    };
    MemoryConsole memory;
    ConsoleWriter console(memory.stream());
    TablesHandler handler(console);
    // Both calls append to the same console, so their order here is the order of the two sections
    // in the expected text.
    handler.printDomainHealthProblems(entries);
    handler.printUnhealthyModules(modules, entries);
    EXPECT_EQ(memory.text(),
              "\n"
              "The domain status of Zevrin Manager is not OK. Update will not continue.\n"
              "\n"
              "Stacking Connection: Failed\n"
              "Stacking Redundancy: No Redundancy\n"
              "\n"
              "The health status of one or more modules in the domain is not OK. Update will\n"
              "not continue. Refer to list below for unhealthy modules.\n"
              "\n"
              "===================================================================\n"
              "Enclosure  Bay  Module          Current Version  Status            \n"
              "===================================================================\n"
              "SIM10ENC   2    ZV ENET Module  Unknown          Power: Off        \n"
              "SIM10ENC   1    ZV ENET Module  3.70 2026-01-05  Health: Degraded  \n"
              "\n");
}

// Without a matching entry a printer must leave out its heading too, not just the lines beneath
// it.
TEST(UpdateTables, HealthReportShowsNothingWithoutItsKindOfEntry)
{
    const std::vector<ModuleInfo> modules = {module(1, "ZV ENET Module", 3, 0, "")};
    MemoryConsole memory;
    ConsoleWriter console(memory.stream());
    TablesHandler handler(console);
    // Module problems only: no domain lines; domain problems only: no table.
    handler.printDomainHealthProblems({{"Power: Off", 0}});
    handler.printUnhealthyModules(modules, {{"Stacking Connection: Failed", -1}});
    handler.printUnhealthyModules(modules, {});
    EXPECT_EQ(memory.text(), "");
}
