// The screen model judged from outside: every expected page below is written
// out by hand, never drawn by the model itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "program_runner.h"
#include "sanitized_build.h"
#include "screen/screen.h"
#include "writers/terminal_view.h"

namespace {

// Cells column, column+1, ... of a row hold the text's bytes in one attribute.
struct Span {
    // Rows and columns count from 0 here, while the cursor sequences in the inputs count from 1:
    // "\x1b[10;20HA" is expected as {9, 19, "A"}.
    int row;
    int column;
    std::string text;
    std::uint8_t attribute;
};

// One input and the whole state it must leave. The cells, the cursor and the pen are judged
// together, so a sequence that draws rightly but leaves the cursor or colour wrong still fails its
// case.
struct ModelCase {
    const char* name;
    // An input holding a NUL byte must be built with an explicit length, as the AVATAR repeat of
    // none does with std::string(..., 5). A plain literal would end at the NUL.
    std::string input;
    std::vector<Span> cells;  // every cell not named is a grey blank
    int cursorRow;
    int cursorColumn;
    std::uint8_t attribute;  // the pen's attribute at the end
};

// Builds the expected page from the spans alone. It is only as tall as the lowest row named, and
// where spans overlap the later one wins. A span must end inside its row: column plus text length
// may be at most defaultColumns, and nothing here checks it. Column 2 with 78 blanks just fits.
std::vector<ScreenRow> PageOf(const std::vector<Span>& spans) {
    std::vector<ScreenRow> rows;
    for (const Span& span : spans) {
        // Growing only when the row lies beyond the page lets spans come in any order, since rows
        // already filled keep their cells.
        if (rows.size() <= static_cast<std::size_t>(span.row))
            rows.resize(static_cast<std::size_t>(span.row) + 1, ScreenRow(defaultColumns));
        // One byte is one cell, so glyphs such as 0x1b or 0xdb are written into the text as raw
        // bytes.
        for (std::size_t i = 0; i < span.text.size(); ++i)
            rows[static_cast<std::size_t>(span.row)][static_cast<std::size_t>(span.column) + i] =
                Cell{static_cast<std::uint8_t>(span.text[i]), span.attribute};
    }
    return rows;
}

// Compares every cell of the area, not just the named ones, so a stray glyph or a wrongly coloured
// blank fails too. The checks are EXPECTs: one run reports all cells that differ, each with its
// row, column and the value found.
void ExpectPage(const Screen& screen, const ModelCase& c) {
    std::vector<ScreenRow> expected = PageOf(c.cells);
    // One row more than either holds: a row past the end must be blank too.
    int rows = std::max(UsedRows(screen), static_cast<int>(expected.size())) + 1;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < defaultColumns; ++column) {
            // Rows below the expected page count as default cells, so a model that used more rows
            // than expected is caught rather than left uncompared.
            Cell want = static_cast<std::size_t>(row) < expected.size()
                            ? expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
                            : Cell{};
            Cell got = CellAt(screen, row, column);
            EXPECT_EQ(got, want) << c.name << " at row " << row << " column " << column << ": got "
                                 << int{got.character} << "/" << int{got.attribute};
        }
    EXPECT_EQ(screen.terminal.cursorRow, c.cursorRow) << c.name;
    EXPECT_EQ(screen.terminal.cursorColumn, c.cursorColumn) << c.name;
    EXPECT_EQ(PenAttribute(screen.terminal.pen), c.attribute) << c.name;
}

// Draws each case on a screen of its own, so no pen, cursor or half-read sequence carries over
// from the case before.
void RunCases(ScreenMode mode, const std::vector<ModelCase>& cases, BareLineFeed bareLineFeed = BareLineFeed::NewLine) {
    for (const ModelCase& c : cases) {
        Screen screen = MakeScreen(mode);
        // Set before the first byte is drawn, so that one reading holds for the whole input.
        screen.reading.bareLineFeed = bareLineFeed;
        DrawBytes(screen, c.input);
        ExpectPage(screen, c);
    }
}

// The low digit of an attribute is the foreground plus 8 for bold, the high digit the background
// plus 8 for blink. Colour numbers swap red and blue on the way: 31 gives 4 and 34 gives 1. So
// 1;5;36;41 gives 3 + 8 = B and 4 + 8 = C, attribute 0xCB. Reverse swaps the colours but leaves
// bold with the foreground: 1;34;43 is 0x69, and with 7 it is 0x1E, not 0x96.
TEST(ScreenModel, ColourSequencesSetThePen) {
    // clang-format off
    RunCases(ScreenMode::Ansi, {
        {"each foreground", "\x1b[30ma\x1b[31mb\x1b[32mc\x1b[33md\x1b[34me\x1b[35mf\x1b[36mg\x1b[37mh",
         {{0, 0, "a", 0x00}, {0, 1, "b", 0x04}, {0, 2, "c", 0x02}, {0, 3, "d", 0x06}, {0, 4, "e", 0x01},
          {0, 5, "f", 0x05}, {0, 6, "g", 0x03}, {0, 7, "h", 0x07}}, 0, 8, 0x07},
        {"each background", "\x1b[47m\x1b[40ma\x1b[41mb\x1b[42mc\x1b[43md\x1b[44me\x1b[45mf\x1b[46mg\x1b[47mh",
         {{0, 0, "a", 0x07}, {0, 1, "b", 0x47}, {0, 2, "c", 0x27}, {0, 3, "d", 0x67}, {0, 4, "e", 0x17},
          {0, 5, "f", 0x57}, {0, 6, "g", 0x37}, {0, 7, "h", 0x77}}, 0, 8, 0x77},
        {"bold, blink and both off again", "\x1b[1;5;36;41mA\x1b[22mB\x1b[25mC",
         {{0, 0, "A", 0xCB}, {0, 1, "B", 0xC3}, {0, 2, "C", 0x43}}, 0, 3, 0x43},
        {"defaults 39 and 49", "\x1b[1;32;44mA\x1b[39mB\x1b[49mC",
         {{0, 0, "A", 0x1A}, {0, 1, "B", 0x1F}, {0, 2, "C", 0x0F}}, 0, 3, 0x0F},
        {"values beside the colour ranges (38, 48, 29, 50) change nothing", "\x1b[33;44mA\x1b[38;48mB\x1b[29;50mC",
         {{0, 0, "AB", 0x16}, {0, 2, "C", 0x16}}, 0, 3, 0x16},
        {"a reset turns blink, bold and colours off", "\x1b[5;1;33;45mA\x1b[0mB\x1b[5;0;31mC",
         {{0, 0, "A", 0xDE}, {0, 1, "B", 0x07}, {0, 2, "C", 0x04}}, 0, 3, 0x04},
        {"an empty sequence and an empty field reset", "\x1b[1;31mA\x1b[mB\x1b[1;31m\x1b[;32mC",
         {{0, 0, "A", 0x0C}, {0, 1, "B", 0x07}, {0, 2, "C", 0x02}}, 0, 3, 0x02},
        {"reverse swaps the colours, 27 swaps them back", "\x1b[1;34;43;7mA\x1b[27mB",
         {{0, 0, "A", 0x1E}, {0, 1, "B", 0x69}}, 0, 2, 0x69},
        {"codes outside the table change nothing", "\x1b[31;4;8;38;48;50;90;100mA",
         {{0, 0, "A", 0x04}}, 0, 1, 0x04},
    });
    // clang-format on
}

