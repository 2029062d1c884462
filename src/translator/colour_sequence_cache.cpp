#include "translator/colour_sequence_cache.h"

#include "translator/buffer_scan.h"

namespace {

// Keeps the lowest count bytes of word (count 0-8).
std::uint64_t LowBytes(std::uint64_t word, unsigned count) {
    return count >= 8 ? word : word & ((std::uint64_t{1} << (8 * count)) - 1);
}

unsigned Slot(const ColourSequenceKey& key) {
    return static_cast<unsigned>(((key.head * 0x9E3779B97F4A7C15ull) ^ (key.tail * 0xC2B2AE3D27D4EB4Full)) >>
                                 (64 - ColourSequenceCache::slotBits));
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
bool LookUpColourSequence(const ColourSequenceCache& cache, const ColourSequenceKey& key, AttributeChange& change) {
    const ColourSequenceCache::Entry& entry = cache.entries[Slot(key)];
    if (key.length == 0 || entry.head != key.head || entry.tail != key.tail) return false;
    change = entry.change;
    return true;
}

void StoreColourSequence(ColourSequenceCache& cache, const ColourSequenceKey& key, const AttributeChange& change) {
    if (key.length == 0) return;
    cache.entries[Slot(key)] = {key.head, key.tail, change};
}
