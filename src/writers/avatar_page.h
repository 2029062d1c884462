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

// Writes the finished screen in AVATAR/0 codes alone (attribute, repeat,
// clear screen, position), printable bytes, CR and LF, so that a reader
// draws the same page and leaves the attribute in force (and, where the codes
// can reach it, the cursor) where the source left them. The bytes go out in
// pieces of at most 64 KiB. Returns the bytes written.
std::size_t EncodePage(const Screen& screen, const ByteSink& sink, const MarkSink& marks);
