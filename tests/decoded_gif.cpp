/*
 * Walks a GIF89a string block by block with one cursor and rebuilds each image block as a small
 * GIF for libgd. A graphic control extension met on the way is held until the next image, which
 * uses its delay and bytes, after which both are reset. The frames are painted in file order onto
 * one canvas that carries over from each to the next, so a frame's picture depends on those before
 * it.
 */
#include "decoded_gif.h"

#include <gd.h>

namespace {

struct Reader {
    const std::string& bytes;
    // Skips may carry this past the end; Byte then gives -1 instead of reading.
    std::size_t at = 0;
    bool Has(std::size_t count) const { return at + count <= bytes.size(); }
    int Byte() { return Has(1) ? static_cast<std::uint8_t>(bytes[at++]) : -1; }
    int Word() {
        // Low byte first: 40 01 reads as 0x0140, 320.
        int low = Byte();
        int high = Byte();
        return low < 0 || high < 0 ? -1 : low | high << 8;
    }
    // Data sub-blocks up to their empty one; false when the bytes end first.
    bool SkipBlocks() {
        for (int size = Byte(); size > 0; size = Byte()) at += static_cast<std::size_t>(size);
        return Has(0) && at <= bytes.size();
    }
};

// Bit 7 says a colour table is present and the low three bits n give 2^(n+1) entries of three
// bytes: flags 0xF7 mean 768 bytes.
std::size_t TableSize(int flags) { return (flags & 0x80) != 0 ? 3u << ((flags & 7) + 1) : 0; }

// The braces make a string of exactly two characters, so a zero byte is kept: 320 gives 40 01.
std::string WordBytes(int value) { return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)}; }

// The frame's pixels, decoded by libgd as a GIF of that frame alone.
bool DrawFrame(const std::string& single, const GifFrame& frame, DecodedPng& canvas) {
    gdImagePtr image = gdImageCreateFromGifPtr(static_cast<int>(single.size()), const_cast<char*>(single.data()));
    if (image == nullptr) return false;
    // Checked before any pixel is written, since the rectangle indexes straight into the canvas; a
    // misfit skips the loop but still frees the image.
    bool fits = gdImageSX(image) == frame.width && gdImageSY(image) == frame.height &&
                frame.left + frame.width <= canvas.width && frame.top + frame.height <= canvas.height;
    for (int y = 0; fits && y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            int pixel = gdImageGetPixel(image, x, y);
            canvas.pixels[static_cast<std::size_t>(frame.top + y) * static_cast<std::size_t>(canvas.width) +
                          static_cast<std::size_t>(frame.left + x)] =
                static_cast<std::uint32_t>(gdImageRed(image, pixel) << 16 | gdImageGreen(image, pixel) << 8 |
                                           gdImageBlue(image, pixel));
        }
    gdImageDestroy(image);
    return fits;
}

}  // namespace

DecodedGif DecodeGif(const std::string& gif, bool everyPicture) {
    DecodedGif decoded;
    Reader in{gif};
    if (gif.compare(0, 6, "GIF89a") != 0) return decoded.error = "no GIF89a header", decoded;
    in.at = 6;
    decoded.width = in.Word();
    decoded.height = in.Word();
    int flags = in.Byte();
    in.at += 2;  // background colour, aspect
    std::string globalTable = gif.substr(in.at, TableSize(flags));
    in.at += TableSize(flags);
    DecodedPng canvas{decoded.width, decoded.height,
                      std::vector<std::uint32_t>(static_cast<std::size_t>(decoded.width * decoded.height), 0)};
    int delay = 0;
    std::string control;  // the graphic control extension of the next frame
    for (;;) {
        int block = in.Byte();
        if (block == 0x3b) {
            decoded.last = std::move(canvas);
            return decoded;
        }
        if (block == 0x21) {
            int label = in.Byte();
            // Steps back over the introducer and label, so that the copy kept in control is a
            // whole extension.
            std::size_t start = in.at - 2;
            if (label == 0xf9 && in.Has(6))
                delay = static_cast<std::uint8_t>(gif[in.at + 2]) | static_cast<std::uint8_t>(gif[in.at + 3]) << 8;
            if (label == 0xff && gif.compare(in.at, 12, "\x0bNETSCAPE2.0") == 0 && in.Has(17))
                decoded.loops = static_cast<std::uint8_t>(gif[in.at + 14]) | static_cast<std::uint8_t>(gif[in.at + 15])
                                                                                 << 8;
            if (!in.SkipBlocks()) break;
            if (label == 0xf9) control = gif.substr(start, in.at - start);
            continue;
        }
        if (block != 0x2c || !in.Has(9)) break;
        GifFrame frame;
        frame.left = in.Word();
        frame.top = in.Word();
        frame.width = in.Word();
        frame.height = in.Word();
        int imageFlags = in.Byte();
        // Taken before the local colour table, so one substr carries the table, code size and
        // pixel data together.
        std::size_t dataStart = in.at;
        in.at += TableSize(imageFlags);
        in.at += 1;  // LZW code size
        if (!in.SkipBlocks()) break;
        // The screen takes the frame's size and the image sits at 0,0, so libgd's picture is just
        // the frame. The original flags must go with the global table, whose length they state.
        std::string single = "GIF89a" + WordBytes(frame.width) + WordBytes(frame.height) + static_cast<char>(flags) +
                             std::string(2, '\0') + globalTable + control + '\x2c' + std::string(4, '\0') +
                             WordBytes(frame.width) + WordBytes(frame.height) + static_cast<char>(imageFlags) +
                             gif.substr(dataStart, in.at - dataStart) + '\x3b';
        frame.delay = delay;
        if (!DrawFrame(single, frame, canvas)) return decoded.error = "a frame libgd cannot read", decoded;
        if (everyPicture) frame.canvas = canvas;
        decoded.frames.push_back(frame);
        // A control extension serves one image; without the reset a later frame lacking its own
        // would inherit it.
        delay = 0;
        control.clear();
    }
    decoded.error = "the bytes end before the trailer";
    return decoded;
}
