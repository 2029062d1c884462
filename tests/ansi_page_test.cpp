#include "writers/ansi_page.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "conversion/output_format.h"
#include "program_runner.h"
#include "same_screen.h"
#include "screen/cell_looks.h"
#include "writers/avatar_page.h"

namespace {

std::string AnsiOf(const Screen& screen) {
    std::string output;
    ByteSink sink{&output, [](void* context, const std::uint8_t* data, std::size_t size) {
                      static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), size);
                  }};
    EncodedPage written =
        WriteAnsiPage(screen, ansiPageFormat.page, sink, MarkSink{nullptr, [](void*, std::size_t) {}});
    if (written.bytes != output.size()) output += "<count differs>";
    return output;
}

Screen Drawn(ScreenMode mode, const std::string& bytes, LineWrap wrap = LineWrap::Immediate) {
    Screen screen = MakeScreen(mode, wrap);
    DrawBytes(screen, bytes);
    return screen;
}

// Where the next glyph goes: the same under both line wraps.
std::pair<int, int> NextGlyphAt(const Screen& screen) {
    // A pending wrap leaves the cursor on the row just filled. After 80 glyphs on row 0 the
    // deferred model has the wrap pending there, which gives {1, 0}, the place where the immediate
    // model's cursor already stands.
    if (screen.terminal.wrapPending) return {screen.terminal.cursorRow + 1, 0};
    return {screen.terminal.cursorRow, screen.terminal.cursorColumn};
}

// The page with the glyphs that AVATAR draws and ANSI cannot (1A, 1B) made
// the blanks ANSI writes for them.
Screen InAnsiLook(const Screen& screen) {
    Screen shown = screen;
    for (int row = 0; row < shown.page.height; ++row)
        for (int column = 0; column < defaultColumns; ++column) {
            Cell cell = PageCell(shown.page, row, column);
            if (SeenInAnsi(cell) != SeenInAvatar(cell))
                FillCells(shown.page, row, column, column + 1, SeenInAnsi(cell));
        }
    return shown;
}

// Where the page's ANSI drawn on the model with the line wrap differs from
// it in look (the attribute in force, the clear's background, the cursor, a
// byte no ANSI reader draws), the cursor judged against where the AVATAR
// codes of the page as ANSI shows it leave it, as both spell the same walk.
std::vector<std::string> RoundTripDifferences(const Screen& screen, LineWrap wrap) {
    std::string output = AnsiOf(screen);
    Screen drawn = Drawn(ScreenMode::Ansi, output, wrap);
    std::vector<std::string> differences;
    int rows = std::max(screen.page.height, drawn.page.height);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < defaultColumns; ++column)
            if (SeenInAnsi(PageCell(screen.page, row, column)) != Seen(CellAt(drawn, row, column)))
                differences.push_back("cell " + std::to_string(row) + "," + std::to_string(column));
    if (PenAttribute(drawn.terminal.pen) != PenAttribute(screen.terminal.pen)) differences.push_back("attribute");
    if (drawn.page.cleared != screen.page.cleared ||
        (screen.page.cleared && (drawn.page.clearAttribute & 0xF0) != (screen.page.clearAttribute & 0xF0)))
        differences.push_back("clear");
    if (NextGlyphAt(drawn) != NextGlyphAt(DrawEncoded(InAnsiLook(screen), wrap))) differences.push_back("cursor");
    for (std::size_t at = 0; at < output.size(); ++at) {
        auto byte = static_cast<std::uint8_t>(output[at]);
        bool sequence = byte == 0x1B && at + 1 < output.size() && output[at + 1] == '[';
        if (byte == 0x05 || (byte >= 0x07 && byte <= 0x0C && byte != 0x0A) || byte == 0x1A ||
            (byte == 0x1B && !sequence))
            differences.push_back("byte " + std::to_string(byte) + " at " + std::to_string(at));
    }
    return differences;
}

