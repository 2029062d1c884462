#pragma once

#include <string_view>

#include "screen/format_codes.h"

// UTF-8 text with ANSI sequences: a character is drawn as its code page 437
// glyph, ☺ as 01 and ⌂ as 7F included, and is never read as a control;
// ¦ is drawn as | (one package sends | that way); a byte-order mark draws
// nothing; a character code page 437 has no glyph for is drawn as `?`. A
// byte that starts no well-formed character is drawn as its own code page
// 437 glyph, so that a file saved in code page 437 by mistake still reads.
// Bytes below 80 are read as in ANSI art.
constexpr bool IsUtf8Lead(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

// `held` starts with a byte of 80 or above.
CodeMatch MatchUtf8Character(std::string_view held);
