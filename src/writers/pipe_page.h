#pragma once

#include "writers/page_spelling.h"

// The finished screen in pipe colour codes `|00`-`|23`, glyphs and line
// ends; `|24`-`|31` only where the form says iCE colours. A text `|` is
// never followed directly by what would make it a code.
EncodedPage WritePipePage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink& marks);
