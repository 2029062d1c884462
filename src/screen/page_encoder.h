#pragma once

#include <cstddef>
#include <cstdint>

#include "screen/page.h"

// Where the encoder's codes go: bytes in pieces of at most a buffer, and one
// mark per attribute code and per repeat code, the marks of a piece always
// before its bytes.
struct CodeSink {
    void* context;
    void (*write)(void* context, const std::uint8_t* data, std::size_t size);
    void (*marks)(void* context, std::size_t count);
};

// Writes the finished page in AVATAR/0 codes alone (attribute, repeat, clear
// screen, position), printable bytes, CR and LF, so that a reader draws the
// same page and leaves the attribute in force (and, where the codes can
// reach it, the cursor) where the page has them. Returns the bytes written.
std::size_t EncodePage(const Page& page, std::uint8_t attribute, const CodeSink& sink);
// A glyph that readers act on wherever it stands: it is written as a blank.
bool IsUndrawable(std::uint8_t glyph);
