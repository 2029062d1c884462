#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/control_bytes.h"

// The longest escape sequence collected whole, ESC included.
constexpr std::size_t longestSequence = 255;

// An escape sequence ends at the first of these letters after its ESC.
constexpr std::string_view terminatorLetters = "ABCDHJKfhlmnpsu";
// Sequences ending in these letters go to a translator and earn a progress mark.
constexpr std::string_view markedLetters = "ABCDJfm";

struct LetterTable {
    bool letters[256] = {};
    constexpr explicit LetterTable(std::string_view set) {
        for (char letter : set) letters[static_cast<std::uint8_t>(letter)] = true;
    }
};

// Table lookups: the terminator test runs on every byte of every sequence.
inline bool IsTerminator(std::uint8_t byte) {
    static constexpr LetterTable table(terminatorLetters);
    return table.letters[byte];
}

inline bool EarnsMark(std::uint8_t letter) {
    static constexpr LetterTable table(markedLetters);
    return table.letters[letter];
}
