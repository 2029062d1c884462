/*
 * Turns the parameters of a colour sequence into one keep-and-set step on the attribute byte, and
 * writes the result as a three-byte code. ColourChange is the core; the string translators and the
 * state update all go through it. Callers that hold a ColourState convert it to a byte, apply the
 * step and convert it back.
 */
#include "translator/colour.h"

#include <bit>
#include <cstdint>

#include "base/attribute.h"

namespace {

bool HoldsBlockingParameter(const ParameterSet& found) {
    // Faint, italic, underline, rapid blink, reverse and concealed have no
    // place in a PC text attribute.
    constexpr unsigned blocking = 1u << 2 | 1u << 3 | 1u << 4 | 1u << 6 | 1u << 7 | 1u << 8;
    // All six numbers are below 64, so the first word holds every bit to test.
    return (found.words[0] & blocking) != 0;
}

void ApplyColourParameters(const ParameterSet& found, ColourState& state) {
    state = StateOfAttribute(ChangedAttribute(ColourChange(found), AttributeByte(state)));
}

}  // namespace

// The steps in their fixed order, whatever the order of the parameters: reset,
// bold, blink, then the highest foreground and the highest background.
AttributeChange ColourChange(const ParameterSet& found) {
    AttributeChange change;
    change.blocked = HoldsBlockingParameter(found);
    // A reset drops all old bits; blocked is carried over because the assignment replaces the
    // whole struct.
    if (found.Has(0)) change = {0x00, 0x07, change.blocked};
    if (found.Has(1)) change.set |= 0x08;
    if (found.Has(5)) change.set |= 0x80;
    // With 31 and 34 both present the bits are 0b10010, whose width 5 gives index 4: 34 wins.
    if (unsigned foregrounds = found.EightFrom(30)) {
        // Clearing these bits in both masks keeps the old colour, or a reset's 7, from mixing into
        // the new one.
        change.keep &= 0xF8;
        change.set = static_cast<std::uint8_t>((change.set & 0xF8) | pcColourOrder[std::bit_width(foregrounds) - 1]);
    }
    if (unsigned backgrounds = found.EightFrom(40)) {
        change.keep &= 0x8F;
        change.set =
            static_cast<std::uint8_t>((change.set & 0x8F) | pcColourOrder[std::bit_width(backgrounds) - 1] << 4);
    }
    return change;
}

// The same table serves both directions, so a round trip relies on it being its own inverse.
ColourState StateOfAttribute(std::uint8_t attribute) {
    return ColourState{(attribute & 0x08) != 0, (attribute & 0x80) != 0,
                       static_cast<std::uint8_t>(30 + pcColourOrder[attribute & 7]),
                       static_cast<std::uint8_t>(40 + pcColourOrder[(attribute >> 4) & 7])};
}

std::uint8_t AttributeByte(const ColourState& state) {
    return static_cast<std::uint8_t>((state.blink ? 0x80u : 0u) |
                                     unsigned{pcColourOrder[(state.background - 40) & 7]} << 4 |
                                     (state.bold ? 0x08u : 0u) | unsigned{pcColourOrder[(state.foreground - 30) & 7]});
}

// The range check comes first, since 256 would index past the set's four words.
bool HasParameter(std::string_view sequence, int n) {
    return n >= 0 && n <= 255 && FindParameters(sequence).Has(static_cast<unsigned>(n));
}

void UpdateColourState(std::string_view sequence, ColourState& state) {
    ApplyColourParameters(FindParameters(sequence), state);
}

std::string AttributeCode(const ColourState& state) {
    return std::string{'\x16', '\x01', static_cast<char>(AttributeByte(state))};
}

std::string TranslateColourOnAttribute(std::string_view sequence, std::uint8_t& attribute) {
    AttributeChange change = ColourChange(FindParameters(sequence));
    // Returns before the assignment, so the caller's attribute stays as it was.
    if (change.blocked) return std::string(sequence);
    attribute = ChangedAttribute(change, attribute);
    return std::string{'\x16', '\x01', static_cast<char>(attribute)};
}

std::string TranslateColourSequence(std::string_view sequence, ColourState& state) {
    std::uint8_t attribute = AttributeByte(state);
    std::string translation = TranslateColourOnAttribute(sequence, attribute);
    state = StateOfAttribute(attribute);
    return translation;
}
