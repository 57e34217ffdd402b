#include "TableFormatter.h"

void TableFormatter::addColumn(const std::string& title, std::uint32_t maximumWidth,
                               std::uint32_t fixedWidth)
{
    columns_.push_back(TableColumn{maximumWidth, fixedWidth, title});
}

void TableFormatter::setCell(std::size_t row, std::size_t column, const std::string& text)
{
    if (column >= columns_.size()) {
        return;
    }
    if (row < rows_.size()) {
        // A row made before a later addColumn is shorter than the table.
        if (rows_[row].size() < columns_.size()) {
            rows_[row].resize(columns_.size());
        }
        rows_[row][column] = text;
    } else {
        Row cells(columns_.size());
        cells[column] = text;
        rows_.push_back(std::move(cells));
    }
    // A column without a maximum width never wraps, so nothing is too long.
    const std::uint32_t limit = columns_[column].maximumWidth;
    if (limit != 0 && limit < text.size()) {
        hasLongCells_ = true;
    }
}

TableFormatter::Row TableFormatter::getRow(std::size_t row) const
{
    return row < rows_.size() ? rows_[row] : Row();
}

std::string TableFormatter::getColumnTitle(std::size_t column) const
{
    return column < columns_.size() ? columns_[column].title : std::string();
}

void TableFormatter::clear()
{
    rows_.clear();
    columns_.clear();
}
