#pragma once

#include <cstddef>
#include <cstdint>

#include "screen/cell_looks.h"
#include "screen/screen.h"

// One walk over a finished page for every writer: which rows are used, how
// long each row is once the cells that look untouched are cut off, the runs
// of cells that look alike, and, for a reader that draws the page from a
// blank screen, where rows end and where its cursor is left. A writer spells
// the steps in its own codes.

enum class StepKind {
    Clear,      // the reader's screen is cleared, in a colour that differs from reader to reader
    Cells,      // `count` cells looking like `cell`, from the cursor on, on `row`
    Fill,       // the rest of `row` looks like the blank `cell`; the cursor stays
    LineEnd,    // to the start of the next row, `row`, whose blanks look like `cell`
    Return,     // back to the start of the row
    Attribute,  // `attribute` is in force from here on: the source's, at the end
    Position,   // the cursor to `row`, `column`; `cell` is the cell left of it, as it looks
    Up,         // the cursor one row up, same column
    Right,      // the cursor `count` columns right
};

constexpr int nextUnknown = -1;

struct Step {
    StepKind kind;
    Cell cell{};
    int count = 0;
    int row = 0;
    int column = 0;
    std::uint8_t attribute = 0;
    // Cells: the attribute the reader needs right after them, the next
    // printed cell's or the one left in force, or nextUnknown, so that a
    // spelling writes them at once (a blank may take the attribute that
    // follows and save a code).
    int next = nextUnknown;
    // LineEnd: the row lies below the screen's 25, so a 25-row reader
    // scrolls, and the row comes in blank, grey on black or in the attribute
    // in force: the spelling makes that look like `cell` first. Fill: the
    // row came in so after a full row in another look, so the rest of it
    // may show that look.
    bool scrolls = false;
};

// The codes a format has beside cells, line ends and returns: without a
// position the walk writes line ends, without an erase it writes the rest of
// a filled row as cells, without a way up it leaves the cursor on the next
// row when the last row is full.
struct WalkCodes {
    bool position = true;  // Position steps
    bool fill = true;      // Fill steps
    bool up = true;        // Up and Right steps
};

struct StepSink {
    void* context;
    void (*step)(void* context, const Step& step);
};

// The screen for a reader that draws it and then stands where the source
// left it: a clear first when the source cleared, and then every row of the
// cleared screen filled in the clear's colour unless it looks black, since
// readers clear in different colours; no line end after a full row (the next
// row then starts with a printed cell, so that readers that wrap at once and
// those that wait draw alike); on a cleared screen, empty rows on its first
// 25 skipped by a position where that is shorter, and, when it fits 25 rows,
// the blank cell at row 25, last column filled, not written (writing it scrolls
// a 25-row reader), unless the cursor is followed below it; the attribute in force at the end; and the cursor where
// the source left it when the codes can bring it there: placed on a cleared
// screen that fits 25 rows, followed down to the last row or below (but not
// past the page), or brought back up onto a full last row (a reader that
// waits in the last column then ends one row higher, in the same column).
// With `changed`, adds to it the glyphs on the rows written that the look
// shows otherwise than they are (a glyph the format cannot draw, an
// attribute it cannot set).
void WalkForReader(const Screen& screen, CellLook look, const StepSink& sink, WalkCodes codes = {},
                   std::size_t* changed = nullptr);
