#pragma once

#include <cstdint>

// The PC text attribute: bit 7 blink, bits 6-4 background, bit 3 bright,
// bits 2-0 foreground, colours in PC palette order.
constexpr std::uint8_t blinkBit = 0x80;
constexpr std::uint8_t brightBit = 0x08;
constexpr std::uint8_t foregroundBits = 0x07;
constexpr std::uint8_t backgroundBits = 0x70;
constexpr std::uint8_t defaultAttribute = 0x07;  // light grey on black

// ANSI colour offsets (black red green yellow blue magenta cyan white) and PC
// palette numbers (black blue green cyan red magenta brown grey) map onto each
// other through the same table: the mapping is its own inverse.
constexpr std::uint8_t pcColourOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t PcColourOfAnsi(unsigned ansiOffset) { return pcColourOrder[ansiOffset & 7]; }
constexpr char AnsiDigitOfPc(unsigned pcColour) { return static_cast<char>('0' + pcColourOrder[pcColour & 7]); }
