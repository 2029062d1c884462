#pragma once

#include <cstdint>
#include <string_view>

// One bit for each parameter number 0-255 that a colour sequence holds.
struct ParameterSet {
    std::uint64_t words[4] = {};
    void Set(unsigned n) { words[n / 64] |= std::uint64_t{1} << (n % 64); }
    bool Has(unsigned n) const { return (words[n / 64] >> (n % 64)) & 1; }
    // Bits n to n+7, lowest first; n + 8 must not cross a word.
    unsigned EightFrom(unsigned n) const { return static_cast<unsigned>(words[n / 64] >> (n % 64)) & 0xFF; }
};

// Every n that occurs as "[n m", ";n m", ";n;" or "[n;" anywhere in the
// sequence, n written in decimal without leading zeros.
ParameterSet FindParameters(std::string_view sequence);

// The common form ESC [ digits-and-semicolons m, read in the same pass that
// finds its end: from points just past the "[", and the scan stops at the
// first byte that is neither a digit nor ";" (or at limit). When that byte is
// "m", found holds exactly what FindParameters gives for the whole sequence.
const std::uint8_t* ScanPlainColourSequence(const std::uint8_t* from, const std::uint8_t* limit, ParameterSet& found);
