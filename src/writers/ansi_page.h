#pragma once

#include "writers/page_spelling.h"

// The finished screen as ANSI: colour sequences only where the attribute
// changes, glyphs, line ends, a clear and a position where the page needs
// them, so that an ANSI reader draws the same page and leaves the attribute
// in force (and, where it can be reached, the cursor) where the source left
// them. None writes marks.

// Code page 437, every cell up to a row's last shown one written, blanks
// included: `kelvoran-view --ansi`.
EncodedPage WriteAnsiPage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink& marks);
// Code page 437, compact: cursor moves over the cells the page never wrote
// where they are shorter than blanks, the shorter of a reset and the changes,
// a line feed alone for a line end at a row's start.
EncodedPage WriteCompactAnsiPage(const Screen& screen, const PageForm& form, const ByteSink& sink,
                                 const MarkSink& marks);
// The compact ANSI with every glyph as its UTF-8 character, 01-1F and 7F
// included (as the pictures the PC shows for them), so that no control byte
// stands for a glyph. The form's look decides which glyphs are drawn.
EncodedPage WriteUtf8AnsiPage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink& marks);
