#pragma once

#include <array>

#include "pictures/picture.h"

// The 16 colours of the pictures in attribute order, as 0xRRGGBB, read from
// libansilove's own picture of 16 blanks in iCE colours, so that pictures
// made without it show exactly its colours.
using Palette = std::array<int, 16>;

bool ReadPalette(Palette& colours);
