// A table of text cells that the ConsoleWriter prints either in columns
// (printTable) or as "title : value" lines (printPropertyTable).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TableColumn {
    std::uint32_t maximumWidth = 0; // widest cell shown before wrapping
    std::uint32_t fixedWidth = 0;   // 0: none
    std::string title;
};

class TableFormatter {
public:
    using Row = std::vector<std::string>;

    void setTitle(const std::string& title) { title_ = title; }
    [[nodiscard]] const std::string& getTitle() const { return title_; }

    void addColumn(const std::string& title, std::uint32_t maximumWidth,
                   std::uint32_t fixedWidth = 0);

    // Replaces the cell of an existing row; an index past the last row
    // appends one new row (callers fill rows in order). A column index out of
    // range is ignored.
    void setCell(std::size_t row, std::size_t column, const std::string& text);

    // A copy of the row, empty when out of range.
    [[nodiscard]] Row getRow(std::size_t row) const;
    // The column's title, empty when out of range.
    [[nodiscard]] std::string getColumnTitle(std::size_t column) const;
    [[nodiscard]] std::size_t rowCount() const { return rows_.size(); }
    [[nodiscard]] std::size_t columnCount() const { return columns_.size(); }
    [[nodiscard]] const std::vector<TableColumn>& columns() const { return columns_; }
    [[nodiscard]] const std::vector<Row>& rows() const { return rows_; }

    // Removes rows and columns; the title and the flags stay.
    void clear();

    [[nodiscard]] bool getShowHeader() const { return showHeader_; }
    void setShowHeader(bool show) { showHeader_ = show; }
    // Set once any cell was longer than its column's maximum width; the column
    // printer then separates rows with dash lines.
    [[nodiscard]] bool getHasLongCells() const { return hasLongCells_; }

private:
    std::string title_;
    std::vector<TableColumn> columns_;
    std::vector<Row> rows_;
    bool showHeader_ = true;
    bool hasLongCells_ = false;
};
