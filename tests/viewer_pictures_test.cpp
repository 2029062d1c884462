// kelvoran-view's PNG pictures, decoded again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoded_png.h"
#include "pictures/compare_picture.h"
#include "program_runner.h"
#include "sanitized_build.h"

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

// A PNG's size from its header, without decoding a picture larger than the test.
std::pair<long, long> PngSize(const std::string& png) {
    auto word = [&](std::size_t at) {
        long value = 0;
        for (std::size_t i = at; i < at + 4 && i < png.size(); ++i)
            value = value << 8 | static_cast<unsigned char>(png[i]);
        return value;
    };
    return {word(16), word(20)};
}

// Art that draws no cell is a picture of the page as it stands: one blank
// row, or the 25 rows of the screen it cleared.
TEST(ViewerPictures, ArtThatDrawsNoCellIsThePageAsItStands) {
    TemporaryFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        int rows;
        std::uint32_t colour;  // of the last cell
    };
    const std::vector<Case> cases = {
        {"empty.ans", "", 1, vgaPalette[0]},
        {"nothing.avt", "\x19\x41\x00", 1, vgaPalette[0]},
        {"cleared.ans", "\x1b[44m\x1b[2J", 25, vgaPalette[1]},
        {"black.ans", "\x1b[2J", 25, vgaPalette[0]},
        {"blackened.ans", "\x1b[40m\x1b[2J\x1b[10;1H\r\n", 25, vgaPalette[0]},
    };
    for (const Case& c : cases) {
        WriteFile(folder / c.name, c.bytes);
        RunResult run = View({"--png", c.name}, folder.path);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.console, "") << c.name;
        DecodedPng image = DecodePng(ReadFile(folder / (std::string(c.name) + ".png")));
        ASSERT_EQ(image.width, 640) << c.name;
        EXPECT_EQ(image.height, c.rows * 16) << c.name;
        EXPECT_EQ(CellCentre(image, c.rows - 1, 79), c.colour) << c.name;
        // Its animation is that page too.
        RunResult animated = View({"--gif", c.name}, folder.path);
        EXPECT_EQ(animated.status, 0) << c.name << animated.console;
        EXPECT_EQ(ReadFile(folder / (std::string(c.name) + ".gif")).substr(0, 6), "GIF89a") << c.name;
    }
}

// A picture is as tall as the rows that show something: a black clear adds
// no empty rows below the art, a coloured one shows its 25 rows, and blank
// rows that the cursor passed over at the end show nothing.
TEST(ViewerPictures, APictureIsAsTallAsTheRowsThatShowSomething) {
    TemporaryFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        int rows;
        std::uint32_t colour;  // of the last row's last cell
    };
    const std::vector<Case> cases = {
        {"black.ans", "\x1b[40m\x1b[2JA\r\nB\r\nC\r\n", 3, vgaPalette[0]},
        {"placed.ans", "\x1b[40m\x1b[2J\x1b[H\x1b[5;70H\x1b[1;44m Hi \x1b[0m\r\n\r\n\r\n", 5, vgaPalette[0]},
        {"blue.ans", "\x1b[44m\x1b[2J\x1b[0mA\r\nB", 25, vgaPalette[1]},
        {"uncleared.ans", "A\r\n\x1b[44m \x1b[0m\r\n\r\n", 2, vgaPalette[0]},
        {"tall.ans", "\x1b[40m\x1b[2J" + std::string(29, '\n') + "end", 30, vgaPalette[0]},
    };
    for (const Case& c : cases) {
        WriteFile(folder / c.name, c.bytes);
        RunResult run = View({"--png", c.name}, folder.path);
        EXPECT_EQ(run.status, 0) << c.name;
        DecodedPng image = DecodePng(ReadFile(folder / (std::string(c.name) + ".png")));
        ASSERT_EQ(image.width, 640) << c.name;
        EXPECT_EQ(image.height, c.rows * 16) << c.name;
        EXPECT_EQ(CellCentre(image, c.rows - 1, 79), c.colour) << c.name;
    }
}

// Up to the size a sysop makes (10,000 rows at scale 2) a picture is drawn
// within 512 MiB; past it, it is refused at once, with its size and the
// limit, and nothing is written.
TEST(ViewerPictures, PictureSizeIsBoundedByMemory) {
    TemporaryFolder folder;
    std::string tall;
    for (int row = 0; row < 10000; ++row)
        tall += "\x1b[" + std::to_string(30 + row % 8) + ";" + std::to_string(40 + row / 8 % 8) + "mrow " +
                std::to_string(row) + " \xdb\xb2\xb1\xb0\r\n";
    tall.resize(tall.size() - 2);
    WriteFile(folder / "tall.ans", tall);
    WriteFile(folder / "other.ans", tall);
    struct Refused {
        std::vector<std::string> arguments;
        int status;
        std::string console;
    };
    const std::string limit = ", more than the 460800000 pixels a picture may have (10,000 rows at scale 2)\n";
    const std::vector<Refused> refusals = {
        {{"--png", "--scale", "4", "tall.ans", "-o", "big.png"},
         1,
         "kelvoran-view: big.png: the picture would be 2560 x 640000 pixels" + limit},
        {{"--png", "--scale", "3", "--font-width", "9", "tall.ans", "-o", "big.png"},
         1,
         "kelvoran-view: big.png: the picture would be 2160 x 480000 pixels" + limit},
        {{"--compare", "tall.ans", "other.ans", "--png", "big.png", "--scale", "3"},
         2,
         "kelvoran-view: big.png: the picture would be 3888 x 480000 pixels" + limit},
    };
    for (const Refused& refused : refusals) {
        RunResult run = View(refused.arguments, folder.path);
        EXPECT_EQ(run.status, refused.status);
        EXPECT_EQ(run.console, refused.console);
        EXPECT_EQ(run.output, "");
        if (!sanitizedBuild) {
            EXPECT_LT(run.peakMemoryKiB, 64 * 1024);
        }
    }
    EXPECT_EQ(FolderEntries(folder.path), (std::vector<std::string>{"other.ans", "tall.ans"}));
    // The largest picture allowed, in plain builds only: a sanitized one
    // holds its own memory besides.
    if (sanitizedBuild) GTEST_SKIP() << "the largest picture is drawn in plain builds only";
    RunResult largest = View({"--png", "--scale", "2", "--font-width", "9", "tall.ans", "-o", "big.png"}, folder.path);
    EXPECT_EQ(largest.status, 0) << largest.console;
    EXPECT_LT(largest.peakMemoryKiB, 512 * 1024);
    RecordProperty("peakMemoryKiB", static_cast<int>(largest.peakMemoryKiB));
    EXPECT_EQ(PngSize(ReadFile(folder / "big.png")), (std::pair<long, long>{1440, 320000}));

    // With less memory than a picture within the bound needs ("ulimit -v"):
    // said so in the user's words, and nothing written.
    RunOptions starved{{"--png", "--scale", "2", "tall.ans", "-o", "starved.png"}, folder.path};
    starved.binary = KELVORAN_VIEW_BINARY;
    starved.memoryLimit = 256L << 20;
    RunResult run = RunKelvoran(starved);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, "kelvoran-view: starved.png: not enough memory to draw a picture of 1280 x 320000 pixels\n");
    EXPECT_FALSE(FileExists(folder / "starved.png"));
}

}  // namespace
