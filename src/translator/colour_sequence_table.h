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
// sequences of the plain form ESC [ digits-and-semicolons m of at most 13
// bytes after the "[" are kept (art's longest have 10), keyed by exactly
// those bytes, so a hit means the very same sequence. Each key has one
// entry, which a later sequence of the same index takes over: with 16,384
// entries and some hundreds of different sequences, as art has, one or two
// lookups in a hundred find another sequence there. Every conversion fills
// its table first, which for a screen of a few kilobytes costs as much as
// converting it: so an entry is 16 bytes, key and change together, and the
// table 256 KiB.
constexpr unsigned longestColourKey = 13;

struct ColourSequenceTable {
    // One aligned load holds the key and its change.
    struct alignas(16) Entry {
        std::uint8_t key[longestColourKey];  // the bytes after "[", "m" included, zero-padded
        AttributeChange change;
    };
    static_assert(sizeof(Entry) == 16);
    static constexpr unsigned indexBits = 14;
    // An empty entry's key is all ones: no key is, as each holds an "m" or is all zero.
    static constexpr Entry empty{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {}};
    std::vector<Entry> entries = std::vector<Entry>(std::size_t{1} << indexBits, empty);
};

// The key of the sequence whose "[" is at bracket[-1]; reads 16 bytes from
// bracket. Byte i of head is bracket[i], of tail bracket[8 + i], the lowest
// byte first.
struct ColourSequenceKey {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    unsigned length = 0;  // bytes after "[" up to and including the first "m"; 0 when over 13
};

// Eight bytes at a time, for processors without SSE2; branch-free, as
// whether the "m" lies in the first eight bytes or the next is as good as
// random. Without an "m" in the first 13 bytes the key is all zero.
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
    const std::uint64_t fits = std::uint64_t{key.length <= longestColourKey} * ~std::uint64_t{0};
    key.head &= fits;
    key.tail &= fits;
    key.length &= static_cast<unsigned>(fits);
    return key;
}

// Row n keeps the first n of sixteen bytes; the rows past 13 keep none, for
// a key whose "m" lies further, up to the furthest a block's letter mask
// tells.
struct KeepFirstBytes {
    alignas(16) std::uint8_t rows[97][16] = {};
    constexpr KeepFirstBytes() {
        for (unsigned n = 0; n <= longestColourKey; ++n)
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
    const unsigned kept = length > longestColourKey ? 0 : length;
    const __m128i key = _mm_and_si128(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(keepFirst.rows[kept])));
    return ColourSequenceKey{static_cast<std::uint64_t>(_mm_cvtsi128_si64(key)),
                             static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(key, key))), kept};
#else
    return PlainColourSequenceKey(bracket);
#endif
}

// The key of the sequence whose "[" is at bracket[-1] and whose first "m" is
// length (at most 96) bytes from the "[": the same key as the one made above,
// for a caller that knows where the "m" is.
inline ColourSequenceKey ColourSequenceKeyOfLength(const std::uint8_t* bracket, unsigned length) {
    return ColourSequenceKey{LoadEight(bracket) & LoadEight(keepFirst.rows[length]),
                             LoadEight(bracket + 8) & LoadEight(keepFirst.rows[length] + 8),
                             length > longestColourKey ? 0 : length};
}

// The key's entry among the table's entries. One multiply mixes the two
// halves folded together, the tail, mostly zero, turned to meet the head's
// zeros: the top bits of a product depend on every bit of the factor.
inline std::uint64_t IndexOfFolded(std::uint64_t folded) {
    return (folded * 0x9E3779B97F4A7C15ull) >> (64 - ColourSequenceTable::indexBits);
}

inline ColourSequenceTable::Entry& EntryOf(ColourSequenceTable::Entry* entries, const ColourSequenceKey& key) {
    return entries[IndexOfFolded(key.head ^ std::rotl(key.tail, 32))];
}

// The entry's first 13 bytes, its key, in the words of a key: its last three
// bytes, the change, are left out of the comparison.
constexpr std::uint64_t keyBytesOfTail = ~std::uint64_t{0} >> (8 * (16 - longestColourKey));

// Padding is zero and a stored key's "m" is not: equal bytes mean the same
// bytes up to the same first "m". A key without "m" is all zero and an empty
// entry all ones, so neither ever matches.
inline bool Holds(const ColourSequenceTable::Entry& entry, const ColourSequenceKey& key) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&entry);
    return ((LoadEight(bytes) ^ key.head) | ((LoadEight(bytes + 8) ^ key.tail) & keyBytesOfTail)) == 0;
}

inline void Store(ColourSequenceTable::Entry& entry, const ColourSequenceKey& key, const AttributeChange& change) {
    for (unsigned i = 0; i < longestColourKey; ++i)
        entry.key[i] = static_cast<std::uint8_t>((i < 8 ? key.head : key.tail) >> (8 * (i % 8)));
    entry.change = change;
}

// The entry that holds the sequence whose "[" is at bracket[-1] and whose
// first "m" is length (at most 96) bytes from the "[", or null: the lookup of
// the scan, which knows where the "m" is. Eight bytes at a time, for
// processors without SSE2.
inline const ColourSequenceTable::Entry* PlainHeldEntry(ColourSequenceTable::Entry* entries,
                                                        const std::uint8_t* bracket, unsigned length) {
    const ColourSequenceKey key = ColourSequenceKeyOfLength(bracket, length);
    const ColourSequenceTable::Entry& entry = EntryOf(entries, key);
    return Holds(entry, key) ? &entry : nullptr;
}

// Sixteen bytes at once: the key stays in one register, folded for the index
// and compared with the entry's key bytes in one go.
inline const ColourSequenceTable::Entry* HeldEntry(ColourSequenceTable::Entry* entries, const std::uint8_t* bracket,
                                                   unsigned length) {
#if defined(__SSE2__)
    const __m128i key = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bracket)),
                                      _mm_load_si128(reinterpret_cast<const __m128i*>(keepFirst.rows[length])));
    // The tail's two halves swapped onto the head: head ^ rotl(tail, 32).
    const __m128i folded = _mm_xor_si128(key, _mm_shuffle_epi32(key, 0x0B));
    const ColourSequenceTable::Entry& entry =
        entries[IndexOfFolded(static_cast<std::uint64_t>(_mm_cvtsi128_si64(folded)))];
    const __m128i held = _mm_load_si128(reinterpret_cast<const __m128i*>(&entry));
    constexpr int keyLanes = (1 << longestColourKey) - 1;
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(key, held)) & keyLanes) == keyLanes ? &entry : nullptr;
#else
    return PlainHeldEntry(entries, bracket, length);
#endif
}
