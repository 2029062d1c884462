#pragma once

#include <cstdint>

#include "translator/word_tests.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The 64 bytes from p sorted once into one bit each (bit i for p[i]): set
// where the byte-at-a-time loop would do more than copy a byte. That is an
// ESC or a 0x1A (the text may end there; the two differ in their lowest bit
// only), or the first of four equal bytes, which a run of four or more has at
// its start and at every byte but its last three. Both read p[0] to p[66].

// Eight bytes at a time, for processors without SSE2.
inline std::uint64_t PlainEventMask(const std::uint8_t* p) {
    std::uint64_t mask = 0;
    for (unsigned i = 0; i < 64; i += 8) {
        const std::uint64_t a = LoadEight(p + i);
        const std::uint64_t b = LoadEight(p + i + 1);
        const std::uint64_t c = LoadEight(p + i + 2);
        const std::uint64_t d = LoadEight(p + i + 3);
        const std::uint64_t escapeOrEnd = ExactZeroBytes((a | everyByte) ^ (everyByte * 0x1B));
        const std::uint64_t fourEqual = ExactZeroBytes((a ^ b) | (b ^ c) | (c ^ d));
        mask |= std::uint64_t{GatherFlags(escapeOrEnd | fourEqual)} << i;
    }
    return mask;
}

// Sixteen bytes at a time: SSE2 is part of every x86-64 processor.
inline std::uint64_t EventMask(const std::uint8_t* p) {
#if defined(__SSE2__)
    const __m128i lowBit = _mm_set1_epi8(1);
    const __m128i escape = _mm_set1_epi8(0x1B);
    std::uint64_t mask = 0;
    for (unsigned i = 0; i < 64; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 2));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 3));
        const __m128i escapeOrEnd = _mm_cmpeq_epi8(_mm_or_si128(a, lowBit), escape);
        const __m128i fourEqual =
            _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(a, b), _mm_cmpeq_epi8(b, c)), _mm_cmpeq_epi8(c, d));
        const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(escapeOrEnd, fourEqual)));
        mask |= std::uint64_t{bits} << i;
    }
    return mask;
#else
    return PlainEventMask(p);
#endif
}
