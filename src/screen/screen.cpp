#include "screen/screen.h"

#include <algorithm>

#include "base/attribute.h"
#include "base/control_bytes.h"

namespace {

constexpr std::size_t maxSequence = 1024;

void MoveTo(Screen& screen, int row, int column) {
    screen.page.cursorRow = std::clamp(row, 0, pageRows);
    screen.page.cursorColumn = std::clamp(column, 0, screenColumns - 1);
    screen.wrapPending = false;
}

void NextLine(Screen& screen, int count) { MoveTo(screen, screen.page.cursorRow + count, screen.page.cursorColumn); }

void DrawGlyph(Screen& screen, std::uint8_t character) {
    Page& page = screen.page;
    if (screen.wrapPending) MoveTo(screen, page.cursorRow + 1, 0);
    FillCells(page, page.cursorRow, page.cursorColumn, page.cursorColumn + 1,
              Cell{character, PenAttribute(screen.pen)});
    if (page.cursorColumn < screenColumns - 1)
        ++page.cursorColumn;
    else if (screen.wrap == LineWrap::Deferred)
        screen.wrapPending = true;
    else
        MoveTo(screen, page.cursorRow + 1, 0);
}

// The same glyph count times, a row's stretch at a time.
void DrawGlyphs(Screen& screen, std::uint8_t character, int count) {
    Page& page = screen.page;
    while (count > 0) {
        if (screen.wrapPending) MoveTo(screen, page.cursorRow + 1, 0);
        int stretch = std::min(count - 1, screenColumns - 1 - page.cursorColumn);
        FillCells(page, page.cursorRow, page.cursorColumn, page.cursorColumn + stretch,
                  Cell{character, PenAttribute(screen.pen)});
        page.cursorColumn += stretch;
        DrawGlyph(screen, character);  // the last of the stretch wraps like any glyph
        count -= stretch + 1;
    }
}

void ClearScreen(Screen& screen) {
    ClearPage(screen.page, PenAttribute(screen.pen));
    MoveTo(screen, 0, 0);
}

void EraseCells(Screen& screen, int row, int from, int to) {
    FillCells(screen.page, row, from, to, Cell{' ', PenAttribute(screen.pen)});
}

void SaveCursor(Screen& screen) {
    screen.savedRow = screen.page.cursorRow;
    screen.savedColumn = screen.page.cursorColumn;
}

void SetAttribute(Screen& screen, std::uint8_t attribute) {
    screen.pen = Pen{static_cast<std::uint8_t>(attribute & 7), static_cast<std::uint8_t>((attribute >> 4) & 7),
                     (attribute & 0x08) != 0, (attribute & 0x80) != 0, false};
}

// Fills values in place: a new vector for each sequence would cost an
// allocation per sequence.
void ReadParameters(const std::string& text, std::vector<int>& values) {
    values.assign(1, -1);  // -1: left empty
    for (char c : text) {
        if (c == ';') {
            values.push_back(-1);
        } else if (c >= '0' && c <= '9') {
            int& value = values.back();
            value = std::min(9999, (value < 0 ? 0 : value) * 10 + (c - '0'));
        }
    }
}

int Count(const std::vector<int>& values, std::size_t index) {
    return index < values.size() && values[index] > 0 ? values[index] : 1;
}

void SelectGraphicRendition(Screen& screen, const std::vector<int>& values) {
    Pen& pen = screen.pen;
    for (int value : values) {
        if (value <= 0)
            pen = Pen{};
        else if (value == 1)
            pen.bold = true;
        else if (value == 5)
            pen.blink = true;
        else if (value == 7)
            pen.reverse = true;
        else if (value == 22)
            pen.bold = false;
        else if (value == 25)
            pen.blink = false;
        else if (value == 27)
            pen.reverse = false;
        else if (value >= 30 && value <= 37)
            pen.foreground = PcColourOfAnsi(static_cast<unsigned>(value - 30));
        else if (value == 39)
            pen.foreground = 7;
        else if (value >= 40 && value <= 47)
            pen.background = PcColourOfAnsi(static_cast<unsigned>(value - 40));
        else if (value == 49)
            pen.background = 0;
    }
}

void EraseInDisplay(Screen& screen, int how) {
    if (how == 2) return ClearScreen(screen);
    const Page& page = screen.page;
    std::uint8_t attribute = PenAttribute(screen.pen);
    if (how == 1) {
        EraseCells(screen, page.cursorRow, 0, page.cursorColumn + 1);
        FillRowsAbove(screen.page, page.cursorRow, attribute);
    } else {
        EraseCells(screen, page.cursorRow, page.cursorColumn, screenColumns);
        FillRowsBelow(screen.page, page.cursorRow + 1, attribute);
    }
}

void EraseInLine(Screen& screen, int how) {
    const Page& page = screen.page;
    if (how == 1)
        EraseCells(screen, page.cursorRow, 0, page.cursorColumn + 1);
    else if (how == 2)
        EraseCells(screen, page.cursorRow, 0, screenColumns);
    else
        EraseCells(screen, page.cursorRow, page.cursorColumn, screenColumns);
}

void ControlSequence(Screen& screen, std::uint8_t final) {
    if (!screen.sequence.empty() && screen.sequence[0] == '?') return;  // private modes: no picture
    std::vector<int>& values = screen.parameters;
    ReadParameters(screen.sequence, values);
    int row = screen.page.cursorRow;
    int column = screen.page.cursorColumn;
    switch (final) {
        case 'A': MoveTo(screen, row - Count(values, 0), column); break;              // CUU
        case 'B': MoveTo(screen, row + Count(values, 0), column); break;              // CUD
        case 'C': MoveTo(screen, row, column + Count(values, 0)); break;              // CUF
        case 'D': MoveTo(screen, row, column - Count(values, 0)); break;              // CUB
        case 'H':                                                                     // CUP
        case 'f': MoveTo(screen, Count(values, 0) - 1, Count(values, 1) - 1); break;  // HVP
        case 'J': EraseInDisplay(screen, std::max(0, values[0])); break;              // ED
        case 'K': EraseInLine(screen, std::max(0, values[0])); break;                 // EL
        case 'm': SelectGraphicRendition(screen, values); break;                      // SGR
        case 's': SaveCursor(screen); break;                                          // SCP
        case 'u': MoveTo(screen, screen.savedRow, screen.savedColumn); break;         // RCP
        default: break;  // modes, reports and the like change no cell
    }
}

void AvatarCommand(Screen& screen, std::uint8_t command) {
    screen.state = ParserState::Ground;
    int row = screen.page.cursorRow;
    int column = screen.page.cursorColumn;
    switch (command) {
        case 0x01: screen.state = ParserState::AvatarAttribute; break;     // set attribute
        case 0x02: screen.pen.blink = true; break;                         // blink on
        case 0x03: MoveTo(screen, row - 1, column); break;                 // up
        case 0x04: MoveTo(screen, row + 1, column); break;                 // down
        case 0x05: MoveTo(screen, row, column - 1); break;                 // left
        case 0x06: MoveTo(screen, row, column + 1); break;                 // right
        case 0x07: EraseCells(screen, row, column, screenColumns); break;  // clear to end of line
        case 0x08: screen.state = ParserState::AvatarRow; break;           // position
        default: break;
    }
}

// A repeated byte is never read as a code again: CR, LF and BS move, every
// other byte is drawn as its glyph. The moves take one step for any count,
// so that a repeat of line ends costs no more than its three bytes.
void RepeatByte(Screen& screen, std::uint8_t byte, int count) {
    const Page& page = screen.page;
    if (count == 0) return;
    switch (byte) {
        case '\r': MoveTo(screen, page.cursorRow, 0); break;
        case '\n': NextLine(screen, count); break;
        case '\b': MoveTo(screen, page.cursorRow, page.cursorColumn - count); break;
        default: DrawGlyphs(screen, byte, count);
    }
}

void Ground(Screen& screen, std::uint8_t byte) {
    bool avatar = screen.mode == ScreenMode::Avatar;
    switch (byte) {
        case endOfText: screen.state = ParserState::Ended; break;
        case escape: screen.state = ParserState::Escape; break;
        case '\r': MoveTo(screen, screen.page.cursorRow, 0); break;
        case '\n': NextLine(screen, 1); break;
        case '\b': MoveTo(screen, screen.page.cursorRow, screen.page.cursorColumn - 1); break;
        default:
            if (avatar && byte == 0x0C) {  // clear screen, home, attribute 3
                ClearScreen(screen);
                SetAttribute(screen, 0x03);
            } else if (avatar && byte == 0x16) {
                screen.state = ParserState::AvatarCommand;
            } else if (avatar && byte == 0x19) {
                screen.state = ParserState::RepeatCharacter;
            } else {
                DrawGlyph(screen, byte);
            }
    }
}

void DrawByte(Screen& screen, std::uint8_t byte) {
    switch (screen.state) {
        case ParserState::Ground: Ground(screen, byte); break;
        case ParserState::Escape:
            if (byte == '[') {
                screen.sequence.clear();
                screen.state = ParserState::ControlSequence;
            } else {
                // A lone ESC draws nothing; the byte after it is taken as it is.
                screen.state = ParserState::Ground;
                Ground(screen, byte);
            }
            break;
        case ParserState::ControlSequence:
            if (byte >= 0x40 && byte <= 0x7E) {
                ControlSequence(screen, byte);
                screen.state = ParserState::Ground;
            } else if (byte >= 0x20 && byte <= 0x3F) {
                // Longer parameter texts draw nothing different: a hostile
                // sequence must not grow without end.
                if (screen.sequence.size() < maxSequence) screen.sequence += static_cast<char>(byte);
            } else {
                screen.state = ParserState::Ground;  // broken off
                Ground(screen, byte);
            }
            break;
        case ParserState::AvatarCommand: AvatarCommand(screen, byte); break;
        case ParserState::AvatarAttribute:
            SetAttribute(screen, byte);
            screen.state = ParserState::Ground;
            break;
        case ParserState::AvatarRow:
            screen.pending = byte;
            screen.state = ParserState::AvatarColumn;
            break;
        case ParserState::AvatarColumn:
            MoveTo(screen, screen.pending - 1, byte - 1);
            screen.state = ParserState::Ground;
            break;
        case ParserState::RepeatCharacter:
            screen.pending = byte;
            screen.state = ParserState::RepeatCount;
            break;
        case ParserState::RepeatCount:
            screen.state = ParserState::Ground;
            RepeatByte(screen, screen.pending, byte);
            break;
        case ParserState::Ended: break;
    }
}

}  // namespace

Screen MakeScreen(ScreenMode mode, LineWrap wrap) {
    Screen screen;
    screen.mode = mode;
    screen.wrap = wrap;
    return screen;
}

void DrawBytes(Screen& screen, std::string_view bytes) {
    for (char byte : bytes) DrawByte(screen, static_cast<std::uint8_t>(byte));
}

std::uint8_t PenAttribute(const Pen& pen) {
    std::uint8_t foreground = pen.reverse ? pen.background : pen.foreground;
    std::uint8_t background = pen.reverse ? pen.foreground : pen.background;
    return static_cast<std::uint8_t>((pen.blink ? 0x80 : 0) | background << 4 | (pen.bold ? 0x08 : 0) | foreground);
}

Cell CellAt(const Screen& screen, int row, int column) { return PageCell(screen.page, row, column); }

int UsedRows(const Screen& screen) {
    int used = screen.page.height;
    while (used > 0) {
        ScreenRow cells = PageRow(screen.page, used - 1);
        if (!std::all_of(cells.begin(), cells.end(), [](const Cell& cell) { return cell == Cell{}; })) break;
        --used;
    }
    return used;
}
