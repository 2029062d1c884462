#include "translator/colour.h"

#include <bit>
#include <cstdint>

namespace {

// PC palette value of each ANSI colour offset: black red green yellow blue
// magenta cyan white become black blue green cyan red magenta brown grey.
constexpr unsigned pcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

bool HoldsBlockingParameter(const ParameterSet& found) {
    // Faint, italic, underline, rapid blink, reverse and concealed have no
    // place in a PC text attribute.
    constexpr unsigned blocking = 1u << 2 | 1u << 3 | 1u << 4 | 1u << 6 | 1u << 7 | 1u << 8;
    return (found.words[0] & blocking) != 0;
}

void ApplyColourParameters(const ParameterSet& found, ColourState& state) {
    if (found.Has(0)) state = ColourState{};
    if (found.Has(1)) state.bold = true;
    if (found.Has(5)) state.blink = true;
    // Of several colours in one sequence the highest number wins.
    if (unsigned foregrounds = found.EightFrom(30))
        state.foreground = static_cast<std::uint8_t>(30 + std::bit_width(foregrounds) - 1);
    if (unsigned backgrounds = found.EightFrom(40))
        state.background = static_cast<std::uint8_t>(40 + std::bit_width(backgrounds) - 1);
}

std::uint8_t AttributeByte(const ColourState& state) {
    return static_cast<std::uint8_t>((state.blink ? 0x80u : 0u) | pcColour[(state.background - 40) & 7] << 4 |
                                     (state.bold ? 0x08u : 0u) | pcColour[(state.foreground - 30) & 7]);
}

bool HasParameter(std::string_view sequence, int n) {
    return n >= 0 && n <= 255 && FindParameters(sequence).Has(static_cast<unsigned>(n));
}

void UpdateColourState(std::string_view sequence, ColourState& state) {
    ApplyColourParameters(FindParameters(sequence), state);
}

std::string AttributeCode(const ColourState& state) {
    return std::string{'\x16', '\x01', static_cast<char>(AttributeByte(state))};
}

std::string TranslateColourSequence(std::string_view sequence, ColourState& state) {
    ParameterSet found = FindParameters(sequence);
    if (HoldsBlockingParameter(found)) return std::string(sequence);
    ApplyColourParameters(found, state);
    return AttributeCode(state);
}
