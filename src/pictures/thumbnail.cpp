/*
 * Draws a page of text cells straight at thumbnail size, averaging full-size pixels by area in
 * whole numbers. The horizontal weights are worked out first, as a table by glyph bit pattern, and
 * kept in the caller's cache for pages and thumbnails of the same widths. PageThumbnail then goes
 * down the output rows, gathers the source rows under each and hands them to AddCellRow in groups
 * of one cell row. AddCellRow adds weighted colours to the row's sums, and WriteRow divides these
 * by the weight of a whole output pixel. The finished gd image is encoded as PNG in memory.
 */
#include "pictures/thumbnail.h"

#include <gd.h>

#include <cstdint>
#include <vector>

#include "base/attribute.h"
#include "pictures/cell_grid.h"

namespace {

// The legacy aspect ratio, as libansilove stretches: 135 rows for 100.
constexpr std::int64_t stretchedRows = 135;
constexpr std::int64_t plainRows = 100;

// Where each of `from` units lands in `to` units, unit i covering
// [i*to, (i+1)*to) and output unit o covering [o*from, (o+1)*from): the
// shares of unit i are entries first[i] to first[i+1].
struct Shares {
    std::vector<std::size_t> first;
    std::vector<int> output;
    std::vector<std::int64_t> weight;
};

// Measuring both sides in units of 1/(from*to) keeps the weights whole numbers. With 3 units into
// 2, unit 0 gives 2 to output 0, unit 1 gives 1 to each output, and unit 2 gives 2 to output 1. A
// unit's weights add up to `to` and an output's to `from`, which the divisor in PageThumbnail
// relies on.
Shares SharesOf(std::int64_t from, std::int64_t to) {
    Shares shares;
    for (std::int64_t i = 0; i < from; ++i) {
        shares.first.push_back(shares.output.size());
        std::int64_t start = i * to;
        std::int64_t end = start + to;
        for (std::int64_t o = start / from; o * from < end; ++o) {
            std::int64_t part = std::min(end, (o + 1) * from) - std::max(start, o * from);
            if (part <= 0) continue;
            shares.output.push_back(static_cast<int>(o));
            shares.weight.push_back(part);
        }
    }
    // The closing entry, so that first[i + 1] ends the shares of the last unit too.
    shares.first.push_back(shares.output.size());
    return shares;
}

// Folds the pixel shares of each cell into a table, so that AddCellRow can look up a glyph row by
// its bits instead of visiting its pixels. Neighbouring cells may reach the same output column;
// each then holds only its own part of the weight. Every pixel must have a share, so the thumbnail
// width must be at least 1.
std::vector<CellShares> CellSharesOf(const Shares& columns, int cellColumns, int fontWidth) {
    std::vector<CellShares> cells(static_cast<std::size_t>(cellColumns));
    for (int column = 0; column < cellColumns; ++column) {
        CellShares& cell = cells[static_cast<std::size_t>(column)];
        std::size_t firstPixel = static_cast<std::size_t>(column * fontWidth);
        std::size_t begin = columns.first[firstPixel];
        std::size_t end = columns.first[firstPixel + static_cast<std::size_t>(fontWidth)];
        cell.firstOutput = columns.output[begin];
        cell.outputs = columns.output[end - 1] - cell.firstOutput + 1;
        auto outputs = static_cast<std::size_t>(cell.outputs);
        cell.whole.assign(outputs, 0);
        cell.lit.assign((std::size_t{1} << fontWidth) * outputs, 0);
        for (int pixel = 0; pixel < fontWidth; ++pixel) {
            std::size_t x = firstPixel + static_cast<std::size_t>(pixel);
            // The leftmost pixel is the highest bit: at font width 8, pixel 0 is bit 7.
            int bit = fontWidth - 1 - pixel;
            for (std::size_t share = columns.first[x]; share < columns.first[x + 1]; ++share) {
                auto output = static_cast<std::size_t>(columns.output[share] - cell.firstOutput);
                cell.whole[output] += columns.weight[share];
                for (std::size_t pattern = 0; pattern < (std::size_t{1} << fontWidth); ++pattern)
                    if ((pattern >> bit & 1) != 0) cell.lit[pattern * outputs + output] += columns.weight[share];
            }
        }
    }
    return cells;
}

// The state of one PageThumbnail call. Its references borrow from the caller and the cache, so
// neither may change while it is in use.
struct Drawing {
    const Page& page;
    const PictureOptions& options;
    const GlyphAtlas& atlas;
    const std::vector<CellShares>& cellShares;
    std::vector<std::int64_t> lit;  // of one cell, a weight an output column
    int cachedRow = -1;
    ScreenRow cells;
};

// A source pixel row and its share of an output row.
struct RowShare {
    int y;
    std::int64_t weight;
};

// Adds pixel rows of one row of cells to the sums of an output row: three a
// column (red, green, blue). Each cell adds its lit and its unlit weight in
// each output column, times its two colours.
void AddCellRow(Drawing& drawing, const std::vector<RowShare>& rows, std::vector<std::int64_t>& sums) {
    // The rows must not be empty and must all lie in one cell row, as only the first one's is
    // looked up.
    int height = drawing.atlas.glyphHeight;
    int cellRow = rows.front().y / height;
    if (cellRow != drawing.cachedRow) {
        drawing.cachedRow = cellRow;
        drawing.cells = PageRow(drawing.page, cellRow);
    }
    std::int64_t rowWeight = 0;
    for (const RowShare& row : rows) rowWeight += row.weight;
    for (std::size_t column = 0; column < drawing.cells.size(); ++column) {
        const Cell& cell = drawing.cells[column];
        const CellShares& shares = drawing.cellShares[column];
        auto outputs = static_cast<std::size_t>(shares.outputs);
        std::int64_t* lit = drawing.lit.data();
        std::fill(lit, lit + outputs, 0);
        const std::uint16_t* glyph = &drawing.atlas.rows[static_cast<std::size_t>(cell.character * height)];
        for (const RowShare& row : rows) {
            const std::int64_t* patternLit = &shares.lit[glyph[row.y % height] * outputs];
            for (std::size_t output = 0; output < outputs; ++output) lit[output] += row.weight * patternLit[output];
        }
        int attribute = cell.attribute;
        // The upper four bits pick the background, so a blink bit left set would choose another
        // colour there.
        if (!drawing.options.iceColours) attribute &= ~blinkBit;
        int background = drawing.atlas.colours[static_cast<std::size_t>(attribute >> 4)];
        int foreground = drawing.atlas.colours[static_cast<std::size_t>(attribute & 0x0f)];
        std::int64_t* sum = &sums[static_cast<std::size_t>(shares.firstOutput) * 3];
        for (std::size_t output = 0; output < outputs; ++output, sum += 3) {
            std::int64_t on = lit[output];
            // The cell's weight that is not lit shows the background; lit weights are part of
            // `whole`, so this is never negative.
            std::int64_t off = shares.whole[output] * rowWeight - on;
            sum[0] += on * (foreground >> 16 & 0xff) + off * (background >> 16 & 0xff);
            sum[1] += on * (foreground >> 8 & 0xff) + off * (background >> 8 & 0xff);
            sum[2] += on * (foreground & 0xff) + off * (background & 0xff);
        }
    }
}

void WriteRow(gdImagePtr image, int row, const std::int64_t* sums, std::int64_t whole) {
    // Half the divisor is added to round to nearest: a total of 12750 over 100 gives 128, not 127.
    auto mean = [whole](std::int64_t total) { return static_cast<int>((total + whole / 2) / whole); };
    for (int x = 0; x < gdImageSX(image); ++x, sums += 3)
        gdImageSetPixel(image, x, row, gdTrueColor(mean(sums[0]), mean(sums[1]), mean(sums[2])));
}

}  // namespace

