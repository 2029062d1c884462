#pragma once

#include <cstdint>

// The colours in force in the file being converted, as ANSI numbers.
struct ColourState {
    bool bold = false;
    bool blink = false;
    std::uint8_t foreground = 37;  // 30-37
    std::uint8_t background = 40;  // 40-47

    bool operator==(const ColourState&) const = default;
};
