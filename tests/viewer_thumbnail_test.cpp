// Pictures of whole packs: -t DIR, and --width thumbnails checked against
// the full picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "decoded_png.h"
#include "program_runner.h"
#include "sauce_record_bytes.h"

namespace {

// Runs the viewer, not the default program, by pointing the options at KELVORAN_VIEW_BINARY. The
// relative names in the arguments refer to files under the folder, so each test must create its
// inputs there first.
RunResult View(const std::vector<std::string>& arguments, const std::string& folder) {
    RunOptions options{arguments, folder};
    options.binary = KELVORAN_VIEW_BINARY;
    return RunKelvoran(options);
}

TEST(ViewerThumbnails, PicturesOfARunInOneFolder) {
    TemporaryFolder folder;
    WriteFile(folder / "menu.ans", "\x1b[1;33mMenu");
    WriteFile(folder / "MENU.V2.avt", "\x16\x01\x1fMenu 2");
    std::filesystem::create_directory(folder / "art");
    std::filesystem::create_directory(folder / "out");
    WriteFile(folder / "art/logo", "logo");
    // Three inputs in one run cover the naming rules. Only the last extension is replaced, so
    // MENU.V2.avt becomes MENU.V2.png, a name without an extension gains one, and the art/ part is
    // dropped, so logo.png lands directly in out.
    RunResult png = View({"--png", "-t", "out", "menu.ans", "MENU.V2.avt", "art/logo"}, folder.path);
    EXPECT_EQ(png.status, 0) << png.console;
    RunResult gif = View({"--gif", "--target-directory=out", "menu.ans"}, folder.path);
    EXPECT_EQ(gif.status, 0) << gif.console;
    // The comparison is exact and ordered, capitals first. The GIF run must add menu.gif and leave
    // the three earlier pictures in place.
    EXPECT_EQ(FolderEntries(folder / "out"),
              (std::vector<std::string>{"MENU.V2.png", "logo.png", "menu.gif", "menu.png"}));
    // 640 pixels is 80 columns of 8, however short the text: the art is one four-letter word.
    EXPECT_EQ(DecodePng(ReadFile(folder / "out/menu.png")).width, 640);
}

TEST(ViewerThumbnails, RefusedBeforeAnythingIsWritten) {
    TemporaryFolder folder;
    WriteFile(folder / "a.ans", "a");
    std::filesystem::create_directory(folder / "sub");
    WriteFile(folder / "sub/a.ans", "other a");
    WriteFile(folder / "pic.png", "art named like a picture");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string console;
    };
    // Command line mistakes exit with 2 and end with this hint; trouble with files or folders
    // exits with 1 and has no hint.
    const std::string again = "\nTry 'kelvoran-view --help'.\n";
    // All cases share one folder and run in order, so anything a case writes stays for the final
    // listing. The one accepted case turns pic.png into pic.gif, which shows that an input ending
    // in .png is refused only when its output would have the same name.
    const std::vector<Case> cases = {
        {{"--png", "-t", "none", "a.ans"}, 1, "kelvoran-view: none: No such file or directory\n"},
        {{"--png", "-t", "a.ans", "a.ans"}, 1, "kelvoran-view: a.ans: Not a directory\n"},
        {{"--png", "-t", ".", "a.ans", "sub/a.ans"},
         1,
         "kelvoran-view: ./a.png: would be made from both a.ans and sub/a.ans\n"},
        {{"--gif", "-t", ".", "pic.png"}, 0, ""},
        {{"--png", "-t", ".", "pic.png"}, 1, "kelvoran-view: ./pic.png: is the file being read\n"},
        {{"-t", ".", "a.ans"}, 2, "kelvoran-view: --target-directory does nothing without --png or --gif" + again},
        {{"--png", "-t", ".", "-o", "x.png", "a.ans"},
         2,
         "kelvoran-view: -o and -t both say where the pictures go: give one" + again},
        {{"--png", "-t", ".", "-t", "sub", "a.ans"},
         2,
         "kelvoran-view: -t names one target folder, not both '.' and 'sub'" + again},
        {{"--width=100", "a.ans"}, 2, "kelvoran-view: --width does nothing without --png" + again},
        {{"--gif", "--width=100", "a.ans"}, 2, "kelvoran-view: --width does nothing without --png" + again},
        {{"--png", "--width=0", "a.ans"}, 2, "kelvoran-view: the width must be 1 to 8192" + again},
        {{"--png", "--width=x", "a.ans"}, 2, "kelvoran-view: invalid argument 'x' for '--width'" + again},
    };
    for (const Case& c : cases) {
        RunResult run = View(c.arguments, folder.path);
        EXPECT_EQ(run.status, c.status) << c.arguments[2];
        EXPECT_EQ(run.console, c.console);
    }
    // Only pic.gif is new. With no a.png here, the clash between a.ans and sub/a.ans was found
    // before the first of the two was drawn.
    EXPECT_EQ(FolderEntries(folder.path), (std::vector<std::string>{"a.ans", "pic.gif", "pic.png", "sub"}));
    EXPECT_EQ(ReadFile(folder / "pic.png"), "art named like a picture");
}

