#include "TableLayout.h"

#include "ConsoleWriter.h"
#include "MemoryConsole.h"
#include "TableFormatter.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

struct ColumnSpec {
    std::string title;
    std::uint32_t maximumWidth;
};

TableFormatter makeTable(const std::vector<ColumnSpec>& columns, const std::vector<Lines>& rows,
                         const std::string& title = "")
{
    TableFormatter table;
    table.setTitle(title);
    for (const ColumnSpec& column : columns) {
        table.addColumn(column.title, column.maximumWidth);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            table.setCell(r, c, rows[r][c]);
        }
    }
    return table;
}

std::string pad(const std::string& text, std::size_t width)
{
    std::string padded = text;
    padded.resize(width, ' ');
    return padded;
}

TEST(TableLayoutTest, ActionTableGetsWidths14And65WithWrappedDescriptionsAndDashLines)
{
    const TableFormatter table = makeTable(
        {{"Action", 15}, {"Description", 63}},
        {{"update", "Update the module firmware on the target enclosure using the specified Zevrin "
                    "firmware package"},
         {"configbackup", "Download Zevrin configuration backup file"}});
    const std::string equals(79, '=');
    const std::string dashes(79, '-');
    const Lines expected = {
        equals,
        pad("Action", 14) + pad("Description", 65),
        equals,
        pad("update", 14) + pad("Update the module firmware on the target enclosure using the", 65),
        pad("", 14) + pad("specified Zevrin firmware package", 65),
        dashes,
        pad("configbackup", 14) + pad("Download Zevrin configuration backup file", 65),
        dashes,
    };
    EXPECT_EQ(tablelayout::columnLines(table), expected);
}

TEST(TableLayoutTest, ColumnLayouts)
{
    struct Case {
        const char* name;
        TableFormatter table;
        Lines expected;
    };
    TableFormatter noHeader =
        makeTable({{"IP Address", 20}, {"Type", 40}}, {{"127.0.0.5", "Bayward"}});
    noHeader.setShowHeader(false);
    TableFormatter unbounded = makeTable({{"Version", 0}}, {{"a rather long version text"}});
    const Case cases[] = {
        {"cells that fit: no dash lines, widths from the widest text",
         makeTable({{"IP Address", 20}, {"Type", 40}},
                   {{"127.0.0.5", "Bayward"}, {"127.0.0.6", "PlyoFabric Helmsor"}}),
         {std::string(32, '='), pad("IP Address", 12) + pad("Type", 20), std::string(32, '='),
          pad("127.0.0.5", 12) + pad("Bayward", 20),
          pad("127.0.0.6", 12) + pad("PlyoFabric Helmsor", 20)}},
        {"a word longer than its column breaks after exactly room characters",
         makeTable({{"Module", 5}}, {{"ABCDEFGHIJKL"}}),
         {std::string(7, '='), pad("Modul", 7), pad("e", 7), std::string(7, '='), pad("ABCDE", 7),
          pad("FGHIJ", 7), pad("KL", 7), std::string(7, '-')}},
        {"no heading block, widths still count the titles",
         noHeader,
         {pad("127.0.0.5", 12) + pad("Bayward", 9)}},
        {"title is printed above the heading",
         makeTable({{"Bay", 3}}, {{"1"}}, "Modules"),
         {"Modules", "=====", "Bay  ", "=====", "1    "}},
        {"no rows: nothing, not even the title", makeTable({{"Bay", 3}}, {}, "Modules"), {}},
        {"a column without maximum width grows with its cells",
         unbounded,
         {std::string(28, '='), pad("Version", 28), std::string(28, '='),
          pad("a rather long version text", 28)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tablelayout::columnLines(c.table), c.expected);
    }
}

TEST(TableLayoutTest, PropertyLayouts)
{
    struct Case {
        const char* name;
        TableFormatter table;
        Lines expected;
    };
    const std::string value100 =
        "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu "
        "nu xi omicron pi rho";
    const std::string commas = "1.1.1.1,2.2.2.2,3.3.3.3,4.4.4.4,5.5.5.5,6.6.6.6,7.7.7.7,8.8.8.8,"
                               "9.9.9.9,10.10.10.10";
    const std::string solid(90, 'x');
    const std::string dashes(79, '-');
    const Case cases[] = {
        {"one row leaves out empty values; title between dash lines",
         makeTable({{"Power", 0}, {"Health", 0}, {"Module Configuration", 0}}, {{"Off", "", ""}},
                   "Bay 3 : ZV-FC"),
         {dashes, "Bay 3 : ZV-FC", dashes, "Power                : Off", ""}},
        {"two rows show empty values with nothing after the colon",
         makeTable({{"Version", 0}, {"VLAN ID", 0}}, {{"3.10", ""}, {"3.20", "5"}}),
         {"Version : 3.10", "VLAN ID : ", "Version : 3.20", "VLAN ID : 5", ""}},
        {"a long value breaks at the last blank within 79 columns",
         makeTable({{"Key", 0}}, {{value100}}),
         {"Key : alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi",
          "       omicron pi rho", ""}},
        // The blank of " : " is the last one of the first line; the value
        // then continues under the values and breaks at its last comma.
        {"a value without blanks breaks at its last comma",
         makeTable({{"Key", 0}}, {{commas}}),
         {"Key :", "       1.1.1.1,2.2.2.2,3.3.3.3,4.4.4.4,5.5.5.5,6.6.6.6,7.7.7.7,8.8.8.8,9.9.9.9",
          "      ,10.10.10.10", ""}},
        {"a value without blanks or commas is cut after 79 characters, nothing lost",
         makeTable({{"Key", 0}}, {{solid}}),
         {"Key :", "       " + solid.substr(0, 72), "      " + solid.substr(72), ""}},
        {"a long word after a blank does not stall the breaking",
         makeTable({{"Key", 0}}, {{"a " + solid}}),
         {"Key : a", "       " + solid.substr(0, 72), "      " + solid.substr(72), ""}},
        {"no rows: nothing at all", makeTable({{"Key", 0}}, {}, "Title"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tablelayout::propertyLines(c.table), c.expected);
    }
}

TEST(TableFormatterTest, CellsRowsAndLongCellFlag)
{
    TableFormatter table;
    table.addColumn("A", 3);
    table.setCell(0, 5, "ignored");
    EXPECT_EQ(table.rowCount(), 0u);
    table.setCell(7, 0, "abc");
    EXPECT_EQ(table.rowCount(), 1u) << "an index past the end appends exactly one row";
    EXPECT_FALSE(table.getHasLongCells());
    table.addColumn("B", 2);
    table.setCell(0, 1, "long");
    EXPECT_EQ(table.getRow(0), (Lines{"abc", "long"}));
    EXPECT_TRUE(table.getHasLongCells());
    EXPECT_TRUE(table.getRow(1).empty());
    EXPECT_EQ(table.getColumnTitle(1), "B");
    EXPECT_EQ(table.getColumnTitle(2), "");
    table.setTitle("T");
    table.clear();
    EXPECT_EQ(table.rowCount(), 0u);
    EXPECT_EQ(table.columnCount(), 0u);
    EXPECT_EQ(table.getTitle(), "T");
}

TEST(TableLayoutTest, PrintersWriteTheLayoutThroughTheConsole)
{
    MemoryConsole console;
    ConsoleWriter writer(console.stream());
    const TableFormatter table = makeTable({{"Key", 0}}, {{"v"}}, "");
    writer.printTable(table);
    writer.printPropertyTable(table);
    EXPECT_EQ(console.text(), "=====\nKey  \n=====\nv    \nKey : v\n\n");
}

} // namespace
