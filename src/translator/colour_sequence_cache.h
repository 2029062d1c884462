#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "translator/colour.h"

// Screens use a handful of colour sequences over and over; what those read
// once do to the attribute is looked up by the sequence's bytes. Only
// sequences of the plain form ESC [ digits-and-semicolons m of at most 16
// bytes after the "[" are kept, keyed by those bytes, so a hit means the very
// same sequence. Two sequences share each set, the one used last first.
// Art that varies its colours uses some hundreds of sequences; the sets are
// many more, since a sequence that has to be read again or found second
// costs far more than the room (96 KiB).
struct ColourSequenceCache {
    struct Entry {
        std::uint64_t head = 0;  // the bytes after "[", "m" included, zero-padded
        std::uint64_t tail = 0;
        AttributeChange change;
    };
    using Set = std::array<Entry, 2>;
    static constexpr unsigned setBits = 11;
    std::vector<Set> sets = std::vector<Set>(std::size_t{1} << setBits);
};

// The key of the sequence whose "[" is at bracket[-1]; reads 16 bytes from bracket.
struct ColourSequenceKey {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    unsigned length = 0;  // bytes after "[" up to and including the first "m"; 0 when over 16
};

ColourSequenceKey MakeColourSequenceKey(const std::uint8_t* bracket);
// The change stored with the sequence, or null when it was not stored before.
const AttributeChange* LookUpColourSequence(ColourSequenceCache& cache, const ColourSequenceKey& key);
void StoreColourSequence(ColourSequenceCache& cache, const ColourSequenceKey& key, const AttributeChange& change);