// Each pixel of a picture `width` wide, the mean of the area it covers in the
// full one: worked out here in floating point, pixel by pixel.
DecodedPng AreaMean(const DecodedPng& full, int width, int height) {
    // The scales are source pixels per small pixel and need not be whole: 720 to 100 gives 7.2.
    // When enlarging they drop below 1, as 640 to 1280 gives 0.5.
    DecodedPng small{width, height, {}};
    double sx = static_cast<double>(full.width) / width;
    double sy = static_cast<double>(full.height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sums[3] = {0, 0, 0};
            // The area's edges are rounded outwards to take in partly covered pixels. The test
            // against the full size stops a product that lands just above the edge from reading
            // one row or column too far.
            for (int fy = static_cast<int>(y * sy); fy < std::ceil((y + 1) * sy) && fy < full.height; ++fy)
                for (int fx = static_cast<int>(x * sx); fx < std::ceil((x + 1) * sx) && fx < full.width; ++fx) {
                    // Overlap in x times overlap in y. At scale 7.2, small pixel 1 spans 7.2 to
                    // 14.4: column 7 counts 0.8, columns 8 to 13 count 1 each and column 14 counts
                    // 0.4, together 7.2.
                    double cover = (std::min(fx + 1.0, (x + 1) * sx) - std::max<double>(fx, x * sx)) *
                                   (std::min(fy + 1.0, (y + 1) * sy) - std::max<double>(fy, y * sy));
                    std::uint32_t pixel = full.At(fx, fy);
                    for (int channel = 0; channel < 3; ++channel)
                        sums[channel] += cover * ((pixel >> (16 - 8 * channel)) & 0xff);
                }
            std::uint32_t pixel = 0;
            // The covers add up to sx * sy, so dividing by that gives the mean. Channel 0 came
            // from the highest byte and is shifted in first, which restores the packing.
            for (double sum : sums) pixel = pixel << 8 | static_cast<std::uint32_t>(std::lround(sum / (sx * sy)));
            small.pixels.push_back(pixel);
        }
    return small;
}

// Walks a's pixels and indexes b alike, so both must be the same size; the caller asserts this
// first. The casts to int come before the subtraction because an unsigned difference would wrap.
int LargestChannelGap(const DecodedPng& a, const DecodedPng& b) {
    int gap = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {0, 8, 16})
            gap = std::max(gap, std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xff) -
                                         static_cast<int>((b.pixels[i] >> shift) & 0xff)));
    return gap;
}

TEST(ViewerThumbnails, ThumbnailsAreTheFullPictureScaled) {
    const std::string art =
        "\x1b[1;33;44m\xc9\xcd\xcd\xbb Hello \x1b[5;31mblink\x1b[0m\r\n\x1b[32m\xc8\xcd\xcd\xbc\xdb\xb0\xb1\xb2 end\r\n"
        "\x1b[7mreversed\x1b[0m and \x1b[1;36mbright\x1b[0m";
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> options;
        int width;
        int height;
    };
    // Heights follow the width, rounded to nearest: three text rows of 16 are 48, so 203 of 640
    // gives 15.2, hence 15, and 100 of 720 gives 6.7, hence 7. The 50-row font has rows of 8,
    // hence 24.
    const std::vector<Case> cases = {
        {"at full width, the picture itself", art, {}, 640, 48},
        {"a quarter", art, {}, 160, 12},
        {"a width that does not divide", art, {}, 203, 15},
        {"the 9-pixel font", art, {"--font-width=9"}, 720, 48},
        {"the 9-pixel font, smaller", art, {"--font-width=9"}, 100, 7},
        {"iCE colours", art, {"--ice"}, 640, 48},
        {"an Amiga font from the record",
         art + "\x1a" + SauceRecordBytes(1, 0, "Amiga Topaz 2+", art.size()),
         {},
         640,
         48},
        {"the 50-row font from the record",
         art + "\x1a" + SauceRecordBytes(1, 0, "IBM VGA50", art.size()),
         {},
         640,
         24},
        // 48 rows stretched are 64; the thumbnail keeps the stretched aspect.
        {"stretched by the record", art + "\x1a" + SauceRecordBytes(1, 1 << 3, "", art.size()), {}, 320, 32},
        {"larger than the picture", art, {}, 1280, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        WriteFile(folder / "art.ans", c.file);
        std::vector<std::string> full = {"--png", "art.ans", "-o", "full.png"};
        std::vector<std::string> small = {"--png", "art.ans", "-o", "small.png", "--width=" + std::to_string(c.width)};
        // Both runs get the same extra options, so they differ only in --width and output name.
        full.insert(full.end(), c.options.begin(), c.options.end());
        small.insert(small.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(View(full, folder.path).status, 0);
        RunResult run = View(small, folder.path);
        ASSERT_EQ(run.status, 0) << run.console;
        DecodedPng picture = DecodePng(ReadFile(folder / "full.png"));
        DecodedPng thumbnail = DecodePng(ReadFile(folder / "small.png"));
        ASSERT_EQ(thumbnail.width, c.width);
        ASSERT_EQ(thumbnail.height, c.height);
        // At equal size no averaging is due, so the pixels must match exactly, with no tolerance.
        // EXPECT_TRUE keeps a failure from printing whole pixel lists.
        if (c.width == picture.width && c.height == picture.height) {
            EXPECT_TRUE(thumbnail.pixels == picture.pixels);
            continue;
        }
        // Rounded once in integers, once in floating point; the stretched
        // picture is libansilove's own resampling of the rows.
        EXPECT_LE(LargestChannelGap(thumbnail, AreaMean(picture, c.width, c.height)), 1);
    }
}

}  // namespace
