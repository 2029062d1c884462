#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A model of the PC text screen that ANSI art and AVATAR/0 codes draw on:
// 80 columns, as many rows as the art reaches, one character and one PC text
// attribute per cell.

constexpr int screenColumns = 80;

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
};

using ScreenRow = std::array<Cell, screenColumns>;

enum class ScreenMode {
    Ansi,    // ANSI sequences; every other byte but CR, LF, BS is a glyph
    Avatar,  // AVATAR/0 codes as well; ANSI sequences are still understood
};

enum class ParserState {
    Ground,           // drawing characters
    Escape,           // ESC seen
    ControlSequence,  // ESC [ seen: collecting parameters up to the final byte
    AvatarCommand,    // 16 seen: the command byte follows
    AvatarAttribute,  // 16 01 seen: the attribute byte follows
    AvatarRow,        // 16 08 seen: the row follows
    AvatarColumn,     // 16 08 row seen: the column follows
    RepeatCharacter,  // 19 seen: the character to repeat follows
    RepeatCount,      // 19 c seen: the count follows
    Ended,            // 0x1A seen: nothing more is drawn
};

// Colours in PC palette order; reverse swaps them when a cell is drawn.
struct Pen {
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

struct Screen {
    ScreenMode mode = ScreenMode::Ansi;
    ParserState state = ParserState::Ground;
    std::vector<ScreenRow> rows;
    int row = 0;
    int column = 0;
    int savedRow = 0;
    int savedColumn = 0;
    Pen pen;
    std::string sequence;      // parameter and intermediate bytes of a control sequence
    std::uint8_t pending = 0;  // the repeat character, or the AVATAR row
};

Screen MakeScreen(ScreenMode mode);
void DrawBytes(Screen& screen, std::string_view bytes);
// The attribute byte a cell gets when drawn with the pen.
std::uint8_t PenAttribute(const Pen& pen);
// The cell at row and column; blank when the art never reached it.
Cell CellAt(const Screen& screen, int row, int column);
// Rows up to the last one holding something other than blank cells.
int UsedRows(const Screen& screen);
