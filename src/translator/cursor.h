#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "translator/colour_state.h"

// Translators for the cursor and screen sequences. Each takes the complete
// sequence and returns its AVATAR code, or the sequence unchanged when the
// code cannot say the same.

// ESC[L or ESC[1L for L = A, B, C, D: a move of one step.
std::string CursorMoveCode(std::string_view sequence);
// The count between "[" and the letter of a move that has a code: none, or 1.
inline bool MovesOneStep(std::string_view count) { return count.empty() || count == "1"; }
// The code of a one-step move is 16, then this byte of its letter A-D.
inline std::uint8_t OneStepCode(std::uint8_t letter) {
    static constexpr std::uint8_t codes[4] = {
        0x03,  // CUU, A -> cursor up one line
        0x04,  // CUD, B -> cursor down one line
        0x06,  // CUF, C -> cursor right one column
        0x05,  // CUB, D -> cursor left one column
    };
    return codes[letter - 'A'];
}
// ESC[2J: clear the whole screen, then set the attribute in force again: an
// AVATAR/0 terminal sets its own attribute on a clear, ANSI keeps the colour.
std::string ScreenClearCode(std::string_view sequence, const ColourState& state);
// ESC[row;colf: 16 08 row column, one byte each.
std::string PositionCode(std::string_view sequence);
