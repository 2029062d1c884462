#pragma once

#include "writers/page_spelling.h"
#include "writers/text_codes.h"

// Writes the finished screen in a text format's codes, each cell as the
// form's look shows it: colour codes only where the attribute changes,
// glyphs, line ends, the format's clear, erase and cursor codes where the
// page needs them, so that a reader of the format draws the same page and
// leaves the attribute in force (and, where its codes can reach it, the
// cursor) where the source left them. Cells that look different once written
// (glyphs the format cannot draw, attributes it cannot set) are counted as
// undrawable. The bytes go out in pieces of at most 64 KiB.
EncodedPage WriteTextPage(const Screen& screen, const PageForm& form, const TextCodes& codes, const ByteSink& sink);
