/*
 * Feeds bytes into a screen and answers what it then shows. Code page 437 bytes become events
 * here, applied one by one; other formats go through the coded-bytes calls, which need EndOfBytes
 * after the last bytes.
 */
#include "screen/screen.h"

#include <algorithm>

#include "screen/cell_looks.h"

Screen MakeScreen(ScreenMode mode, LineWrap wrap) {
    Screen screen;
    screen.reading.dialect = mode;
    screen.reading.wrap = wrap;
    return screen;
}

namespace {

Drawing DrawingOf(Screen& screen) {
    return Drawing{screen.codes, screen.parser, screen.terminal, screen.page, screen.reading};
}

}  // namespace

void DrawBytes(Screen& screen, std::string_view bytes) {
    if (screen.reading.format != TextFormat::Cp437) {
        Drawing drawing = DrawingOf(screen);
        DrawCodedBytes(drawing, bytes);
        return;
    }
    std::size_t at = 0;
    Event event;
    // Each event is applied before the next is read, because a sequence's parameters stay in the
    // parser, not in the event.
    while (ReadEvent(screen.parser, screen.reading, bytes, at, event))
        ApplyEvent(screen.terminal, screen.page, screen.reading, event, screen.parser.sequence);
}

void EndOfBytes(Screen& screen) {
    if (screen.reading.format == TextFormat::Cp437) return;
    Drawing drawing = DrawingOf(screen);
    EndCodedBytes(drawing);
}

bool TextEnded(const Screen& screen) { return screen.parser.state == ParserState::Ended; }

bool WentPastPage(const Screen& screen) { return screen.page.droppedBelow; }

Cell CellAt(const Screen& screen, int row, int column) { return PageCell(screen.page, row, column); }

int UsedRows(const Screen& screen) { return ShownRows(screen.page, Seen, Cell{}); }

int RowsToShow(const Screen& screen) { return std::max(UsedRows(screen), screen.page.cleared ? screenRows : 0); }

// Art using 3 rows after a clear gives 3 here but 25 from RowsToShow; the result is never 0.
int PictureRows(const Screen& screen) {
    int used = UsedRows(screen);
    if (used > 0) return used;
    return screen.page.cleared ? screenRows : 1;
}
