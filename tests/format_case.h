#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/reading.h"

// A case of a format's reader, written out by hand: the bytes, the cells
// they draw, where the cursor ends and the attribute then in force.
struct FormatSpan {
    int row;
    int column;
    std::string text;
    std::uint8_t attribute;
};

struct FormatCase {
    const char* name;
    std::string input;
    std::vector<FormatSpan> cells;  // every cell not named is a blank: in `blank` on the screen's rows, grey below
    int cursorRow;
    int cursorColumn;
    std::uint8_t attribute;
    std::uint8_t blank = 0x07;  // the attribute of a clear the input made
};

// Draws every case whole, then cut in two at every offset and byte by byte,
// and checks each drawing against the case.
void RunFormatCases(TextFormat format, const std::vector<FormatCase>& cases);
