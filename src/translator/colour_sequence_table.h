#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "translator/colour.h"
#include "translator/word_tests.h"

// Screens use a handful of colour sequences over and over; what those read
// once do to the attribute is looked up by the sequence's bytes. Only
// sequences of the plain form ESC [ digits-and-semicolons m of at most 16
// bytes after the "[" are kept, keyed by exactly those bytes, so a hit means
// the very same sequence. Each key has one entry, which a later sequence of
// the same index takes over: the index mixes all sixteen bytes, so in art
// with some hundreds of sequences that is rare.
struct ColourSequenceTable {
    struct Entry {
        std::uint64_t head = 0;  // the bytes after "[", "m" included, zero-padded
        std::uint64_t tail = 0;
        AttributeChange change;
    };
    static constexpr unsigned indexBits = 11;
    std::vector<Entry> entries = std::vector<Entry>(std::size_t{1} << indexBits);
};

// The key of the sequence whose "[" is at bracket[-1]; reads 16 bytes from bracket.
struct ColourSequenceKey {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    unsigned length = 0;  // bytes after "[" up to and including the first "m"; 0 when over 16
};

// Branch-free: whether the "m" lies in the first eight bytes or the next is
// as good as random.
inline ColourSequenceKey MakeColourSequenceKey(const std::uint8_t* bracket) {
    const std::uint64_t head = LoadEight(bracket);
    const std::uint64_t tail = LoadEight(bracket + 8);
    const std::uint64_t inHead = LowestFlag(ZeroBytes(head ^ (everyByte * 'm')));
    const std::uint64_t tailUsed = std::uint64_t{inHead == 0} * ~std::uint64_t{0};
    const std::uint64_t inTail = LowestFlag(ZeroBytes(tail ^ (everyByte * 'm'))) & tailUsed;
    ColourSequenceKey key;
    key.head = head & ThroughFlag(inHead);
    key.tail = tail & ThroughFlag(inTail) & tailUsed;
    const std::uint64_t found = inHead | inTail;
    key.length =
        found == 0 ? 0 : static_cast<unsigned>(std::countr_zero(found)) / 8 + 1 + (8 & static_cast<unsigned>(tailUsed));
    return key;
}

inline ColourSequenceTable::Entry& EntryOf(ColourSequenceTable& table, const ColourSequenceKey& key) {
    const std::uint64_t index = ((key.head * 0x9E3779B97F4A7C15ull) ^ (key.tail * 0xC2B2AE3D27D4EB4Full)) >>
                                (64 - ColourSequenceTable::indexBits);
    return table.entries[index];
}

// Padding is zero and a stored key's "m" is not: equal words mean the same
// bytes up to the same first "m". An empty entry holds no "m", so no key
// with a length matches it.
inline bool Holds(const ColourSequenceTable::Entry& entry, const ColourSequenceKey& key) {
    return key.length != 0 && ((entry.head ^ key.head) | (entry.tail ^ key.tail)) == 0;
}

inline void Store(ColourSequenceTable::Entry& entry, const ColourSequenceKey& key, const AttributeChange& change) {
    entry = {key.head, key.tail, change};
}
