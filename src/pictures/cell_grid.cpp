#include "pictures/cell_grid.h"

#include <ansilove.h>
#include <gd.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/attribute.h"

namespace {

// The legacy aspect ratio: 135 rows of pixels for 100.
constexpr std::int64_t stretchedRows = 135;
constexpr std::int64_t plainRows = 100;

// Rows that libansilove draws at a time: a band is small beside the canvas.
constexpr int bandRows = 256;

// libgd reports a failure on standard error before it returns it; the
// failure comes back to the caller as an error, and the terminal is theirs.
void IgnoreGdMessage(int, const char*, va_list) {}

std::string Size(long long width, long long height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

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

// Rows of cells drawn by libansilove at scale 1: its PNG, or nothing when it
// fails (for want of memory).
std::string DrawnPng(const char* cells, std::size_t length, int columns, const PictureOptions& options,
                     bool stretched) {
    ansilove_ctx context;
    ansilove_options settings;
    if (ansilove_init(&context, &settings) != 0) return "";
    settings.columns = static_cast<std::int16_t>(columns);
    settings.bits = static_cast<std::uint8_t>(options.fontWidth);
    settings.icecolors = options.iceColours;
    settings.font = AnsiloveFont(options.font);
    settings.dos = stretched;
    // The loader only reads the cells; the height is length / 2 / columns.
    context.buffer = reinterpret_cast<std::uint8_t*>(const_cast<char*>(cells));
    context.length = length;
    std::string png;
    if (ansilove_binary(&context, &settings) == 0)
        png.assign(reinterpret_cast<const char*>(context.png.buffer), static_cast<std::size_t>(context.png.length));
    // ansilove_clean unmaps the buffer as if it had mapped a file there; the
    // cells are ours.
    context.buffer = nullptr;
    ansilove_clean(&context);
    return png;
}

// The canvas's colour for a pixel value of the band.
int CanvasColour(gdImagePtr band, gdImagePtr canvas, int pixel) {
    if (gdImageTrueColor(band))
        return gdImageColorResolve(canvas, gdTrueColorGetRed(pixel), gdTrueColorGetGreen(pixel),
                                   gdTrueColorGetBlue(pixel));
    return gdImageColorResolve(canvas, gdImageRed(band, pixel), gdImageGreen(band, pixel), gdImageBlue(band, pixel));
}

// Every pixel of the band as scale x scale pixels of the canvas, from the
// canvas's row `top` on.
void CopyScaled(gdImagePtr band, gdImagePtr canvas, int top, int scale) {
    std::array<int, gdMaxColors> palette;
    palette.fill(-1);
    std::vector<unsigned char> row(static_cast<std::size_t>(gdImageSX(canvas)));
    for (int y = 0; y < gdImageSY(band); ++y) {
        for (int x = 0; x < gdImageSX(band); ++x) {
            int pixel = gdImageGetPixel(band, x, y);
            int colour;
            if (gdImageTrueColor(band)) {
                colour = CanvasColour(band, canvas, pixel);
            } else {
                int& known = palette[static_cast<std::size_t>(pixel)];
                if (known < 0) known = CanvasColour(band, canvas, pixel);
                colour = known;
            }
            std::memset(&row[static_cast<std::size_t>(x * scale)], colour, static_cast<std::size_t>(scale));
        }
        for (int copy = 0; copy < scale; ++copy)
            std::memcpy(canvas->pixels[top + y * scale + copy], row.data(), row.size());
    }
}

// The whole canvas resampled 1.35 times as tall, as libansilove stretches
// a picture; the canvas is given up.
gdImagePtr Stretched(gdImagePtr canvas) {
    int width = gdImageSX(canvas);
    int height = static_cast<int>(std::int64_t{gdImageSY(canvas)} * stretchedRows / plainRows);
    gdImagePtr stretched = gdImageCreateTrueColor(width, height);
    if (stretched != nullptr)
        gdImageCopyResampled(stretched, canvas, 0, 0, 0, 0, width, height, gdImageSX(canvas), gdImageSY(canvas));
    gdImageDestroy(canvas);
    return stretched;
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

std::string PictureOptionsError(const PictureOptions& options, int rows, int columns) {
    if (options.fontWidth != 8 && options.fontWidth != 9) return "the font width must be 8 or 9";
    if (options.scale < 1 || options.scale > largestScale) return "the scale must be 1 to 8";
    if (rows < 1 || rows > pageRows) return "the rows to draw must be 1 to " + std::to_string(pageRows);
    long long width = 1LL * columns * options.fontWidth * options.scale;
    long long height = 1LL * rows * GlyphHeight(options.font) * options.scale;
    if (options.stretched) height = height * stretchedRows / plainRows;
    if (width * height > largestPicture)
        return "the picture would be " + Size(width, height) + ", more than the " + std::to_string(largestPicture) +
               " pixels a picture may have (10,000 rows at scale 2)";
    return "";
}

Picture DrawCellGrid(const CellGrid& grid, const PictureOptions& options, const CanvasPainter& paint) {
    gdSetErrorMethod(IgnoreGdMessage);
    auto rowBytes = static_cast<std::size_t>(grid.columns) * 2;
    auto rows = static_cast<int>(grid.bytes.size() / rowBytes);
    int width = grid.columns * options.fontWidth * options.scale;
    int height = rows * GlyphHeight(options.font) * options.scale;
    std::string noMemory = "not enough memory to draw a picture of " + Size(width, height);
    // A picture of one band as it is, the most common one; stretched by
    // libansilove itself, as the archives' pictures are.
    if (rows <= bandRows && options.scale == 1 && !paint) {
        std::string png = DrawnPng(grid.bytes.data(), grid.bytes.size(), grid.columns, options, options.stretched);
        return png.empty() ? Picture{"", noMemory} : Picture{png, ""};
    }
    gdImagePtr canvas = gdImageCreate(width, height);
    if (canvas == nullptr) return {"", noMemory};
    for (int top = 0; top < rows; top += bandRows) {
        int bandHeight = std::min(bandRows, rows - top);
        std::string png = DrawnPng(grid.bytes.data() + static_cast<std::size_t>(top) * rowBytes,
                                   static_cast<std::size_t>(bandHeight) * rowBytes, grid.columns, options, false);
        gdImagePtr band = png.empty()
                              ? nullptr
                              : gdImageCreateFromPngPtr(static_cast<int>(png.size()), const_cast<char*>(png.data()));
        if (band == nullptr) {
            gdImageDestroy(canvas);
            return {"", noMemory};
        }
        CopyScaled(band, canvas, top * GlyphHeight(options.font) * options.scale, options.scale);
        gdImageDestroy(band);
    }
    if (paint) paint(canvas);
    if (options.stretched) canvas = Stretched(canvas);
    if (canvas == nullptr) return {"", noMemory};
    int size = 0;
    void* png = gdImagePngPtr(canvas, &size);
    // The canvas goes before the bytes are copied: the two largest blocks are
    // never held at once with a third.
    gdImageDestroy(canvas);
    if (png == nullptr) return {"", noMemory};
    Picture picture{std::string(static_cast<const char*>(png), static_cast<std::size_t>(size)), ""};
    gdFree(png);
    return picture;
}
