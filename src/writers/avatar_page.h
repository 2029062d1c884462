#pragma once

#include "writers/page_spelling.h"

// Writes the finished screen in AVATAR/0 codes alone (attribute, repeat,
// clear screen, position; clear to end of line to fill a row in a colour,
// up and right to bring the cursor back onto a full last row), printable
// bytes, CR and LF, so that a reader draws the same page whatever colour its
// clear leaves, and leaves the attribute in force (and, where the codes can
// reach it, the cursor) where the source left them. No code holds a byte 1A
// where another form exists.
EncodedPage EncodePage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink& marks);