Picture PageThumbnail(const Page& page, int rows, const PictureOptions& options, int width, ThumbnailCache& cache) {
    std::string error = PictureOptionsError(options, rows, page.columns);
    if (!error.empty()) return {"", error};
    error = LoadGlyphAtlas(cache.atlas, options.font, options.fontWidth);
    if (!error.empty()) return {"", error};
    const GlyphAtlas& atlas = cache.atlas;
    std::int64_t fullWidth = std::int64_t{page.columns} * options.fontWidth;
    if (cache.columns != page.columns || cache.fontWidth != options.fontWidth || cache.width != width) {
        // The keys below are set only after the table is built, so if building throws, the old
        // keys still describe the old table.
        cache.cells = CellSharesOf(SharesOf(fullWidth, width), page.columns, options.fontWidth);
        cache.columns = page.columns;
        cache.fontWidth = options.fontWidth;
        cache.width = width;
    }
    std::int64_t sourceRows = std::int64_t{rows} * atlas.glyphHeight;
    std::int64_t fullHeight = options.stretched ? sourceRows * stretchedRows / plainRows : sourceRows;
    // For 80 columns of width 8 and 25 rows of height 16, stretched, the full picture is 640 by
    // 540, and a width of 160 gives height 135.
    std::int64_t height = std::max<std::int64_t>(1, (fullHeight * width + fullWidth / 2) / fullWidth);
    gdImagePtr image = gdImageCreateTrueColor(width, static_cast<int>(height));
    if (image == nullptr) return {"", "The thumbnail would be too large"};
    Drawing drawing{page, options, atlas, cache.cells, {}, -1, {}};
    // Room for the widest cell, as AddCellRow fills this buffer without resizing it.
    for (const CellShares& cell : drawing.cellShares)
        drawing.lit.resize(std::max(drawing.lit.size(), static_cast<std::size_t>(cell.outputs)));
    // Source row y covers [y*height, (y+1)*height), output row o covers
    // [o*sourceRows, (o+1)*sourceRows): each output row takes the source rows
    // it covers, a row of cells at a time.
    std::vector<std::int64_t> sums(static_cast<std::size_t>(width) * 3);
    std::vector<RowShare> rowsOfCells;
    // The column weights of an output pixel add up to fullWidth and its row weights to sourceRows,
    // so each pixel has this same total.
    std::int64_t whole = fullWidth * sourceRows;
    for (std::int64_t out = 0; out < height; ++out) {
        std::fill(sums.begin(), sums.end(), 0);
        // With 400 source rows and height 135, output row 0 takes weights 135, 135 and 130; the
        // last 5 of source row 2 go to output row 1.
        std::int64_t start = out * sourceRows;
        std::int64_t end = start + sourceRows;
        rowsOfCells.clear();
        for (std::int64_t y = start / height; y * height < end && y < sourceRows; ++y) {
            std::int64_t part = std::min(end, (y + 1) * height) - std::max(start, y * height);
            if (part <= 0) continue;
            if (!rowsOfCells.empty() && rowsOfCells.front().y / atlas.glyphHeight != y / atlas.glyphHeight) {
                AddCellRow(drawing, rowsOfCells, sums);
                rowsOfCells.clear();
            }
            rowsOfCells.push_back({static_cast<int>(y), part});
        }
        // The last group has no following row to send it on.
        if (!rowsOfCells.empty()) AddCellRow(drawing, rowsOfCells, sums);
        WriteRow(image, static_cast<int>(out), sums.data(), whole);
    }
    int size = 0;
    // The quickest compression: a thumbnail is small, and many are made.
    void* bytes = gdImagePngPtrEx(image, &size, 1);
    gdImageDestroy(image);
    if (bytes == nullptr) return {"", "The thumbnail could not be written"};
    // The size is passed because PNG data contains zero bytes; the string is a copy, so gd's
    // buffer can be freed.
    Picture thumbnail{std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size)), ""};
    gdFree(bytes);
    return thumbnail;
}
