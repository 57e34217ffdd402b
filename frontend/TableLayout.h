// The two table layouts as pure functions from a table to console lines, so
// the printers stay thin and the layouts can be checked without a console.
#pragma once

#include "TableFormatter.h"

#include <string>
#include <vector>

namespace tablelayout {

// Column layout: optional title, "=" framed heading, rows side by side with
// cells wrapped inside their columns, "-" lines between rows when any cell was
// too long. No rows: no lines at all.
[[nodiscard]] std::vector<std::string> columnLines(const TableFormatter& table);

// Property layout: optional title between dash lines, then "title : value"
// per cell, broken to 79 columns with continuations under the values, then an
// empty line. No rows: no lines at all.
[[nodiscard]] std::vector<std::string> propertyLines(const TableFormatter& table);

} // namespace tablelayout
