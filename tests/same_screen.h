#pragma once

#include <string>
#include <vector>

#include "screen/screen.h"
#include "writers/avatar_page.h"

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
    EncodedPage counts;      // as the encoder returned them
};

// The output ends in "<avoidable 1A at N>" when a code in it holds a byte 1A
// that another form avoids, so that every test of an encoding fails on it.
EncodedScreen EncodeScreen(const Screen& screen);

// Where the first 0A, 0D or 1A inside a code of an AVATAR/0 encoding stands
// that is not kept (the glyph 1A of a repeat, such an attribute followed by a
// printed cell before the next attribute code, or left in force at the end),
// or npos: a sender stops at 1A and may turn 0A or 0D into CR LF.
std::size_t AvoidableSendersByte(const std::string& encoding);

// The output of the screen engine drawn on the model with the given line
// wrap and reading of 0C.
Screen DrawEncoded(const Screen& screen, LineWrap wrap, AvatarClear clear = AvatarClear::InForce);

// Where the output of the screen engine, drawn on the model with the given
// line wrap and reading of 0C, differs in look from the page: cells, then the
// attribute in force and whether the screen was cleared as pseudo-cells in
// row -1 (column 0 and 1).
std::vector<CellDifference> EncodedDifferences(const Screen& screen, LineWrap wrap,
                                               AvatarClear clear = AvatarClear::InForce);

// A row of a page made cell by cell, as drawing makes it: once its last
// column is written on or below the screen's last row, the wrap scrolls a
// row in, blank grey on black.
void WrapAsDrawn(Page& page, int row);
