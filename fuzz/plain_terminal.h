#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/page.h"

// A second reading of ANSI art, written from the PC console's rules rather
// than from the screen model: every cell kept in a plain grid, every erase
// done cell by cell, every number read to its full value. A cleared screen is
// the terminal's 25 rows in the clear's attribute, so erases reach them.
// Erasing cell by cell is slow on tall pages: the grid is given up once the
// art reaches row gridRows, while the cursor, the pen and whether anything
// was drawn past the page's last row are followed to the end.

constexpr int gridRows = 100;
constexpr int plainScreenColumns = 80;

enum class PlainState { Ground, Escape, Sequence, Ended };

struct PlainTerminal {
    int columns = plainScreenColumns;  // the page's width
    bool lineFeedDown = false;         // a bare LF only moves down; otherwise it starts a new line
    PlainState state = PlainState::Ground;
    std::vector<std::vector<Cell>> grid;  // rows 0..height-1 as they look
    int height = 0;
    bool gridKept = true;
    std::uint8_t untouched = 0x07;  // of the screen's rows that nothing reached since the clear
    bool cleared = false;
    bool droppedBelow = false;
    int row = 0;
    int column = 0;
    int savedRow = 0;
    int savedColumn = 0;
    std::uint8_t foreground = 7;  // PC palette order
    std::uint8_t background = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool ignoredSequence = false;  // a leader or an intermediate byte: nothing changes
    bool sequenceStarted = false;
    std::vector<std::int64_t> parameters;  // -1: left empty
};

void ReadPlain(PlainTerminal& terminal, std::string_view bytes);
std::uint8_t PlainAttribute(const PlainTerminal& terminal);
Cell PlainCell(const PlainTerminal& terminal, int row, int column);
