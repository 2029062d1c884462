#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Tests on eight bytes at once, byte 0 the lowest, for the scans that skip
// what needs no change.

constexpr std::uint64_t everyByte = 0x0101010101010101ull;

inline std::uint64_t LoadEight(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// The high bit set in exactly the bytes of word that are zero: no carry
// crosses from one byte into the next.
inline std::uint64_t ExactZeroBytes(std::uint64_t word) {
    constexpr std::uint64_t low7 = everyByte * 0x7F;
    return ~(((word & low7) + low7) | word | low7);
}

// The eight high bits of flags, byte i's as bit i.
inline unsigned GatherFlags(std::uint64_t flags) {
    return static_cast<unsigned>(((flags >> 7) * 0x0102040810204080ull) >> 56);
}

inline std::uint64_t LowestFlag(std::uint64_t flags) { return flags & (~flags + 1); }

// Every byte up to and including the flagged one; all bytes when none is.
inline std::uint64_t ThroughFlag(std::uint64_t flag) { return (flag << 1) - 1; }
