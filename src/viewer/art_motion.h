#pragma once

#include <cstdint>
#include <string>

#include "art_source/art_source.h"
#include "screen/reading.h"

// Whether art animates, by one plain rule: drawn as it arrives at 2400
// bit/s and looked at twenty times a second, it animates when a cell that
// showed a glyph comes to look different (drawn over by another glyph or
// colour, or erased) before the art has arrived. Art drawn once, cell by
// cell, does not, however its cursor moves; nor does art that colours
// blanks, clears an empty screen or writes a cell again as it was.
struct ArtMotion {
    FileFailure failure;
    bool animates = false;
    std::uint64_t centiseconds = 0;  // when the first such change is seen
    int row = 0;                     // of the cell changed first, from 0
    int column = 0;
    std::uint64_t bytes = 0;  // of the text drawn, up to its end
};

// The art drawn in that reading on a page `columns` wide.
ArtMotion WatchArtMotion(ArtSource& source, const Reading& reading, int columns);
// The lines --info adds: "Animates: ..." and "Arrives in: ...".
std::string MotionInfo(const ArtMotion& motion);
