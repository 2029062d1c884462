#include "writers/page_walk.h"

#include <algorithm>

#include "base/attribute.h"
#include "base/control_bytes.h"
#include "screen/cell_looks.h"
#include "writers/text_codes.h"

namespace {

// Bytes of a position code (16 08 row column), of a line end (CR LF), and
// the most that a run of blanks costs (a repeat code).
constexpr int positionCost = 4;
constexpr int lineEndCost = 2;
constexpr int blankRunCost = 3;

struct Walker {
    const StepSink& sink;
    CellLook look;
    const Page& page;
    WalkCodes codes;
    int columns;     // the page's width
    Cell untouched;  // the look of what the reader's screen rows show where nothing is written
    Cell run{};      // cells seen but not yet handed on
    int runLength = 0;
    bool atRowStart = true;  // nothing written on the reader's row yet: no line end needed
    int row = 0;             // the page's row being written
    int lastLength = 0;      // cells written on the row written last
};

// What the reader shows on a row where nothing is written: on the screen's
// rows what its clear left, below them grey on black, as a row that scrolls
// in is blank.
Cell UntouchedAt(const Walker& walker, int row) { return row < screenRows ? walker.untouched : walker.look(Cell{}); }

// The row written last filled every column.
bool PreviousFull(const Walker& walker) { return walker.lastLength == walker.columns; }

void Emit(Walker& walker, const Step& step) { walker.sink.step(walker.sink.context, step); }

// The run is handed on once what follows it is known: the next printed cell's
// attribute, the attribute left in force, or nextUnknown.
void EndRun(Walker& walker, int next) {
    if (walker.runLength == 0) return;
    Step cells{StepKind::Cells, walker.run, walker.runLength, walker.row};
    cells.next = next;
    Emit(walker, cells);
    walker.runLength = 0;
}

void EmitMove(Walker& walker, StepKind kind, int count = 0) {
    EndRun(walker, nextUnknown);
    Emit(walker, Step{kind, {}, count});
}

void AddCells(Walker& walker, Cell seen, int count) {
    if (walker.runLength > 0 && seen != walker.run)
        EndRun(walker, IsBlank(seen.character) ? nextUnknown : seen.attribute);
    walker.run = seen;
    walker.runLength += count;
}

void WriteCells(Walker& walker, const ScreenRow& row, int from, int to) {
    // Art repeats cells: a stretch of equal cells is looked at once.
    for (int column = from; column < to;) {
        const Cell& cell = row[static_cast<std::size_t>(column)];
        int end = column + 1;
        while (end < to && row[static_cast<std::size_t>(end)] == cell) ++end;
        AddCells(walker, walker.look(cell), end - column);
        column = end;
    }
}

// What a blank shows of an attribute: its background and blink bit.
constexpr std::uint8_t lookBits = blinkBit | backgroundBits;

// A line end to the start of `row`. Below the screen's rows a 25-row reader
// scrolls, and the row comes in blank, grey on black or in the attribute in
// force (readers differ): the step names the look the rest of the row is
// written for.
void EmitLineEnd(Walker& walker, int row) {
    EndRun(walker, nextUnknown);
    Step lineEnd{StepKind::LineEnd, UntouchedAt(walker, row), 0, row};
    lineEnd.scrolls = row >= screenRows;
    Emit(walker, lineEnd);
}

// How a row is written: its cells from `from` up to `length`, then, when
// `fill` is set and the row is not full, the rest filled in that blank's
// look.
struct RowPlan {
    int length;
    bool fill;
    Cell fillLook;
    int from = 0;  // the cells before it show already: the reader was placed there
    // Without an erase, a fill written as cells stops short of the row's last cell.
    bool keepLastCell = false;
};

// After a full row the reader's cursor stands either on the next row (the PC
// console) or still in the last column (VT100 style): no line end then, and
// a printed cell first, puts both on the next row alike.
void WriteRow(Walker& walker, const ScreenRow& row, RowPlan plan, int index) {
    if (!walker.atRowStart && !PreviousFull(walker)) EmitLineEnd(walker, index);
    if (PreviousFull(walker)) plan.length = std::max(plan.length, 1);
    walker.row = index;
    // The wrap after a full row scrolls a 25-row reader below its last row,
    // and the row comes in blank, grey on black or, in a reader that fills it
    // in the attribute in force, that of the cell written last (a reader that
    // wraps at once) or of the row's first cell (one that waits for it).
    // Where either looks otherwise, the rest of the row is filled.
    Cell untouched = UntouchedAt(walker, index);
    auto looksOtherwise = [untouched](Cell cell) {
        return (cell.attribute & lookBits) != (untouched.attribute & lookBits);
    };
    bool scrolledIn = PreviousFull(walker) && index >= screenRows && walker.runLength > 0;
    Cell first = walker.look(row[static_cast<std::size_t>(plan.from)]);
    bool otherwise = scrolledIn && (looksOtherwise(walker.run) || looksOtherwise(first));
    if (otherwise && !plan.fill) {
        plan.fill = true;
        plan.fillLook = untouched;
    }
    WriteCells(walker, row, plan.from, plan.length);
    if (plan.fill && plan.length < walker.columns && walker.codes.fill) {
        EndRun(walker, nextUnknown);
        Step fill{StepKind::Fill, plan.fillLook, 0, index};
        fill.scrolls = otherwise;
        Emit(walker, fill);
    } else if (int end = walker.columns - (plan.keepLastCell ? 1 : 0); plan.fill && plan.length < end) {
        AddCells(walker, plan.fillLook, end - plan.length);
        plan.length = end;
    }
    walker.lastLength = plan.length;
    walker.atRowStart = false;
}

void EmitAttribute(Walker& walker, std::uint8_t attribute) {
    EndRun(walker, attribute);
    Emit(walker, Step{StepKind::Attribute, {}, 0, 0, 0, attribute});
}

void EmitPosition(Walker& walker, const Page& page, int row, int column) {
    EndRun(walker, nextUnknown);
    Cell before = column > 0 ? walker.look(PageCell(page, row, column - 1)) : Cell{};
    Emit(walker, Step{StepKind::Position, before, 0, row, column});
}

// How the page is written for the reader.
struct ReaderPage {
    Cell untouched;   // what the reader's screen shows where nothing is written
    bool painted;     // the clear's colour does not look black: every row is filled in it
    bool fitsScreen;  // cleared, and every row written lies on the 25-row screen
    int rows;         // rows written
    // The cursor is followed below the last row: writing that row's last
    // cell scrolls a 25-row reader no further than the source.
    bool followedBelow;
};

RowPlan PlanRow(const Walker& walker, const ReaderPage& reader, const ScreenRow& cells, int row) {
    CellLook look = walker.look;
    Cell untouched = UntouchedAt(walker, row);
    RowPlan plan{ShownLength(cells, look, untouched), reader.painted, untouched};
    // Writing the last cell of the last row on or below the screen's last
    // row scrolls a 25-row reader, in that cell's colour, where nothing below
    // shows: trailing blanks of such a full row are filled, not written.
    Cell last = look(cells.back());
    bool scrollsAfter = row >= screenRows - 1 && row == reader.rows - 1;
    if ((scrollsAfter || (reader.fitsScreen && row == screenRows - 1)) && plan.length == walker.columns &&
        IsBlank(last.character)) {
        while (plan.length > 0 && look(cells[static_cast<std::size_t>(plan.length - 1)]) == last) --plan.length;
        plan.fill = true;
        plan.fillLook = last;
        // Without an erase the fill is written as cells, short of the last.
        plan.keepLastCell = !walker.codes.fill && !reader.followedBelow;
    }
    // Without an erase, the last cell of the screen's last row is left as
    // the clear left it: writing it scrolls a 25-row reader.
    if (reader.fitsScreen && row == screenRows - 1 && !walker.codes.fill && !reader.followedBelow)
        plan.keepLastCell = true;
    return plan;
}

// Row `row` is full and its last cell, printed, looks otherwise than the
// reader's screen below it where nothing is written. A glyph is printed; so
// is a blank on a page one column wide, where a row after a full row starts
// with a printed cell and that cell is the row's last.
bool ScrollsInOtherwise(const Walker& walker, const ScreenRow& cells, int row) {
    Cell last = walker.look(cells.back());
    bool printed = !IsBlank(last.character) || walker.columns == 1;
    return ShownLength(cells, walker.look, UntouchedAt(walker, row)) == walker.columns && printed &&
           (last.attribute & lookBits) != (UntouchedAt(walker, row + 1).attribute & lookBits);
}

// Cells at the start of a row that look like the reader's screen there.
int LeadingUntouched(const Walker& walker, const ScreenRow& cells, Cell untouched, int length) {
    Cell background = walker.look(untouched);
    int leading = 0;
    while (leading < length && walker.look(cells[static_cast<std::size_t>(leading)]) == background) ++leading;
    return leading;
}

// Where the cells of a row start being written, and the first row before it
// still to be written as an empty row.
struct Passage {
    int emptyFrom;
    int column;
};

// On a cleared screen, empty rows first..target-1 and the `leading` cells of
// the target row that show already are passed over with a position code
// where the line ends and blanks over them cost more. A position is sure
// only on the screen's 25 rows before anything scrolls: a target below them
// is reached from row 25 with line ends.
Passage PassOver(Walker& walker, const Page& page, int first, int target, int leading) {
    int empty = target - first;
    int lineEnds = walker.atRowStart ? empty : empty + 1;
    // After a full row the next row starts with a printed cell, not a line end.
    int cost = PreviousFull(walker) ? (empty == 0 ? 0 : 1 + lineEndCost * empty) : lineEndCost * lineEnds;
    int landing = std::min(target, screenRows - 1);
    int column = landing == target ? leading : 0;
    cost += std::min(column, blankRunCost);
    // A row a sender trips over is reached from the row above by a step
    // down, such a column from the column before by writing one cell again.
    int position = positionCost + (IsSendersByte(static_cast<std::uint8_t>(landing + 1)) ? 2 : 0) +
                   (IsSendersByte(static_cast<std::uint8_t>(column + 1)) ? 1 : 0) + lineEndCost * (target - landing);
    if (!walker.codes.position || first > landing || cost <= position) return {first, 0};
    EmitPosition(walker, page, landing, column);
    walker.atRowStart = true;
    walker.lastLength = 0;
    return {landing, column};
}

// The cursor follows the drawing to its row on or below the last one.
void FollowCursor(Walker& walker, const Page& page, const ReaderPage& reader, int cursorRow, int cursorColumn) {
    ScreenRow cells = PageRow(page, cursorRow);
    int rows = reader.rows;
    if (cursorRow == rows - 1) {
        if (cursorColumn < walker.lastLength) {
            EmitMove(walker, StepKind::Return);
            WriteCells(walker, cells, 0, cursorColumn);
        } else {
            WriteCells(walker, cells, walker.lastLength, cursorColumn);
        }
        return;
    }
    for (int row = rows; row < cursorRow; ++row)
        WriteRow(walker, PageRow(page, row), {0, reader.painted, UntouchedAt(walker, row)}, row);
    bool previousFull = PreviousFull(walker);
    WriteRow(walker, cells, {cursorColumn, reader.painted, UntouchedAt(walker, cursorRow)}, cursorRow);
    if (previousFull && cursorColumn == 0) EmitMove(walker, StepKind::Return);  // back over the printed cell
}

// Glyphs of a row that the look shows otherwise than they are.
std::size_t ChangedCells(const ScreenRow& cells, CellLook look) {
    // Few rows hold such a glyph: a pass without branches finds them.
    unsigned any = 0;
    for (const Cell& cell : cells)
        any |= static_cast<unsigned>(!IsBlank(cell.character)) & static_cast<unsigned>(MayLookChanged(cell));
    if (any == 0) return 0;
    std::size_t count = 0;
    for (const Cell& cell : cells) {
        if (IsBlank(cell.character) || !MayLookChanged(cell)) continue;
        count += Visible(look(cell)) != Visible(cell) ? 1u : 0u;
    }
    return count;
}

}  // namespace

