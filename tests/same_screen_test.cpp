/*
 * Holds the converter and the screen engine to the picture the ANSI source draws on the screen
 * model. One list of fixtures goes two ways: ScreenDifferences sets the source against its
 * conversion, and EncodedDifferences sets the drawn page against the engine's output, read back
 * under several line wraps and clears. The table of known limits expects exact differences instead
 * of none, so a limit that disappears fails the test just as a new difference does. The last test
 * checks the model itself.
 */
#include "same_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"
#include "writers/terminal_view.h"

// GoogleTest finds this by argument-dependent lookup, so it must stay in the global namespace
// beside CellDifference, not in the unnamed one below. The int casts print glyphs and attributes
// as numbers, not as raw characters.
void PrintTo(const CellDifference& d, std::ostream* out) {
    *out << "(" << d.row << "," << d.column << ": ansi " << int{d.ansi.character} << "/" << int{d.ansi.attribute}
         << ", avatar " << int{d.avatar.character} << "/" << int{d.avatar.attribute} << ")";
}

namespace {

TEST(SameScreen, BundledSampleDrawsTheSamePicture) {
    std::string sample = ReadFile(KELVORAN_EXAMPLES "/studio.ans");
    // An empty sample could compare equal and pass without testing anything.
    ASSERT_FALSE(sample.empty());
    EXPECT_EQ(ScreenDifferences(sample), std::vector<CellDifference>{});
}

// Sources whose picture the conversion can keep. One that runs into a limit, such as ESC [ m after
// a colour, belongs in the table of limits, since EveryTranslationKeepsThePicture expects no
// difference here.
std::vector<std::string> Fixtures() {
    return {
        "\x1b[0;1;33;44mHello\x1b[5;31;47m!\x1b[0m   plain\r\n",
        "\x1b[36;41;5mX\x1b[32mY\x1b[0;1mZ\x1b[30;37mW",
        "line one\r\n\x1b[A\x1b[C\x1b[CX\x1b[B\x1b[D\x1b[DY\x1b[1A\x1b[1CZ",
        "\x1b[2A\x1b[3C\x1b[10;20fAt\x1b[f\x1b[;5fB\x1b[0;0fC\x1b[2;70H\x1b[KD",
        std::string(300, '\xdb') + "\r\n" + std::string(81, ' ') + "x" + std::string(5, '\xc4'),
        "\x1b[7mreverse\x1b[0m \x1b[4munder\x1b[0m \x1b[1;7mboth\x1b[0m",
        "AB\x1b[12",
        "text\x1a\x1b[31mnever drawn",
        "\x1b[1;32mX\x1b[2JAB",
        "\x1b[0m\x1b[2JHello \x1b[5;31;47m\x1b[2Jagain",
        // Runs of the arrow glyph 19 and of 16 become repeat codes of those
        // bytes; 25 arrows are the code 19 19 19.
        "Menu " + std::string(4, '\x19') + " down " + std::string(5, '\x16') + " " + std::string(25, '\x19') + "!",
    };
}

TEST(SameScreen, EveryTranslationKeepsThePicture) {
    for (const std::string& fixture : Fixtures())
        EXPECT_EQ(ScreenDifferences(fixture), std::vector<CellDifference>{}) << fixture;
}

// Where the format or the converter cannot keep the picture, the difference
// is exactly the one the limit predicts.
TEST(SameScreen, KnownLimitsDifferExactlyAsPredicted) {
    struct LimitCase {
        const char* limit;
        std::string source;
        // In the order ScreenDifferences reports them, each with the ANSI cell before the AVATAR
        // one. For 01;31 the ANSI side is bold red, 8 + 4 = 0x0C, while the converter drops the 01
        // and leaves 0x04.
        std::vector<CellDifference> differences;
    };
    // clang-format off
    const std::vector<LimitCase> cases = {
        {"a raw 0C in the source is a clear screen to AVATAR",
         "A\x0c" "B",
         {{0, 0, {'A', 0x07}, {'B', 0x03}}, {0, 1, {0x0C, 0x07}, {' ', 0x07}}, {0, 2, {'B', 0x07}, {' ', 0x07}}}},
        {"an empty colour sequence resets ANSI, not the converter's state",
         "\x1b[31mA\x1b[mB",
         {{0, 1, {'B', 0x07}, {'B', 0x04}}}},
        {"a parameter with a leading zero is not seen by the converter",
         "\x1b[01;31mA",
         {{0, 0, {'A', 0x0C}, {'A', 0x04}}}},
        {"parameter 22 (bold off) is ignored by the converter",
         "\x1b[1;31mA\x1b[22mB",
         {{0, 1, {'B', 0x04}, {'B', 0x0C}}}},
        {"the converter resets before it sets bold, whatever the order written",
         "\x1b[1;0mZ\x1b[37mW",
         {{0, 0, {'Z', 0x07}, {'Z', 0x0F}}, {0, 1, {'W', 0x07}, {'W', 0x0F}}}},
        {"a copied reverse sequence is not part of the converter's state",
         "\x1b[7mA\x1b[32mB",
         {{0, 1, {'B', 0x20}, {'B', 0x02}}}},
    };
    // clang-format on
    for (const LimitCase& c : cases) EXPECT_EQ(ScreenDifferences(c.source), c.differences) << c.limit;
}

// The screen engine draws the finished page of the sample and of every
// fixture back, on both kinds of terminal and whatever colour the reader's
// clear leaves.
TEST(SameScreen, ScreenEngineKeepsThePictureUnderBothLineWrapsAndEveryClear) {
    std::vector<std::string> sources = Fixtures();
    sources.push_back(ReadFile(KELVORAN_EXAMPLES "/studio.ans"));
    // Conversion limits from the table above, joined together. They must pass here because the
    // engine encodes the page already drawn as ANSI and does not translate the sequences.
    sources.push_back("\x1b[31mA\x1b[mB\x1b[01;31mA\x1b[1;31mA\x1b[22mB\x1b[1;0mZ\x1b[37mW\x1b[7mA\x1b[32mB");
    sources.push_back("\x1b[44m\x1b[2J\x1b[0;1mMenu\r\n\x1b[5;10H\x1b[33m\x1b[K\x18\x19 move\r\nChoice: ");
    sources.push_back("\x1b[5;31m\x1b[2J\x1b[1;33mAlarm\r\n\x1b[0;5;41m\x1b[K\r\n\x1b[25;70H\x1b[44m\x1b[K\x1b[3;1H");
    sources.push_back("\x1b[44m\x1b[2JX\r\n\x1b[0m\x1b[J");
    for (const std::string& source : sources) {
        Screen screen = MakeScreen(ScreenMode::Ansi);
        DrawBytes(screen, source);
        for (AvatarClear clear : {AvatarClear::InForce, AvatarClear::Cyan, AvatarClear::Grey})
            for (LineWrap wrap : {LineWrap::Immediate, LineWrap::Deferred})
                EXPECT_EQ(EncodedDifferences(screen, wrap, clear), std::vector<CellDifference>{})
                    << source.substr(0, 60) << " clear " << static_cast<int>(clear);
    }
}

TEST(ScreenModel, WrapsAfterTheLastColumnAndRendersGlyphs) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    DrawBytes(screen, std::string(80, '-') + "\xb1\r\n\x1b[1;33;44m\xe1");
    EXPECT_EQ(CellAt(screen, 1, 0), (Cell{0xB1, 0x07}));
    // Blue background 1 in the high four bits, bold 8 plus yellow 6 in the low ones: 0x1E.
    EXPECT_EQ(CellAt(screen, 2, 0), (Cell{0xE1, 0x1E}));
    EXPECT_EQ(RenderScreen(screen).substr(0, 12), "\x1b[0;37;40m--");
    // Bold yellow is rendered as the bright colour 93, and the glyph 0xE1 as U+00DF.
    EXPECT_NE(RenderScreen(screen).find("\x1b[0;93;44m\u00df\x1b[0m\n"), std::string::npos);
    DrawBytes(screen, "\x1b[0;5;31;46m!");
    EXPECT_NE(RenderScreen(screen).find("\x1b[0;31;46;5m!"), std::string::npos);
}

}  // namespace
