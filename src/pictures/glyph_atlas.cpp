/*
 * Builds a bitmap of each glyph by drawing all 256 characters in one row, bright white on black,
 * and reading the decoded PNG back pixel by pixel. The atlas works as a cache of one font, keyed
 * by font and width.
 */
#include "pictures/glyph_atlas.h"

#include <gd.h>

#include "pictures/cell_grid.h"

namespace {

constexpr int glyphs = 256;
constexpr char brightWhiteOnBlack = 0x0f;

}  // namespace

std::string LoadGlyphAtlas(GlyphAtlas& atlas, PictureFont font, int fontWidth) {
    if (atlas.fontWidth == fontWidth && atlas.font == font) return "";
    if (!ReadPalette(atlas.colours)) return "The colours of the pictures could not be read";
    CellGrid grid;
    grid.columns = glyphs;
    for (int glyph = 0; glyph < glyphs; ++glyph) grid.bytes.append({static_cast<char>(glyph), brightWhiteOnBlack});
    PictureOptions options;
    options.fontWidth = fontWidth;
    options.font = font;
    Picture picture = DrawCellGrid(grid, options);
    if (!picture.error.empty()) return picture.error;
    gdImagePtr image =
        gdImageCreateFromPngPtr(static_cast<int>(picture.png.size()), const_cast<char*>(picture.png.data()));
    if (image == nullptr) return "The glyphs of the font could not be read";
    int height = GlyphHeight(font);
    std::vector<std::uint16_t> rows(static_cast<std::size_t>(glyphs * height), 0);
    for (int glyph = 0; glyph < glyphs; ++glyph)
        for (int y = 0; y < height; ++y) {
            std::uint16_t bits = 0;
            for (int x = 0; x < fontWidth; ++x) {
                int pixel = gdImageGetPixel(image, glyph * fontWidth + x, y);
                bool lit =
                    gdImageRed(image, pixel) != 0 || gdImageGreen(image, pixel) != 0 || gdImageBlue(image, pixel) != 0;
                // Pixel 0 is shifted furthest and ends in the highest used bit: a row with just
                // its left pixel lit is 0x80 at width 8 and 0x100 at width 9.
                bits = static_cast<std::uint16_t>(bits << 1 | (lit ? 1 : 0));
            }
            rows[static_cast<std::size_t>(glyph * height + y)] = bits;
        }
    gdImageDestroy(image);
    // The key and rows change only after every step has succeeded, so a failed load leaves the
    // previous glyphs in place.
    atlas.font = font;
    atlas.fontWidth = fontWidth;
    atlas.glyphHeight = height;
    atlas.rows = std::move(rows);
    return "";
}
