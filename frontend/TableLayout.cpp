/*
 * Turns a table into console lines in two ways. For the column layout, columnWidths first measures
 * titles and cells, and appendRowLines then pads and wraps the heading and each row to those same
 * widths, which keeps them aligned. For the property layout each cell becomes a line of its own
 * behind a padded title, and appendPropertyLine breaks it to the console width. Both layouts read
 * cells through cellOf, so a row may hold fewer cells than the table has columns.
 */
#include "TableLayout.h"

#include "ConsoleWriter.h"

#include <algorithm>

namespace tablelayout {
namespace {

constexpr std::size_t kColumnGap = 2;

const std::string& cellOf(const TableFormatter::Row& row, std::size_t column)
{
    // Static because a reference is returned: the empty text has to outlive the call.
    static const std::string empty;
    return column < row.size() ? row[column] : empty;
}

// Printed width of every column (content width plus the two-blank gap).
std::vector<std::size_t> columnWidths(const TableFormatter& table)
{
    std::vector<std::size_t> widths;
    const auto& columns = table.columns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const TableColumn& column = columns[c];
        std::size_t limit = column.maximumWidth;
        std::size_t width = column.title.size();
        // A limit of 0 means none. With a limit of 10, a 14-character title starts the column at
        // 10, cells of 6 and 14 leave it there, and the stored width is 12.
        if (limit != 0 && width >= limit) {
            width = limit;
        }
        // The fixed width replaces the title's width. Without a maximum it becomes the limit too,
        // so the column is exactly that wide; with a larger maximum, long cells can still widen
        // the column up to it.
        if (column.fixedWidth != 0) {
            width = column.fixedWidth;
            if (limit == 0) {
                limit = column.fixedWidth;
            }
        }
        for (const auto& row : table.rows()) {
            // A column without a maximum width grows with its cells instead of
            // wrapping them into nothing.
            const std::size_t length = cellOf(row, c).size();
            width = std::max(width, limit == 0 ? length : std::min(length, limit));
        }
        widths.push_back(width + kColumnGap);
    }
    return widths;
}

// Lays out one row of cells; continuation lines follow until every cell is
// shown.
void appendRowLines(std::vector<std::string> cells, const std::vector<std::size_t>& widths,
                    std::vector<std::string>& lines)
{
    bool more = true;
    while (more) {
        more = false;
        std::string line;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            // Cannot wrap below zero, as columnWidths added the gap to each entry. The cells
            // vector needs an entry for each width.
            const std::size_t room = widths[c] - kColumnGap;
            std::string& cell = cells[c];
            std::string shown;
            if (cell.size() > room) {
                // Looks for the last blank inside the room. With room 10, "alpha beta gamma"
                // breaks at index 5: "alpha" is shown and "beta gamma" fits the next line.
                const std::size_t blank = room == 0 ? std::string::npos : cell.rfind(' ', room - 1);
                if (blank != std::string::npos) {
                    shown = cell.substr(0, blank);
                    cell.erase(0, blank + 1);
                } else {
                    shown = cell.substr(0, room);
                    cell.erase(0, room);
                }
                // Either cut removes at most `room` characters from a longer cell, so something is
                // left for the next line.
                more = true;
            } else {
                shown = std::move(cell);
                // A moved-from string has an unspecified value; clearing it makes the column print
                // as blanks on continuation lines.
                cell.clear();
            }
            shown.resize(widths[c], ' ');
            line += shown;
        }
        lines.push_back(std::move(line));
    }
}

} // namespace

std::vector<std::string> columnLines(const TableFormatter& table)
{
    std::vector<std::string> lines;
    if (table.rowCount() == 0) {
        return lines;
    }
    if (!table.getTitle().empty()) {
        lines.push_back(table.getTitle());
    }
    const std::vector<std::size_t> widths = columnWidths(table);
    std::size_t total = 0;
    for (std::size_t width : widths) {
        total += width;
    }
    const std::size_t columnCount = widths.size();
    if (table.getShowHeader()) {
        lines.emplace_back(total, '=');
        std::vector<std::string> titles;
        for (std::size_t c = 0; c < columnCount; ++c) {
            titles.push_back(table.getColumnTitle(c));
        }
        appendRowLines(std::move(titles), widths, lines);
        lines.emplace_back(total, '=');
    }
    for (const auto& row : table.rows()) {
        std::vector<std::string> cells(columnCount);
        for (std::size_t c = 0; c < columnCount; ++c) {
            // Brings each row to exactly columnCount cells, as appendRowLines needs: missing ones
            // become empty, surplus ones are dropped.
            cells[c] = cellOf(row, c);
        }
        appendRowLines(std::move(cells), widths, lines);
        if (table.getHasLongCells()) {
            lines.emplace_back(total, '-');
        }
    }
    return lines;
}

namespace {

// Breaks one property line to the console width. A continuation starts with
// blanks up to the values, then the blank or comma the break was made at. A
// break is only taken past the indent, so an unbreakable value still moves on.
void appendPropertyLine(std::string line, std::size_t indent, std::vector<std::string>& lines)
{
    const auto width = static_cast<std::size_t>(ConsoleWriter::kWidth);
    // A cut at 0 would add an empty line and leave the text as long as before.
    std::size_t minimum = 1;
    while (line.size() > width) {
        std::size_t cut = line.rfind(' ', width - 1);
        if (cut == std::string::npos || cut < minimum) {
            cut = line.rfind(',', width - 1);
        }
        if (cut == std::string::npos || cut < minimum) {
            cut = width;
        }
        lines.push_back(line.substr(0, cut));
        // The break character is kept at index `indent`, hence the new minimum one past it. With
        // indent 10, width 79 and an unbroken 100-character value, the first cut falls at the
        // blank after the colon, index 9; the next line finds no later break and is cut at 79.
        line = std::string(indent, ' ') + line.substr(cut);
        minimum = indent + 1;
    }
    lines.push_back(std::move(line));
}

} // namespace

std::vector<std::string> propertyLines(const TableFormatter& table)
{
    std::vector<std::string> lines;
    if (table.rowCount() == 0) {
        return lines;
    }
    if (!table.getTitle().empty()) {
        lines.emplace_back(ConsoleWriter::kWidth, '-');
        lines.push_back(table.getTitle());
        lines.emplace_back(ConsoleWriter::kWidth, '-');
    }
    std::size_t keyWidth = 0;
    for (const TableColumn& column : table.columns()) {
        keyWidth = std::max(keyWidth, column.title.size());
    }
    const bool singleRow = table.rowCount() == 1;
    for (const auto& row : table.rows()) {
        for (std::size_t c = 0; c < table.columnCount(); ++c) {
            const std::string& cell = cellOf(row, c);
            // Empty cells are left out only for a single row; with several rows each one lists all
            // its columns.
            if (singleRow && cell.empty()) {
                continue;
            }
            std::string key = table.getColumnTitle(c);
            key.resize(keyWidth, ' ');
            // The 3 is the length of " : ", so continuations line up with the values.
            appendPropertyLine(key + " : " + cell, keyWidth + 3, lines);
        }
    }
    lines.emplace_back();
    return lines;
}

} // namespace tablelayout
