#pragma once

#include <cstdint>

#include "screen/cell_looks.h"
#include "screen/screen.h"

// One walk over a finished page for every writer: which rows are used, how
// long each row is once the cells that look untouched are cut off, the runs
// of cells that look alike, and, for a reader that draws the page from a
// blank screen, where rows end and where its cursor is left. A writer spells
// the steps in its own codes.

enum class StepKind {
    Clear,      // the reader's screen is cleared in `attribute`
    Cells,      // `count` cells looking like `cell`, from the cursor on
    LineEnd,    // to the start of the next row
    Return,     // back to the start of the row
    Attribute,  // `attribute` is in force from here on: the source's, at the end
    Position,   // the cursor to `row`, `column`
};

struct Step {
    StepKind kind;
    Cell cell{};
    int count = 0;
    int row = 0;
    int column = 0;
    std::uint8_t attribute = 0;
};

struct StepSink {
    void* context;
    void (*step)(void* context, const Step& step);
};

// Every used row under the look, each its runs and a line end: for a view
// that shows the rows as they stand.
void WalkRows(const Page& page, CellLook look, Cell untouched, const StepSink& sink);

// The screen for a reader that draws it and then stands where the source
// left it: a clear first when the source cleared, no line end after a full
// row (the next row then starts with a printed cell, so that readers that
// wrap at once and those that wait draw alike), the attribute in force at the
// end, and the cursor where the codes can bring it without moving up.
void WalkForReader(const Screen& screen, CellLook look, const StepSink& sink);
