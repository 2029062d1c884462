#pragma once

#include <string_view>

// Reads a page's encoding code by code, as an AVATAR/0 reader does, and
// names the first rule it breaks (empty when it keeps them all):
// - codes only from the page encoder's set: attribute, repeat, clear screen,
//   position, clear to end of line, up, down, left and right; besides them
//   only printable bytes, CR and LF;
// - no escape sequence: an ESC only as the glyph of a repeat code;
// - no byte 0A, 0D or 1A inside a code where another form exists: a repeat
//   count, a row or a column of 10, 13 or 26, or such an attribute that no
//   printed cell is drawn in before the next attribute code (kept: the glyph
//   1A of a repeat code, a printed cell in such an attribute, and such an
//   attribute left in force).
std::string_view EncodingFault(std::string_view encoding);
