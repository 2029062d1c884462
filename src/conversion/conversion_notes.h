#pragma once

#include <cstdint>

#include "translator/translation_notes.h"
#include "writers/page_spelling.h"

// What a sysop wants to know of one conversion, for its file line: the sizes,
// and what each engine counted as it wrote the bytes that a reader or a
// sender may take otherwise than the source meant.
struct ConversionNotes {
    std::uint64_t sourceBytes = 0;
    std::uint64_t destinationBytes = 0;
    TranslationNotes translation;  // the default engine
    EncodedPage page;              // the screen engine
    // The screen engine: the source's line feeds with no CR before them, and
    // whether they were read as one row down rather than as new lines.
    std::uint64_t bareLineFeedsRead = 0;
    bool bareLineFeedsDown = false;
};
