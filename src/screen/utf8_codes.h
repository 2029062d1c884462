#pragma once

#include <string_view>

#include "screen/format_codes.h"

// UTF-8 text with ANSI sequences: a character is drawn as its code page 437
// glyph, ☺ as 01 and ⌂ as 7F included, and is never read as a control;
// ¦ is drawn as | (one package sends | that way); a byte-order mark draws
// nothing; a character code page 437 has no glyph for is drawn as `?`. A
// byte that starts no well-formed character is drawn as its own code page
// 437 glyph, so that a file saved in code page 437 by mistake still reads.
// A control byte draws nothing, as on a UTF-8 terminal, which shows no glyph
// for one (the glyphs have characters of their own), except CR, LF, BS, ESC
// and 1A, which are read as in ANSI art, as every other byte below 80 is.
constexpr bool IsUtf8Lead(char byte) {
    auto value = static_cast<unsigned char>(byte);
    if (value == '\r' || value == '\n' || value == '\b' || value == 0x1A || value == 0x1B) return false;
    return value >= 0x80 || value < 0x20 || value == 0x7F;
}

// `held` starts with a lead byte.
CodeMatch MatchUtf8Character(std::string_view held);
