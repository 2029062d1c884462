#pragma once

#include <cstdint>
#include <vector>

// The page that art is drawn on: as many columns as the art is wide (80, the
// PC text screen's, unless its record or the user says otherwise), at most
// pageRows rows.
// Erasing many rows, or clearing, costs the same whatever the page holds, so
// that art repeating them is drawn in time linear in its length. Cells that
// nothing has reached are blanks: on the screen's 25 rows in the attribute of
// the last clear, as a terminal clears in the attribute in force (grey on
// black before any); below them grey on black, as a row comes in when the
// screen scrolls, whatever attribute is in force (so the terminals BBS callers
// use fill it, and the art renderers, which never scroll, show it so).

constexpr int defaultColumns = 80;
// The widest page: wider than any text screen art is made for, and small
// enough that a full page (pageRows of it) stays a few tens of MiB.
constexpr int widestColumns = 1000;
constexpr int pageRows = 10000;
// The rows of the terminal screen that a clear covers.
constexpr int screenRows = 25;

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
};

// One row's cells, page.columns of them.
using ScreenRow = std::vector<Cell>;

// Rows blanked in one attribute by one erase: from `edge` down (a fill below)
// or above `edge` (a fill above). A row's own cells count only when it was
// written after every fill that covers it.
struct RowFill {
    int edge;
    std::uint8_t attribute;
    std::uint64_t stamp;
};

struct Page {
    int columns = defaultColumns;  // set before anything is drawn (SetPageColumns)
    std::vector<Cell> cells;       // row after row; grows, never shrinks: stale rows are masked by stamps
    std::vector<std::uint64_t> rowStamps;
    std::vector<RowFill> fillsBelow;  // edges rising, each newer than the one before
    std::vector<RowFill> fillsAbove;  // edges falling, each newer than the one before
    std::uint64_t clock = 0;
    int height = 0;           // rows at and past it are untouched since the last clear
    int lastWrittenRow = -1;  // the row written last, still valid while no fill came after it
    std::uint64_t lastWrittenStamp = 0;
    bool droppedBelow = false;           // something was drawn or erased past the last row
    bool cleared = false;                // the screen was cleared; the page holds what came after
    std::uint8_t clearAttribute = 0x07;  // of the blanks on the screen's rows that nothing has reached since
};

// Gives an empty page its width, 1 to widestColumns.
void SetPageColumns(Page& page, int columns);
Cell PageCell(const Page& page, int row, int column);
ScreenRow PageRow(const Page& page, int row);
// What the row shows where nothing was written on it since its last fill.
Cell RowBlank(const Page& page, int row);
// Cells from..to-1 of a row; a row past the page is dropped and remembered.
void FillCells(Page& page, int row, int from, int to, Cell cell);
// Cells column..column+count-1 of a row get the glyphs in one attribute.
void WriteGlyphs(Page& page, int row, int column, const std::uint8_t* glyphs, int count, std::uint8_t attribute);
// Blanks rows first..height-1 in the attribute.
void FillRowsBelow(Page& page, int first, std::uint8_t attribute);
// Blanks rows 0..end-1 in the attribute.
void FillRowsAbove(Page& page, int end, std::uint8_t attribute);
// Rows up to `last` that the page does not hold yet come in by scrolling,
// blank as rows that nothing has reached.
void ScrollRowsIn(Page& page, int last);
// Forgets every cell, leaving blanks in the attribute; the page then holds
// the cleared screen's rows, so that later erases reach them.
void ClearPage(Page& page, std::uint8_t attribute);