// The full-row case shows why wraps need care. Eighty A's and a line end put B on row 2 under
// immediate wrap, with row 1 empty. Under deferred wrap the same bytes would reach only row 1, so
// the expected output prints a space first: it forces the wrap, and the line end then leads to row
// 2 under both.
TEST(AnsiPage, SmallPages) {
    // The 24 line ends bring the cursor to the 25th row; the case that uses this string adds the
    // last x itself.
    std::string rows25 = "\x1b[2J";
    for (int i = 0; i < 24; ++i) rows25 += "x\r\n";
    struct AnsiCase {
        const char* name;
        std::string page;  // ANSI art, or AVATAR codes when avatar is set
        std::string output;
        bool avatar = false;
    };
    // clang-format off
    const std::vector<AnsiCase> cases = {
        {"the first colour after a reset, grey on black as it stands", "Hi", "\x1b[0mHi"},
        {"only what changes", "\x1b[1;33;44mA\x1b[34mB\x1b[5mC\x1b[42mD",
         "\x1b[0;1;33;44mA\x1b[34mB\x1b[5mC\x1b[42mD"},
        {"a reset when bold or blink goes off", "\x1b[1;5;32;41mA\x1b[0;32;41mB\x1b[0;5;36mC",
         "\x1b[0;1;5;32;41mA\x1b[0;32;41mB\x1b[5;36;40mC"},
        {"blanks keep the colour in force or take the next cell's", "\x1b[1;31;44m  X\x1b[0;32;41m   \x1b[0m",
         "\x1b[0;1;31;44m  X\x1b[41m   \x1b[0m"},
        {"blanks at row ends left out, 00 and FF written as spaces",
         std::string("a\x00\xff" "b\x00\xff   \r\nc", 12), "\x1b[0ma  b\r\nc"},
        {"a full row ends without a line end, the next row starts printed",
         std::string(80, 'A') + "\r\nB", "\x1b[0m" + std::string(80, 'A') + " \r\nB"},
        {"a clear in colour, then home; the cursor placed",
         "junk\x1b[44m\x1b[2J\x1b[0mAB\x1b[3;5H", "\x1b[0;44m\x1b[2J\x1b[H\x1b[40mAB\x1b[3;5H"},
        {"25 rows after a clear: no last line end, the cursor placed", rows25 + "x\x1b[3;5H",
         "\x1b[0m\x1b[2J\x1b[H" + [] { std::string r; for (int i = 0; i < 24; ++i) r += "x\r\n"; return r; }() +
             "x\x1b[3;5H"},
        {"a cursor moved back on the last row: its cells written again", "Name: ____\x1b[4D",
         "\x1b[0mName: ____\rName: "},
        {"the attribute in force at the end is the source's", "A\x1b[1;33;41m", "\x1b[0mA\x1b[1;33;41m"},
        {"raw 16 and 19 are glyphs; 1A, 1B and the controls become blanks",
         "\x19\x16\x01\x19\x19\x02\x19\x1a\x01\x19\x1b\x01\x16\x01\x17\x19\x05\x01\x19\x07\x01" "x",
         "\x1b[0m\x16\x19\x19  \x1b[44m  x", true},
        {"nothing drawn", "", "\x1b[0m"},
    };
    // clang-format on
    for (const AnsiCase& c : cases)
        EXPECT_EQ(AnsiOf(Drawn(c.avatar ? ScreenMode::Avatar : ScreenMode::Ansi, c.page)), c.output) << c.name;
}

// Pages narrower than the screen, drawn back on a page as wide: on one
// column every row after a full row is a printed cell, the last one too, so
// a reader that wraps at once scrolls past the last row in its colour.
TEST(AnsiPage, NarrowPagesDrawBackUnderBothLineWraps) {
    std::string tall = "\x1b[2J";
    for (int i = 0; i < 30; ++i) tall += 'A';
    struct NarrowCase {
        const char* name;
        int columns;
        std::string art;
    };
    const std::vector<NarrowCase> cases = {
        {"one column, a blank in another background and the row it scrolls in", 1, tall + "\x1b[44m "},
        {"one column, a glyph in another background and the row it scrolls in", 1, tall + "\x1b[44mB"},
        {"one column, the clear in colour, a grey blank and the row it scrolls in", 1, "\x1b[44m" + tall + "\x1b[0m "},
        {"one column, 25 rows after a clear in colour, the last erased in grey", 1,
         "\x1b[44m\x1b[2J" + std::string(24, 'A') + "\x1b[0m\x1b[K\x1b[3;1H"},
        {"two columns, blanks in another background and the row they scroll in", 2, tall + tall + "\x1b[44m  "},
    };
    for (const NarrowCase& c : cases) {
        Screen source = MakeScreen(ScreenMode::Ansi);
        SetPageColumns(source.page, c.columns);
        DrawBytes(source, c.art);
        std::string output = AnsiOf(source);
        for (LineWrap wrap : {LineWrap::Immediate, LineWrap::Deferred}) {
            Screen drawn = MakeScreen(ScreenMode::Ansi, wrap);
            SetPageColumns(drawn.page, c.columns);
            DrawBytes(drawn, output);
            int rows = std::max(source.page.height, drawn.page.height);
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < c.columns; ++column)
                    EXPECT_EQ(SeenInAnsi(PageCell(source.page, row, column)), Seen(PageCell(drawn.page, row, column)))
                        << c.name << (wrap == LineWrap::Deferred ? ", deferred" : ", immediate") << ": cell " << row
                        << "," << column;
        }
    }
}

