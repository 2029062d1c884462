/*
 * Checks the options, then gathers the wanted rows of the page into one cell grid and has it
 * drawn; a failed check returns before anything is allocated.
 */
#include "pictures/picture.h"

#include "pictures/cell_grid.h"

Picture PagePicture(const Page& page, int rows, const PictureOptions& options) {
    std::string error = PictureOptionsError(options, rows, page.columns);
    if (!error.empty()) return {"", error};
    CellGrid grid;
    grid.columns = page.columns;
    grid.bytes.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(page.columns) * 2);
    for (int row = 0; row < rows; ++row) AppendPageRow(grid, page, row, page.columns, options.iceColours);
    return DrawCellGrid(grid, options);
}
