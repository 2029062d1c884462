#include "translator/colour.h"

#include <bitset>

namespace {

using ParameterSet = std::bitset<256>;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One pass over the sequence finds every n for which HasParameter holds: a
// "[" or ";", then a digit string with no leading zero (or the single digit 0)
// whose value is at most 255, then "m" or ";". The digit string after a "["
// or ";" is taken whole, so it matches n's text exactly or not at all.
ParameterSet FindParameters(std::string_view sequence) {
    ParameterSet found;
    std::size_t size = sequence.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (sequence[i] != '[' && sequence[i] != ';') continue;
        std::size_t start = i + 1;
        std::size_t end = start;
        int value = 0;
        while (end < size && IsDigit(sequence[end])) {
            if (value <= 255) value = value * 10 + (sequence[end] - '0');
            ++end;
        }
        std::size_t digits = end - start;
        if (digits == 0 || end == size || value > 255) continue;
        if (digits > 1 && sequence[start] == '0') continue;
        if (sequence[end] == 'm' || sequence[end] == ';') found.set(static_cast<std::size_t>(value));
    }
    return found;
}

bool HoldsBlockingParameter(const ParameterSet& found) {
    // Faint, italic, underline, rapid blink, reverse and concealed have no
    // place in a PC text attribute.
    return found[2] || found[3] || found[4] || found[6] || found[7] || found[8];
}

void ApplyParameters(const ParameterSet& found, ColourState& state) {
    if (found[0]) state = ColourState{};
    if (found[1]) state.bold = true;
    if (found[5]) state.blink = true;
    for (int n = 30; n <= 37; ++n)
        if (found[static_cast<std::size_t>(n)]) state.foreground = static_cast<std::uint8_t>(n);
    for (int n = 40; n <= 47; ++n)
        if (found[static_cast<std::size_t>(n)]) state.background = static_cast<std::uint8_t>(n);
}

// PC palette value of each ANSI colour offset: black red green yellow blue
// magenta cyan white become black blue green cyan red magenta brown grey.
constexpr unsigned pcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

bool HasParameter(std::string_view sequence, int n) {
    return n >= 0 && n <= 255 && FindParameters(sequence)[static_cast<std::size_t>(n)];
}

void UpdateColourState(std::string_view sequence, ColourState& state) {
    ApplyParameters(FindParameters(sequence), state);
}

std::string AttributeCode(const ColourState& state) {
    unsigned attribute = (state.blink ? 0x80u : 0u) | pcColour[(state.background - 40) & 7] << 4 |
                         (state.bold ? 0x08u : 0u) | pcColour[(state.foreground - 30) & 7];
    return std::string{'\x16', '\x01', static_cast<char>(attribute)};
}

std::string TranslateColourSequence(std::string_view sequence, ColourState& state) {
    ParameterSet found = FindParameters(sequence);
    if (HoldsBlockingParameter(found)) return std::string(sequence);
    ApplyParameters(found, state);
    return AttributeCode(state);
}
