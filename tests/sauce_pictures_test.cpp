// Pictures that follow the SAUCE record as `ansilove -S` follows it: its
// letter spacing, aspect ratio and font name, judged by the ansilove command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "decoded_png.h"
#include "program_runner.h"
#include "sauce_record_bytes.h"

namespace {

// Every glyph from 20 on, in colours, on lines ended CR LF in grey on black.
std::string EveryGlyph() {
    std::string art;
    for (int row = 2; row < 16; ++row) {
        art += "\x1b[" + std::to_string(30 + row % 8) + ";" + std::to_string(40 + (row + 3) % 8) + "m";
        for (int glyph = row * 16; glyph < row * 16 + 16; ++glyph) art += static_cast<char>(glyph);
        art += "\x1b[0m\r\n";  // a row that scrolls in is blank on black
    }
    return art;
}

bool AnsiloveInstalled() { return std::system("command -v ansilove >/dev/null 2>&1") == 0; }

TEST(SaucePictures, AsAnsiloveReadsTheRecord) {
    if (!AnsiloveInstalled()) GTEST_SKIP() << "the ansilove command is not installed (Debian package ansilove)";
    constexpr std::uint8_t nineDots = 2 << 1;
    constexpr std::uint8_t legacyAspect = 1 << 3;
    struct Case {
        std::uint8_t dataType;
        std::uint8_t flags;
        std::string font;
        int width;
        int height;      // of ansilove's picture, and ours
        int copies = 1;  // of the art, one after another
    };
    const std::vector<Case> cases = {
        {1, 0, "", 640, 224},
        {1, nineDots, "", 720, 224},
        {1, legacyAspect, "", 640, 302},
        {1, nineDots | legacyAspect, "IBM VGA", 720, 302},
        {1, 3 << 1 | 3 << 3, "", 640, 224},  // spacing and aspect of value 3 mean nothing
        {1, 0, "IBM VGA50", 640, 112},
        {1, legacyAspect, "IBM VGA50 437", 640, 151},
        {1, 0, "IBM VGA 850", 640, 224},
        {1, 0, "IBM VGA 866", 640, 224},
        {1, 0, "IBM VGA 855", 640, 224},  // not a font ansilove reads from the record
        {1, 0, "Amiga Topaz 1", 640, 224},
        {1, 0, "Amiga Topaz 1+", 640, 224},
        {1, 0, "Amiga Topaz 2", 640, 224},
        {1, nineDots, "Amiga Topaz 2+", 720, 224},
        {1, 0, "Amiga MicroKnight", 640, 224},
        {1, 0, "Amiga MicroKnight+", 640, 224},
        {1, 0, "Amiga mOsOul", 640, 224},
        {1, 0, "Amiga P0T-NOoDLE", 640, 224},
        {1, 0, "amiga topaz 2", 640, 224},
        {0, nineDots | legacyAspect, "Amiga Topaz 2", 640, 224},  // no character art: the record is not read
        // Taller than one band of 256 rows drawn at a time: stretched whole.
        {1, legacyAspect, "Amiga Topaz 2", 640, 6048, 20},
    };
    for (const Case& c : cases) {
        std::string art;
        for (int copy = 0; copy < c.copies; ++copy) art += EveryGlyph();
        SCOPED_TRACE("DataType " + std::to_string(c.dataType) + ", TFlags " + std::to_string(c.flags) + ", font '" +
                     c.font + "'");
        TemporaryFolder folder;
        WriteFile(folder / "art.ans", art + "\x1a" + SauceRecordBytes(c.dataType, c.flags, c.font, art.size()));
        RunOptions ours{{"--png", "art.ans", "-o", "ours.png"}, folder.path};
        ours.binary = KELVORAN_VIEW_BINARY;
        RunResult run = RunKelvoran(ours);
        ASSERT_EQ(run.status, 0) << run.console;
        std::string judge = "cd '" + folder.path + "' && ansilove -q -S -o theirs.png art.ans >/dev/null 2>&1";
        ASSERT_EQ(std::system(judge.c_str()), 0);
        DecodedPng mine = DecodePng(ReadFile(folder / "ours.png"));
        DecodedPng theirs = DecodePng(ReadFile(folder / "theirs.png"));
        EXPECT_EQ(theirs.width, c.width);
        EXPECT_EQ(theirs.height, c.height);
        EXPECT_EQ(mine.width, theirs.width);
        EXPECT_EQ(mine.height, theirs.height);
        EXPECT_TRUE(mine.pixels == theirs.pixels);
    }
}

}  // namespace
