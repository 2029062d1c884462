#pragma once

#include <cstddef>

#include "base/byte_sink.h"
#include "screen/screen.h"

// Where the marks of the progress go: one per attribute code and per repeat
// code, the marks of a piece of bytes always handed over before the piece.
struct MarkSink {
    void* context;
    void (*marks)(void* context, std::size_t count);
};

// What writing a page counted, for the notes of a run.
struct EncodedPage {
    std::size_t bytes = 0;
    // Codes that hold a byte 1A, where a sender that stops at the first
    // Ctrl-Z cuts the file: only where AVATAR/0 has no other form (the glyph
    // 1A, attribute 1A for printed cells or left in force).
    std::size_t ctrlZCodes = 0;
    std::size_t undrawableCells = 0;  // written as blanks in their background
};

// Writes the finished screen in AVATAR/0 codes alone (attribute, repeat,
// clear screen, position; clear to end of line to fill a row in a colour,
// up and right to bring the cursor back onto a full last row), printable
// bytes, CR and LF, so that a reader draws the same page whatever colour its
// clear leaves, and leaves the attribute in force (and, where the codes can
// reach it, the cursor) where the source left them. No code holds a byte 1A
// where another form exists. The bytes go out in pieces of at most 64 KiB.
EncodedPage EncodePage(const Screen& screen, const ByteSink& sink, const MarkSink& marks);
