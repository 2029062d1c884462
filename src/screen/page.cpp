#include "screen/page.h"

#include <algorithm>

namespace {

std::size_t Index(int row) { return static_cast<std::size_t>(row); }

Cell* RowCells(Page& page, int row) { return page.cells.data() + Index(row) * Index(page.columns); }
const Cell* RowCells(const Page& page, int row) { return page.cells.data() + Index(row) * Index(page.columns); }

// The newest fill covering a row inside the height; there is always one,
// since every growth of the height covers the new rows with their blank.
RowFill CoveringFill(const Page& page, int row) {
    RowFill best{0, page.clearAttribute, 0};
    // Later fills have larger edges, so the last edge not past the row is the newest cover: of 0,
    // 5 and 12, row 7 takes 5.
    auto below = std::upper_bound(page.fillsBelow.begin(), page.fillsBelow.end(), row,
                                  [](int r, const RowFill& fill) { return r < fill.edge; });
    if (below != page.fillsBelow.begin()) best = *std::prev(below);
    // Here later fills have smaller edges: of 20 and 8, row 7 takes 8 and row 10 takes 20.
    auto above = std::partition_point(page.fillsAbove.begin(), page.fillsAbove.end(),
                                      [row](const RowFill& fill) { return fill.edge > row; });
    if (above != page.fillsAbove.begin() && std::prev(above)->stamp > best.stamp) best = *std::prev(above);
    return best;
}

// Older fills from this edge or further down are wholly covered by the new one; dropping them
// keeps the edges rising.
void PushFillBelow(Page& page, int edge, std::uint8_t attribute) {
    while (!page.fillsBelow.empty() && page.fillsBelow.back().edge >= edge) page.fillsBelow.pop_back();
    page.fillsBelow.push_back({edge, attribute, ++page.clock});
}

// The attribute of a row that nothing has reached (see page.h).
std::uint8_t UnreachedAttribute(const Page& page, int row) {
    return row < screenRows ? page.clearAttribute : Cell{}.attribute;
}

void Grow(Page& page, int row) {
    if (row < page.height) return;
    // A cleared page holds the screen's rows already: new rows lie below them.
    PushFillBelow(page, page.height, UnreachedAttribute(page, page.height));
    page.height = row + 1;
    if (page.rowStamps.size() <= Index(row)) {
        std::size_t size = std::min(Index(pageRows), std::max(Index(row) + 1, page.rowStamps.size() * 2));
        page.cells.resize(size * Index(page.columns));
        page.rowStamps.resize(size, 0);
    }
}

// The row's cells, made current, ready to be written.
Cell* WritableRow(Page& page, int row) {
    if (row == page.lastWrittenRow && page.lastWrittenStamp == page.clock) return RowCells(page, row);
    Grow(page, row);
    RowFill fill = CoveringFill(page, row);
    Cell* cells = RowCells(page, row);
    if (page.rowStamps[Index(row)] < fill.stamp) std::fill(cells, cells + page.columns, Cell{' ', fill.attribute});
    page.rowStamps[Index(row)] = ++page.clock;
    page.lastWrittenRow = row;
    page.lastWrittenStamp = page.clock;
    return cells;
}

// The row's own cells, or none when a fill blanked it after it was written.
const Cell* StoredRow(const Page& page, int row, std::uint8_t& fillAttribute) {
    fillAttribute = UnreachedAttribute(page, row);
    if (row < 0 || row >= page.height) return nullptr;
    RowFill fill = CoveringFill(page, row);
    fillAttribute = fill.attribute;
    return page.rowStamps[Index(row)] > fill.stamp ? RowCells(page, row) : nullptr;
}

}  // namespace

void SetPageColumns(Page& page, int columns) { page.columns = std::clamp(columns, 1, widestColumns); }

Cell PageCell(const Page& page, int row, int column) {
    std::uint8_t fillAttribute;
    const Cell* cells = StoredRow(page, row, fillAttribute);
    return cells != nullptr ? cells[column] : Cell{' ', fillAttribute};
}

ScreenRow PageRow(const Page& page, int row) {
    std::uint8_t fillAttribute;
    const Cell* cells = StoredRow(page, row, fillAttribute);
    if (cells != nullptr) return ScreenRow(cells, cells + page.columns);
    return ScreenRow(Index(page.columns), Cell{' ', fillAttribute});
}

Cell RowBlank(const Page& page, int row) {
    std::uint8_t fillAttribute;
    StoredRow(page, row, fillAttribute);
    return Cell{' ', fillAttribute};
}

void FillCells(Page& page, int row, int from, int to, Cell cell) {
    if (from >= to) return;
    if (row >= pageRows) {
        page.droppedBelow = true;
        return;
    }
    Cell* cells = WritableRow(page, row);
    std::fill(cells + from, cells + to, cell);
}

// Kept out of line: inlined into the drawing loop, the attribute is spilled
// and read back wider than it was stored, a stall on every run of glyphs.
[[gnu::noinline]] void WriteGlyphs(Page& page, int row, int column, const std::uint8_t* glyphs, int count,
                                   std::uint8_t attribute) {
    if (count <= 0) return;
    if (row >= pageRows) {
        page.droppedBelow = true;
        return;
    }
    Cell* cells = WritableRow(page, row) + column;
    for (int i = 0; i < count; ++i) cells[i] = Cell{glyphs[i], attribute};
}

void FillRowsBelow(Page& page, int first, std::uint8_t attribute) { PushFillBelow(page, first, attribute); }

void FillRowsAbove(Page& page, int end, std::uint8_t attribute) {
    if (end > pageRows) page.droppedBelow = true;
    end = std::min(end, pageRows);
    if (end <= 0) return;
    // Grown first, so that this fill is newer than the one Grow lays: with height 25 and end 40,
    // rows 25 to 39 get this attribute.
    Grow(page, end - 1);
    while (!page.fillsAbove.empty() && page.fillsAbove.back().edge <= end) page.fillsAbove.pop_back();
    page.fillsAbove.push_back({end, attribute, ++page.clock});
}

void ScrollRowsIn(Page& page, int last) { Grow(page, last); }

void ClearPage(Page& page, std::uint8_t attribute) {
    page.cleared = true;
    page.clearAttribute = attribute;
    page.height = 0;
    page.fillsBelow.clear();
    page.fillsAbove.clear();
    ++page.clock;
    // Growing from height 0 lays a fill from row 0, newer than every row stamp, which hides all
    // old rows at once.
    Grow(page, screenRows - 1);
}
