#pragma once

#include <cstdint>

#include "translator/colour_parameters.h"

// Screens use a handful of colour sequences over and over; the parameters of
// those read once are looked up by the sequence's bytes. Only sequences of the
// plain form ESC [ digits-and-semicolons m of at most 16 bytes after the "["
// are kept, keyed by those bytes, so a hit means the very same sequence.
struct ColourSequenceCache {
    struct Entry {
        std::uint64_t head = 0;  // the bytes after "[", "m" included, zero-padded
        std::uint64_t tail = 0;
        std::uint64_t parameters = 0;  // the parameters 0-63 it holds
    };
    static constexpr unsigned slotBits = 10;
    Entry entries[1u << slotBits];
};

// The key of the sequence whose "[" is at bracket[-1]; reads 16 bytes from bracket.
struct ColourSequenceKey {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    unsigned length = 0;  // bytes after "[" up to and including the first "m"; 0 when over 16
};

ColourSequenceKey MakeColourSequenceKey(const std::uint8_t* bracket);
// True, with the parameters, when the sequence was stored before.
bool LookUpColourSequence(const ColourSequenceCache& cache, const ColourSequenceKey& key, ParameterSet& found);
void StoreColourSequence(ColourSequenceCache& cache, const ColourSequenceKey& key, const ParameterSet& found);
