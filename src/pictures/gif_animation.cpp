/*
 * Turns successive states of a text page into an animated GIF that stores just what changed.
 * BeginGif writes the header and holds a black full-size frame; ShowPage compares the page with
 * `shown`, draws the rectangle around the differences and holds that instead; FinishGif ends the
 * stream. A held frame is encoded once the next change or the end fixes its delay. Encoded bytes
 * gather in `written` and reach the sink through Hand. Once `error` is set, ShowPage does nothing
 * and FinishGif just frees the held frame.
 */
#include "pictures/gif_animation.h"

#include <gd.h>

#include <algorithm>

#include "base/attribute.h"
#include "pictures/cell_grid.h"
#include "pictures/palette.h"

namespace {

// A GIF delay is 16 bits of centiseconds.
constexpr int longestDelay = 65535;
// The GIF bytes are handed on in pieces of this size.
constexpr std::size_t sinkPiece = 64 * 1024;

// Blinking is settled before cells are compared, so a phase change alone can make a cell differ.
// Attribute 0x9f becomes 0x1f in the shown phase, and a space with 0x10 in the hidden one.
Cell ShownCell(Cell cell, bool iceColours, BlinkPhase phase) {
    if (iceColours || (cell.attribute & blinkBit) == 0) return cell;
    auto background = static_cast<std::uint8_t>(cell.attribute & 0x70);
    if (phase == BlinkPhase::Hidden) return Cell{' ', background};
    return Cell{cell.character, static_cast<std::uint8_t>(cell.attribute & ~blinkBit)};
}

// The caller must destroy the image; null stands for a failed drawing as well as a failed
// decoding.
gdImagePtr DecodedPicture(const Picture& picture) {
    if (!picture.error.empty()) return nullptr;
    return gdImageCreateFromPngPtr(static_cast<int>(picture.png.size()), const_cast<char*>(picture.png.data()));
}

// A palette image in the one colour table, all of it colour 0.
gdImagePtr PaletteImage(int width, int height, const Palette& colours) {
    gdImagePtr image = gdImageCreate(width, height);
    if (image == nullptr) return nullptr;
    // Allocating into an empty table hands out indexes in order, so pixel value n means entry n of
    // `colours`.
    for (int colour : colours)
        gdImageColorAllocate(image, gdTrueColorGetRed(colour), gdTrueColorGetGreen(colour), gdTrueColorGetBlue(colour));
    return image;
}

// The shown cells of rows top..bottom, columns left..right, drawn by
// libansilove and put in the one colour table.
gdImagePtr DrawCells(const GifAnimation& animation, int left, int top, int right, int bottom) {
    CellGrid grid;
    grid.columns = right - left + 1;
    grid.bytes.reserve(static_cast<std::size_t>((bottom - top + 1) * grid.columns) * 2);
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            const Cell& cell = animation.shown[static_cast<std::size_t>(row * animation.columns + column)];
            grid.bytes.push_back(static_cast<char>(cell.character));
            grid.bytes.push_back(static_cast<char>(cell.attribute));
        }
    gdImagePtr drawn = DecodedPicture(DrawCellGrid(grid, animation.options));
    if (drawn == nullptr) return nullptr;
    gdImagePtr frame = PaletteImage(gdImageSX(drawn), gdImageSY(drawn), animation.colours);
    if (frame != nullptr) {
        // The decoded picture's own table, mapped once onto ours.
        std::array<int, gdMaxColors> map{};
        for (int index = 0; index < gdImageColorsTotal(drawn); ++index) {
            int colour = gdTrueColor(gdImageRed(drawn, index), gdImageGreen(drawn, index), gdImageBlue(drawn, index));
            auto found = std::find(animation.colours.begin(), animation.colours.end(), colour);
            // Matched by RGB, as the PNG's indexes need not follow our order; a colour missing
            // from our table falls back to index 0.
            map[static_cast<std::size_t>(index)] =
                found == animation.colours.end() ? 0 : static_cast<int>(found - animation.colours.begin());
        }
        for (int y = 0; y < gdImageSY(drawn); ++y)
            for (int x = 0; x < gdImageSX(drawn); ++x)
                gdImageSetPixel(frame, x, y, map[static_cast<std::size_t>(gdImageGetPixel(drawn, x, y))]);
    }
    gdImageDestroy(drawn);
    return frame;
}

// libgd writes the GIF through this context into the animation's bytes.
struct SinkContext {
    // Must stay the first member: libgd passes the callbacks a pointer to this context, and they
    // cast it back to the whole SinkContext.
    gdIOCtx context;
    GifAnimation* animation;
};

// Without `all`, bytes wait until at least sinkPiece of them have gathered, then go in one write,
// which can therefore exceed 64 KiB. With `all`, whatever remains goes.
void Hand(GifAnimation& animation, bool all) {
    if (animation.written.empty() || (!all && animation.written.size() < sinkPiece)) return;
    animation.sink.write(animation.sink.context, reinterpret_cast<const std::uint8_t*>(animation.written.data()),
                         animation.written.size());
    animation.written.clear();
}

void PutByte(gdIOCtxPtr context, int byte) {
    reinterpret_cast<SinkContext*>(context)->animation->written.push_back(static_cast<char>(byte));
}

int PutBytes(gdIOCtxPtr context, const void* bytes, int size) {
    reinterpret_cast<SinkContext*>(context)->animation->written.append(static_cast<const char*>(bytes),
                                                                       static_cast<std::size_t>(size));
    return size;
}

void FreeNothing(gdIOCtxPtr) {}

