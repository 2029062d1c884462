/*
 * Draws the first rows of one page as a PNG. The options are checked before the cells are
 * gathered, as DrawCellGrid relies on that check.
 */
#include "pictures/picture.h"

#include "pictures/cell_grid.h"

Picture PagePicture(const Page& page, int rows, const PictureOptions& options) {
    std::string error = PictureOptionsError(options, rows);
    if (!error.empty()) return {"", error};
    CellGrid grid;
    grid.bytes.reserve(static_cast<std::size_t>(rows) * screenColumns * 2);
    for (int row = 0; row < rows; ++row) AppendPageRow(grid, page, row, options.iceColours);
    return DrawCellGrid(grid, options);
}
