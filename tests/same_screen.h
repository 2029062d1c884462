#pragma once

#include <string>
#include <vector>

#include "screen/screen.h"

// One cell where the source drawn as ANSI and its conversion drawn as AVATAR
// look different.
struct CellDifference {
    int row;
    int column;
    Cell ansi;
    Cell avatar;
    bool operator==(const CellDifference&) const = default;
};

// Converts the source in memory and compares the two pictures cell by cell.
// Blank cells (space, 0x00, 0xFF) compare by background and blink alone,
// since their foreground cannot be seen.
std::vector<CellDifference> ScreenDifferences(const std::string& source);

// What the screen engine writes for a page drawn on the model.
struct EncodedScreen {
    std::string output;
    std::size_t marks = 0;
    std::size_t pieces = 0;  // calls that handed bytes over
};

EncodedScreen EncodeScreen(const Screen& screen);

// The output of the screen engine drawn on the model with the given line wrap.
Screen DrawEncoded(const Screen& screen, LineWrap wrap);

// Where the output of the screen engine, drawn on the model with the given
// line wrap, differs in look from the page: cells, then the attribute in
// force and the background of the clear as pseudo-cells in row -1 (column 0
// and 1).
std::vector<CellDifference> EncodedDifferences(const Screen& screen, LineWrap wrap);
