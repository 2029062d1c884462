#pragma once

#include <string>
#include <string_view>

#include "translator/colour_state.h"

// Translators for the cursor and screen sequences. Each takes the complete
// sequence and returns its AVATAR code, or the sequence unchanged when the
// code cannot say the same.

// ESC[L or ESC[1L for L = A, B, C, D: a move of one step.
std::string CursorMoveCode(std::string_view sequence);
// ESC[2J: clear the whole screen, then set the attribute in force again: an
// AVATAR/0 terminal sets its own attribute on a clear, ANSI keeps the colour.
std::string ScreenClearCode(std::string_view sequence, const ColourState& state);
// ESC[row;colf: 16 08 row column, one byte each.
std::string PositionCode(std::string_view sequence);
