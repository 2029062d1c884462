/*
 * Draws short ANSI art onto pages, renders pairs of pages as one comparison picture and decodes
 * the resulting PNG to judge it pixel by pixel. The expected frame and gap positions are computed
 * here from cell geometry, independently of the renderer. A second check builds the expected image
 * from two single-page pictures set either side of the gap. Refusals are judged by a non-empty
 * error and an empty PNG.
 */
#include "pictures/compare_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "decoded_png.h"
#include "screen/screen.h"

namespace {

Page ArtPage(const std::string& art) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    DrawBytes(screen, art);
    return screen.page;
}

// Full blocks and text in several colours over three rows, ending at the
// last column; the conversion differs in four cells, two of them side by side.
const std::string sourceArt =
    "\x1b[1;33;44m\xdb\xdb\xdb Title \x1b[0;31m\xdb\xdb\r\n\x1b[32;45mgreen on magenta\x1b[0m\r\n" +
    std::string(79, '\xb1') + "\x1b[1;36m\xdb";
// Differs from the source by 31 to 34 before the two blocks, one capital M, and 36 to 35 before
// the last block.
const std::string convertedArt =
    "\x1b[1;33;44m\xdb\xdb\xdb Title \x1b[0;34m\xdb\xdb\r\n\x1b[32;45mgreen on Magenta\x1b[0m\r\n" +
    std::string(79, '\xb1') + "\x1b[1;35m\xdb";
// Row and column, both from zero. Three blocks and the seven characters of " Title " put the
// recoloured blocks at columns 10 and 11; "green on " puts the M at 9.
const std::vector<CellPosition> differing = {{0, 10}, {0, 11}, {1, 9}, {2, 79}};

// Each differing cell is tried at its place on the left page and again one page plus the gap
// further right. The distance to the nearest cell edge decides: at scale 2 and font width 9 a cell
// is 18 pixels wide, and its columns 0, 1, 16 and 17 belong to the frame.
bool InFrame(int x, int y, const PictureOptions& options) {
    int width = options.fontWidth * options.scale;
    int height = glyphHeight * options.scale;
    for (const CellPosition& cell : differing) {
        for (int page : {0, defaultColumns + compareGapColumns}) {
            int left = (page + cell.column) * width;
            int top = cell.row * height;
            if (x < left || x >= left + width || y < top || y >= top + height) continue;
            int inside = std::min({x - left, left + width - 1 - x, y - top, top + height - 1 - y});
            if (inside < options.scale) return true;
        }
    }
    return false;
}

bool InGap(int x, const PictureOptions& options) {
    int width = options.fontWidth * options.scale;
    return x >= defaultColumns * width && x < (defaultColumns + compareGapColumns) * width;
}

TEST(ComparePicture, FramesExactlyTheDifferingCellsOnBothPages) {
    // The pixel test below recognises frame and gap by colour alone, so neither colour may occur
    // in the palette that glyphs are drawn with.
    for (std::uint32_t colour : vgaPalette) {
        EXPECT_NE(colour, frameColour);
        EXPECT_NE(colour, gapColour);
    }
    Page source = ArtPage(sourceArt);
    Page converted = ArtPage(convertedArt);
    for (const PictureOptions& options : {PictureOptions{false, 8, 1}, PictureOptions{true, 9, 2}}) {
        SCOPED_TRACE(::testing::Message() << "width " << options.fontWidth << " scale " << options.scale);
        Picture picture = ComparePicture(source, converted, 3, differing, options);
        ASSERT_EQ(picture.error, "");
        DecodedPng image = DecodePng(picture.png);
        ASSERT_EQ(image.width, (2 * 80 + compareGapColumns) * options.fontWidth * options.scale);
        ASSERT_EQ(image.height, 3 * 16 * options.scale);
        int wrong = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                std::uint32_t expected = InGap(x, options) ? gapColour : frameColour;
                bool shouldBe = InGap(x, options) || InFrame(x, y, options);
                // Fails both for a missing frame or gap pixel and for a frame-coloured one
                // elsewhere. Every mismatch is counted, but only the first five are printed.
                if ((image.At(x, y) == expected) != shouldBe && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << image.At(x, y);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // A framed cell keeps its glyph inside the frame: the full block's colours on each side.
        int cellWidth = options.fontWidth * options.scale;
        int centreY = 2 * 16 * options.scale + 8 * options.scale;
        // Bright cyan, 1;36, is palette entry 8 + 3; the converted page's bright magenta, 1;35, is
        // 8 + 5.
        EXPECT_EQ(image.At(79 * cellWidth + cellWidth / 2, centreY), vgaPalette[11]);
        EXPECT_EQ(image.At((2 * 80 + compareGapColumns - 1) * cellWidth + cellWidth / 2, centreY), vgaPalette[13]);
    }
}

TEST(ComparePicture, WithoutDifferencesIsBothPagePicturesAndTheGap) {
    Page source = ArtPage(sourceArt);
    Page converted = ArtPage(convertedArt);
    PictureOptions options{false, 9, 1};
    DecodedPng both = DecodePng(ComparePicture(source, converted, 4, {}, options).png);
    DecodedPng left = DecodePng(PagePicture(source, 4, options).png);
    DecodedPng right = DecodePng(PagePicture(converted, 4, options).png);
    ASSERT_EQ(both.width, left.width + right.width + compareGapColumns * 9);
    ASSERT_EQ(both.height, left.height);
    int rightStart = left.width + compareGapColumns * 9;
    int wrong = 0;
    for (int y = 0; y < both.height; ++y) {
        for (int x = 0; x < both.width; ++x) {
            std::uint32_t expected = x < left.width   ? left.At(x, y)
                                     : x < rightStart ? gapColour
                                                      : right.At(x - rightStart, y);
            if (both.At(x, y) != expected) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ComparePicture, RefusesCellsOutsideThePagesAndBadOptions) {
    Page page = ArtPage("x");
    // Each cell lies one step outside a page of 3 rows and 80 columns, and follows a valid cell,
    // so checking just the first would not pass.
    for (CellPosition cell : {CellPosition{3, 0}, CellPosition{-1, 0}, CellPosition{0, 80}, CellPosition{0, -1}}) {
        Picture picture = ComparePicture(page, page, 3, {{0, 0}, cell}, {});
        EXPECT_NE(picture.error, "") << cell.row << "," << cell.column;
        EXPECT_EQ(picture.png, "");
    }
    EXPECT_NE(ComparePicture(page, page, 3, {}, {false, 8, 9}).error, "");
    EXPECT_NE(ComparePicture(page, page, 0, {}, {}).error, "");
    // The last cell of the last row is still accepted, which pins the bounds from the inside.
    EXPECT_EQ(ComparePicture(page, page, 3, {{2, 79}}, {}).error, "");
}

}  // namespace