// Several cases rest on a glyph being overwritten. In "0 moves like 1" the C lands at column 7,
// the cursor goes on to 8 and one step left brings D onto the same cell, so no C is expected. In
// "moves stop at the edges" B lands in column 79 and wraps at once, which leaves the cursor at row
// 1, column 0. A restore brings back the position but not the colour.
TEST(ScreenModel, CursorSequencesMoveAndClamp) {
    // clang-format off
    RunCases(ScreenMode::Ansi, {
        {"every digit is read", "\x1b[10;20HA\x1b[3;98H\x1b[1;1H\x1b[19;39HB\x1b[0;0HC",
         {{0, 0, "C", 0x07}, {9, 19, "A", 0x07}, {18, 38, "B", 0x07}}, 0, 1, 0x07},
        {"f like H, empty fields are 1", "\x1b[5;5fA\x1b[;3fB\x1b[4;HC\x1b[fD",
         {{0, 0, "D", 0x07}, {0, 2, "B", 0x07}, {3, 0, "C", 0x07}, {4, 4, "A", 0x07}}, 0, 1, 0x07},
        {"a field left out is 1, whatever the sequence before held", "\x1b[3;70H\x1b[5HA\x1b[2;9;9m\x1b[7HB",
         {{4, 0, "A", 0x07}, {6, 0, "B", 0x07}}, 6, 1, 0x07},
        {"0 moves like 1", "\x1b[5;5H\x1b[0AA\x1b[0BB\x1b[0CC\x1b[0DD",
         {{3, 4, "A", 0x07}, {4, 5, "B", 0x07}, {4, 7, "D", 0x07}}, 4, 8, 0x07},
        {"up, down, right, left by one and by a count", "\x1b[5;10H\x1b[AA\x1b[2BB\x1b[3CC\x1b[DD\x1b[4DE",
         {{3, 9, "A", 0x07}, {5, 10, "BE", 0x07}, {5, 14, "D", 0x07}}, 5, 12, 0x07},
        {"moves stop at the edges", "\x1b[3;3H\x1b[9A\x1b[99DA\x1b[200CB",
         {{0, 0, "A", 0x07}, {0, 79, "B", 0x07}}, 1, 0, 0x07},
        {"save and restore, a colour between them", "\x1b[3;4H\x1b[sAB\x1b[7;7H\x1b[31m\x1b[uC",
         {{2, 3, "C", 0x04}, {2, 4, "B", 0x07}}, 2, 4, 0x04},
        {"CR, LF, BS, BS at the first column", "AB\bC\r\nD\b\bE\r\nF",
         {{0, 0, "AC", 0x07}, {1, 0, "E", 0x07}, {2, 0, "F", 0x07}}, 2, 1, 0x07},
        {"a backspace after a sequence only steps back", "\x1b[5CA\bB\x1b[2;3H\bC",
         {{0, 5, "B", 0x07}, {1, 1, "C", 0x07}}, 1, 2, 0x07},
        {"a glyph in the last column wraps", "\x1b[1;79HABC",
         {{0, 78, "AB", 0x07}, {1, 0, "C", 0x07}}, 1, 1, 0x07},
    });
    // clang-format on
}

// Two outcomes are told apart. A sequence with an unsupported leader or intermediate is consumed
// whole and has no effect, while a control byte inside a sequence drops what was read and is
// itself drawn. Literals are split where a hex digit follows an escape, as in "\x1f" "A", because
// C++ takes every hex digit that follows into the escape.
TEST(ScreenModel, SequenceSyntax) {
    // clang-format off
    RunCases(ScreenMode::Ansi, {
        {"@ and ~ end a sequence", "\x1b[5@A\x1b[1~B", {{0, 0, "AB", 0x07}}, 0, 2, 0x07},
        {"a ? after the parameters is read past", "\x1b[3;3H\x1b[2?CZ", {{2, 4, "Z", 0x07}}, 2, 5, 0x07},
        {"an intermediate byte: the sequence changes nothing", "a\r\nb\r\nc\x1b[2 AY",
         {{0, 0, "a", 0x07}, {1, 0, "b", 0x07}, {2, 0, "cY", 0x07}}, 2, 2, 0x07},
        {"a leader other than ?: the sequence changes nothing", "a\r\nb\r\nc\x1b[>2AY",
         {{0, 0, "a", 0x07}, {1, 0, "b", 0x07}, {2, 0, "cY", 0x07}}, 2, 2, 0x07},
        {"leaders and intermediates on erases, colours and moves",
         "\x1b[31mab\r\ncd\x1b[=2J\x1b[<1K\x1b[?2K\x1b[1 m\x1b[0!m\x1b[ 2A\x1b[1;1$H\x1b[5 CX",
         {{0, 0, "ab", 0x04}, {1, 0, "cdX", 0x04}}, 1, 3, 0x04},
        {"a private mode draws nothing", "\x1b[?25l\x1b[?7hA", {{0, 0, "A", 0x07}}, 0, 1, 0x07},
        {"a control byte breaks a sequence off and is drawn", "\x1b[31\x1f" "A\x1b[3\x7f",
         {{0, 0, "\x1f" "A\x7f", 0x07}}, 0, 3, 0x07},
        {"a lone ESC is drawn as its glyph, the byte after it read afresh", "\x1b" "A\x1b\x1b[31mB",
         {{0, 0, "\x1b" "A\x1b", 0x07}, {0, 3, "B", 0x04}}, 0, 4, 0x04},
        {"an ESC before a letter takes a cell", "A\x1bx B", {{0, 0, "A\x1bx B", 0x07}}, 0, 5, 0x07},
        {"an ESC before a line end", "A\x1b\r\nB", {{0, 0, "A\x1b", 0x07}, {1, 0, "B", 0x07}}, 1, 1, 0x07},
        {"0x1A ends the art", "A\x1a" "B", {{0, 0, "A", 0x07}}, 0, 1, 0x07},
        {"AVATAR bytes are glyphs in ANSI art", "\x0c\x16\x01\x19", {{0, 0, "\x0c\x16\x01\x19", 0x07}}, 0, 4, 0x07},
        {"unknown letters change nothing", "AB\x1b[2X\x1b[1;2r\x1b[6nC", {{0, 0, "ABC", 0x07}}, 0, 3, 0x07},
    });
    // clang-format on
}

// Erased cells take the pen's colours at the time of the erase. In the case of a later erase
// above, red first fills rows 1 and 2; green then fills rows 0 and 1 and the first cell of row 2,
// up to and including the cursor. The other 79 cells of row 2 stay red.
TEST(ScreenModel, ErasesBlankInThePensAttribute) {
    // Three rows of six letters in 0x17. The pen is still blue afterwards, so the cases change it
    // before erasing, which lets the erased blanks be told from the cells around them.
    const std::string twoRows = "\x1b[44mabcdef\r\nghijkl\r\nmnopqr";
    // clang-format off
    RunCases(ScreenMode::Ansi, {
        {"to the end of the line", twoRows + "\x1b[1;3H\x1b[41m\x1b[K",
         {{0, 0, "ab", 0x17}, {0, 2, std::string(78, ' '), 0x47}, {1, 0, "ghijkl", 0x17}, {2, 0, "mnopqr", 0x17}},
         0, 2, 0x47},
        {"to the start of the line, the cursor's cell too", twoRows + "\x1b[2;3H\x1b[0m\x1b[1K",
         {{0, 0, "abcdef", 0x17}, {1, 3, "jkl", 0x17}, {2, 0, "mnopqr", 0x17}}, 1, 2, 0x07},
        {"the whole line", twoRows + "\x1b[2;3H\x1b[42m\x1b[2K",
         {{0, 0, "abcdef", 0x17}, {1, 0, std::string(80, ' '), 0x27}, {2, 0, "mnopqr", 0x17}}, 1, 2, 0x27},
        {"below", twoRows + "\x1b[2;5H\x1b[41m\x1b[J",
         {{0, 0, "abcdef", 0x17}, {1, 0, "ghij", 0x17}, {1, 4, std::string(76, ' '), 0x47},
          {2, 0, std::string(80, ' '), 0x47}}, 1, 4, 0x47},
        {"above", twoRows + "\x1b[2;2H\x1b[45m\x1b[1J",
         {{0, 0, std::string(80, ' '), 0x57}, {1, 0, "  ", 0x57}, {1, 2, "ijkl", 0x17}, {2, 0, "mnopqr", 0x17}},
         1, 1, 0x57},
        {"drawing after erases", twoRows + "\x1b[2;1H\x1b[0m\x1b[J\x1b[1J\x1b[33mX\x1b[4;2HY",
         {{1, 0, "X", 0x06}, {3, 1, "Y", 0x06}}, 3, 2, 0x06},
        {"an erase below reaches only the rows drawn", "\x1b[2;1HA\x1b[1;1H\x1b[41m\x1b[J\x1b[5;1HB",
         {{0, 0, std::string(80, ' '), 0x47}, {1, 0, std::string(80, ' '), 0x47}, {4, 0, "B", 0x47}}, 4, 1, 0x47},
        {"a later erase above wins over an earlier one below", "\x1b[3;1HA\x1b[2;1H\x1b[41m\x1b[J\x1b[42m\x1b[3;1H\x1b[1J",
         {{0, 0, std::string(80, ' '), 0x27}, {1, 0, std::string(80, ' '), 0x27}, {2, 0, " ", 0x27},
          {2, 1, std::string(79, ' '), 0x47}}, 2, 0, 0x27},
        {"clear forgets every cell and homes the cursor", twoRows + "\x1b[0m\x1b[2J", {}, 0, 0, 0x07},
    });
    // clang-format on
}

