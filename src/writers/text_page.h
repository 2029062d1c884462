#pragma once

#include <cstddef>

#include "base/byte_sink.h"
#include "screen/screen.h"
#include "writers/text_codes.h"

// What writing a page as text counted, for the notes of a run.
struct TextPage {
    std::size_t bytes = 0;
    // Cells that look different once written in the format (glyphs it
    // cannot draw, attributes it cannot set), on the rows the page holds.
    std::size_t changedCells = 0;
};

// Writes the finished screen in a text format's codes: colour codes only
// where the attribute changes, glyphs, CR and LF, the format's clear, erase
// and cursor codes where the page needs them, so that a reader of the format
// draws the same page and leaves the attribute in force (and, where its codes
// can reach it, the cursor) where the source left them. The bytes go out in
// pieces of at most 64 KiB.
TextPage WriteTextPage(const Screen& screen, const TextCodes& codes, const ByteSink& sink);
