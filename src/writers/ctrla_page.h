#pragma once

#include "writers/page_spelling.h"

// The finished screen in Ctrl-A codes: attributes, clear, erase to the end
// of the row, moves right; the glyph 01 as Ctrl-A A.
EncodedPage WriteCtrlAPage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink& marks);