// Operands are raw bytes, and positions count from 1: "\x16\x08\x05\x0a" goes to row 4, column 9.
// A repeat is 0x19, the byte, then the count, and each repetition acts like the byte drawn alone.
// From column 78 four dashes fill 78 and 79 and go on in the next row, and three repeated
// backspaces after ABCDEF step from column 6 to 3. Blink adds 0x80 to the attribute: 0x1E becomes
// 0x9E.
TEST(ScreenModel, AvatarCodes) {
    // clang-format off
    RunCases(ScreenMode::Avatar, {
        {"attribute, blink on", "\r\n\x16\x01\x1e" "A\x16\x02" "B\x16\x01\x8f" "C",
         {{1, 0, "A", 0x1E}, {1, 1, "B", 0x9E}, {1, 2, "C", 0x8F}}, 1, 3, 0x8F},
        {"up, down, left, right, position", "\x16\x08\x05\x0a\x16\x03" "A\x16\x04\x16\x04" "B\x16\x05\x16\x05" "C\x16\x06" "D",
         {{3, 9, "A", 0x07}, {5, 9, "CBD", 0x07}}, 5, 12, 0x07},
        {"clear to the end of the line", "ABCDE\x16\x08\x01\x03\x16\x01\x20\x16\x07" "XY",
         {{0, 0, "AB", 0x07}, {0, 2, "XY", 0x20}, {0, 4, std::string(76, ' '), 0x20}}, 0, 4, 0x20},
        {"0C clears, homes and sets attribute 3", "AB\r\nCD\x0c" "E", {{0, 0, "E", 0x03}}, 0, 1, 0x03},
        {"a repeat draws its glyph", "\x16\x01\x0e\x19\xdb\x05X", {{0, 0, "\xdb\xdb\xdb\xdb\xdbX", 0x0E}}, 0, 6, 0x0E},
        {"a repeat of none draws nothing", std::string("A\x19" "B\x00" "C", 5), {{0, 0, "AC", 0x07}}, 0, 2, 0x07},
        {"repeated AVATAR and ANSI bytes are glyphs, never codes",
         "\x19\x19\x03\x19\x16\x02\x19\x0c\x02\x19\x1b\x02[31m\x19\x1a\x01!",
         {{0, 0, "\x19\x19\x19\x16\x16\x0c\x0c\x1b\x1b[31m\x1a!", 0x07}}, 0, 15, 0x07},
        {"repeated CR, LF and BS move", "ABCDEF\x19\x08\x03X\x19\x0d\x05Y\x19\x0a\x02Z",
         {{0, 0, "YBCXEF", 0x07}, {2, 0, "Z", 0x07}}, 2, 1, 0x07},
        {"a repeat wraps at the last column", "\x16\x08\x01\x4f\x19-\x04",
         {{0, 78, "--", 0x07}, {1, 0, "--", 0x07}}, 1, 2, 0x07},
        {"an unknown command is skipped", "\x16\x09" "AB", {{0, 0, "AB", 0x07}}, 0, 2, 0x07},
    });
    // clang-format on
}

// A line feed with no CR right before it starts a new line, as art files
// mean it; read as a raw terminal does, it only moves one row down. A CR
// alone only returns, in both readings.
TEST(ScreenModel, BareLineFeedsStartANewLineOrOnlyMoveDown) {
    // Holds one input with both expected pages. For "AB\nC" the new-line reading puts C at column
    // 0 of row 1, while the downward reading keeps column 2 and leaves the cursor at 3.
    struct LineFeedCase {
        const char* name;
        ScreenMode mode;
        std::string input;
        std::vector<Span> newLine;  // the cells with bare LFs read as new lines
        int newLineColumn;          // the cursor's column then
        std::vector<Span> down;     // and read as one row down
        int downColumn;
        // One value serves both readings because a line feed moves down by one row in either; just
        // the column differs. After a full row the wrap has already moved the cursor to row 1,
        // column 0, so the line feed goes to row 2 and even the columns agree.
        int row;  // the cursor's row, the same in both readings
        // How many line feeds count as bare. A repeat is counted one by one: three line feeds
        // right after a CR give 2, since the CR covers just the first.
        std::uint64_t bare;
        std::uint8_t attribute = 0x07;  // the pen's at the end
    };
    // clang-format off
    const std::vector<LineFeedCase> cases = {
        {"a bare LF", ScreenMode::Ansi, "AB\nC",
         {{0, 0, "AB", 0x07}, {1, 0, "C", 0x07}}, 1, {{0, 0, "AB", 0x07}, {1, 2, "C", 0x07}}, 3, 1, 1},
        {"CR LF is no bare LF", ScreenMode::Ansi, "AB\r\nC",
         {{0, 0, "AB", 0x07}, {1, 0, "C", 0x07}}, 1, {{0, 0, "AB", 0x07}, {1, 0, "C", 0x07}}, 1, 1, 0},
        {"LF CR: the LF comes first, bare", ScreenMode::Ansi, "AB\n\rC",
         {{0, 0, "AB", 0x07}, {1, 0, "C", 0x07}}, 1, {{0, 0, "AB", 0x07}, {1, 0, "C", 0x07}}, 1, 1, 1},
        {"a CR alone only returns", ScreenMode::Ansi, "ABC\rD\n\nE",
         {{0, 0, "DBC", 0x07}, {2, 0, "E", 0x07}}, 1, {{0, 0, "DBC", 0x07}, {2, 1, "E", 0x07}}, 2, 2, 2},
        {"a sequence between CR and LF leaves the LF bare", ScreenMode::Ansi, "AB\r\x1b[2CX\x1b[31m\nC",
         {{0, 0, "ABX", 0x07}, {1, 0, "C", 0x04}}, 1, {{0, 0, "ABX", 0x07}, {1, 3, "C", 0x04}}, 4, 1, 1, 0x04},
        {"after a full row the LF adds an empty row in both", ScreenMode::Ansi, std::string(80, 'x') + "\nC",
         {{0, 0, std::string(80, 'x'), 0x07}, {2, 0, "C", 0x07}}, 1,
         {{0, 0, std::string(80, 'x'), 0x07}, {2, 0, "C", 0x07}}, 1, 2, 1},
        {"AVATAR: a bare LF and a repeated one", ScreenMode::Avatar, "AB\nC\x19\x0a\x02" "D",
         {{0, 0, "AB", 0x07}, {1, 0, "C", 0x07}, {3, 0, "D", 0x07}}, 1,
         {{0, 0, "AB", 0x07}, {1, 2, "C", 0x07}, {3, 3, "D", 0x07}}, 4, 3, 3},
        {"AVATAR: a repeat of LFs right after a CR holds one LF that is not bare", ScreenMode::Avatar,
         "AB\r\x19\x0a\x03" "C",
         {{0, 0, "AB", 0x07}, {3, 0, "C", 0x07}}, 1, {{0, 0, "AB", 0x07}, {3, 0, "C", 0x07}}, 1, 3, 2},
        {"AVATAR: an LF right after a repeat of CRs is not bare", ScreenMode::Avatar, "AB\x19\x0d\x02\nC",
         {{0, 0, "AB", 0x07}, {1, 0, "C", 0x07}}, 1, {{0, 0, "AB", 0x07}, {1, 0, "C", 0x07}}, 1, 1, 0},
    };
    // clang-format on
    for (const LineFeedCase& c : cases) {
        // Runs every input under both readings, so a case cannot pass by the default reading
        // alone.
        for (BareLineFeed reading : {BareLineFeed::NewLine, BareLineFeed::Down}) {
            bool newLine = reading == BareLineFeed::NewLine;
            // Picks the page and column of the reading under test and packs them as a ModelCase,
            // so that ExpectPage can do the comparison.
            ModelCase expected{
                c.name,     c.input, newLine ? c.newLine : c.down, c.row, newLine ? c.newLineColumn : c.downColumn,
                c.attribute};
            Screen screen = MakeScreen(c.mode);
            screen.reading.bareLineFeed = reading;
            DrawBytes(screen, c.input);
            ExpectPage(screen, expected);
            // Checked against the same number under both readings: the count follows from the
            // bytes, not from where the line feed moves the cursor.
            EXPECT_EQ(screen.terminal.bareLineFeeds, c.bare) << c.name;
        }
    }
}

