#include "translator/colour_sequence_cache.h"

#include <utility>

#include "translator/buffer_scan.h"

namespace {

// Keeps the lowest count bytes of word (count 0-8).
std::uint64_t LowBytes(std::uint64_t word, unsigned count) {
    return count >= 8 ? word : word & ((std::uint64_t{1} << (8 * count)) - 1);
}

ColourSequenceCache::Entry* Set(ColourSequenceCache& cache, const ColourSequenceKey& key) {
    auto index = ((key.head * 0x9E3779B97F4A7C15ull) ^ (key.tail * 0xC2B2AE3D27D4EB4Full)) >>
                 (64 - ColourSequenceCache::setBits);
    return cache.sets[index];
}

bool Holds(const ColourSequenceCache::Entry& entry, const ColourSequenceKey& key) {
    return entry.head == key.head && entry.tail == key.tail;
}

}  // namespace

ColourSequenceKey MakeColourSequenceKey(const std::uint8_t* bracket) {
    std::uint64_t head = LoadEight(bracket);
    std::uint64_t tail = LoadEight(bracket + 8);
    ColourSequenceKey key;
    if (std::uint64_t m = ZeroBytes(head ^ (everyByte * 'm'))) {
        key.length = FirstFlagged(m) + 1;
        key.head = LowBytes(head, key.length);
    } else if (std::uint64_t m = ZeroBytes(tail ^ (everyByte * 'm'))) {
        key.length = 8 + FirstFlagged(m) + 1;
        key.head = head;
        key.tail = LowBytes(tail, key.length - 8);
    }
    return key;
}

// Padding is zero and the stored key's "m" is not: equal words mean the
// same bytes up to the same first "m".
bool LookUpColourSequence(ColourSequenceCache& cache, const ColourSequenceKey& key, AttributeChange& change) {
    if (key.length == 0) return false;
    ColourSequenceCache::Entry* set = Set(cache, key);
    if (!Holds(set[0], key)) {
        if (!Holds(set[1], key)) return false;
        std::swap(set[0], set[1]);
    }
    change = set[0].change;
    return true;
}

void StoreColourSequence(ColourSequenceCache& cache, const ColourSequenceKey& key, const AttributeChange& change) {
    if (key.length == 0) return;
    ColourSequenceCache::Entry* set = Set(cache, key);
    set[1] = set[0];
    set[0] = {key.head, key.tail, change};
}
