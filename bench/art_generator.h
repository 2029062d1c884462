#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Kinds of generated input for measuring and checking the conversion.
enum class ArtKind {
    ArtLike,       // the mix of real screens: colours every few bytes, runs, lines, moves
    PlainText,     // no ESC at all, short runs only
    ColourOnly,    // nothing but colour sequences
    ClearedLines,  // printable lines of 20 to 79 glyphs, a clear every 9,000 lines: a page for the screen engine
};

// The same bytes for the same kind, size and seed on every machine; never a 0x1A.
std::string GenerateArt(ArtKind kind, std::size_t size, std::uint64_t seed = 1);
const char* ArtKindName(ArtKind kind);