// Below the terminal screen's 25 rows, a line feed or a wrap on the last row
// scrolls: the row that comes in is blank grey on black whatever attribute is
// in force, as the terminals callers use fill it and as the art renderers,
// which never scroll, leave it. Rows on the screen were there already, in the
// clear's colour or grey; rows below it are grey however they are reached.
TEST(ScreenModel, RowsBelowTheScreenComeInGrey) {
    // Checks the background of chosen rows rather than the whole page, because these inputs run
    // past the 25th row and only the colour of the rows that come in matters.
    struct ScrollCase {
        const char* name;
        ScreenMode mode;
        LineWrap wrap;
        std::string input;
        // The last cell is used because the short lines of these cases leave it undrawn, so it
        // shows what the row was filled with. Rows that are written full, such as the 80 w's on
        // row 24, are left out of the list.
        std::vector<std::pair<int, std::uint8_t>> blanks;  // row: the attribute of its last cell
        // Counts up to the last row that shows something. Line feeds alone give 0, even in red or
        // blink, because the rows they bring in are plain grey blanks.
        int usedRows;
    };
    // Gives count rows of one x and leaves the cursor at the start of row number count. So
    // lines(24) stops on row 24, the last of the screen's 25, where a line feed or wrap scrolls.
    auto lines = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "x\r\n";
        return text;
    };
    // The pen is reset after the clear, so any blue found later comes from the clear and not from
    // the colour in force.
    const std::string blueClear = "\x1b[44m\x1b[2J\x1b[0m";
    // clang-format off
    const std::vector<ScrollCase> cases = {
        {"a blue clear, then grey lines", ScreenMode::Ansi, LineWrap::Immediate, blueClear + lines(26),
         {{0, 0x17}, {24, 0x17}, {25, 0x07}, {26, 0x07}}, 26},
        {"a blue clear, then blue lines", ScreenMode::Ansi, LineWrap::Immediate, "\x1b[44m\x1b[2J" + lines(26),
         {{0, 0x17}, {24, 0x17}, {25, 0x07}, {26, 0x07}}, 26},
        {"line ends in blue", ScreenMode::Ansi, LineWrap::Immediate,
         "\x1b[44m" + lines(26), {{0, 0x07}, {24, 0x07}, {25, 0x07}, {26, 0x07}}, 26},
        {"bare LFs in red", ScreenMode::Ansi, LineWrap::Immediate, "\x1b[41m" + std::string(26, '\n'),
         {{24, 0x07}, {25, 0x07}, {26, 0x07}}, 0},
        {"in blink", ScreenMode::Ansi, LineWrap::Immediate, "\x1b[5;42m" + std::string(25, '\n'),
         {{24, 0x07}, {25, 0x07}}, 0},
        {"a wrap on the last row, at once", ScreenMode::Ansi, LineWrap::Immediate,
         lines(24) + "\x1b[46m" + std::string(80, 'w'), {{23, 0x07}, {25, 0x07}}, 25},
        {"a wrap on the last row waits for the next glyph", ScreenMode::Ansi, LineWrap::Deferred,
         lines(24) + "\x1b[46m" + std::string(80, 'w') + "\x1b[41mz", {{23, 0x07}, {25, 0x07}}, 26},
        {"an AVATAR repeat of line feeds", ScreenMode::Avatar, LineWrap::Immediate,
         "\x16\x01\x1e\x19\x0a\x1e", {{24, 0x07}, {25, 0x07}, {30, 0x07}}, 0},
        {"a row reached by a cursor move", ScreenMode::Ansi, LineWrap::Immediate,
         "\x1b[44m\x1b[30;1H\x1b[0mx", {{25, 0x07}, {29, 0x07}}, 30},
        {"a row reached by a cursor move after a blue clear", ScreenMode::Ansi, LineWrap::Immediate,
         blueClear + "\x1b[30;1Hx", {{24, 0x17}, {25, 0x07}, {29, 0x07}}, 30},
    };
    // clang-format on
    for (const ScrollCase& c : cases) {
        // The wrap mode changes the outcome: after 80 w's on the last row an immediate wrap has
        // scrolled already, while a deferred one scrolls when the z arrives. The z then makes row
        // 25 a used row, hence 26 against 25.
        Screen screen = MakeScreen(c.mode, c.wrap);
        DrawBytes(screen, c.input);
        // The inner parentheses around Cell{...} are needed: the preprocessor would otherwise
        // split the macro's arguments at the comma inside the braces.
        for (auto [row, attribute] : c.blanks)
            EXPECT_EQ(CellAt(screen, row, defaultColumns - 1), (Cell{' ', attribute})) << c.name << ", row " << row;
        EXPECT_EQ(UsedRows(screen), c.usedRows) << c.name;
    }
}

// Draws in steps on one screen, so each check depends on the state the draws before it left, above
// all on whether a wrap is pending.
TEST(ScreenModel, DeferredWrapWaitsForTheNextGlyph) {
    Screen screen = MakeScreen(ScreenMode::Avatar, LineWrap::Deferred);
    DrawBytes(screen, std::string(80, 'a'));
    // With 80 glyphs drawn the row is full, yet the cursor stays on its last column. An immediate
    // wrap would report row 1, column 0 here.
    EXPECT_EQ(screen.terminal.cursorRow, 0);
    EXPECT_EQ(screen.terminal.cursorColumn, 79);
    DrawBytes(screen, "\x1b[sb");  // saving the cursor leaves the wrap pending
    EXPECT_EQ(CellAt(screen, 1, 0), (Cell{'b', 0x07}));
    // The b is already at column 0 of row 1, so 79 c's fill that row and leave a wrap pending
    // again. CR LF must drop it: d belongs on row 2, not on row 3. The d and 79 e's then fill row
    // 2, and the repeat of three f's has to carry out the pending wrap itself.
    DrawBytes(screen, std::string(79, 'c') + "\r\nd" + std::string(79, 'e') +
                          "\x19"
                          "f\x03");
    EXPECT_EQ(CellAt(screen, 1, 79), (Cell{'c', 0x07}));
    EXPECT_EQ(CellAt(screen, 2, 0), (Cell{'d', 0x07}));
    EXPECT_EQ(CellAt(screen, 3, 2), (Cell{'f', 0x07}));
    EXPECT_EQ(screen.terminal.cursorRow, 3);
    EXPECT_EQ(screen.terminal.cursorColumn, 3);
}

