#include "pictures/compare_picture.h"

#include <gd.h>

#include <algorithm>

#include "pictures/cell_grid.h"

namespace {

// Splits 0xRRGGBB into its bytes: 0xff0080 gives red 255, green 0 and blue 128.
int Allocate(gdImagePtr image, std::uint32_t colour) {
    return gdImageColorAllocate(image, static_cast<int>(colour >> 16), static_cast<int>((colour >> 8) & 0xff),
                                static_cast<int>(colour & 0xff));
}

// The cell's outermost ring of pixels, `thickness` wide.
void FrameCell(gdImagePtr image, int left, int top, int width, int height, int thickness, int colour) {
    // The rectangles of gd include both corners, hence the - 1: a cell 8 pixels wide at left 8
    // ends at pixel 15.
    int right = left + width - 1;
    int bottom = top + height - 1;
    gdImageFilledRectangle(image, left, top, right, top + thickness - 1, colour);
    gdImageFilledRectangle(image, left, bottom - thickness + 1, right, bottom, colour);
    gdImageFilledRectangle(image, left, top, left + thickness - 1, bottom, colour);
    gdImageFilledRectangle(image, right - thickness + 1, top, right, bottom, colour);
}

// The gap between the pages, and the frames of the differing cells on both.
void PaintFrames(gdImagePtr image, int rows, int columns, const std::vector<CellPosition>& differing,
                 const PictureOptions& options) {
    int frame = Allocate(image, frameColour);
    int gap = Allocate(image, gapColour);
    int cellWidth = options.fontWidth * options.scale;
    int cellHeight = GlyphHeight(options.font) * options.scale;
    int gapLeft = columns * cellWidth;
    gdImageFilledRectangle(image, gapLeft, 0, gapLeft + compareGapColumns * cellWidth - 1, rows * cellHeight - 1, gap);
    for (const CellPosition& cell : differing) {
        for (int pageColumn : {0, columns + compareGapColumns}) {
            FrameCell(image, (pageColumn + cell.column) * cellWidth, cell.row * cellHeight, cellWidth, cellHeight,
                      options.scale, frame);
        }
    }
}

}  // namespace

Picture ComparePicture(const Page& source, const Page& converted, int rows, const std::vector<CellPosition>& differing,
                       const PictureOptions& asked) {
    // Cells are framed where they stand: the pixels stay square.
    PictureOptions options = asked;
    options.stretched = false;
    // Pages of different widths side by side: each as wide as the wider one.
    int columns = std::max(source.columns, converted.columns);
    std::string error = PictureOptionsError(options, rows, 2 * columns + compareGapColumns);
    if (!error.empty()) return {"", error};
    for (const CellPosition& cell : differing) {
        if (cell.row < 0 || cell.row >= rows || cell.column < 0 || cell.column >= columns) {
            return {"", "a differing cell lies outside the pages"};
        }
    }
    // One grid: both pages and the gap drawn by one call.
    CellGrid grid;
    grid.columns = 2 * columns + compareGapColumns;
    grid.bytes.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(grid.columns) * 2);
    for (int row = 0; row < rows; ++row) {
        AppendPageRow(grid, source, row, columns, options.iceColours);
        AppendBlanks(grid, compareGapColumns);
        AppendPageRow(grid, converted, row, columns, options.iceColours);
    }
    return DrawCellGrid(grid, options,
                        [&](gdImagePtr canvas) { PaintFrames(canvas, rows, columns, differing, options); });
}
