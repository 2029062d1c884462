#include "translator/colour_sequence_cache.h"

#include <bit>
#include <utility>

#include "translator/buffer_scan.h"

namespace {

std::uint64_t LowestFlag(std::uint64_t flags) { return flags & (~flags + 1); }

// Every byte up to and including the flagged one; all bytes when none is.
std::uint64_t ThroughFlag(std::uint64_t flag) { return (flag << 1) - 1; }

ColourSequenceCache::Entry* SetOf(ColourSequenceCache& cache, const ColourSequenceKey& key) {
    auto index = ((key.head * 0x9E3779B97F4A7C15ull) ^ (key.tail * 0xC2B2AE3D27D4EB4Full)) >>
                 (64 - ColourSequenceCache::setBits);
    return cache.sets[index].data();
}

}  // namespace

// Branch-free: whether the "m" lies in the first eight bytes or the next is
// as good as random.
ColourSequenceKey MakeColourSequenceKey(const std::uint8_t* bracket) {
    std::uint64_t head = LoadEight(bracket);
    std::uint64_t tail = LoadEight(bracket + 8);
    std::uint64_t inHead = LowestFlag(ZeroBytes(head ^ (everyByte * 'm')));
    std::uint64_t tailUsed = std::uint64_t{inHead == 0} * ~std::uint64_t{0};
    std::uint64_t inTail = LowestFlag(ZeroBytes(tail ^ (everyByte * 'm'))) & tailUsed;
    ColourSequenceKey key;
    key.head = head & ThroughFlag(inHead);
    key.tail = tail & ThroughFlag(inTail) & tailUsed;
    key.length = (inHead | inTail) == 0 ? 0
                                        : static_cast<unsigned>(std::countr_zero(inHead | inTail)) / 8 + 1 +
                                              (8 & static_cast<unsigned>(tailUsed));
    return key;
}

bool Holds(const ColourSequenceCache::Entry& entry, const ColourSequenceKey& key) {
    return ((entry.head ^ key.head) | (entry.tail ^ key.tail)) == 0;
}

// Padding is zero and the stored key's "m" is not: equal words mean the
// same bytes up to the same first "m".
const AttributeChange* LookUpColourSequence(ColourSequenceCache& cache, const ColourSequenceKey& key) {
    if (key.length == 0) return nullptr;
    ColourSequenceCache::Entry* set = SetOf(cache, key);
    if (!Holds(set[0], key)) {
        if (!Holds(set[1], key)) return nullptr;
        std::swap(set[0], set[1]);
    }
    return &set[0].change;
}

void StoreColourSequence(ColourSequenceCache& cache, const ColourSequenceKey& key, const AttributeChange& change) {
    if (key.length == 0) return;
    ColourSequenceCache::Entry* set = SetOf(cache, key);
    set[1] = set[0];
    set[0] = {key.head, key.tail, change};
}
