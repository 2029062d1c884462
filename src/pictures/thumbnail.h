#pragma once

#include <cstdint>
#include <vector>

#include "pictures/glyph_atlas.h"
#include "pictures/picture.h"
#include "screen/page.h"

// For each cell column, and each pattern of a glyph row's bits, the weight of
// the lit pixels in each output column the cell reaches: a cell's row is then
// its colours times two weights an output column.
struct CellShares {
    int firstOutput = 0;
    int outputs = 0;                  // output columns the cell reaches
    std::vector<std::int64_t> whole;  // the cell's weight in each of them
    std::vector<std::int64_t> lit;    // by pattern, `outputs` weights each
};

// What the thumbnails of a run share: the glyphs, and the cells' shares for
// the last page width, font width and thumbnail width.
struct ThumbnailCache {
    GlyphAtlas atlas;
    int columns = 0;
    int fontWidth = 0;
    int width = 0;
    std::vector<CellShares> cells;
};

// A page's picture made `width` pixels wide, its height scaled alike
// (rounded, at least 1): each pixel the average of the area it covers in the
// full picture at scale 1, stretched where the options say, so glyphs thin
// out to the mix of their colours instead of vanishing. Drawn from the cells
// with the atlas's glyphs, in one pass over the full picture's rows without
// holding them, and written as a truecolour PNG.
Picture PageThumbnail(const Page& page, int rows, const PictureOptions& options, int width, ThumbnailCache& cache);
