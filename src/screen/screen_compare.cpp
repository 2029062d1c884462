/*
 * Walks two screens over the larger row count and the wider width, so that neither's extra cells
 * are missed. Differences gather in one result: totals, a per-cell map and a capped list of
 * samples.
 */
#include "screen/screen_compare.h"

#include <algorithm>

#include "screen/cell_looks.h"

ScreenComparison CompareScreens(const Screen& first, const Screen& second, std::size_t kept) {
    ScreenComparison comparison;
    comparison.rows = std::max(RowsToShow(first), RowsToShow(second));
    // Pages of different widths: past the narrower one's width its rows show
    // nothing, as a viewer draws them.
    comparison.columns = std::max(first.page.columns, second.page.columns);
    comparison.differs.assign(static_cast<std::size_t>(comparison.rows) * static_cast<std::size_t>(comparison.columns),
                              false);
    for (int row = 0; row < comparison.rows; ++row) {
        ScreenRow a = PageRow(first.page, row);
        ScreenRow b = PageRow(second.page, row);
        // Both rows need the full width before the column loop indexes them; cells added to a
        // narrower one are default cells.
        a.resize(static_cast<std::size_t>(comparison.columns));
        b.resize(static_cast<std::size_t>(comparison.columns));
        bool rowDiffers = false;
        for (int column = 0; column < comparison.columns; ++column) {
            Cell x = a[static_cast<std::size_t>(column)];
            Cell y = b[static_cast<std::size_t>(column)];
            if (Visible(x) == Visible(y)) continue;
            rowDiffers = true;
            ++comparison.cells;
            // With 80 columns, row 2 and column 5 give entry 165.
            comparison.differs[static_cast<std::size_t>(row * comparison.columns + column)] = true;
            // Only this list stops at `kept`; the count and the map go on.
            if (comparison.first.size() < kept) comparison.first.push_back({row, column, x, y});
        }
        if (rowDiffers) comparison.rowsWithCells.push_back(row);
    }
    // Kept apart from the cell count: screens that look alike can still differ here.
    comparison.cursorDiffers = first.terminal.cursorRow != second.terminal.cursorRow ||
                               first.terminal.cursorColumn != second.terminal.cursorColumn;
    return comparison;
}
