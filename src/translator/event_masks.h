#pragma once

#include <cstdint>

#include "base/control_bytes.h"
#include "translator/word_tests.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The 64 bytes from p sorted once into bits (bit i for p[i]).
struct EventMasks {
    // Set where the byte-at-a-time loop would do more than copy a byte: an
    // ESC or a 0x1A (the text may end there; the two differ in their lowest
    // bit only), the first of four equal bytes, or a byte 0C, 16 or 19 (copied
    // as it stands, it is counted).
    std::uint64_t events;
    // Set at the first of four equal bytes, which a run of four or more has at
    // its start and at every byte but its last three.
    std::uint64_t runs;
    // Set at each letter m, and in lettersAfter at those of p[64] to p[80]:
    // where the colour sequences that start in the block end (at most 17
    // bytes after their ESC), known without waiting for the bytes of the
    // sequence itself.
    std::uint64_t letters;
    std::uint32_t lettersAfter;
};

// Eight bytes at a time, for processors without SSE2. Reads p[0] to p[80].
inline EventMasks PlainEventMasks(const std::uint8_t* p) {
    EventMasks masks{0, 0, 0, 0};
    for (unsigned i = 0; i < 64; i += 8) {
        const std::uint64_t a = LoadEight(p + i);
        const std::uint64_t b = LoadEight(p + i + 1);
        const std::uint64_t c = LoadEight(p + i + 2);
        const std::uint64_t d = LoadEight(p + i + 3);
        const std::uint64_t escapeOrEnd = ExactZeroBytes((a | everyByte) ^ (everyByte * escape));
        const std::uint64_t fourEqual = ExactZeroBytes((a ^ b) | (b ^ c) | (c ^ d));
        const std::uint64_t codes = ExactZeroBytes(a ^ (everyByte * avatarClear)) |
                                    ExactZeroBytes(a ^ (everyByte * avatarCommand)) |
                                    ExactZeroBytes(a ^ (everyByte * avatarRepeat));
        masks.events |= std::uint64_t{GatherFlags(escapeOrEnd | fourEqual | codes)} << i;
        masks.runs |= std::uint64_t{GatherFlags(fourEqual)} << i;
        masks.letters |= std::uint64_t{GatherFlags(ExactZeroBytes(a ^ (everyByte * 'm')))} << i;
    }
    for (unsigned i = 0; i < 16; i += 8)
        masks.lettersAfter |= GatherFlags(ExactZeroBytes(LoadEight(p + 64 + i) ^ (everyByte * 'm'))) << i;
    masks.lettersAfter |= std::uint32_t{p[80] == 'm'} << 16;
    return masks;
}

// Sixteen bytes at a time: SSE2 is part of every x86-64 processor.
inline EventMasks MakeEventMasks(const std::uint8_t* p) {
#if defined(__SSE2__)
    const __m128i lowBit = _mm_set1_epi8(1);
    const __m128i escapes = _mm_set1_epi8(static_cast<char>(escape));
    const __m128i letter = _mm_set1_epi8('m');
    const __m128i clears = _mm_set1_epi8(static_cast<char>(avatarClear));
    const __m128i commands = _mm_set1_epi8(static_cast<char>(avatarCommand));
    const __m128i repeats = _mm_set1_epi8(static_cast<char>(avatarRepeat));
    EventMasks masks{0, 0, 0, 0};
    for (unsigned i = 0; i < 64; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 2));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 3));
        const __m128i escapeOrEnd = _mm_cmpeq_epi8(_mm_or_si128(a, lowBit), escapes);
        const __m128i fourEqual =
            _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(a, b), _mm_cmpeq_epi8(b, c)), _mm_cmpeq_epi8(c, d));
        const __m128i codes = _mm_or_si128(_mm_cmpeq_epi8(a, clears),
                                           _mm_or_si128(_mm_cmpeq_epi8(a, commands), _mm_cmpeq_epi8(a, repeats)));
        const auto bits =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(escapeOrEnd, fourEqual), codes)));
        masks.events |= std::uint64_t{bits} << i;
        masks.runs |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(fourEqual))} << i;
        masks.letters |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, letter)))} << i;
    }
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 64));
    const __m128i afterThat = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 65));
    masks.lettersAfter = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(after, letter))) |
                         static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(afterThat, letter))) << 1;
    return masks;
#else
    return PlainEventMasks(p);
#endif
}

// Where the first letter m at or after p[at] lies, counted from p, when it
// lies before p[81]; 81 or more otherwise.
inline unsigned FirstLetterFrom(const EventMasks& masks, unsigned at) {
    const std::uint64_t later = masks.letters & (~std::uint64_t{0} << at);
    return later != 0 ? static_cast<unsigned>(std::countr_zero(later))
                      : 64 + static_cast<unsigned>(std::countr_zero(masks.lettersAfter));
}