// The parser keeps its place between reads: art drawn in pieces, cut
// anywhere (inside a sequence, an AVATAR code, a run of glyphs), draws what
// it draws in one piece.
TEST(ScreenModel, ArtCutIntoPiecesDrawsAsWhole) {
    // Fragments rather than whole sequences, so that random joins give valid, broken and nested
    // ones. "\x16\x08" comes without its two operands, which makes whatever bytes follow it stand
    // as the position.
    const std::vector<std::string> tokens = {
        "\x1b[",    "1;",   "33",   ";44",          "m",        "H",        "J",
        "K",        "A",    "C",    "2 ",           "?",        ">",        "s",
        "u",        "\r\n", "\b",   "\x1b",         "\x16\x01", "\x16\x08", "\x16\x07",
        "\x16\x03", "\x19", "\x0c", "\xdb\xdb\xb1", "Hello, ",  "x"};
    // The fixed seed makes every run draw the same art, so a trial number in a failure message is
    // enough to find it again.
    std::mt19937 random(19);
    for (int trial = 0; trial < 400; ++trial) {
        std::string art;
        for (int i = 0; i < 60; ++i) art += tokens[random() % tokens.size()];
        // Every fourth art gets an end mark followed by text. The text must stay undrawn even when
        // a cut falls between the mark and the text.
        if (trial % 4 == 0)
            art +=
                "\x1a"
                "after the end";
        for (ScreenMode mode : {ScreenMode::Ansi, ScreenMode::Avatar}) {
            // The whole drawing is the yardstick: this test asks just that the pieces agree with
            // it. Whether the page itself is right is left to the cases written out by hand.
            Screen whole = MakeScreen(mode);
            DrawBytes(whole, art);
            Screen pieces = MakeScreen(mode);
            for (std::size_t at = 0; at < art.size();) {
                // Pieces are 0 to 4 bytes long, and the minimum keeps the last one inside the art.
                // A length of 0 is wanted too: an empty read must leave the parser's place
                // untouched, and the loop simply tries again.
                std::size_t length = std::min<std::size_t>(art.size() - at, random() % 5);
                DrawBytes(pieces, std::string_view(art).substr(at, length));
                at += length;
            }
            std::string label = "trial " + std::to_string(trial) + (mode == ScreenMode::Avatar ? " avatar" : " ansi");
            // An ASSERT, because the loops below compare only the rows of the whole drawing and
            // would miss extra rows in the other.
            ASSERT_EQ(UsedRows(pieces), UsedRows(whole)) << label;
            for (int row = 0; row < UsedRows(whole); ++row)
                for (int column = 0; column < defaultColumns; ++column)
                    ASSERT_EQ(CellAt(pieces, row, column), CellAt(whole, row, column)) << label;
            EXPECT_EQ(pieces.terminal.cursorRow, whole.terminal.cursorRow) << label;
            EXPECT_EQ(pieces.terminal.cursorColumn, whole.terminal.cursorColumn) << label;
            EXPECT_EQ(PenAttribute(pieces.terminal.pen), PenAttribute(whole.terminal.pen)) << label;
            EXPECT_EQ(TextEnded(pieces), TextEnded(whole)) << label;
            // In AVATAR art the 0x1A may stand as an operand of a code.
            if (mode == ScreenMode::Ansi) {
                // None of the tokens holds 0x1A, so in ANSI art the text has ended exactly when
                // the mark was appended.
                EXPECT_EQ(TextEnded(whole), trial % 4 == 0) << label;
            }
        }
    }
}

// Hostile inputs: counters stay in range, the page stays at most pageRows
// rows, and the work done stays proportional to the input.
TEST(ScreenModel, HostileInputsStayBounded) {
    struct HostileCase {
        const char* name;
        ScreenMode mode;
        std::string input;
        // The value pageRows means one row below the last: the cursor stops there instead of
        // counting on, however far the input asks it to go.
        int cursorRow;
    };
    // Added up without a limit, these moves come to about 100,000,000,000 rows, far more than a
    // 32-bit counter holds.
    std::string downs;
    for (int i = 0; i < 1000; ++i) downs += "\x1b[99999999B";
    // Each move is within the page's reach, and only their sum is too large: 250,000 times 9,999
    // is 2,499,750,000, above the 2,147,483,647 of a signed 32-bit number.
    std::string manyDowns;
    for (int i = 0; i < 250000; ++i) manyDowns += "\x1b[9999B";
    // Three bytes stand for 255 line feeds. The 23,068,672 repeats make 5,882,511,360 of them,
    // more than 32 bits can count even unsigned, from 66 MiB of input.
    std::string repeatedLineEnds;
    for (int i = 0; i < 22 << 20; ++i) repeatedLineEnds += "\x19\x0a\xff";
    const std::vector<HostileCase> cases = {
        {"huge moves down", ScreenMode::Ansi, downs + "x", pageRows},
        {"many moves down", ScreenMode::Ansi, manyDowns + "x", pageRows},
        {"64 MiB of line ends", ScreenMode::Ansi, std::string(64 << 20, '\n') + "x", pageRows},
        {"repeated line ends", ScreenMode::Avatar, repeatedLineEnds + "x", pageRows},
        {"a huge move up", ScreenMode::Ansi, "\x1b[99999999A\x1b[99999999Dx", 0},
    };
    for (const HostileCase& c : cases) {
        Screen screen = MakeScreen(c.mode);
        DrawBytes(screen, c.input);
        EXPECT_EQ(screen.terminal.cursorRow, c.cursorRow) << c.name;
        // The final x decides this: drawn at row pageRows it falls off the page and is noted,
        // while after the huge move up it lands on row 0.
        EXPECT_EQ(WentPastPage(screen), c.cursorRow == pageRows) << c.name;
        // Bounds the cells actually stored, so a page that grew with the cursor would fail even if
        // the cursor itself had been clamped.
        EXPECT_LE(screen.page.cells.size(), static_cast<std::size_t>(pageRows) * defaultColumns) << c.name;
    }
}

// The boundary has two steps. Moving the cursor to just below the last row loses nothing and is
// not reported; drawing or erasing there is.
TEST(ScreenModel, RowsBelowTheLastAreDropped) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    std::string lines;
    // Fills every row of the page exactly, and the last line end leaves the cursor one row below
    // it.
    for (int i = 0; i < pageRows; ++i) lines += "x\r\n";
    DrawBytes(screen, lines);
    EXPECT_EQ(UsedRows(screen), pageRows);
    EXPECT_FALSE(WentPastPage(screen));
    DrawBytes(screen, "\x1b[K");  // an erase there counts as reaching below
    EXPECT_TRUE(WentPastPage(screen));
    // A second screen is needed because the erase has already marked the first one as past its
    // page. This one shows that a glyph alone does the same.
    Screen drawn = MakeScreen(ScreenMode::Ansi);
    DrawBytes(drawn, lines + "y");
    EXPECT_TRUE(WentPastPage(drawn));
    EXPECT_EQ(UsedRows(drawn), pageRows);
    // The last row still holds its x, so the y neither scrolled the page nor was clamped onto its
    // last row.
    EXPECT_EQ(CellAt(drawn, pageRows - 1, 0), (Cell{'x', 0x07}));
}

