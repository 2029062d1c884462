#pragma once

#include <cstddef>
#include <string>

#include "screen/screen_compare.h"

// The first differing cells that --compare lists.
constexpr std::size_t reportedCells = 5;

// What --compare prints: "same", or the differing cells, the rows they lie
// in and the first few, and where the cursors end when they differ; rows and
// columns count from 1, as a terminal's do.
std::string CompareReport(const ScreenComparison& comparison, const Screen& first, const Screen& second,
                          bool cursorCounts);
// Whether the comparison is a difference: cells, or with cursorCounts the cursor.
bool Differs(const ScreenComparison& comparison, bool cursorCounts);
