#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/palette.h"
#include "pictures/picture_fonts.h"

// Every glyph of a font as libansilove draws it, read once from its own
// picture of the 256 glyphs, so that many small pictures are drawn without
// a picture of each page at full size: the pixels are libansilove's.
struct GlyphAtlas {
    PictureFont font = PictureFont::Vga;
    int fontWidth = 0;  // 0 until loaded
    int glyphHeight = 0;
    // glyphHeight rows a glyph; bit fontWidth-1-x of a row is its pixel x.
    std::vector<std::uint16_t> rows;
    Palette colours{};
};

// Loads the font into the atlas unless it holds it; returns the reason of a
// failure, or nothing.
std::string LoadGlyphAtlas(GlyphAtlas& atlas, PictureFont font, int fontWidth);
