#include "writers/page_walk.h"

#include <algorithm>

namespace {

constexpr int screenRows = 25;

struct Walker {
    const StepSink& sink;
    CellLook look;
    Cell run{};  // cells seen but not yet handed on
    int runLength = 0;
    bool previousFull = false;  // the row written last filled all 80 columns
    bool first = true;          // no row written yet
};

void Emit(Walker& walker, const Step& step) { walker.sink.step(walker.sink.context, step); }

void EndRun(Walker& walker) {
    if (walker.runLength == 0) return;
    Emit(walker, Step{StepKind::Cells, walker.run, walker.runLength});
    walker.runLength = 0;
}

void EmitMove(Walker& walker, StepKind kind) {
    EndRun(walker);
    Emit(walker, Step{kind});
}

void WriteCells(Walker& walker, const ScreenRow& row, int from, int to) {
    for (int column = from; column < to; ++column) {
        Cell seen = walker.look(row[static_cast<std::size_t>(column)]);
        if (walker.runLength > 0 && seen != walker.run) EndRun(walker);
        walker.run = seen;
        ++walker.runLength;
    }
}

// After a full row the reader's cursor stands either on the next row (the PC
// console) or still in the last column (VT100 style): no line end then, and
// a printed cell first, puts both on the next row alike.
void WriteRow(Walker& walker, const ScreenRow& row, int length) {
    if (!walker.first && !walker.previousFull) EmitMove(walker, StepKind::LineEnd);
    if (walker.previousFull) length = std::max(length, 1);
    WriteCells(walker, row, 0, length);
    walker.previousFull = length == screenColumns;
    walker.first = false;
}

void EmitAttribute(Walker& walker, std::uint8_t attribute) {
    EndRun(walker);
    Emit(walker, Step{StepKind::Attribute, {}, 0, 0, 0, attribute});
}

// The cursor follows the drawing to its row on or below the last one.
void FollowCursor(Walker& walker, const Page& page, int rows, int lastLength, int cursorRow, int cursorColumn) {
    ScreenRow cells = PageRow(page, cursorRow);
    if (cursorRow == rows - 1) {
        if (cursorColumn < lastLength) {
            EmitMove(walker, StepKind::Return);
            WriteCells(walker, cells, 0, cursorColumn);
        } else {
            WriteCells(walker, cells, lastLength, cursorColumn);
        }
        return;
    }
    ScreenRow empty = PageRow(page, pageRows);
    for (int row = rows; row < cursorRow; ++row) WriteRow(walker, empty, 0);
    bool previousFull = walker.previousFull && !walker.first;
    WriteRow(walker, cells, cursorColumn);
    if (previousFull && cursorColumn == 0) EmitMove(walker, StepKind::Return);  // back over the printed cell
}

}  // namespace

void WalkRows(const Page& page, CellLook look, Cell untouched, const StepSink& sink) {
    Walker walker{sink, look};
    int rows = ShownRows(page, look, untouched);
    for (int row = 0; row < rows; ++row) {
        ScreenRow cells = PageRow(page, row);
        WriteCells(walker, cells, 0, ShownLength(cells, look, untouched));
        EmitMove(walker, StepKind::LineEnd);
    }
}

void WalkForReader(const Screen& screen, CellLook look, const StepSink& sink) {
    const Page& page = screen.page;
    const int cursorRow = screen.terminal.cursorRow;
    const int cursorColumn = screen.terminal.cursorColumn;
    const std::uint8_t attribute = PenAttribute(screen.terminal.pen);
    Walker walker{sink, look};
    // Like an ANSI terminal, the reader clears in the attribute in force;
    // where nothing is written it then looks as the source's clear left it.
    if (page.cleared) Emit(walker, Step{StepKind::Clear, {}, 0, 0, 0, page.clearAttribute});
    Cell untouched{' ', page.cleared ? page.clearAttribute : Cell{}.attribute};

    int rows = ShownRows(page, look, untouched);
    int lastLength = rows > 0 ? ShownLength(PageRow(page, rows - 1), look, untouched) : 0;
    bool positioned = page.cleared && rows <= screenRows && cursorRow < screenRows;
    // Without a cleared screen no code moves up: the cursor can follow only
    // to the last row or below, and not back onto a full last row.
    bool cursorFollows =
        !positioned && cursorRow >= rows - 1 && !(cursorRow == rows - 1 && lastLength == screenColumns);

    for (int row = 0; row < rows; ++row) {
        ScreenRow cells = PageRow(page, row);
        WriteRow(walker, cells, ShownLength(cells, look, untouched));
    }
    if (positioned) {
        EmitAttribute(walker, attribute);
        Emit(walker, Step{StepKind::Position, {}, 0, cursorRow, cursorColumn});
        return;
    }
    if (cursorFollows)
        FollowCursor(walker, page, rows, lastLength, cursorRow, cursorColumn);
    else if (rows > 0 && !walker.previousFull)
        EmitMove(walker, StepKind::LineEnd);
    EmitAttribute(walker, attribute);
}
