/*
 * Walks two screens over the larger of their row counts and records where the cells look
 * different.
 */
#include "screen/screen_compare.h"

#include <algorithm>

#include "screen/cell_looks.h"

ScreenComparison CompareScreens(const Screen& first, const Screen& second, std::size_t kept) {
    ScreenComparison comparison;
    comparison.rows = std::max(RowsToShow(first), RowsToShow(second));
    // Sized for all the rows before the loop, which writes flags by index.
    comparison.differs.assign(static_cast<std::size_t>(comparison.rows) * screenColumns, false);
    for (int row = 0; row < comparison.rows; ++row) {
        ScreenRow a = PageRow(first.page, row);
        ScreenRow b = PageRow(second.page, row);
        bool rowDiffers = false;
        for (int column = 0; column < screenColumns; ++column) {
            Cell x = a[static_cast<std::size_t>(column)];
            Cell y = b[static_cast<std::size_t>(column)];
            // Cells stored differently but looking alike are passed over; a mismatch keeps both as
            // stored.
            if (Visible(x) == Visible(y)) continue;
            rowDiffers = true;
            ++comparison.cells;
            comparison.differs[static_cast<std::size_t>(row * screenColumns + column)] = true;
            // The cap limits this list alone: counts and flags still cover later mismatches.
            if (comparison.first.size() < kept) comparison.first.push_back({row, column, x, y});
        }
        if (rowDiffers) comparison.rowsWithCells.push_back(row);
    }
    // A cursor difference adds nothing to the cell count.
    comparison.cursorDiffers = first.terminal.cursorRow != second.terminal.cursorRow ||
                               first.terminal.cursorColumn != second.terminal.cursorColumn;
    return comparison;
}
