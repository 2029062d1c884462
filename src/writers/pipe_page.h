#pragma once

#include "writers/page_spelling.h"

// How a cell looks once written in pipe codes without iCE colours: the
// blink bit has no code every reader keeps (one swallows |24-|29), so glyphs
// are written steady, and blanks look the same without it. With iCE colours
// the format shows cells as ANSI does.
Cell SeenInPipe(Cell cell);
// The look the writer gives the page: SeenInPipe, or with iCE colours, where
// `|24`-`|31` spell bit 7, the look of ANSI.
CellLook PipeLook(bool iceColours);

// The finished screen in pipe colour codes `|00`-`|23`, glyphs and line
// ends; `|24`-`|31` only where the form says iCE colours. A text `|` is
// never followed directly by what would make it a code.
EncodedPage WritePipePage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink& marks);
