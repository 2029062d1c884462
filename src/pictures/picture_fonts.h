#pragma once

#include <string_view>

// The fonts the pictures are drawn in: libansilove's, as a SAUCE record
// names them.
enum class PictureFont {
    Vga,    // IBM VGA, code page 437, 8x16
    Vga50,  // IBM VGA in 50-row mode, code page 437, 8x8
    Cp737,  // the VGA font of another code page
    Cp775,
    Cp850,
    Cp852,
    Cp857,
    Cp860,
    Cp861,
    Cp862,
    Cp863,
    Cp865,
    Cp866,
    Cp869,
    Topaz,  // the Amiga fonts, 8x16
    TopazPlus,
    Topaz500Plus,
    MicroKnight,
    MicroKnightPlus,
    MoSoul,
    PotNoodle,
};

// The font a SAUCE record's font name (TInfoS) asks for, as `ansilove -S`
// reads the names: written exactly so (letter case counts); any other name,
// and an empty one, is the VGA font.
PictureFont FontNamed(std::string_view name);
// The pixel rows of a glyph.
int GlyphHeight(PictureFont font);