// The repository's art and inputs, in both dialects, and a few pages made
// to meet the rules.
std::vector<Screen> FixturePages() {
    std::vector<Screen> pages;
    for (const char* folder : {KELVORAN_EXAMPLES, KELVORAN_FUZZ_CORPUS})
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::string name = entry.path().string();
            // The extension alone picks the dialect: anything not ending in ".avt" is drawn as
            // ANSI, so an AVATAR file under another name would be tested as ANSI art.
            bool avatar = name.ends_with(".avt");
            pages.push_back(Drawn(avatar ? ScreenMode::Avatar : ScreenMode::Ansi, ReadFile(name)));
        }
    // These cover a clear after text is already drawn, two clears in different colours, a cursor
    // left in the last column, and bold and blink carried from one sequence to the next.
    for (const char* source :
         {"\x1b[44m\x1b[2J\x1b[0;1mMenu\r\n\x1b[5;10H\x1b[33m\x1b[K\x18\x19 move\r\nChoice: ", "\x1b[1;32mX\x1b[2JAB",
          "\x1b[0m\x1b[2JHello \x1b[5;31;47m\x1b[2Jagain\x1b[24;80H", "\x1b[36;41;5mX\x1b[32mY\x1b[0;1mZ\x1b[30;37mW"})
        pages.push_back(Drawn(ScreenMode::Ansi, source));
    return pages;
}

TEST(AnsiPage, FixturesDrawBackUnderBothLineWraps) {
    std::vector<Screen> pages = FixturePages();
    // Four pages are built in, so this needs at least seven files from the folders; nearly empty
    // folders can't pass unnoticed.
    ASSERT_GT(pages.size(), 10u);
    // The index is only a position in the list. Directory order is unspecified, so the same number
    // may mean another file on another machine.
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (LineWrap wrap : {LineWrap::Immediate, LineWrap::Deferred})
            EXPECT_EQ(RoundTripDifferences(pages[i], wrap), std::vector<std::string>{})
                << "fixture " << i << (wrap == LineWrap::Deferred ? " deferred" : " immediate");
}

// The page back through ANSI and the screen engine's AVATAR: what AVATAR
// art shows survives the trip to a board without AVATAR and back.
TEST(AnsiPage, AvatarThroughAnsiAndBackKeepsThePage) {
    for (const Screen& page : FixturePages()) {
        Screen ansi = Drawn(ScreenMode::Ansi, AnsiOf(page));
        Screen back = Drawn(ScreenMode::Avatar, EncodeScreen(ansi).output);
        int rows = std::max(page.page.height, back.page.height);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < defaultColumns; ++column)
                ASSERT_EQ(SeenInAvatar(SeenInAnsi(PageCell(page.page, row, column))), Seen(CellAt(back, row, column)))
                    << row << "," << column;
        EXPECT_EQ(PenAttribute(back.terminal.pen), PenAttribute(page.terminal.pen));
    }
}

// Random pages of glyphs that blanks, the AVATAR code bytes and undrawable
// cells all turn up in, with a random cursor, clear and attribute in force.
TEST(AnsiPage, RandomPagesDrawBackUnderBothLineWraps) {
    std::mt19937 random(23);
    const std::string glyphs = std::string(
        "  \x00\xff"
        "AAB#\xdb\xb1\x16\x19\x1a\x1b\x05\x07\x08\x09\x0a\x0b\x0c\x0d\x01\x1f\x7f",
        25);
    const std::uint8_t attributes[] = {0x07, 0x07, 0x0F, 0x17, 0x1E, 0x40, 0x4C, 0x87, 0x70, 0xF1, 0x8F, 0x00};
    auto below = [&random](int limit) { return std::uniform_int_distribution<int>(0, limit)(random); };
    for (int trial = 0; trial < 3000; ++trial) {
        Screen screen = MakeScreen(ScreenMode::Ansi);
        if (below(1) == 0) ClearPage(screen.page, attributes[random() % std::size(attributes)]);
        int rows = below(30);
        int change = std::array{2, 4, 100}[static_cast<std::size_t>(trial % 3)];  // one cell in so many changes
        for (int row = 0; row < rows; ++row) {
            int length = below(3) == 0 ? defaultColumns : below(defaultColumns);
            Cell cell{};
            for (int column = 0; column < length; ++column) {
                if (below(change - 1) == 0)
                    cell = Cell{static_cast<std::uint8_t>(glyphs[random() % glyphs.size()]),
                                attributes[random() % std::size(attributes)]};
                FillCells(screen.page, row, column, column + 1, cell);
            }
            if (length == defaultColumns) WrapAsDrawn(screen.page, row);
        }
        screen.terminal.cursorRow = below(rows + 2);
        screen.terminal.cursorColumn = below(defaultColumns - 1);
        std::uint8_t attribute = attributes[random() % std::size(attributes)];
        screen.terminal.pen =
            Pen{static_cast<std::uint8_t>(attribute & 7), static_cast<std::uint8_t>(attribute >> 4 & 7),
                (attribute & 0x08) != 0, (attribute & 0x80) != 0};
        for (LineWrap wrap : {LineWrap::Immediate, LineWrap::Deferred})
            ASSERT_EQ(RoundTripDifferences(screen, wrap), std::vector<std::string>{})
                << "trial " << trial << (wrap == LineWrap::Deferred ? " deferred" : " immediate");
    }
}

}  // namespace
