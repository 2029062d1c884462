#pragma once

#include <string>
#include <string_view>

// Translators for the cursor and screen sequences. Each takes the complete
// sequence and returns its AVATAR code, or the sequence unchanged when the
// code cannot say the same.

// ESC[L or ESC[1L for L = A, B, C, D: a move of one step.
std::string CursorMoveCode(std::string_view sequence);
// ESC[2J: clear the whole screen.
std::string ScreenClearCode(std::string_view sequence);
// ESC[row;colf: 16 08 row column, one byte each.
std::string PositionCode(std::string_view sequence);
