/*
 * Turns one complete cursor or clear-screen sequence into its short AVATAR code and hands the
 * input back unchanged when its form does not match. No state survives a call; the screen clear
 * takes the colours in force from its caller.
 */
#include "translator/cursor.h"

#include "base/control_bytes.h"
#include "translator/colour.h"

namespace {

// Reads an optional decimal number at position; empty and zero mean 1.
// Leading zeros are allowed. False when the value is above 255.
bool ReadPositionValue(std::string_view text, std::size_t& position, int& value) {
    value = 0;
    while (position < text.size() && IsDigit(text[position])) {
        // Growth stops once the value passes 255, so a long string of digits cannot overflow: 9999
        // goes 9, 99, 999 and its last digit is only skipped.
        if (value <= 255) value = value * 10 + (text[position] - '0');
        ++position;
    }
    if (value == 0) value = 1;
    return value <= 255;
}

}  // namespace

std::string CursorMoveCode(std::string_view sequence) {
    if (sequence.size() < 3) return std::string(sequence);
    std::string_view count = sequence.substr(2, sequence.size() - 3);
    const auto letter = static_cast<std::uint8_t>(sequence.back());
    // The letter's range must be settled before OneStepCode, which indexes a table of four without
    // checking.
    if (sequence.substr(0, 2) != "\x1b[" || !MovesOneStep(count) || letter < 'A' || letter > 'D')
        return std::string(sequence);
    return std::string{'\x16', static_cast<char>(OneStepCode(letter))};
}

std::string ScreenClearCode(std::string_view sequence, const ColourState& state) {
    if (sequence == "\x1b[2J") return "\x0c" + AttributeCode(state);  // ED 2 -> clear screen, set attribute
    return std::string(sequence);
}

std::string PositionCode(std::string_view sequence) {
    if (sequence.size() < 3 || sequence.substr(0, 2) != "\x1b[" || sequence.back() != 'f') return std::string(sequence);
    std::string_view body = sequence.substr(2, sequence.size() - 3);
    std::size_t position = 0;
    // A missing value keeps 1: ESC[5f means row 5, column 1, and ESC[;7f row 1, column 7.
    int row = 1;
    int column = 1;
    if (!ReadPositionValue(body, position, row)) return std::string(sequence);
    if (position < body.size() && body[position] == ';') {
        ++position;
        if (!ReadPositionValue(body, position, column)) return std::string(sequence);
    }
    // Leftover text, such as the third value in ESC[5;7;9f, leaves the sequence untranslated.
    if (position != body.size()) return std::string(sequence);
    // HVP -> AVATAR position: row, then column, one byte each.
    return std::string{'\x16', '\x08', static_cast<char>(row), static_cast<char>(column)};
}
