#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/console.h"
#include "platform/files.h"

// The part of the source that is read as art: all of it, or what stands
// before its SAUCE record, so that both engines see that point as the end.
struct SourceText {
    SourceFile& file;
    Console& console;
    std::uint64_t unread;  // bytes of the text not yet read
};

// Reads the next bytes of the text; 0 at its end. The console is written out
// first, as the read may wait (a slow source still shows the work so far). A
// failed read ends the program with the fatal report.
std::size_t ReadSourceText(SourceText& text, std::uint8_t* buffer, std::size_t capacity);