// The page's height is what the encoder writes: it covers every row an
// erase or a glyph reached, and no more.
TEST(ScreenModel, PageHeightFollowsTheRowsReached) {
    // Tells reaching a row from passing over it. Five rows down and a glyph give height 6, since
    // the glyph is on row 5, but the same move alone gives 0. After a clear the height starts at
    // the screen's 25 rows: a glyph on row 2 leaves it there, and one on row 30 raises it to 31.
    struct HeightCase {
        const char* name;
        std::string input;
        int height;
    };
    const std::vector<HeightCase> cases = {
        {"nothing", "", 0},
        {"a move alone", "\x1b[5B", 0},
        {"a glyph", "\x1b[5Bx", 6},
        {"an erase above", "\x1b[4;1H\x1b[1J", 4},
        {"an erase below reaches no further than the rows drawn", "x\r\n\r\n\x1b[1;1H\x1b[J", 1},
        {"after a clear: the screen's 25 rows", "\x1b[5Bx\x1b[2J\x1b[2Bx", 25},
        {"after a clear, drawn below them", "\x1b[2J\x1b[30Bx", 31},
    };
    for (const HeightCase& c : cases) {
        Screen screen = MakeScreen(ScreenMode::Ansi);
        DrawBytes(screen, c.input);
        EXPECT_EQ(screen.page.height, c.height) << c.name;
    }
    Page page;
    // The row given is the end of the range and is itself left out: 3 fills rows 0 to 2, so the
    // height is 3 and row 3 still reads as a default cell.
    FillRowsAbove(page, 3, 0x40);
    EXPECT_EQ(page.height, 3);
    EXPECT_EQ(PageCell(page, 2, 79), (Cell{' ', 0x40}));
    EXPECT_EQ(PageCell(page, 3, 0), Cell{});
}

// A terminal clears in the attribute in force: every cell that nothing
// reaches afterwards, on any row, is a blank in it.
TEST(ScreenModel, ClearLeavesBlanksInThePensAttribute) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    // The clear homes the cursor, so X lands at row 0, column 0, still in blue. After the reset
    // come two grey spaces at columns 1 and 2, and then an erase of row 2 in grey. Everything else
    // on the 25 rows should keep the blue of the clear.
    DrawBytes(screen, "\x1b[44mab\r\ncd\x1b[2JX\x1b[0m  \x1b[3;1H\x1b[K");
    EXPECT_EQ(CellAt(screen, 0, 0), (Cell{'X', 0x17}));  // the pen is kept
    // A space drawn after the clear is a cell like any other and covers the blue. Column 3, which
    // nothing reached, keeps it.
    EXPECT_EQ(CellAt(screen, 0, 1), (Cell{' ', 0x07}));
    EXPECT_EQ(CellAt(screen, 0, 3), (Cell{' ', 0x17}));
    EXPECT_EQ(CellAt(screen, 1, 0), (Cell{' ', 0x17}));
    EXPECT_EQ(CellAt(screen, 2, 79), (Cell{' ', 0x07}));
    EXPECT_EQ(CellAt(screen, 3, 0), (Cell{' ', 0x17}));
    EXPECT_EQ(CellAt(screen, 24, 79), (Cell{' ', 0x17}));
    EXPECT_EQ(CellAt(screen, 25, 0), (Cell{' ', 0x07}));  // below the screen's rows
    EXPECT_EQ(CellAt(screen, pageRows - 1, 79), (Cell{' ', 0x07}));
    // The clear is kept on the page as a flag with its attribute, and this is compared apart from
    // the cells.
    EXPECT_TRUE(screen.page.cleared);
    EXPECT_EQ(screen.page.clearAttribute, 0x17);
    EXPECT_EQ(UsedRows(screen), 25);  // the cleared screen's rows are blue
    Screen avatar = MakeScreen(ScreenMode::Avatar);
    DrawBytes(avatar, "AB\x16\x01\x1e\x0c");  // 0C clears in the attribute in force, then sets 03
    EXPECT_EQ(CellAt(avatar, 0, 0), (Cell{' ', 0x1E}));
    EXPECT_EQ(PenAttribute(avatar.terminal.pen), 0x03);
}

// Numbers of any length saturate and reach the page's last row; selectors
// other than 0, 1 and 2 erase nothing.
TEST(ScreenModel, NumbersAndSelectorsAtTheirEdges) {
    // Leaves the cursor on the C, row 0, column 2. The Z that follows must replace just that
    // letter, which shows that the ignored erase neither blanked anything nor moved the cursor.
    const std::string twoRows = "ABCDEFGH\r\n12345678\x1b[1;3H";
    // clang-format off
    RunCases(ScreenMode::Ansi, {
        {"row 10,000 is reached", "\x1b[10000;1HX", {{9999, 0, "X", 0x07}}, 9999, 1, 0x07},
        {"a long number saturates", "\x1b[" + std::string(40, '9') + "CX\x1b[" + std::string(40, '9') + "AY",
         {{0, 0, "Y", 0x07}, {0, 79, "X", 0x07}}, 0, 1, 0x07},
        {"a parameter text of any length keeps its later fields", "\x1b[" + std::string(1030, '0') + ";5HX",
         {{0, 4, "X", 0x07}}, 0, 5, 0x07},
        {"ED 3 erases nothing", twoRows + "\x1b[3JZ", {{0, 0, "ABZDEFGH", 0x07}, {1, 0, "12345678", 0x07}}, 0, 3, 0x07},
        {"EL 3 erases nothing", twoRows + "\x1b[3KZ", {{0, 0, "ABZDEFGH", 0x07}, {1, 0, "12345678", 0x07}}, 0, 3, 0x07},
        {"ED 4 and EL 9 erase nothing", twoRows + "\x1b[4J\x1b[9KZ",
         {{0, 0, "ABZDEFGH", 0x07}, {1, 0, "12345678", 0x07}}, 0, 3, 0x07},
    });
    // clang-format on
    struct TallCase {
        // Closes in on the page's end from both sides. From row 0, 9,999 down is index 9999, the
        // 10,000th row and still on the page, whereas 10,001 down is past it.
        const char* name;
        std::string input;
        bool pastPage;
    };
    const std::vector<TallCase> tall = {
        {"a move to row 10,000", "\x1b[10000;1HX", false},    {"a move down to row 10,000", "A\x1b[9999BX", false},
        {"a move down to row 10,002", "A\x1b[10001BX", true}, {"a move down past it", "\x1b[20000BX", true},
        {"a position past it", "\x1b[12340fA", true},
    };
    for (const TallCase& c : tall) {
        Screen screen = MakeScreen(ScreenMode::Ansi);
        DrawBytes(screen, c.input);
        EXPECT_EQ(WentPastPage(screen), c.pastPage) << c.name;
    }
}

// A clear leaves the terminal's 25 rows in its attribute, and erases reach
// them; without a clear nothing is known below the rows drawn.
TEST(ScreenModel, ClearedScreenHoldsTwentyFiveRows) {
    // Probes single cells on either side of an edge, such as rows 24 and 25 or columns 1 and 2,
    // where an erase or a clear must stop.
    struct CellCase {
        const char* name;
        std::string input;
        int row;
        int column;
        Cell cell;
    };
    // The X stays on row 0 and the grey erase starts at row 1. So row 0 keeps the clear's blue
    // beside the X, and rows 1 to 24 turn grey although nothing was drawn on them.
    const std::string blueThenErased = "\x1b[44m\x1b[2JX\r\n\x1b[0m\x1b[J";
    // The cursor stands at row 9, column 1 when the erase above runs, and its own cell is
    // included. Column 2 of that row is the first cell to stay blue.
    const std::string erasedAbove = "\x1b[44m\x1b[2J\x1b[10;2H\x1b[0m\x1b[1J";
    // With no clear, the erase still covers the cursor's own row 1, which nothing had been drawn
    // on, and stops there: row 2 stays a grey blank.
    const std::string noClear = "X\r\n\x1b[44m\x1b[J";
    // clang-format off
    const std::vector<CellCase> cases = {
        {"drawn", blueThenErased, 0, 0, {'X', 0x17}}, {"cleared", blueThenErased, 0, 1, {' ', 0x17}},
        {"erased below", blueThenErased, 1, 0, {' ', 0x07}}, {"erased to row 25", blueThenErased, 24, 79, {' ', 0x07}},
        {"row 26 grey, below the cleared screen", blueThenErased, 25, 0, {' ', 0x07}},
        {"erased above", erasedAbove, 0, 0, {' ', 0x07}}, {"erased to the cursor", erasedAbove, 9, 1, {' ', 0x07}},
        {"after the cursor", erasedAbove, 9, 2, {' ', 0x17}}, {"row 25 kept", erasedAbove, 24, 79, {' ', 0x17}},
        {"without a clear: the row erased", noClear, 1, 79, {' ', 0x17}},
        {"without a clear: nothing below", noClear, 2, 0, {' ', 0x07}},
    };
    // clang-format on
    for (const CellCase& c : cases) {
        Screen screen = MakeScreen(ScreenMode::Ansi);
        DrawBytes(screen, c.input);
        EXPECT_EQ(CellAt(screen, c.row, c.column), c.cell) << c.name;
    }
    // 0C under each reading: the colour it clears in, on all 25 rows.
    const std::vector<std::pair<AvatarClear, std::uint8_t>> readings = {
        {AvatarClear::InForce, 0x1E}, {AvatarClear::Cyan, 0x03}, {AvatarClear::Grey, 0x07}};
    for (const auto& [reading, attribute] : readings) {
        Screen screen = MakeScreen(ScreenMode::Avatar);
        // Chosen before drawing, as it decides what the 0C in the input fills with. The art sets
        // 0x1E just before it, so the three readings give three different colours.
        screen.reading.avatarClear = reading;
        DrawBytes(screen, "AB\x16\x01\x1e\x0c");
        EXPECT_EQ(CellAt(screen, 0, 0), (Cell{' ', attribute})) << static_cast<int>(reading);
        EXPECT_EQ(CellAt(screen, 24, 79), (Cell{' ', attribute})) << static_cast<int>(reading);
        EXPECT_EQ(screen.page.height, screenRows);
        // The pen ends at 0x03 under each reading, so the reading changes the blanks the clear
        // leaves and not the colour of what is drawn next.
        EXPECT_EQ(PenAttribute(screen.terminal.pen), 0x03);
    }
}

