#pragma once

#include "writers/page_spelling.h"

// Writes the finished screen as ANSI in code page 437: colour sequences only
// where the attribute changes, glyphs, CR and LF, a clear and a position
// where the page needs them, so that an ANSI reader draws the same page and
// leaves the attribute in force (and, where it can be reached, the cursor)
// where the source left them. It writes no marks.
EncodedPage WriteAnsiPage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink& marks);
