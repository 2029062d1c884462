#pragma once

#include <cstddef>

#include "base/byte_sink.h"
#include "screen/cell_looks.h"
#include "screen/screen.h"

// Writes the finished screen as ANSI in code page 437: colour sequences only
// where the attribute changes, glyphs, CR and LF, a clear and a position
// where the page needs them, so that an ANSI reader draws the same page and
// leaves the attribute in force (and, where it can be reached, the cursor)
// where the source left them. The bytes go out in pieces of at most 64 KiB.
// Returns the bytes written.
std::size_t WriteAnsiPage(const Screen& screen, const ByteSink& sink);
