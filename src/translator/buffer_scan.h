#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Word-at-a-time tests over eight bytes, for skipping stretches that need no change.

constexpr std::uint64_t everyByte = 0x0101010101010101ull;

inline std::uint64_t LoadEight(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// The high bit set in every byte of word that is zero. A borrow can also set
// it in a byte above a zero byte, never below one, so the lowest flag is exact.
inline std::uint64_t ZeroBytes(std::uint64_t word) { return (word - everyByte) & ~word & (everyByte << 7); }

// Offset of the first flagged byte; flags must not be 0.
inline unsigned FirstFlagged(std::uint64_t flags) { return static_cast<unsigned>(std::countr_zero(flags)) / 8; }
