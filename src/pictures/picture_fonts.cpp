#include "pictures/picture_fonts.h"

#include <array>
#include <utility>

namespace {

// Measured with ansilove 4.1.6 -S. It honours neither "Amiga Topaz 1",
// "IBM VGA 855", "IBM VGA50 850" nor the EGA names, and neither do we, so
// that the pictures agree with the archives' own.
constexpr std::array<std::pair<std::string_view, PictureFont>, 24> fontNames = {{
    {"IBM VGA", PictureFont::Vga},
    {"IBM VGA 437", PictureFont::Vga},
    {"IBM VGA50", PictureFont::Vga50},
    {"IBM VGA50 437", PictureFont::Vga50},
    {"IBM VGA 737", PictureFont::Cp737},
    {"IBM VGA 775", PictureFont::Cp775},
    {"IBM VGA 850", PictureFont::Cp850},
    {"IBM VGA 852", PictureFont::Cp852},
    {"IBM VGA 857", PictureFont::Cp857},
    {"IBM VGA 860", PictureFont::Cp860},
    {"IBM VGA 861", PictureFont::Cp861},
    {"IBM VGA 862", PictureFont::Cp862},
    {"IBM VGA 863", PictureFont::Cp863},
    {"IBM VGA 865", PictureFont::Cp865},
    {"IBM VGA 866", PictureFont::Cp866},
    {"IBM VGA 869", PictureFont::Cp869},
    {"Amiga Topaz 1+", PictureFont::Topaz500Plus},
    {"Amiga Topaz 2", PictureFont::Topaz},
    {"Amiga Topaz 2+", PictureFont::TopazPlus},
    {"Amiga MicroKnight", PictureFont::MicroKnight},
    {"Amiga MicroKnight+", PictureFont::MicroKnightPlus},
    {"Amiga mOsOul", PictureFont::MoSoul},
    {"Amiga P0T-NOoDLE", PictureFont::PotNoodle},
    {"", PictureFont::Vga},
}};

}  // namespace

PictureFont FontNamed(std::string_view name) {
    for (const auto& [spelling, font] : fontNames)
        if (name == spelling) return font;
    return PictureFont::Vga;
}

int GlyphHeight(PictureFont font) { return font == PictureFont::Vga50 ? 8 : 16; }
