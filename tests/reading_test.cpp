// The three readings of AVATAR/0 art that keeps escape sequences, and the
// cell compare, on pages written out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/screen.h"
#include "screen/screen_compare.h"

namespace {

Screen Drawn(const std::string& bytes, EscapeReading escapes, ScreenMode dialect = ScreenMode::Avatar) {
    Screen screen = MakeScreen(dialect);
    screen.reading.escapes = escapes;
    DrawBytes(screen, bytes);
    return screen;
}

// A row's glyphs up to its last non-blank, and each cell's attribute.
std::string Glyphs(const Screen& screen, int row) {
    std::string text;
    for (int column = 0; column < defaultColumns; ++column)
        text += static_cast<char>(CellAt(screen, row, column).character);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<int> Attributes(const Screen& screen, int row, int count) {
    std::vector<int> attributes;
    for (int column = 0; column < count; ++column) attributes.push_back(CellAt(screen, row, column).attribute);
    return attributes;
}

struct ReadingCase {
    const char* what;
    std::string bytes;
    EscapeReading escapes;
    std::vector<std::string> rows;  // glyphs of rows 0, 1, ...
    std::vector<int> lastRowAttributes;
};

TEST(Reading, EscapeSequencesInAvatarArtAsEachTerminalReadsThem) {
    const std::string esc = "\x1b";
    const auto understood = EscapeReading::Understood;
    const auto printed = EscapeReading::Printed;
    const auto qodem = EscapeReading::QodemFallback;
    // clang-format off
    const std::vector<ReadingCase> cases = {
        {"a kept cursor move", "AB" + esc + "[5CX", understood, {"AB     X"}, {}},
        {"a kept cursor move", "AB" + esc + "[5CX", printed, {"AB\x1b[5CX"}, {}},
        {"a kept cursor move", "AB" + esc + "[5CX", qodem, {"AB     X"}, {}},
        {"a colour sequence", esc + "[1;33mA", understood, {"A"}, {0x0E}},
        {"a colour sequence", esc + "[1;33mA", printed, {"\x1b[1;33mA"}, {7, 7, 7, 7, 7, 7, 7, 7}},
        {"a colour sequence", esc + "[1;33mA\x16\x01\x1e" "B", qodem, {"AB"}, {0x0E, 0x1E}},
        {"a code right after a sequence", esc + "[2;1H\x16\x01\x1eX", understood, {"", "X"}, {0x1E}},
        {"a code right after a sequence", esc + "[2;1H\x16\x01\x1eX", printed, {"\x1b[2;1HX"},
         {7, 7, 7, 7, 7, 7, 0x1E}},
        {"a code right after a sequence", esc + "[2;1H\x16\x01\x1eX", qodem, {"", "\x16\x01\x1eX"}, {7, 7, 7, 7}},
        // The fallback ends at the printable X: the next code is read again.
        {"a code after the printable byte", esc + "[KX\x16\x01\x1eY", qodem, {"XY"}, {7, 0x1E}},
        {"a repeat code after a sequence", esc + "[K\x19" "A\x05" "B", qodem, {"\x19" "A\x05" "B"}, {}},
        {"a clear after a sequence", "\x16\x01\x1e" "AB" + esc + "[H\x0cX", qodem, {"X"}, {0x1E}},
        {"a sequence split by a line end", "AB" + esc + "[K\r\n\x16\x01\x1eX", qodem, {"AB", "\x16\x01\x1eX"},
         {7, 7, 7, 7}},
        {"a sequence split by a line end", "AB" + esc + "[1\r\n;31mX", printed, {"AB\x1b[1", ";31mX"}, {}},
    };
    // clang-format on
    for (const ReadingCase& c : cases) {
        Screen screen = Drawn(c.bytes, c.escapes);
        SCOPED_TRACE(std::string(c.what) + ", reading " + std::to_string(static_cast<int>(c.escapes)));
        for (std::size_t row = 0; row < c.rows.size(); ++row)
            EXPECT_EQ(Glyphs(screen, static_cast<int>(row)), c.rows[row]) << row;
        if (!c.lastRowAttributes.empty()) {
            int last = static_cast<int>(c.rows.size()) - 1;
            EXPECT_EQ(Attributes(screen, last, static_cast<int>(c.lastRowAttributes.size())), c.lastRowAttributes);
        }
    }
}

// ANSI art reads every sequence, whatever reading an AVATAR file would get.
TEST(Reading, AnsiArtIgnoresTheEscapeReading) {
    for (EscapeReading escapes : {EscapeReading::Printed, EscapeReading::QodemFallback}) {
        Screen screen = Drawn("AB\x1b[5CX\x16", escapes, ScreenMode::Ansi);
        EXPECT_EQ(Glyphs(screen, 0), "AB     X\x16");
    }
}

TEST(Reading, SequencesAreCounted) {
    Screen screen = Drawn("\x1b[1mA\x1b[KB\x1b", EscapeReading::Understood);
    EXPECT_EQ(screen.parser.sequences, 2u);
}

ScreenComparison Compared(const std::string& first, const std::string& second) {
    return CompareScreens(Drawn(first, EscapeReading::Understood), Drawn(second, EscapeReading::Understood), 5);
}

TEST(ScreenCompare, CellsCompareAsTheyLook) {
    ScreenComparison same = Compared(
        "\x16\x01\x1e"
        "AB",
        "\x16\x01\x1e"
        "A\x19"
        "B\x01");
    EXPECT_EQ(same.cells, 0u);
    EXPECT_FALSE(same.cursorDiffers);

    ScreenComparison one = Compared("AB\r\nCD", "AB\r\nCE");
    EXPECT_EQ(one.cells, 1u);
    EXPECT_EQ(one.rowsWithCells, std::vector<int>{1});
    ASSERT_EQ(one.first.size(), 1u);
    EXPECT_EQ(one.first[0].row, 1);
    EXPECT_EQ(one.first[0].column, 1);
    EXPECT_EQ(one.first[0].first, (Cell{'D', 7}));
    EXPECT_EQ(one.first[0].second, (Cell{'E', 7}));
    EXPECT_TRUE(one.differs[80 + 1]);

    // A blank's foreground, and a glyph in its own background colour, cannot be seen.
    EXPECT_EQ(Compared("\x16\x01\x1e \x16\x01\x11X", "\x16\x01\x14 \x16\x01\x11Y").cells, 0u);
    // Blink and a bright foreground can.
    EXPECT_EQ(Compared("\x16\x01\x11X \x16\x01\x10 ", "\x16\x01\x19X \x16\x01\x90 ").cells, 2u);
}

TEST(ScreenCompare, TheCursorIsComparedApart) {
    ScreenComparison moved = Compared("AB", "AB\x16\x08\x05\x01");
    EXPECT_EQ(moved.cells, 0u);
    EXPECT_TRUE(moved.cursorDiffers);
}

TEST(ScreenCompare, FirstFewAreKeptAndRowsListed) {
    ScreenComparison many = Compared(std::string(80, 'A') + "\r\n\r\n" + std::string(10, 'A'),
                                     std::string(80, 'B') + "\r\n\r\n" + std::string(10, 'B'));
    EXPECT_EQ(many.cells, 90u);
    EXPECT_EQ(many.first.size(), 5u);
    EXPECT_EQ(many.rowsWithCells, (std::vector<int>{0, 3})) << "a full row wraps at once";
}

// A cleared screen covers the terminal's 25 rows: a source that clears in
// blue and draws three rows, and one that draws the same rows over a clear,
// compare alike below them; one that never cleared does not.
TEST(ScreenCompare, AClearedScreenIsTwentyFiveRowsTall) {
    Screen cleared = Drawn("\x1b[44m\x1b[2JA\r\nB\r\nC", EscapeReading::Understood, ScreenMode::Ansi);
    EXPECT_EQ(RowsToShow(cleared), 25);
    EXPECT_EQ(CellAt(cleared, 24, 79), (Cell{' ', 0x17}));
    Screen drawn = Drawn(
        "\x16\x01\x17\x0c\x16\x01\x17"
        "A\r\nB\r\nC",
        EscapeReading::Understood);
    EXPECT_EQ(CompareScreens(cleared, drawn, 5).cells, 0u);
    Screen uncleared = Drawn(
        "\x16\x01\x17"
        "A\r\nB\r\nC",
        EscapeReading::Understood);
    EXPECT_EQ(RowsToShow(uncleared), 3);
    ScreenComparison below = CompareScreens(cleared, uncleared, 5);
    EXPECT_EQ(below.rows, 25);
    EXPECT_GT(below.cells, 22u * 80u);
}

}  // namespace
