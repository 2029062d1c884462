#pragma once

#include <cstdint>
#include <string>

// The UTF-8 text of a code page 437 character as it appears on the PC screen.
std::string GlyphUtf8(std::uint8_t character);
