#pragma once

#include <cstdint>

#include "screen/page.h"

// How cells look, the one place that says which cells draw alike and which
// trailing cells show nothing.

// 00, 20 and FF show nothing but their background and blink bit.
constexpr bool IsBlank(std::uint8_t glyph) { return (glyph == 0x00) | (glyph == ' ') | (glyph == 0xFF); }

// Glyphs a reader of AVATAR/0 acts on wherever they stand, inside a repeat
// code too: no code draws them.
constexpr bool IsUndrawable(std::uint8_t glyph) {
    return glyph == 0x05 || glyph == 0x07 || (glyph >= 0x08 && glyph <= 0x0D);
}

using CellLook = Cell (*)(Cell cell);

// The cell as stored, for a view that shows every attribute bit.
Cell AsStored(Cell cell);
// The cell as it looks: a blank as a space in its background and blink bit.
Cell Seen(Cell cell);
// The cell as an eye tells it from another: also a glyph drawn in its own
// background colour (not bright) shows nothing but that background and blink.
Cell Visible(Cell cell);
// The cell as it looks once written in AVATAR/0 codes: an undrawable glyph
// becomes a blank in its background.
Cell SeenInAvatar(Cell cell);
// The cell as it looks once written as ANSI: a glyph that a reader acts on or
// stops at (the controls 05, 07-0D, the end of text 1A and ESC) becomes a
// blank in its background, since ANSI has no way to draw it.
Cell SeenInAnsi(Cell cell);

// Cells up to the last one that looks different from `untouched`, the cell
// the view shows where nothing was written.
int ShownLength(const ScreenRow& row, CellLook look, Cell untouched);
// Rows up to the last one whose shown length is not 0.
int ShownRows(const Page& page, CellLook look, Cell untouched);
