#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/screen.h"

// Two finished screens compared cell by cell as they look (cell_looks'
// Visible), over the rows a viewer shows of either, and their cursors.

struct CellMismatch {
    int row;
    int column;
    Cell first;
    Cell second;
};

struct ScreenComparison {
    int rows = 0;                     // rows compared
    int columns = 0;                  // the wider page's
    std::uint64_t cells = 0;          // differing cells
    std::vector<int> rowsWithCells;   // the rows holding them, in order
    std::vector<CellMismatch> first;  // the first few
    std::vector<bool> differs;        // per cell, row * columns + column
    bool cursorDiffers = false;
};

ScreenComparison CompareScreens(const Screen& first, const Screen& second, std::size_t kept);