// The page's own edges, beyond what a screen reaches through its cursor.
TEST(ScreenModel, PageEdges) {
    Page page;
    FillCells(page, 3, 5, 5, Cell{'x', 0x07});  // an empty range reaches no row
    EXPECT_EQ(page.height, 0);
    // Exactly pageRows rows fit, and nothing is reported as dropped. One row more sets
    // droppedBelow, yet the rows that do exist are still filled, as the first cell's new attribute
    // shows.
    FillRowsAbove(page, pageRows, 0x40);
    EXPECT_FALSE(page.droppedBelow);
    EXPECT_EQ(page.height, pageRows);
    EXPECT_EQ(PageCell(page, pageRows - 1, 79), (Cell{' ', 0x40}));
    FillRowsAbove(page, pageRows + 1, 0x20);
    EXPECT_TRUE(page.droppedBelow);
    EXPECT_EQ(PageCell(page, 0, 0), (Cell{' ', 0x20}));
}

// A grey space shows nothing, even when drawn, and neither does a row the cursor merely reached:
// 80 dashes wrap the cursor onto row 2, but two rows are used. A blue space does show, so the last
// case counts its second row and not the grey spaces on the third.
TEST(ScreenModel, UsedRowsEndAtTheLastRowShowingSomething) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 0},
        {"\x1b[5B  \r\n", 0},
        {"x\r\n" + std::string(80, '-'), 2},
        {"x\r\n\x1b[44m \x1b[0m\r\n  ", 2},
    };
    for (const auto& [art, used] : cases) {
        Screen screen = MakeScreen(ScreenMode::Ansi);
        DrawBytes(screen, art);
        EXPECT_EQ(UsedRows(screen), used) << art;
    }
}

TEST(ScreenModel, RepeatedErasesCostNoMoreThanTheirBytes) {
    // Each erase below or above spans the whole page; a model that touched
    // every row each time would do a billion cell writes here.
    std::string art = "\x1b[9999B\x1b[44mx\x1b[5000;1H";
    // Each round erases below in blue, then above in red, and sets blue again for the next one.
    // The cursor stays at row 4999, column 0 throughout.
    for (int i = 0; i < 100000; ++i) art += "\x1b[J\x1b[41m\x1b[1J\x1b[44m";
    Screen screen = MakeScreen(ScreenMode::Ansi);
    DrawBytes(screen, art);
    // The last erase was the red one above, which includes the cursor's cell, so row 4999 is red
    // in column 0 and blue from column 1 on. The rows below are blue, and the x on the page's last
    // row has been erased.
    EXPECT_EQ(CellAt(screen, 0, 0), (Cell{' ', 0x47}));
    EXPECT_EQ(CellAt(screen, 4998, 79), (Cell{' ', 0x47}));
    EXPECT_EQ(CellAt(screen, 4999, 0), (Cell{' ', 0x47}));
    EXPECT_EQ(CellAt(screen, 4999, 1), (Cell{' ', 0x17}));
    EXPECT_EQ(CellAt(screen, 9999, 0), (Cell{' ', 0x17}));
    // After 200,000 erases no more than three fills may remain recorded. A list that kept one
    // entry for each erase would make every later look-up slower.
    EXPECT_LE(screen.page.fillsBelow.size() + screen.page.fillsAbove.size(), 3u);
}

// In CP437 the control bytes have pictures as well: 0x01 is a face and 0x19 an arrow down. 0x00
// becomes an ordinary space, while 0xFF becomes the no-break space.
TEST(ScreenModel, GlyphsInUtf8) {
    const std::vector<std::pair<std::uint8_t, std::string>> glyphs = {
        {0x00, " "},      {0x01, "\u263a"}, {0x19, "\u2193"}, {0x41, "A"},      {0x7F, "\u2302"},
        {0x80, "\u00c7"}, {0xB0, "\u2591"}, {0xC4, "\u2500"}, {0xC9, "\u2554"}, {0xDB, "\u2588"},
        {0xE1, "\u00df"}, {0xFE, "\u25a0"}, {0xFF, "\u00a0"},
    };
    // The cast to int makes a failure print the number; streamed as it is, a std::uint8_t would
    // come out as a raw character.
    for (const auto& [character, text] : glyphs) EXPECT_EQ(GlyphUtf8(character), text) << int{character};
}

TEST(ScreenModel, RendersRowsWithColours) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    DrawBytes(screen, "  \r\n\x1b[1;31;44mA\x1b[0mb  \r\n\r\n\x1b[5;32mc\x1b[0m   ");
    // Blanks at the end of a row are cut, and an empty row is just a reset and a line end. Bold
    // red is written as the bright colour 91, and blink as a 5 at the end. The first three lines
    // take 5 + 27 + 5 = 37 bytes, which is the offset the iCE check uses to get to the last line.
    EXPECT_EQ(RenderScreen(screen),
              "\x1b[0m\n"
              "\x1b[0;91;44mA\x1b[0;37;40mb\x1b[0m\n"
              "\x1b[0m\n"
              "\x1b[0;32;40;5mc\x1b[0m\n");
    // iCE colours: the blink bit is a bright background instead.
    EXPECT_EQ(RenderScreen(screen, ViewLook{true, {}}).substr(37), "\x1b[0;32;100mc\x1b[0m\n");
}

TEST(ScreenModel, RendersOnlyTheMarkedCellsInReverse) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    DrawBytes(screen, "AB\r\nCD");
    // Marks for the first row only: its second and third cells.
    std::vector<bool> marked(80, false);
    // Cell 1 is the B, and cell 2 is a blank after the end of the text. Being marked, that blank
    // must be written out in reverse instead of being cut.
    marked[1] = marked[2] = true;
    // The marks cover 80 cells, one row. The second row lies past their end and has to come out
    // unmarked.
    EXPECT_EQ(RenderScreen(screen, ViewLook{false, marked, 80}),
              "\x1b[0;37;40mA\x1b[0;37;40;7mB \x1b[0m\n"
              "\x1b[0;37;40mCD\x1b[0m\n");
}

struct ViewerRun {
    // Stays -1 when the viewer did not exit by itself, for example when a signal ended it, so a
    // crash matches neither 0 nor 1.
    int status = -1;
    std::string output;
    long peakMemoryKiB = 0;
    // Processor time, user and system together, not time on the clock, so other programs running
    // beside the test disturb it less.
    double cpuSeconds = 0;
};

