// kelvoran-view's animated GIFs, taken apart frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "decoded_gif.h"
#include "decoded_png.h"
#include "program_runner.h"
#include "sauce_record_bytes.h"

namespace {

RunResult View(const std::vector<std::string>& arguments, const std::string& folder) {
    RunOptions options{arguments, folder};
    options.binary = KELVORAN_VIEW_BINARY;
    return RunKelvoran(options);
}

DecodedGif GifOf(const TemporaryFolder& folder, const std::string& art, const std::vector<std::string>& options) {
    WriteFile(folder / "art.ans", art);
    std::vector<std::string> arguments = {"--gif", "art.ans"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    RunResult run = View(arguments, folder.path);
    EXPECT_EQ(run.status, 0) << run.console;
    EXPECT_EQ(run.console + run.output, "");
    DecodedGif gif = DecodeGif(ReadFile(folder / "art.ans.gif"));
    EXPECT_EQ(gif.error, "");
    return gif;
}

// Frames come when the page changes: a frame's delay lasts until the next
// change, each frame covers the cells that changed, and the finished page
// stays about two seconds (to the next full blink cycle, then a quarter
// second) before the animation starts over.
TEST(ViewerGif, FramesFollowTheLineSpeed) {
    struct Case {
        const char* what;
        std::string art;
        std::string baud;
        std::vector<int> delays;
        std::vector<std::vector<int>> rectangles;  // left, top, width, height in pixels
    };
    // At 300 bit/s 30 bytes a second arrive: 1, 3, 4, 6, 7, 9, 10 bytes by
    // each twentieth of a second.
    const std::vector<Case> cases = {
        {"ten glyphs at 300 bit/s",
         "ABCDEFGHIJ",
         "300",
         {5, 5, 5, 5, 5, 5, 5, 240},
         {{0, 0, 640, 16},
          {0, 0, 8, 16},
          {8, 0, 16, 16},
          {24, 0, 8, 16},
          {32, 0, 16, 16},
          {48, 0, 8, 16},
          {56, 0, 16, 16},
          {72, 0, 8, 16}}},
        {"ten glyphs at 2400 bit/s, 12 bytes a look",
         "ABCDEFGHIJ",
         "2400",
         {5, 270},
         {{0, 0, 640, 16}, {0, 0, 80, 16}}},
        {"the default is 9600 bit/s", "ABCDEFGHIJ", "", {5, 270}, {{0, 0, 640, 16}, {0, 0, 80, 16}}},
        // 12 bytes by 0.05 s, 24 by 0.10 s, 36 by 0.15 s: the colour codes in
        // between change nothing, so the first glyph's frame lasts 0.10 s.
        {"bytes that change nothing lengthen the frame",
         "A\x1b[0m\x1b[0m\x1b[0m\x1b[0m\x1b[0m\x1b[0m\x1b[0m\x1b[0mB",
         "2400",
         {5, 10, 260},
         {{0, 0, 640, 16}, {0, 0, 8, 16}, {8, 0, 8, 16}}},
        // The second row's cells and the first row's last one: the rectangle
        // around both.
        {"a rectangle around every changed cell",
         std::string(79, '.') + "\r\nx\r\n",
         "2400",
         {5, 5, 5, 5, 5, 5, 5, 240},
         {{0, 0, 640, 32},
          {0, 0, 96, 16},
          {96, 0, 96, 16},
          {192, 0, 96, 16},
          {288, 0, 96, 16},
          {384, 0, 96, 16},
          {480, 0, 96, 16},
          {0, 0, 632, 32}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        std::vector<std::string> options;
        if (!c.baud.empty()) options.push_back("--baud=" + c.baud);
        DecodedGif gif = GifOf(folder, c.art, options);
        EXPECT_EQ(gif.loops, 0);
        std::vector<int> delays;
        std::vector<std::vector<int>> rectangles;
        for (const GifFrame& frame : gif.frames) {
            delays.push_back(frame.delay);
            rectangles.push_back({frame.left, frame.top, frame.width, frame.height});
        }
        EXPECT_EQ(delays, c.delays);
        EXPECT_EQ(rectangles, c.rectangles);
    }
}

// Without iCE colours a blinking cell shows its glyph for a quarter second
// and only its background for the next, to the end, where it shows the
// glyph; with iCE colours it is a bright background that does not blink.
TEST(ViewerGif, BlinkAlternatesUnlessIce) {
    TemporaryFolder folder;
    const std::string art = "\x1b[5;33;44m#\x1b[0m";
    DecodedGif blinking = GifOf(folder, art, {"--baud=2400"});
    std::vector<int> delays;
    for (std::size_t i = 0; i < blinking.frames.size(); ++i) {
        const GifFrame& frame = blinking.frames[i];
        delays.push_back(frame.delay);
        if (i == 0) continue;
        bool glyphShows = false;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 16; ++y) glyphShows = glyphShows || frame.canvas.At(x, y) == vgaPalette[6];
        EXPECT_EQ(glyphShows, i % 2 == 1) << "frame " << i;
        EXPECT_EQ(frame.canvas.At(0, 0), vgaPalette[1]) << "frame " << i;
    }
    // The glyph arrives at 0.05 s and hides at 0.25 s; the arrival ends at
    // 0.10 s, the page blinks two seconds more and shows at 2.50 s.
    EXPECT_EQ(delays, (std::vector<int>{5, 20, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25}));

    DecodedGif ice = GifOf(folder, art, {"--baud=2400", "--ice"});
    EXPECT_EQ(ice.frames.size(), 2u);
    EXPECT_EQ(ice.last.At(0, 0), vgaPalette[9]);
}

}  // namespace

namespace {

// The picture the last frame leaves is the --png picture of the file, with
// the same options.
void ExpectLastFrameIsPicture(const std::string& folder, const std::string& name,
                              const std::vector<std::string>& options) {
    std::vector<std::string> gifRun = {"--gif", "--baud=57600", name, "-o", "last.gif"};
    std::vector<std::string> pngRun = {"--png", name, "-o", "last.png"};
    gifRun.insert(gifRun.end(), options.begin(), options.end());
    pngRun.insert(pngRun.end(), options.begin(), options.end());
    RunResult gifMade = View(gifRun, folder);
    RunResult pngMade = View(pngRun, folder);
    ASSERT_EQ(gifMade.status, 0) << gifMade.console;
    ASSERT_EQ(pngMade.status, 0) << pngMade.console;
    DecodedGif gif = DecodeGif(ReadFile(folder + "/last.gif"), false);
    DecodedPng png = DecodePng(ReadFile(folder + "/last.png"));
    ASSERT_EQ(gif.error, "");
    EXPECT_EQ(gif.width, png.width);
    EXPECT_EQ(gif.height, png.height);
    EXPECT_TRUE(gif.last.pixels == png.pixels);
}

}  // namespace

TEST(ViewerGif, LastFrameIsThePicture) {
    struct Case {
        const char* what;
        const char* name;
        std::string art;
        std::vector<std::string> options;
    };
    const std::vector<Case> cases = {
        {"colours and line drawing", "lines.ans", "\x1b[1;33;44m\xc9\xcd\xbb\x1b[0m\r\n\x1b[31m\xc8\xcd\xbc", {}},
        {"the 9-pixel font at scale 2",
         "lines.ans",
         "\x1b[1;33;44m\xc9\xcd\xbb\x1b[0m\r\n\x1b[31m\xc8\xcd\xbc",
         {"--font-width=9", "--scale=2"}},
        {"blink ends shown", "blink.ans", "\x1b[5;35mblink\x1b[0m and not", {}},
        {"blink as iCE", "blink.ans", "\x1b[5;35mblink\x1b[0m and not", {"--ice"}},
        {"drawn over and erased", "over.ans", "first\rsecond\x1b[2J\x1b[10;5Hthird\x1b[1K", {}},
        {"an AVATAR clear in blue", "clear.avt", "\x16\x01\x17\x0c\x16\x01\x0fHi", {}},
        {"a black clear under three rows", "black.ans", "\x1b[40m\x1b[2JA\r\nB\r\nC\r\n", {}},
        // The record's font and letter spacing; its fonts of 8 and 16 rows.
        {"a 50-row font from the record",
         "vga50.ans",
         "\x1b[5;36mHi\r\nthere\x1a" + SauceRecordBytes(1, 2 << 1, "IBM VGA50", 10),
         {}},
        {"an Amiga font from the record",
         "topaz.ans",
         "\x1b[5;36mHi\r\nthere\x1a" + SauceRecordBytes(1, 0, "Amiga Topaz 2+", 10),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        WriteFile(folder / c.name, c.art);
        ExpectLastFrameIsPicture(folder.path, c.name, c.options);
    }
}

TEST(ViewerGif, LastFrameIsThePictureOnRealArt) {
    const std::string corpus = KELVORAN_CORPUS;
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    TemporaryFolder folder;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        ExpectLastFrameIsPicture(folder.path, entry.path().string(), {});
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST(ViewerGif, Refusals) {
    TemporaryFolder folder;
    WriteFile(folder / "art.ans", "art");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string console;
    };
    const std::vector<Case> cases = {
        {{"--gif", "--baud=2401", "art.ans"},
         2,
         "kelvoran-view: invalid line speed '2401' for '--baud' (300, 1200, 2400, 4800, 9600, 14400, 19200, 28800, "
         "33600, 56000, 57600)\nTry 'kelvoran-view --help'.\n"},
        {{"--baud=2400", "art.ans"},
         2,
         "kelvoran-view: --baud does nothing without --gif\nTry 'kelvoran-view --help'.\n"},
        {{"--gif", "--png", "art.ans"},
         2,
         "kelvoran-view: --png, --ansi and --gif make different files: give one of them\nTry 'kelvoran-view "
         "--help'.\n"},
        {{"--gif", "-o", "x.gif", "art.ans", "art.ans"},
         2,
         "kelvoran-view: -o names the picture of one file\nTry 'kelvoran-view --help'.\n"},
        {{"--gif", "art.ans", "-o", "./art.ans"}, 1, "kelvoran-view: ./art.ans: is the file being read\n"},
        {{"--gif", "none.ans"}, 1, "kelvoran-view: none.ans: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        RunResult run = View(c.arguments, folder.path);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.console, c.console);
    }
    EXPECT_EQ(ReadFile(folder / "art.ans"), "art");
    EXPECT_EQ(FolderEntries(folder.path), (std::vector<std::string>{"art.ans"}));
}
