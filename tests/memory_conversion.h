#pragma once

#include <cstddef>
#include <string>

#include "translator/translation_notes.h"

// What a conversion of bytes in memory produced.
struct Converted {
    std::string output;
    std::size_t marks = 0;
    TranslationNotes notes;
};

// Converts input held in memory; the source hands out at most chunk bytes per
// fill, so that sequences and runs cross buffer refills.
Converted ConvertBytes(const std::string& input, std::size_t chunk = 1 << 20);
