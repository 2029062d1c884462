#include "pictures/cell_grid.h"

#include <ansilove.h>
#include <gd.h>

#include <cstdarg>
#include <cstdint>
#include <limits>

#include "base/attribute.h"

namespace {

// libgd reports a failure on standard error before it returns it; the
// failure comes back to the caller as an error, and the terminal is theirs.
void IgnoreGdMessage(int, const char*, va_list) {}

std::uint8_t AnsiloveFont(PictureFont font) {
    switch (font) {
        case PictureFont::Vga: return ANSILOVE_FONT_CP437;
        case PictureFont::Vga50: return ANSILOVE_FONT_CP437_80x50;
        case PictureFont::Cp737: return ANSILOVE_FONT_CP737;
        case PictureFont::Cp775: return ANSILOVE_FONT_CP775;
        case PictureFont::Cp850: return ANSILOVE_FONT_CP850;
        case PictureFont::Cp852: return ANSILOVE_FONT_CP852;
        case PictureFont::Cp857: return ANSILOVE_FONT_CP857;
        case PictureFont::Cp860: return ANSILOVE_FONT_CP860;
        case PictureFont::Cp861: return ANSILOVE_FONT_CP861;
        case PictureFont::Cp862: return ANSILOVE_FONT_CP862;
        case PictureFont::Cp863: return ANSILOVE_FONT_CP863;
        case PictureFont::Cp865: return ANSILOVE_FONT_CP865;
        case PictureFont::Cp866: return ANSILOVE_FONT_CP866;
        case PictureFont::Cp869: return ANSILOVE_FONT_CP869;
        case PictureFont::Topaz: return ANSILOVE_FONT_TOPAZ;
        case PictureFont::TopazPlus: return ANSILOVE_FONT_TOPAZ_PLUS;
        case PictureFont::Topaz500Plus: return ANSILOVE_FONT_TOPAZ500_PLUS;
        case PictureFont::MicroKnight: return ANSILOVE_FONT_MICROKNIGHT;
        case PictureFont::MicroKnightPlus: return ANSILOVE_FONT_MICROKNIGHT_PLUS;
        case PictureFont::MoSoul: return ANSILOVE_FONT_MOSOUL;
        case PictureFont::PotNoodle: return ANSILOVE_FONT_POT_NOODLE;
    }
    return ANSILOVE_FONT_CP437;
}

}  // namespace

void AppendPageRow(CellGrid& grid, const Page& page, int row, int columns, bool iceColours) {
    ScreenRow cells = PageRow(page, row);
    cells.resize(static_cast<std::size_t>(columns), Cell{' ', 0x00});
    for (const Cell& cell : cells) {
        std::uint8_t attribute = iceColours ? cell.attribute : static_cast<std::uint8_t>(cell.attribute & ~blinkBit);
        grid.bytes.push_back(static_cast<char>(cell.character));
        grid.bytes.push_back(static_cast<char>(attribute));
    }
}

void AppendBlanks(CellGrid& grid, int count) {
    for (int i = 0; i < count; ++i) grid.bytes.append({' ', '\0'});
}

std::string PictureOptionsError(const PictureOptions& options, int rows) {
    if (options.fontWidth != 8 && options.fontWidth != 9) return "The font width must be 8 or 9";
    if (options.scale < 1 || options.scale > largestScale) return "The scale must be 1 to 8";
    if (rows < 1 || rows > pageRows) return "The rows to draw must be 1 to " + std::to_string(pageRows);
    return "";
}

Picture DrawCellGrid(const CellGrid& grid, const PictureOptions& options) {
    // libgd refuses larger pictures, and libansilove 1.3.1 then leaks the
    // unscaled one it drew first.
    auto rows = static_cast<std::int64_t>(grid.bytes.size() / 2 / static_cast<std::size_t>(grid.columns));
    std::int64_t pixels = std::int64_t{grid.columns} * options.fontWidth * rows * GlyphHeight(options.font) *
                          options.scale * options.scale;
    if (pixels > std::numeric_limits<int>::max()) return {"", "The picture would be too large for libgd"};
    gdSetErrorMethod(IgnoreGdMessage);
    ansilove_ctx context;
    ansilove_options settings;
    if (ansilove_init(&context, &settings) != 0) return {"", ansilove_error(&context)};
    settings.columns = static_cast<std::int16_t>(grid.columns);
    settings.bits = static_cast<std::uint8_t>(options.fontWidth);
    settings.icecolors = options.iceColours;
    settings.font = AnsiloveFont(options.font);
    settings.dos = options.stretched;
    // libansilove takes 0 for no scaling and refuses 1.
    settings.scale_factor = static_cast<std::uint8_t>(options.scale == 1 ? 0 : options.scale);
    // The loader only reads the cells; the height is length / 2 / columns.
    context.buffer = reinterpret_cast<std::uint8_t*>(const_cast<char*>(grid.bytes.data()));
    context.length = grid.bytes.size();
    Picture picture;
    if (ansilove_binary(&context, &settings) == 0) {
        picture.png.assign(reinterpret_cast<const char*>(context.png.buffer),
                           static_cast<std::size_t>(context.png.length));
    } else {
        picture.error = ansilove_error(&context);
    }
    // ansilove_clean unmaps the buffer as if it had mapped a file there; the
    // cells are ours.
    context.buffer = nullptr;
    ansilove_clean(&context);
    return picture;
}
