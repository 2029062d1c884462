#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::uint8_t escape = 0x1B;

// The longest escape sequence collected whole, ESC included.
constexpr std::size_t longestSequence = 255;

// An escape sequence ends at the first of these letters after its ESC.
constexpr bool IsTerminatorLetter(std::uint8_t byte) {
    switch (byte) {
        case 'A': case 'B': case 'C': case 'D': case 'H': case 'J': case 'K':
        case 'f': case 'h': case 'l': case 'm': case 'n': case 'p': case 's': case 'u':
            return true;
        default:
            return false;
    }
}

struct TerminatorTable {
    bool letters[256] = {};
    constexpr TerminatorTable() {
        for (int byte = 0; byte < 256; ++byte) letters[byte] = IsTerminatorLetter(static_cast<std::uint8_t>(byte));
    }
};

// A table lookup: the test runs on every byte of every sequence.
inline bool IsTerminator(std::uint8_t byte) {
    static constexpr TerminatorTable table;
    return table.letters[byte];
}

// Sequences ending in these letters go to a translator and earn a progress mark.
constexpr bool EarnsMark(std::uint8_t letter) {
    switch (letter) {
        case 'A': case 'B': case 'C': case 'D': case 'J': case 'f': case 'm':
            return true;
        default:
            return false;
    }
}
