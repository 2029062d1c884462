#pragma once

#include <string>

#include "pictures/picture.h"
#include "screen/page.h"

// Cells as libansilove's binary loader reads them: a character byte and an
// attribute byte per cell, whole rows of `columns` cells one after another.
struct CellGrid {
    int columns = defaultColumns;
    std::string bytes;
};

// Appends one row of the page, `columns` cells wide: past the page's width
// blanks on black. Without iCE colours the blink bit is cleared:
// a picture cannot blink, and libansilove would draw it as a bright
// background.
void AppendPageRow(CellGrid& grid, const Page& page, int row, int columns, bool iceColours);
// Appends blanks on black.
void AppendBlanks(CellGrid& grid, int count);
// Why the options or the row count cannot make a picture; empty when they can.
std::string PictureOptionsError(const PictureOptions& options, int rows);
// The grid drawn by libansilove; the options must have passed PictureOptionsError.
Picture DrawCellGrid(const CellGrid& grid, const PictureOptions& options);
