#include "screen/screen.h"

#include <algorithm>

namespace {

constexpr std::uint8_t escape = 0x1B;

// PC palette value of each ANSI colour offset.
constexpr std::uint8_t pcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

Cell& CellForDrawing(Screen& screen, int row, int column) {
    if (static_cast<std::size_t>(row) >= screen.rows.size()) screen.rows.resize(static_cast<std::size_t>(row) + 1);
    return screen.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// A character in the last column moves the cursor to the next line.
void DrawGlyph(Screen& screen, std::uint8_t character) {
    CellForDrawing(screen, screen.row, screen.column) = Cell{character, PenAttribute(screen.pen)};
    if (++screen.column == screenColumns) {
        screen.column = 0;
        ++screen.row;
    }
}

void ClearScreen(Screen& screen) {
    screen.rows.clear();
    screen.row = screen.column = 0;
}

void EraseCells(Screen& screen, int row, int from, int to) {
    for (int column = from; column < to; ++column)
        CellForDrawing(screen, row, column) = Cell{' ', PenAttribute(screen.pen)};
}

void MoveTo(Screen& screen, int row, int column) {
    screen.row = std::max(0, row);
    screen.column = std::clamp(column, 0, screenColumns - 1);
}

void SaveCursor(Screen& screen) {
    screen.savedRow = screen.row;
    screen.savedColumn = screen.column;
}

void SetAttribute(Screen& screen, std::uint8_t attribute) {
    screen.pen = Pen{static_cast<std::uint8_t>(attribute & 7), static_cast<std::uint8_t>((attribute >> 4) & 7),
                     (attribute & 0x08) != 0, (attribute & 0x80) != 0, false};
}

std::vector<int> Parameters(const std::string& text) {
    std::vector<int> values(1, -1);  // -1: left empty
    for (char c : text) {
        if (c == ';') {
            values.push_back(-1);
        } else if (c >= '0' && c <= '9') {
            int& value = values.back();
            value = std::min(9999, (value < 0 ? 0 : value) * 10 + (c - '0'));
        }
    }
    return values;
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
            pen.foreground = pcColour[value - 30];
        else if (value == 39)
            pen.foreground = 7;
        else if (value >= 40 && value <= 47)
            pen.background = pcColour[value - 40];
        else if (value == 49)
            pen.background = 0;
    }
}

void EraseInDisplay(Screen& screen, int how) {
    if (how == 2) return ClearScreen(screen);
    int rows = static_cast<int>(screen.rows.size());
    if (how == 1) {
        for (int row = 0; row < screen.row; ++row) EraseCells(screen, row, 0, screenColumns);
        EraseCells(screen, screen.row, 0, screen.column + 1);
    } else {
        EraseCells(screen, screen.row, screen.column, screenColumns);
        for (int row = screen.row + 1; row < rows; ++row) EraseCells(screen, row, 0, screenColumns);
    }
}

void EraseInLine(Screen& screen, int how) {
    if (how == 1)
        EraseCells(screen, screen.row, 0, screen.column + 1);
    else if (how == 2)
        EraseCells(screen, screen.row, 0, screenColumns);
    else
        EraseCells(screen, screen.row, screen.column, screenColumns);
}

void ControlSequence(Screen& screen, std::uint8_t final) {
    if (!screen.sequence.empty() && screen.sequence[0] == '?') return;  // private modes: no picture
    std::vector<int> values = Parameters(screen.sequence);
    switch (final) {
        case 'A': MoveTo(screen, screen.row - Count(values, 0), screen.column); break;  // CUU
        case 'B': MoveTo(screen, screen.row + Count(values, 0), screen.column); break;  // CUD
        case 'C': MoveTo(screen, screen.row, screen.column + Count(values, 0)); break;  // CUF
        case 'D': MoveTo(screen, screen.row, screen.column - Count(values, 0)); break;  // CUB
        case 'H':                                                                       // CUP
        case 'f': MoveTo(screen, Count(values, 0) - 1, Count(values, 1) - 1); break;    // HVP
        case 'J': EraseInDisplay(screen, std::max(0, values[0])); break;                // ED
        case 'K': EraseInLine(screen, std::max(0, values[0])); break;                   // EL
        case 'm': SelectGraphicRendition(screen, values); break;                        // SGR
        case 's': SaveCursor(screen); break;                                            // SCP
        case 'u': MoveTo(screen, screen.savedRow, screen.savedColumn); break;           // RCP
        default: break;  // modes, reports and the like change no cell
    }
}

void AvatarCommand(Screen& screen, std::uint8_t command) {
    screen.state = ParserState::Ground;
    switch (command) {
        case 0x01: screen.state = ParserState::AvatarAttribute; break;                   // set attribute
        case 0x02: screen.pen.blink = true; break;                                       // blink on
        case 0x03: MoveTo(screen, screen.row - 1, screen.column); break;                 // up
        case 0x04: MoveTo(screen, screen.row + 1, screen.column); break;                 // down
        case 0x05: MoveTo(screen, screen.row, screen.column - 1); break;                 // left
        case 0x06: MoveTo(screen, screen.row, screen.column + 1); break;                 // right
        case 0x07: EraseCells(screen, screen.row, screen.column, screenColumns); break;  // clear to end of line
        case 0x08: screen.state = ParserState::AvatarRow; break;                         // position
        default: break;
    }
}

void Ground(Screen& screen, std::uint8_t byte) {
    bool avatar = screen.mode == ScreenMode::Avatar;
    switch (byte) {
        case 0x1A: screen.state = ParserState::Ended; break;
        case escape: screen.state = ParserState::Escape; break;
        case '\r': screen.column = 0; break;
        case '\n': ++screen.row; break;
        case '\b': MoveTo(screen, screen.row, screen.column - 1); break;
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
                screen.sequence += static_cast<char>(byte);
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
            // Each copy is taken as if it had been sent: a repeated LF moves down.
            screen.state = ParserState::Ground;
            for (int i = 0; i < byte; ++i) DrawByte(screen, screen.pending);
            break;
        case ParserState::Ended: break;
    }
}

}  // namespace

Screen MakeScreen(ScreenMode mode) {
    Screen screen;
    screen.mode = mode;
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

Cell CellAt(const Screen& screen, int row, int column) {
    if (row < 0 || static_cast<std::size_t>(row) >= screen.rows.size()) return Cell{};
    return screen.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

int UsedRows(const Screen& screen) {
    int used = static_cast<int>(screen.rows.size());
    while (used > 0 && std::all_of(screen.rows[static_cast<std::size_t>(used - 1)].begin(),
                                   screen.rows[static_cast<std::size_t>(used - 1)].end(),
                                   [](const Cell& cell) { return cell == Cell{}; }))
        --used;
    return used;
}