// Runs the viewer in a child process and gathers its exit status, output, peak memory and
// processor time. The output goes to a file beside the art, not a pipe, because the parent does
// nothing but wait: a pipe that filled up would block the viewer for good.
ViewerRun RunViewer(const std::string& path) {
    std::string outputPath = path + ".out";
    ViewerRun run;
    // Taken before the fork, while it surely names this process. Asked for later in the child, the
    // parent's number could already be another process if this one had ended.
    const pid_t parent = getpid();
    pid_t child = fork();
    if (child == 0) {
        EndWithParent(parent);
        int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Descriptor 1 is standard output, and it stays redirected across the exec.
        dup2(output, 1);
        // The first argument repeats the program's own name, as argv[0]. The list must end in a
        // null pointer, and the cast gives it the pointer type that a variadic call cannot supply.
        execl(KELVORAN_VIEWER, KELVORAN_VIEWER, path.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves at once, without flushing buffers or running
        // exit handlers that the child copied from the test process.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // Repeats the wait when it is interrupted. wait4 is used because it reports the resources of
    // this one child, not the sum over all children so far.
    while (wait4(child, &status, 0, &usage) < 0) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Linux gives ru_maxrss in KiB, so no conversion is needed.
    run.peakMemoryKiB = usage.ru_maxrss;
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    std::ifstream in(outputPath, std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(outputPath.c_str());
    return run;
}

// Writes at least size bytes of art to the file, in slices: a child counts
// its parent's memory up to exec, so no whole copy is kept here.
using ArtWriter = std::function<void(std::ofstream&, std::size_t size)>;

// The returned writer copies the three texts, so it can outlive the call's temporaries. The unit
// must not be empty, or the slice would never grow to its size.
ArtWriter Repeated(const std::string& head, const std::string& unit, const std::string& tail) {
    return [=](std::ofstream& out, std::size_t size) {
        // Holds whole units up to at least 1 MiB, so no sequence is cut where two slices meet. The
        // 11 bytes of "\x1b[99999999B" fit 95,326 times, making 1,048,586 bytes.
        std::string slice;
        while (slice.size() < (std::size_t{1} << 20)) slice += unit;
        out << head;
        for (std::size_t written = 0; written < size; written += slice.size()) out << slice;
        out << tail;
    };
}

// Random bytes, except that 0x1A, which ends the drawing, becomes ESC.
void WriteRandomBytes(std::ofstream& out, std::size_t size) {
    // Seeding on each call makes every file start with the same bytes, so the eighth is the
    // beginning of the whole and the two times can be compared.
    std::mt19937_64 random(20261222);
    std::string slice(std::size_t{1} << 20, '\0');
    for (std::size_t written = 0; written < size; written += slice.size()) {
        // Steps by 8 because each random number supplies eight bytes, lowest first. The slice
        // length must be a multiple of 8 for j to stay inside it.
        for (std::size_t i = 0; i < slice.size(); i += 8) {
            std::uint64_t word = random();
            for (std::size_t j = 0; j < 8; ++j, word >>= 8) {
                auto byte = static_cast<char>(word & 0xFF);
                // About one random byte in 256 would be 0x1A, so without the exchange ANSI art
                // would usually stop within its first few hundred bytes and test almost nothing.
                // ESC also starts more sequences.
                slice[i + j] = byte == '\x1a' ? '\x1b' : byte;
            }
        }
        out << slice;
    }
}

// The viewer as a user runs it, on art that once crashed it, took gigabytes
// or overflowed its counters: it shows the picture, or refuses art that goes
// past the page as soon as it does, stays small, and takes time in proportion
// to the input (an eighth of it against the whole).
TEST(Viewer, HostileArtIsShownInLittleMemoryAndLinearTime) {
    // Shown expects exit status 0 and PastPage 1. Either is for random bytes, where the art may or
    // may not run past the page.
    enum class Outcome { Shown, PastPage, Either };
    struct ViewerCase {
        const char* name;
        std::string shown;  // a piece of the picture; random bytes show no known piece
        std::size_t size;   // bytes of the whole input
        ArtWriter write;
        Outcome outcome;
    };
    constexpr std::size_t MiB = std::size_t{1} << 20;
    // In the cases that are shown, every unit brings the cursor back to the top, so the picture
    // stays small while the work and the counts grow. The 66 MiB of repeats hold 11,534,336 units
    // of 255 line feeds, about 2.9 billion. Their last word is sought because the homed cursor
    // writes it over the first.
    const std::vector<ViewerCase> cases = {
        {"arrows.avt", "", MiB, Repeated("", "\x19\x19\x03 move\r\n", ""), Outcome::PastPage},
        {"down.ans", "", 64 * MiB, Repeated("top", "\x1b[99999999B", "bottom"), Outcome::PastPage},
        {"lines.ans", "", 64 * MiB, Repeated("top", "\n", "bottom"), Outcome::PastPage},
        {"moves.ans", "top", 64 * MiB, Repeated("top", "\x1b[9999B\x1b[99999999A", "bottom"), Outcome::Shown},
        {"repeats.avt", "bottom", 66 * MiB, Repeated("top", "\x19\x0a\xff\x1b[H", "bottom"), Outcome::Shown},
        {"arrows-home.avt", "\u2193\u2193\u2193 move", MiB, Repeated("", "\x19\x19\x03 move\r\n\x1b[H", ""),
         Outcome::Shown},
        {"random.ans", "", 64 * MiB, WriteRandomBytes, Outcome::Either},
        {"random.avt", "", 64 * MiB, WriteRandomBytes, Outcome::Either},
    };
    // A writable array, not a pointer to a literal, since mkdtemp replaces the X's in place with
    // the name it picked.
    char folder[] = "/tmp/kelvoran-view-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    for (const ViewerCase& c : cases) {
        std::string path = std::string(folder) + "/" + c.name;
        double eighthSeconds = 0;
        // The smaller size must run first, as its time is what the larger run is measured against.
        for (std::size_t size : {c.size / 8, c.size}) {
            {
                // The inner block closes the stream, which writes out its buffer, before the
                // viewer opens the file.
                std::ofstream out(path, std::ios::binary);
                c.write(out, size);
            }
            ViewerRun run = RunViewer(path);
            std::remove(path.c_str());
            std::string label = std::string(c.name) + ", " + std::to_string(size / 1024) + " KiB";
            if (c.outcome != Outcome::Either) {
                EXPECT_EQ(run.status, c.outcome == Outcome::Shown ? 0 : 1) << label;
            }
            if (run.status == 0) {
                EXPECT_NE(run.output.find(c.shown), std::string::npos) << label;
            } else {
                // Refused art shows nothing.
                EXPECT_EQ(run.output, "") << label;
            }
            // A sanitized build needs much extra memory of its own, so the limit says something
            // about the viewer only without it.
            if (!sanitizedBuild) {
                // 64 * 1024 KiB is 64 MiB, no more than the largest inputs themselves, so the
                // viewer cannot pass by keeping the whole file in memory beside the picture.
                EXPECT_LT(run.peakMemoryKiB, 64 * 1024) << label;
            }
            if (size == c.size) {
                // Eight times the input should take about 8 times as long, and work growing with
                // the square about 64 times. The factor 16 lies between the two, and the 0.2 s
                // covers runs too short to time well.
                EXPECT_LT(run.cpuSeconds, 16 * eighthSeconds + 0.2)
                    << label << ": " << run.cpuSeconds << " s against " << eighthSeconds << " s for an eighth";
            }
            // Stored after the check, so the whole is compared with its eighth and not with
            // itself.
            eighthSeconds = run.cpuSeconds;
        }
    }
    // rmdir removes nothing but an empty folder. That works because each run has deleted its art
    // file here and its output file in RunViewer.
    rmdir(folder);
}

}  // namespace