// Made afresh for each use because it points at the animation, which BeginGif returns by value.
SinkContext ContextFor(GifAnimation& animation) {
    SinkContext sink{};
    sink.context.putC = PutByte;
    sink.context.putBuf = PutBytes;
    sink.context.gd_free = FreeNothing;
    sink.animation = &animation;
    return sink;
}

int CellWidth(const GifAnimation& animation) { return animation.options.fontWidth * animation.options.scale; }
int CellHeight(const GifAnimation& animation) { return GlyphHeight(animation.options.font) * animation.options.scale; }

// Writes the held frame, lasting until `until`.
void WritePending(GifAnimation& animation, int until) {
    if (animation.pending == nullptr) return;
    auto* frame = static_cast<gdImagePtr>(animation.pending);
    SinkContext sink = ContextFor(animation);
    int delay = until - animation.pendingSince;
    // The body runs at least once, so a frame with delay 0 is still written and later rectangles
    // can build on it. A delay of 70000 becomes two frames, of 65535 and 4465.
    do {
        // A pause longer than one delay holds is the same frame drawn again.
        int part = std::min(delay, longestDelay);
        // No local colour table is written, as BeginGif's global one serves. gdDisposalNone leaves
        // earlier pixels standing, which frames covering only a rectangle rely on.
        gdImageGifAnimAddCtx(frame, &sink.context, 0, animation.pendingLeft, animation.pendingTop, part, gdDisposalNone,
                             nullptr);
        delay -= part;
    } while (delay > 0);
    gdImageDestroy(frame);
    animation.pending = nullptr;
    Hand(animation, false);
}

// Takes ownership of the frame and overwrites `pending` without freeing it, so an earlier frame
// must go through WritePending first. left and top arrive in cells and are kept in pixels.
void Hold(GifAnimation& animation, gdImagePtr frame, int left, int top, int since) {
    animation.pending = frame;
    animation.pendingLeft = left * CellWidth(animation);
    animation.pendingTop = top * CellHeight(animation);
    animation.pendingSince = since;
}

}  // namespace

GifAnimation BeginGif(ByteSink sink, int rows, int columns, const PictureOptions& options) {
    GifAnimation animation;
    animation.sink = sink;
    animation.options = options;
    // Frames are rectangles of the picture where they stand, and a stretched
    // picture is resampled as a whole: the animation keeps square pixels.
    animation.options.stretched = false;
    animation.rows = rows;
    animation.columns = columns;
    animation.error = PictureOptionsError(options, rows, columns);
    if (!animation.error.empty()) return animation;
    if (!ReadPalette(animation.colours)) animation.error = "not enough memory to draw the pictures";
    // Before any byte arrives the screen is black, as the page's blanks are:
    // the first frame is the whole picture in colour 0, its colour table
    // every frame's.
    animation.shown.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), Cell{});
    gdImagePtr first = PaletteImage(columns * CellWidth(animation), rows * CellHeight(animation), animation.colours);
    if (first == nullptr) {
        animation.error = "not enough memory for a picture of " + std::to_string(columns * CellWidth(animation)) +
                          " x " + std::to_string(rows * CellHeight(animation)) + " pixels";
        return animation;
    }
    SinkContext writer = ContextFor(animation);
    // Writes the header with a global colour table and loop count 0, which repeats without end;
    // the image's pixels go out with the first WritePending.
    gdImageGifAnimBeginCtx(first, &writer.context, 1, 0);
    Hold(animation, first, 0, 0, 0);
    return animation;
}

void ShowPage(GifAnimation& animation, const Page& page, int centiseconds, BlinkPhase phase) {
    if (!animation.error.empty()) return;
    // The bounds start inside out, so the first changed cell sets all four, and a bottom still at
    // -1 means no change. Changes at row 2, column 5 and row 4, column 3 give rows 2 to 4, columns
    // 3 to 5.
    int top = animation.rows;
    int bottom = -1;
    int left = animation.columns;
    int right = -1;
    for (int row = 0; row < animation.rows; ++row) {
        ScreenRow cells = PageRow(page, row);
        Cell* shown = &animation.shown[static_cast<std::size_t>(row * animation.columns)];
        for (int column = 0; column < animation.columns; ++column) {
            Cell cell = ShownCell(cells[static_cast<std::size_t>(column)], animation.options.iceColours, phase);
            if (cell == shown[column]) continue;
            shown[column] = cell;
            top = std::min(top, row);
            bottom = row;
            left = std::min(left, column);
            right = std::max(right, column);
        }
    }
    if (bottom < 0) return;
    gdImagePtr frame = DrawCells(animation, left, top, right, bottom);
    if (frame == nullptr) {
        animation.error = "not enough memory to draw a frame of the animation";
        return;
    }
    // The old frame ends where the new one begins, and must be written before Hold replaces it.
    // Drawing comes first, so if it fails the old frame is still held for DropGif to free.
    WritePending(animation, centiseconds);
    Hold(animation, frame, left, top, centiseconds);
}

std::string FinishGif(GifAnimation& animation, int centiseconds) {
    if (animation.error.empty()) {
        WritePending(animation, centiseconds);
        SinkContext sink = ContextFor(animation);
        gdImageGifAnimEndCtx(&sink.context);
        Hand(animation, true);
    }
    DropGif(animation);
    return animation.error;
}

// May be called again, or after FinishGif, since `pending` is null once its frame is freed.
void DropGif(GifAnimation& animation) {
    if (animation.pending != nullptr) gdImageDestroy(static_cast<gdImagePtr>(animation.pending));
    animation.pending = nullptr;
}