void WalkForReader(const Screen& screen, CellLook look, const StepSink& sink, WalkCodes codes, std::size_t* changed) {
    const Page& page = screen.page;
    const int cursorRow = screen.terminal.cursorRow;
    const int cursorColumn = screen.terminal.cursorColumn;
    const std::uint8_t attribute = PenAttribute(screen.terminal.pen);
    Walker walker{sink, look, page, codes, page.columns, {}};
    // Readers clear in different colours (the attribute in force, 03, 07),
    // but all of them look black without blink: a clear in any other colour
    // is painted row by row.
    if (page.cleared) Emit(walker, Step{StepKind::Clear, {}, 0, 0, 0, page.clearAttribute});
    ReaderPage reader{Cell{' ', page.cleared ? page.clearAttribute : Cell{}.attribute}, false, false, 0, false};
    walker.untouched = look(reader.untouched);
    reader.painted = page.cleared && look(reader.untouched) != look(Cell{});
    int shown = ShownRows(page, look, reader.untouched);
    // A cleared page holds at least the screen's 25 rows; every row it holds is
    // filled, down to the lowest the art reached.
    reader.rows = reader.painted ? std::max(shown, page.height) : shown;
    reader.fitsScreen = page.cleared && reader.rows <= screenRows;
    bool positioned = codes.position && reader.fitsScreen && cursorRow < screenRows;
    reader.followedBelow = cursorRow >= reader.rows && cursorRow < pageRows;
    // A full last row on or below the screen's last that ends in a printed
    // cell scrolls a 25-row reader, in that cell's colour: where that looks
    // otherwise than the page below, the row below is written too.
    // It takes a fill, or on a page one column wide a cell printed in the
    // look below: a format without an erase has no room for it.
    bool extended = !reader.fitsScreen && reader.rows >= screenRows && reader.rows < pageRows && codes.fill &&
                    ScrollsInOtherwise(walker, PageRow(page, reader.rows - 1), reader.rows - 1);
    if (extended) ++reader.rows;

    int emptyRows = 0;  // empty rows passed over, not yet written
    for (int row = 0; row < reader.rows; ++row) {
        ScreenRow cells = PageRow(page, row);
        if (changed != nullptr) *changed += ChangedCells(cells, look);
        RowPlan plan = PlanRow(walker, reader, cells, row);
        bool below = extended && row == reader.rows - 1;  // written whatever it shows
        if (page.cleared && !plan.fill && plan.length == 0 && !below) {
            ++emptyRows;
            continue;
        }
        if (page.cleared && !reader.painted) {
            int leading = LeadingUntouched(walker, cells, reader.untouched, plan.length);
            Passage passage = PassOver(walker, page, row - emptyRows, row, leading);
            ScreenRow empty = PageRow(page, pageRows);
            for (int skipped = passage.emptyFrom; skipped < row; ++skipped)
                WriteRow(walker, empty, {0, false, {}}, skipped);
            plan.from = passage.column;
        }
        emptyRows = 0;
        // On a page one column wide a row after a full row starts with its
        // one cell printed, which on the last row of a page that fits the
        // screen scrolls a 25-row reader: the reader is placed there instead.
        if (reader.fitsScreen && codes.position && row == screenRows - 1 && walker.columns == 1 &&
            PreviousFull(walker) && plan.length == 0) {
            EmitPosition(walker, page, row, 0);
            walker.atRowStart = true;
            walker.lastLength = 0;
        }
        WriteRow(walker, cells, plan, row);
    }
    if (positioned) {
        EmitPosition(walker, page, cursorRow, cursorColumn);
        EmitAttribute(walker, attribute);
        return;
    }
    bool onFullLastRow = reader.rows > 0 && cursorRow == reader.rows - 1 && PreviousFull(walker);
    if (extended && cursorRow == reader.rows - 2 && codes.up) {
        // Every reader stands on the row below it now.
        EmitMove(walker, StepKind::Up);
        EmitMove(walker, StepKind::Return);
        if (cursorColumn > 0) EmitMove(walker, StepKind::Right, cursorColumn);
    } else if (onFullLastRow && !codes.up) {
        // The cursor stays where the full row left it.
    } else if (onFullLastRow) {
        // A reader that moves on after the last column stands on the next row, one
        // that waits still in the last column: up and back to the start bring the
        // first to the column on the row, the second to it one row higher.
        EmitMove(walker, StepKind::Up);
        EmitMove(walker, StepKind::Return);
        if (cursorColumn > 0) EmitMove(walker, StepKind::Right, cursorColumn);
    } else if (cursorRow >= reader.rows - 1 && cursorRow < pageRows) {
        // Below the page's last row, cells written to follow it would go past the page.
        FollowCursor(walker, page, reader, cursorRow, cursorColumn);
    } else if (reader.rows >= screenRows && !PreviousFull(walker)) {
        // A line end would scroll a 25-row reader where the source did not.
        // Up moves count from the screen's last row alike in any window:
        // within the last 25 rows the cursor is brought up to its row, and
        // the cells before it there are written again. A cursor one past the
        // page's 10,000 rows is not reached: the cells of that row would be
        // written over the last row's.
        if (codes.up && cursorRow >= reader.rows - screenRows && cursorRow < pageRows) {
            for (int row = cursorRow; row < reader.rows - 1; ++row) EmitMove(walker, StepKind::Up);
            EmitMove(walker, StepKind::Return);
            walker.row = cursorRow;
            WriteCells(walker, PageRow(page, cursorRow), 0, cursorColumn);
        }
    } else if (reader.rows > 0 && !PreviousFull(walker)) {
        EmitLineEnd(walker, reader.rows);
    }
    EmitAttribute(walker, attribute);
}
