#pragma once

#include <functional>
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
// Why the options, or the rows of that many columns, cannot make a picture;
// empty when they can.
std::string PictureOptionsError(const PictureOptions& options, int rows, int columns);

// libgd's image, for what is painted on the whole picture.
struct gdImageStruct;
using CanvasPainter = std::function<void(gdImageStruct* canvas)>;

// The grid drawn by libansilove, band by band at scale 1, each band scaled
// onto one canvas a byte a pixel, which `paint` (if any) paints on before it
// is encoded. The options must have passed PictureOptionsError.
Picture DrawCellGrid(const CellGrid& grid, const PictureOptions& options, const CanvasPainter& paint = {});
