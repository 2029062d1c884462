#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "translator/colour.h"
#include "translator/word_tests.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Screens use a handful of colour sequences over and over; what those read
// once do to the attribute is looked up by the sequence's bytes. Only
// sequences of the plain form ESC [ digits-and-semicolons m of at most 16
// bytes after the "[" are kept, keyed by exactly those bytes, so a hit means
// the very same sequence. Each key has one entry, which a later sequence of
// the same index takes over: with 8,192 entries and some hundreds of
// different sequences, as art has, a few in a hundred lookups find another
// sequence there.
struct ColourSequenceTable {
    struct Entry {
        std::uint64_t head = ~std::uint64_t{0};  // the bytes after "[", "m" included, zero-padded
        std::uint64_t tail = ~std::uint64_t{0};
        AttributeChange change;
    };
    static constexpr unsigned indexBits = 13;
    std::vector<Entry> entries = std::vector<Entry>(std::size_t{1} << indexBits);
};

// The key of the sequence whose "[" is at bracket[-1]; reads 16 bytes from
// bracket. Byte i of head is bracket[i], of tail bracket[8 + i], the lowest
// byte first.
struct ColourSequenceKey {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    unsigned length = 0;  // bytes after "[" up to and including the first "m"; 0 when over 16
};

// Eight bytes at a time, for processors without SSE2; branch-free, as
// whether the "m" lies in the first eight bytes or the next is as good as
// random. Without an "m" the key is all zero.
inline ColourSequenceKey PlainColourSequenceKey(const std::uint8_t* bracket) {
    const std::uint64_t head = LoadEight(bracket);
    const std::uint64_t tail = LoadEight(bracket + 8);
    const std::uint64_t inHead = LowestFlag(ExactZeroBytes(head ^ (everyByte * 'm')));
    const std::uint64_t tailUsed = std::uint64_t{inHead == 0} * ~std::uint64_t{0};
    const std::uint64_t inTail = LowestFlag(ExactZeroBytes(tail ^ (everyByte * 'm'))) & tailUsed;
    const std::uint64_t found = inHead | inTail;
    const std::uint64_t any = std::uint64_t{found != 0} * ~std::uint64_t{0};
    ColourSequenceKey key;
    key.head = head & ThroughFlag(inHead) & any;
    key.tail = tail & ThroughFlag(inTail) & tailUsed & any;
    key.length =
        found == 0 ? 0 : static_cast<unsigned>(std::countr_zero(found)) / 8 + 1 + (8 & static_cast<unsigned>(tailUsed));
    return key;
}

// Row n keeps the first n of sixteen bytes.
struct KeepFirstBytes {
    alignas(16) std::uint8_t rows[17][16] = {};
    constexpr KeepFirstBytes() {
        for (unsigned n = 0; n <= 16; ++n)
            for (unsigned i = 0; i < n; ++i) rows[n][i] = 0xFF;
    }
};
inline constexpr KeepFirstBytes keepFirst{};

// Sixteen bytes at once: the first "m" found by one comparison, the bytes
// after it cleared by a second.
inline ColourSequenceKey MakeColourSequenceKey(const std::uint8_t* bracket) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bracket));
    const auto letters = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('m'))));
    const unsigned length = static_cast<unsigned>(std::countr_zero(letters | 0x10000u)) + 1;  // 17: none
    const unsigned kept = length > 16 ? 0 : length;
    const __m128i key = _mm_and_si128(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(keepFirst.rows[kept])));
    return ColourSequenceKey{static_cast<std::uint64_t>(_mm_cvtsi128_si64(key)),
                             static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(key, key))), kept};
#else
    return PlainColourSequenceKey(bracket);
#endif
}

// The key of the sequence whose "[" is at bracket[-1] and whose first "m" is
// length bytes from the "[", more than 16 when it lies further: the same key
// as the one made above, for a caller that knows where the "m" is.
inline ColourSequenceKey PlainColourSequenceKeyOfLength(const std::uint8_t* bracket, unsigned length) {
    const unsigned kept = length > 16 ? 0 : length;
    return ColourSequenceKey{LoadEight(bracket) & LoadEight(keepFirst.rows[kept]),
                             LoadEight(bracket + 8) & LoadEight(keepFirst.rows[kept] + 8), kept};
}

inline ColourSequenceKey ColourSequenceKeyOfLength(const std::uint8_t* bracket, unsigned length) {
#if defined(__SSE2__)
    const unsigned kept = length > 16 ? 0 : length;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bracket));
    const __m128i key = _mm_and_si128(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(keepFirst.rows[kept])));
    return ColourSequenceKey{static_cast<std::uint64_t>(_mm_cvtsi128_si64(key)),
                             static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(key, key))), kept};
#else
    return PlainColourSequenceKeyOfLength(bracket, length);
#endif
}

// The key's entry among the table's entries.
inline ColourSequenceTable::Entry& EntryOf(ColourSequenceTable::Entry* entries, const ColourSequenceKey& key) {
    // One multiply: the top bits of a product depend on every bit of the
    // factor, and the tail, mostly zero, is turned to meet the head's zeros.
    const std::uint64_t index =
        ((key.head ^ std::rotl(key.tail, 32)) * 0x9E3779B97F4A7C15ull) >> (64 - ColourSequenceTable::indexBits);
    return entries[index];
}

// Padding is zero and a stored key's "m" is not: equal words mean the same
// bytes up to the same first "m". A key without "m" is all zero and an empty
// entry all ones, so neither ever matches.
inline bool Holds(const ColourSequenceTable::Entry& entry, const ColourSequenceKey& key) {
    return ((entry.head ^ key.head) | (entry.tail ^ key.tail)) == 0;
}

inline void Store(ColourSequenceTable::Entry& entry, const ColourSequenceKey& key, const AttributeChange& change) {
    entry = {key.head, key.tail, change};
}
