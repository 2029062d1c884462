#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "translator/colour_parameters.h"
#include "translator/colour_state.h"

// The translator for the letter m (SGR): the sequence unchanged when it holds
// a rendition the attribute byte cannot express, otherwise 16 01 attribute.
std::string TranslateColourSequence(std::string_view sequence, ColourState& state);
// The same translation for a conversion that keeps the state as its attribute byte.
std::string TranslateColourOnAttribute(std::string_view sequence, std::uint8_t& attribute);
// True when n (0-255) occurs as "[n m", ";n m", ";n;" or "[n;" in the sequence,
// n written without leading zeros.
bool HasParameter(std::string_view sequence, int n);
void UpdateColourState(std::string_view sequence, ColourState& state);
std::string AttributeCode(const ColourState& state);

// What a sequence's parameters do to the attribute byte, as one step:
// attribute := (attribute & keep) | set. Blocked sequences change nothing.
struct AttributeChange {
    std::uint8_t keep = 0xFF;
    std::uint8_t set = 0;
    bool blocked = false;
};

inline std::uint8_t ChangedAttribute(const AttributeChange& change, std::uint8_t attribute) {
    return static_cast<std::uint8_t>((attribute & change.keep) | change.set);
}

// The steps of the translation, for a caller that has found the parameters itself.
AttributeChange ColourChange(const ParameterSet& found);
std::uint8_t AttributeByte(const ColourState& state);
// The colour state whose attribute byte this is: every state has its own.
ColourState StateOfAttribute(std::uint8_t attribute);
