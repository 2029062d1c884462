/*
 * Draws pages as pictures, decodes the PNG and checks its size and pixel colours. ColourPage puts
 * foregrounds, backgrounds and blink in known cells, the option table runs that page through font
 * widths, scales, row counts and iCE colours, and CellIs compares a whole cell with one palette
 * colour. The other tests cover cells left by a clear, and requests that are refused with an error
 * text and an empty PNG.
 */
#include "pictures/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "decoded_png.h"
#include "screen/screen.h"

namespace {

constexpr std::uint8_t fullBlock = 0xdb;

// Every pixel of the cell has the colour.
::testing::AssertionResult CellIs(const DecodedPng& image, const PictureOptions& options, int row, int column,
                                  std::uint32_t colour) {
    // At font width 9 and scale 3 a cell is 27 pixels wide and 48 high, so cell 1,8 covers x 216
    // to 242 and y 48 to 95.
    int width = options.fontWidth * options.scale;
    int height = glyphHeight * options.scale;
    for (int y = row * height; y < (row + 1) * height; ++y) {
        for (int x = column * width; x < (column + 1) * width; ++x) {
            if (image.At(x, y) != colour) {
                return ::testing::AssertionFailure() << "cell " << row << "," << column << " pixel " << x << "," << y
                                                     << " is " << std::hex << image.At(x, y) << ", not " << colour;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Row 0: a full block in each of the 16 foreground colours on a background
// that differs from it. Row 1: a blank on each of the 8 backgrounds, with the
// blink bit set from column 8 on.
Page ColourPage() {
    Page page;
    for (int colour = 0; colour < 16; ++colour) {
        // Foreground 1 gets background 2, so 21 and not 11: on its own colour a gap in the block
        // would not show.
        auto attribute = static_cast<std::uint8_t>(colour | (colour == 1 ? 0x20 : 0x10));
        FillCells(page, 0, colour, colour + 1, Cell{fullBlock, attribute});
    }
    for (int background = 0; background < 8; ++background) {
        // The bright foreground would show if a blank drew any pixel. Background 4 gives 4F here
        // and CF with the blink bit.
        auto attribute = static_cast<std::uint8_t>(background << 4 | 0x0f);
        FillCells(page, 1, background, background + 1, Cell{' ', attribute});
        FillCells(page, 1, 8 + background, 9 + background, Cell{' ', static_cast<std::uint8_t>(attribute | 0x80)});
    }
    return page;
}

struct OptionCase {
    PictureOptions options;
    int rows;
};

// The values are iCE colours, font width, scale and rows. Counts of 3 and 25 also take in rows
// that ColourPage leaves untouched.
const std::vector<OptionCase> optionCases = {
    {{false, 8, 1}, 2}, {{true, 8, 1}, 2}, {{false, 9, 1}, 3}, {{true, 9, 3}, 2}, {{false, 8, 2}, 25},
};

TEST(PagePicture, IsColumnsTimesFontWidthByRowsTimesSixteenTimesTheScale) {
    Page page = ColourPage();
    for (const OptionCase& test : optionCases) {
        Picture picture = PagePicture(page, test.rows, test.options);
        ASSERT_EQ(picture.error, "");
        DecodedPng image = DecodePng(picture.png);
        EXPECT_EQ(image.width, 80 * test.options.fontWidth * test.options.scale);
        EXPECT_EQ(image.height, test.rows * 16 * test.options.scale);
    }
}

TEST(PagePicture, CellsShowThePaletteColoursOfTheirAttributes) {
    Page page = ColourPage();
    for (const OptionCase& test : optionCases) {
        const PictureOptions& options = test.options;
        SCOPED_TRACE(::testing::Message()
                     << "ice " << options.iceColours << " width " << options.fontWidth << " scale " << options.scale);
        DecodedPng image = DecodePng(PagePicture(page, test.rows, options).png);
        ASSERT_GT(image.width, 0);
        // A full block covers its cell, the ninth pixel column too.
        for (int colour = 0; colour < 16; ++colour) EXPECT_TRUE(CellIs(image, options, 0, colour, vgaPalette[colour]));
        for (int background = 0; background < 8; ++background) {
            EXPECT_TRUE(CellIs(image, options, 1, background, vgaPalette[background]));
            // Blink shows as a bright background only with iCE colours; black stays black without.
            std::uint32_t blinking = vgaPalette[options.iceColours ? 8 + background : background];
            EXPECT_TRUE(CellIs(image, options, 1, 8 + background, blinking));
        }
        EXPECT_TRUE(CellIs(image, options, 1, 79, vgaPalette[0]));
    }
}

TEST(PagePicture, RowsPastTheDrawnOnesShowTheClearsBlanks) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    // The last colour code returns the pen to a black background, but cells not drawn since the
    // clear keep its blue, down to row 24.
    DrawBytes(screen, "\x1b[44m\x1b[2J\x1b[1;33m\xdb\r\n\r\n\x1b[0;31m\xdb");
    PictureOptions options;
    DecodedPng image = DecodePng(PagePicture(screen.page, 25, options).png);
    ASSERT_EQ(image.height, 25 * 16);
    EXPECT_TRUE(CellIs(image, options, 0, 0, vgaPalette[14]));
    EXPECT_TRUE(CellIs(image, options, 0, 1, vgaPalette[1]));
    EXPECT_TRUE(CellIs(image, options, 2, 0, vgaPalette[4]));
    EXPECT_TRUE(CellIs(image, options, 24, 79, vgaPalette[1]));
}

// Each case breaks one limit: font width, scale or row count. The call after the loop shows that
// pageRows itself is still accepted.
TEST(PagePicture, RefusesWhatItCannotDraw) {
    Page page = ColourPage();
    const std::vector<OptionCase> cases = {
        {{false, 7, 1}, 2},  {{false, 16, 1}, 2},           {{false, 8, 0}, 2}, {{false, 8, 9}, 2}, {{false, 8, 1}, 0},
        {{false, 8, 1}, -1}, {{false, 8, 1}, pageRows + 1},
    };
    for (const OptionCase& test : cases) {
        Picture picture = PagePicture(page, test.rows, test.options);
        EXPECT_NE(picture.error, "") << test.options.fontWidth << " " << test.options.scale << " " << test.rows;
        EXPECT_EQ(picture.png, "");
    }
    EXPECT_EQ(PagePicture(page, pageRows, {false, 8, 1}).error, "");
}

// The size is 80 * 9 * 8 = 5760 by 10,000 * 16 * 8 = 1,280,000. The scale named in the message
// meets the limit exactly: 1440 * 320,000 = 460,800,000.
TEST(PagePicture, TooLargeAPictureIsAnErrorAndNothingOnStandardError) {
    ::testing::internal::CaptureStderr();
    Picture picture = PagePicture(Page{}, pageRows, {false, 9, largestScale});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(picture.error,
              "the picture would be 5760 x 1280000 pixels, more than the 460800000 pixels a picture may have "
              "(10,000 rows at scale 2)");
    EXPECT_EQ(picture.png, "");
}

}  // namespace
