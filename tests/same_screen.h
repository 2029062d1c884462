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
