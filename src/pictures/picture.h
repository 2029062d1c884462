#pragma once

#include <string>

#include "pictures/picture_fonts.h"
#include "screen/page.h"

// Pages drawn as PNG pictures in the VGA 8x16 font of the PC text screen.

constexpr int glyphHeight = 16;  // of the VGA font; GlyphHeight tells each font's
constexpr int largestScale = 8;
// The most pixels a picture may have, so that a picture that could not be
// drawn in a sysop's memory is refused at once: a 10,000-row page at scale 2
// in the 9-pixel font, which is drawn within 512 MiB (a byte a pixel, and
// its PNG).
constexpr long long largestPicture = 1LL * pageRows * defaultColumns * 9 * glyphHeight * 2 * 2;

struct PictureOptions {
    bool iceColours = false;  // attribute bit 7 is a bright background instead of blink
    int fontWidth = 8;        // 8, or 9: the VGA's ninth pixel column, joined for line-drawing glyphs
    int scale = 1;            // 1 to largestScale: every font pixel drawn as scale x scale pixels
    PictureFont font = PictureFont::Vga;
    // The legacy aspect ratio of a CRT in text mode: the picture 1.35 times
    // as tall, resampled, as the art was seen on a 4:3 screen.
    bool stretched = false;
};

// The bytes of a PNG file, or the reason why there are none.
struct Picture {
    std::string png;
    std::string error;  // empty when png holds the picture
};

// Rows 0..rows-1 of the page; rows past its height show the blanks of its
// last clear, as the page reads them.
Picture PagePicture(const Page& page, int rows, const PictureOptions& options);
