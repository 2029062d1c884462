// kelvoran-view's PNG pictures, decoded again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoded_png.h"
#include "pictures/compare_picture.h"
#include "program_runner.h"

namespace {

RunResult View(const std::vector<std::string>& arguments, const std::string& folder) {
    RunOptions options{arguments, folder};
    options.binary = KELVORAN_VIEW_BINARY;
    return RunKelvoran(options);
}

// The colour in the middle of a cell of an 8-pixel font at scale 1.
std::uint32_t CellCentre(const DecodedPng& image, int row, int column) {
    return image.At(column * 8 + 4, row * 16 + 8);
}

TEST(ViewerPictures, APictureBesideEachFileOrNamedByOption) {
    TemporaryFolder folder;
    // Three rows: a yellow block on blue, a blank on red; the AVATAR file
    // clears in blue, so its picture shows the whole 25-row screen.
    WriteFile(folder / "small.ans", "\x1b[1;33;44m\xdb\x1b[41m \r\n\r\n\x1b[0mx");
    WriteFile(folder / "cleared.avt", "\x16\x01\x17\x0c\x16\x01\x0fHi");
    RunResult run = View({"--png", "small.ans", "cleared.avt"}, folder.path);
    ASSERT_EQ(run.status, 0) << run.console;
    EXPECT_EQ(run.console + run.output, "");
    DecodedPng small = DecodePng(ReadFile(folder / "small.ans.png"));
    ASSERT_EQ(small.width, 640);
    EXPECT_EQ(small.height, 3 * 16);
    EXPECT_EQ(CellCentre(small, 0, 0), vgaPalette[14]);
    EXPECT_EQ(CellCentre(small, 0, 1), vgaPalette[4]);
    DecodedPng cleared = DecodePng(ReadFile(folder / "cleared.avt.png"));
    ASSERT_EQ(cleared.width, 640);
    EXPECT_EQ(cleared.height, 25 * 16);
    EXPECT_EQ(CellCentre(cleared, 24, 79), vgaPalette[1]);

    ASSERT_EQ(View({"small.ans", "--font-width", "9", "--scale=2", "-o", "wide.png", "--png"}, folder.path).status, 0);
    DecodedPng wide = DecodePng(ReadFile(folder / "wide.png"));
    EXPECT_EQ(wide.width, 80 * 9 * 2);
    EXPECT_EQ(wide.height, 3 * 16 * 2);

    // A picture never replaces the art it is drawn from.
    std::string art = ReadFile(folder / "small.ans");
    RunResult itself = View({"--png", "small.ans", "-o", "./small.ans"}, folder.path);
    EXPECT_EQ(itself.status, 1);
    EXPECT_EQ(itself.console, "kelvoran-view: ./small.ans: is the file being read\n");
    EXPECT_EQ(ReadFile(folder / "small.ans"), art);

    RunResult missing = View({"--png", "none.ans", "small.ans"}, folder.path);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.console, "kelvoran-view: none.ans: No such file or directory\n");
}

// Pixels in the frame colour: exactly the rings of the differing cells, on
// both pages.
TEST(ViewerPictures, ComparisonFramesExactlyTheDifferingCells) {
    TemporaryFolder folder;
    // The conversion differs in a glyph and in a blank's background; a blank's
    // foreground cannot be seen and does not count.
    WriteFile(folder / "source.ans", "AB\x1b[44m \x1b[31m \x1b[0m\r\nrow two");
    WriteFile(folder / "converted.avt", "AX\x16\x01\x1f \x16\x01\x27 \x16\x01\x07\r\nrow two");
    RunResult run = View({"--compare", "source.ans", "converted.avt", "--png", "both.png"}, folder.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "2 cells differ\n");
    DecodedPng image = DecodePng(ReadFile(folder / "both.png"));
    ASSERT_EQ(image.width, (2 * 80 + compareGapColumns) * 8);
    ASSERT_EQ(image.height, 2 * 16);
    auto framed = [](int x, int y) {
        int column = x / 8 % (80 + compareGapColumns);
        bool ring = x % 8 == 0 || x % 8 == 7 || y % 16 == 0 || y % 16 == 15;
        return y < 16 && (column == 1 || column == 3) && ring;
    };
    int wrong = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((image.At(x, y) == frameColour) != framed(x, y) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y;
    EXPECT_EQ(wrong, 0);

    RunResult same = View({"--compare", "source.ans", "source.ans", "-o", "same.png", "--png"}, folder.path);
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.output, "same\n");
    DecodedPng unframed = DecodePng(ReadFile(folder / "same.png"));
    ASSERT_EQ(unframed.height, 2 * 16);
    for (std::uint32_t pixel : unframed.pixels) ASSERT_NE(pixel, frameColour);
}

}  // namespace
