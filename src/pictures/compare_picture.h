#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/picture.h"
#include "screen/page.h"

// Two pages side by side, the source on the left and its conversion on the
// right, with the cells that differ framed on both.

struct CellPosition {
    int row;
    int column;
};

// Blank columns between the pages, painted in gapColour.
constexpr int compareGapColumns = 2;
// 0xRRGGBB. Neither is one of the 16 colours of the palette, so neither is
// ever taken for art; the frame's rose is no palette hue either.
constexpr std::uint32_t frameColour = 0xff0080;
constexpr std::uint32_t gapColour = 0x808080;

// Rows 0..rows-1 of both pages. A differing cell gets a frame one font pixel
// wide on its own outermost pixels, in the picture of each page: the glyph's
// inside stays visible, and frames of neighbouring cells do not overlap.
// The picture is never stretched.
Picture ComparePicture(const Page& source, const Page& converted, int rows, const std::vector<CellPosition>& differing,
                       const PictureOptions& options);
