#pragma once

#include <cstddef>
#include <string_view>

#include "base/byte_sink.h"
#include "screen/cell_looks.h"
#include "screen/screen.h"

// What every spelling of the page walk shares: how the format's reader sees a
// page, where the progress marks go and what writing a page counted, so that
// one call writes any format.

// How a format's reader sees the page: the look the walk gives each cell, and
// the bytes that end a row.
struct PageForm {
    CellLook look;
    std::string_view lineEnd;
    // The file's SAUCE record says that attribute bit 7 is a bright
    // background, not blink.
    bool iceColours = false;
};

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
    // Ctrl-Z cuts the file: only where the format has no other form.
    std::size_t ctrlZCodes = 0;
    std::size_t undrawableCells = 0;  // written as blanks in their background
    // Codes that hold a byte 0A or 0D, which a sender that turns LF into
    // CR LF breaks: only where the format has no other form.
    std::size_t lineCodes = 0;
};

// A format's spelling of the finished page; the bytes go out in pieces of at
// most 64 KiB.
using PageSpelling = EncodedPage (*)(const Screen& screen, const PageForm& form, const ByteSink& sink,
                                     const MarkSink& marks);
