#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/page.h"

// A model of the PC text screen that ANSI art and AVATAR/0 codes draw on:
// 80 columns, at most pageRows rows, one character and one PC text attribute
// per cell. What would fall below the last row is dropped.

enum class ScreenMode {
    Ansi,    // ANSI sequences; every other byte but CR, LF, BS is a glyph
    Avatar,  // AVATAR/0 codes as well; ANSI sequences are still understood
};

// What a glyph written in the last column does to the cursor.
enum class LineWrap {
    Immediate,  // the PC console: the cursor moves to the next line at once
    Deferred,   // VT100 style: it stays in the last column until the next glyph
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
    LineWrap wrap = LineWrap::Immediate;
    ParserState state = ParserState::Ground;
    Page page;                 // its cursor is the screen's cursor
    bool wrapPending = false;  // Deferred wrap: a glyph stands in the last column
    int savedRow = 0;
    int savedColumn = 0;
    Pen pen;
    std::string sequence;         // parameter and intermediate bytes of a control sequence
    std::vector<int> parameters;  // its values, once it ends
    std::uint8_t pending = 0;     // the repeat character, or the AVATAR row
};

Screen MakeScreen(ScreenMode mode, LineWrap wrap = LineWrap::Immediate);
void DrawBytes(Screen& screen, std::string_view bytes);
// The attribute byte a cell gets when drawn with the pen.
std::uint8_t PenAttribute(const Pen& pen);
// The cell at row and column; blank when the art never reached it.
Cell CellAt(const Screen& screen, int row, int column);
// Rows up to the last one holding something other than blank cells.
int UsedRows(const Screen& screen);
