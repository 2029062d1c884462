/*
 * Checks how a screen is turned into AVATAR codes, first against exact bytes and then by drawing
 * the codes back. The table tests draw ANSI art or AVATAR codes into a Screen, then compare either
 * the encoder's output and counts or the place where a reader's cursor comes to rest. The random
 * test builds its pages cell by cell instead, sets cursor and pen directly, and compares each page
 * with its redrawn output under both line wraps and three readings of a clear.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "same_screen.h"
#include "screen/screen.h"

namespace {

// The page that ANSI art draws, encoded.
EncodedScreen EncodeArt(const std::string& art) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    DrawBytes(screen, art);
    return EncodeScreen(screen);
}

// The same for AVATAR codes, whose repeat code 19 can put a control byte on the page as a glyph:
// 19 1A 01 draws one 1A.
EncodedScreen EncodeAvatar(const std::string& codes) {
    Screen screen = MakeScreen(ScreenMode::Avatar);
    DrawBytes(screen, codes);
    return EncodeScreen(screen);
}

// One page and the exact bytes it must encode to. A page that holds a 00 is built with an explicit
// length, because a plain literal would end at the 00.
struct EncoderCase {
    const char* name;
    std::string page;  // ANSI art, or AVATAR codes when avatar is set
    // Literals are split where the character after a hex escape would be read into it: "\x07" "AB"
    // is three bytes, while "\x07AB" is a single escape too large for a char.
    std::string output;
    // Counts attribute codes and repeats; clears, positions, row fills and cursor steps add
    // nothing. A row of 80 blanks on blue takes 16 01 17, the repeat, 16 01 07 and 16 01 17, so 4.
    std::size_t marks;
    bool avatar = false;
};

// The repeat counts can be worked out by hand: 330 cells are FF and 4B, 255 + 75. A count of 0A,
// 0D or 1A is avoided by shortening a repeat: 281 cells go as 254 + 27, since 255 would leave 26,
// and 265 as 254 + 11, since 255 would leave 10. A run of 26 goes as 25 and one written cell. Rows
// and columns after 16 08 count from 1.
TEST(PageEncoder, SmallPages) {
    // The clear and 24 rows leave the cursor at the start of row 25. What a case appends decides
    // whether the page still fits: one x does, a line end after it goes below.
    std::string rows25 = "\x1b[2J";
    for (int i = 0; i < 24; ++i) rows25 += "x\r\n";
    // The rest of a row filled in the attribute in force, n rows down from there.
    auto filled = [](int rows) {
        // 16 07 fills from the cursor to the row's end, so the result covers rows + 1 rows:
        // filled(24) after AB on the top row reaches row 25, and filled(23) reaches it from row 2.
        std::string codes = "\x16\x07";
        for (int i = 0; i < rows; ++i) codes += "\r\n\x16\x07";
        return codes;
    };
    // clang-format off
    const std::vector<EncoderCase> cases = {
        {"plain text keeps its attribute", "Hi", "\x16\x01\x07Hi", 1},
        {"a full row, then an empty row: no line end, a printed blank",
         std::string(80, 'A') + "\r\nB", "\x16\x01\x07\x19" "A\x50 \r\nB", 2},
        {"a row of 80 equal blanks on blue, the cursor below it",
         "\x1b[44m" + std::string(80, ' '), "\x16\x01\x17\x19 \x50\x16\x01\x07 \r\x16\x01\x17", 4},
        {"a run that crosses full rows", std::string(170, '#'),
         "\x16\x01\x07\x19#\xaa", 2},
        {"runs longer than 255 cells", std::string(330, '#'), "\x16\x01\x07\x19#\xff\x19#\x4b", 3},
        {"a run of exactly 255 blanks takes the next cell's attribute",
         "\x1b[44m" + std::string(255, ' ') + "\x1b[1;33mB", "\x16\x01\x1e\x19 \xff" "B", 2},
        {"three equal cells are no run", "===-", "\x16\x01\x07===-", 1},
        {"blanks take the next cell's attribute, or keep the foreground",
         "\x1b[1;31;44m  X\x1b[0;32;41m   \x1b[0m", "\x16\x01\x1c  X\x16\x01\x4c   \x16\x01\x07", 3},
        {"00 and FF are written as blanks, trailing ones on black dropped",
         std::string("a\x00\xff" "b\x00\xff", 6) + "\r\n", "\x16\x01\x07" "a  b\r\n", 1},
        {"blanks keep the attribute in force when it fits, before the next cell's",
         "\x1b[44mA   \x1b[1;33mB", "\x16\x01\x17" "A   \x16\x01\x1e" "B", 2},
        {"blinking blanks on black are written", "\x1b[5m  \x1b[0mx", "\x16\x01\x87  \x16\x01\x07x", 2},
        {"the special glyphs as repeats of one, four or more as one repeat",
         "\x19\x16\x01\x19\x19\x01\x19\x1a\x01\x19\x1b\x01\x19\x19\x02\x19\x1b\x05",
         "\x16\x01\x07\x19\x16\x01\x19\x19\x01\x19\x1a\x01\x19\x1b\x01\x19\x19\x01\x19\x19\x01\x19\x1b\x05", 8, true},
        {"undrawable glyphs become blanks in their background",
         "\x1b[44m\x05\x07\x09\x0b\x0c\x1b[0m\x0c", "\x16\x01\x17\x19 \x05\x16\x01\x07 ", 3},
        {"a clear after drawing", "junk\x1b[2JAB", "\x0c\x16\x01\x07" "AB\x16\x08\x01\x03", 1},
        {"a clear in a coloured attribute: its 25 rows filled in it", "\x1b[44m\x1b[2J\x1b[0mAB",
         "\x0c\x16\x01\x07" "AB\x16\x01\x17" + filled(24) + "\x16\x08\x01\x03\x16\x01\x07", 3},
        {"blanks on black after a clear in colour are written", "\x1b[44m\x1b[2J\x1b[0mX    \r\nZ",
         "\x0c\x16\x01\x07X\x19 \x04\x16\x01\x17\x16\x07\r\n\x16\x01\x07Z\x16\x01\x17" + filled(23) +
             "\x16\x08\x02\x02\x16\x01\x07", 6},
        {"a row erased in black after a clear in colour", "\x1b[44m\x1b[2J\x1b[0m\x1b[K\r\nA",
         "\x0c\x16\x01\x07\x19 PA\x16\x01\x17" + filled(23) + "\x16\x08\x02\x02\x16\x01\x07", 4},
        {"blinking on red: filled, blink kept in the attribute", "\x1b[5;41m\x1b[2J",
         "\x0c\x16\x01\xc7" + filled(24) + "\x16\x08\x01\x01", 1},
        {"blinking red on black: filled too", "\x1b[5;31m\x1b[2J",
         "\x0c\x16\x01\x87" + filled(24) + "\x16\x08\x01\x01\x16\x01\x84", 2},
        {"an erase below after a clear reaches row 25; its last blank filled, not written",
         "\x1b[44m\x1b[2JX\r\n\x1b[0m\x1b[J",
         "\x0c\x16\x01\x17X\x16\x07\r\n\x16\x01\x07\x19 \xff\x19 \xff\x19 \xff\x19 \xff\x19 \xff"
         "\x19 \xff\x19 \xff\x19 \x38\x16\x07\x16\x08\x02\x01", 10},
        {"empty rows skipped by a position where it is shorter", "\x1b[2JA\r\n\r\nB\r\n\r\n\r\nC\x1b[10;1HD",
         "\x0c\x16\x01\x07" "A\r\n\r\nB\x16\x08\x06\x01" "C\x16\x08\x09\x01\x16\x04" "D\x16\x08\x09\x02\x16\x04", 1},
        {"after a full row, one printed blank and a line end are shorter", "\x1b[2J" + std::string(80, '=') +
         "\r\nB\x1b[6;1HC", "\x0c\x16\x01\x07\x19=P \r\nB\x16\x08\x06\x01" "C\x16\x08\x06\x02", 2},
        {"blanks that show already passed by a position, column 26 from 25", "\x1b[2J\x1b[3;26HX",
         "\x0c\x16\x08\x03\x19\x16\x01\x07 X\x16\x08\x03\x1b", 1},
        {"a line end and two blanks are no longer", "\x1b[2JA\r\n  B",
         "\x0c\x16\x01\x07" "A\r\n  B\x16\x08\x02\x04", 1},
        {"a line end and three blanks are", "\x1b[2JA\r\n   B",
         "\x0c\x16\x01\x07" "A\x16\x08\x02\x04" "B\x16\x08\x02\x05", 1},
        {"a repeat count is never 26", std::string(26, '#') + " " + std::string(281, '*'),
         "\x16\x01\x07\x19#\x19# \x19*\xfe\x19*\x1b", 4},
        {"a repeat count is never 10 or 13", std::string(10, '#') + " " + std::string(13, '*') + " " + std::string(265, '='),
         "\x16\x01\x07\x19#\x09# \x19*\x0c* \x19=\xfe\x19=\x0b", 5},
        {"a position is never in row 13 or column 10: a step down, a cell written again", "\x1b[2J\x1b[13;10HX",
         "\x0c\x16\x08\x0c\x09\x16\x04\x16\x01\x07 X\x16\x08\x0c\x0b\x16\x04", 1},
        {"a blank never takes attribute 0A", "\x1b[1;32;44mA\x1b[40m  \x1b[44mB",
         "\x16\x01\x1a" "A\x16\x01\x07  \x16\x01\x1a" "B", 3},
        {"a position is never in column 26", "\x1b[2JABCDE\x1b[1;26H",
         "\x0c\x16\x01\x07" "ABCDE\x16\x08\x01\x19 ", 1},
        {"a blank never takes attribute 1A", "\x1b[1;32mA\x1b[44m  \x1b[0mB",
         "\x16\x01\x0a" "A\x16\x01\x17  \x16\x01\x07" "B", 3},
        {"kept: the glyph 1A and a printed cell in attribute 1A", "\x16\x01\x1a\x19\x1a\x01",
         "\x16\x01\x1a\x19\x1a\x01", 2, true},
        {"a lone ESC is its glyph", "A\x1bxB", "\x16\x01\x07" "A\x19\x1b\x01xB", 2},
        {"a clear in black needs no code before it", "\x1b[31m\x1b[2J" "A", "\x0c\x16\x01\x04" "A\x16\x08\x01\x02", 1},
        {"25 rows after a clear: no last line end, the cursor placed", rows25 + "x\x1b[3;5H",
         "\x0c\x16\x01\x07" + [] { std::string r; for (int i = 0; i < 24; ++i) r += "x\r\n"; return r; }() +
             "x\x16\x08\x03\x05", 1},
        {"25 rows after a clear, the cursor below them: a line end, as the source scrolls", rows25 + "x\r\n",
         "\x0c\x16\x01\x07" + [] { std::string r; for (int i = 0; i < 25; ++i) r += "x\r\n"; return r; }(), 1},
        {"26 rows after a clear: the cursor follows with line ends", rows25 + "x\r\ny",
         "\x0c\x16\x01\x07" + [] { std::string r; for (int i = 0; i < 25; ++i) r += "x\r\n"; return r; }() + "y", 1},
        {"a page that ends mid-row", "Choice? ", "\x16\x01\x07" "Choice? ", 1},
        {"a cursor moved back on the last row: its cells written again", "Name: ____\x1b[4D",
         "\x16\x01\x07Name: \x19_\x04\rName: ", 2},
        {"a cursor back at the start of the last row", "AB\r", "\x16\x01\x07" "AB\r", 1},
        {"a cursor left below the last row", "AB\r\n\r\n\x1b[3C", "\x16\x01\x07" "AB\r\n\r\n   ", 1},
        {"a cursor below a full last row", std::string(80, 'Z') + "\r\n\x1b[2C",
         "\x16\x01\x07\x19Z\x50 \r\n  ", 2},
        {"a cursor on a full last row: brought back up and right", std::string(80, 'Z') + "\x1b[A\x1b[5C",
         "\x16\x01\x07\x19ZP\x16\x03\r\x16\x06\x16\x06\x16\x06\x16\x06\x16\x06", 2},
        {"a cursor above the last row stays where the drawing ends", "A\r\nB\x1b[A",
         "\x16\x01\x07" "A\r\nB\r\n", 1},
        {"the attribute in force at the end is the source's", "A\x1b[1;33;41m", "\x16\x01\x07" "A\x16\x01\x4e", 2},
        {"nothing drawn", "", "\x16\x01\x07", 1},
    };
    // clang-format on
    for (const EncoderCase& c : cases) {
        EncodedScreen encoded = c.avatar ? EncodeAvatar(c.page) : EncodeArt(c.page);
        // EXPECT rather than ASSERT, so one wrong case does not hide those after it.
        EXPECT_EQ(encoded.output, c.output) << c.name;
        EXPECT_EQ(encoded.marks, c.marks) << c.name;
        EXPECT_EQ(encoded.pieces, 1u) << c.name;  // a small page goes out in one piece
    }
}

// Where a reader that draws the output leaves its cursor: where its next
// glyph goes, the same under both line wraps except on a full last row, where
// a reader that waits at column 80 ends one row higher (on the top row, on
// it).
TEST(PageEncoder, ReadersCursorEndsWhereTheCodesCanBringIt) {
    // The expected cell counts from 0, while positions in ANSI art count from 1: \x1b[3;5H is row
    // 2, column 4.
    struct CursorCase {
        const char* name;
        std::string art;
        int row;
        int column;
        // -1 means the same cell is expected under both wraps. A case that sets it may still name
        // the immediate cell: from the top row a reader cannot go higher, so both end at 0, 5.
        int deferredRow = -1;  // where it differs under the deferred wrap
        int deferredColumn = -1;
    };
    std::string rows25 = "\x1b[2J";
    for (int i = 0; i < 24; ++i) rows25 += "x\r\n";
    const std::string full(80, 'Z');
    // clang-format off
    const std::vector<CursorCase> cases = {
        {"the end of the drawing", "Hi", 0, 2},
        {"after a clear, 25 rows fit: placed, up too", rows25 + "x\x1b[3;5H", 2, 4},
        {"after a clear, below 25 rows: follows the line ends", rows25 + "x\r\n", 25, 0},
        {"after a clear, 26 rows, the cursor moved up: brought up", rows25 + "x\r\ny\x1b[3;5H", 2, 4},
        {"26 rows, the cursor moved up past the last 25: stays on the last row", rows25 + "x\r\ny\x1b[1;5H", 25, 1},
        {"moved back on the last row", "Name: ____\x1b[4D", 0, 6},
        {"back at the start of the last row", "AB\r", 0, 0},
        {"below the last row", "AB\r\n\r\n\x1b[3C", 2, 3},
        {"below a full last row", full + "\r\n\x1b[2C", 2, 2},
        {"right after a full last row", full, 1, 0},
        {"on a full last row: brought back", full + "\x1b[A\x1b[5C", 0, 5, 0, 5},
        {"on a full last row below another", "x\r\n" + full + "\x1b[A\x1b[5C", 1, 5, 0, 5},
        {"on a last row filled by an erase", "ABC\x1b[44m\x1b[K", 0, 3, 0, 3},
        {"at the start of a full last row", std::string(80, 'A') + "\x1b[A", 0, 0},
        {"above the last row: where the drawing ends", "A\r\nB\x1b[A", 2, 0},
        {"below the page's last row: where the drawing ends", "A\x1b[20000B\x1b[5C", 1, 0},
    };
    // clang-format on
    for (const CursorCase& c : cases) {
        Screen screen = MakeScreen(ScreenMode::Ansi);
        DrawBytes(screen, c.art);
        for (LineWrap wrap : {LineWrap::Immediate, LineWrap::Deferred}) {
            Screen drawn = DrawEncoded(screen, wrap);
            // After a glyph in column 80 a deferred reader still stands on that row with the wrap
            // pending, while an immediate one is already on the next. Adding 1 to the row and
            // taking column 0 makes the two comparable: a single full row gives 1, 0 for both.
            bool pending = drawn.terminal.wrapPending;
            // The codes leave a full last row by going up one. The immediate reader starts that
            // step from the row below, the deferred one from the full row itself, so for a full
            // row 1 they end in rows 1 and 0.
            bool apart = wrap == LineWrap::Deferred && c.deferredRow >= 0;
            EXPECT_EQ(drawn.terminal.cursorRow + (pending ? 1 : 0), apart ? c.deferredRow : c.row) << c.name;
            EXPECT_EQ(pending ? 0 : drawn.terminal.cursorColumn, apart ? c.deferredColumn : c.column) << c.name;
        }
    }
}

// Every byte of the output belongs to an allowed code or is printable.
std::string FirstForbiddenByte(const std::string& output) {
    // The branches for longer codes add the length of the operands to at, and the loop's own step
    // passes the first byte. An empty result means nothing was refused.
    for (std::size_t at = 0; at < output.size(); ++at) {
        auto byte = static_cast<std::uint8_t>(output[at]);
        // Checked before an operand is read, so a code cut short at the end matches no branch and
        // its 16 or 19 is reported.
        std::size_t rest = output.size() - at - 1;
        if (byte == 0x16 && rest >= 2 && output[at + 1] == 0x01) {
            at += 2;
        } else if (byte == 0x16 && rest >= 3 && output[at + 1] == 0x08) {
            at += 3;
        } else if (byte == 0x16 && rest >= 1 &&
                   (output[at + 1] == 0x03 || output[at + 1] == 0x04 || output[at + 1] == 0x06 ||
                    output[at + 1] == 0x07)) {
            at += 1;
        } else if (byte == 0x19 && rest >= 2) {
            // The repeated glyph and its count are passed over unread, so 19 1B 05 is accepted
            // although a bare 1B is not.
            at += 2;
        } else if (byte == 0x0C || byte == '\r' || byte == '\n') {
        } else if (byte < 0x20 && (byte == 0x05 || byte == 0x07 || (byte >= 0x08 && byte <= 0x0D) || byte == 0x16 ||
                                   byte == 0x19 || byte == 0x1A || byte == 0x1B)) {
            // Control bytes that the condition does not list, such as 01 and 1F, pass as glyphs.
            // The message is in decimal, so 1B shows as 27.
            return "byte " + std::to_string(byte) + " at " + std::to_string(at);
        }
    }
    return "";
}

// Random pages of glyphs that runs, blanks, specials and undrawable cells
// all turn up in, with a random cursor, clear, erase below and attribute in
// force, drawn back under both line wraps and every reading of 0C.
TEST(PageEncoder, RandomPagesDrawBackUnderBothLineWrapsAndEveryClear) {
    // The fixed seed gives the same pages on each run with the same standard library, so a failing
    // trial can be repeated. Another library's distributions may give other pages.
    std::mt19937 random(14);
    // The length is given because the third byte is 00, and it must grow with the literal. Glyphs
    // listed more than once, such as A and DB, come up more often.
    const std::string glyphs = std::string(
        "  \x00\xff"
        "AAAB#\xdb\xdb\xb1\x16\x19\x1a\x1b\x05\x07\x08\x09\x0a\x0b\x0c\x0d\x01\x1f\x7f",
        27);
    // A blank shows only its background and blink, so black and coloured backgrounds appear both
    // with and without blink: 87 blinks on black, F1 on grey.
    const std::uint8_t attributes[] = {0x07, 0x07, 0x0F, 0x17, 0x1E, 0x40, 0x4C, 0x87, 0x70, 0xF1};
    for (int trial = 0; trial < 3000; ++trial) {
        Screen screen = MakeScreen(ScreenMode::Ansi);
        Page& page = screen.page;
        // Drawn after a clear, cells nothing reaches are blanks in its attribute.
        if (random() % 2 == 0) ClearPage(page, attributes[random() % std::size(attributes)]);
        // Up to 30 rows, so some pages fit in the 25 rows that follow a clear and others run past
        // them.
        int rows = std::uniform_int_distribution<int>(0, 30)(random);
        const int changes[] = {2, 4, 100};  // one cell in so many starts a new look
        // With 2 a look lasts about two cells; with 100 it often lasts a whole row, which gives
        // long repeats. The trials take the three values in turn.
        int change = changes[trial % 3];
        for (int row = 0; row < rows; ++row) {
            // One row in four is full outright, because a length drawn from 0 to 80 would seldom
            // reach the last column, where lines wrap.
            int length = std::uniform_int_distribution<int>(0, 3)(random) == 0
                             ? defaultColumns
                             : std::uniform_int_distribution<int>(0, defaultColumns)(random);
            Cell cell{};
            for (int column = 0; column < length; ++column) {
                if (std::uniform_int_distribution<int>(0, change - 1)(random) == 0)
                    cell = Cell{static_cast<std::uint8_t>(glyphs[random() % glyphs.size()]),
                                attributes[random() % std::size(attributes)]};
                FillCells(page, row, column, column + 1, cell);
            }
            if (length == defaultColumns) WrapAsDrawn(page, row);
        }
        if (random() % 4 == 0)
            FillRowsBelow(page, std::uniform_int_distribution<int>(0, rows)(random),
                          attributes[random() % std::size(attributes)]);
        // Chosen apart from where the drawing ended, and up to two rows below both the drawn rows
        // and the page's height, so the encoder meets cursors above, on and below the last row.
        screen.terminal.cursorRow = std::uniform_int_distribution<int>(0, std::max(rows, page.height) + 2)(random);
        screen.terminal.cursorColumn = std::uniform_int_distribution<int>(0, defaultColumns - 1)(random);
        std::uint8_t attribute = attributes[random() % std::size(attributes)];
        // Takes the attribute byte apart into foreground, background, bright and blink: 4C gives
        // 4, 4, true, false and F1 gives 1, 7, false, true.
        screen.terminal.pen =
            Pen{static_cast<std::uint8_t>(attribute & 7), static_cast<std::uint8_t>(attribute >> 4 & 7),
                (attribute & 0x08) != 0, (attribute & 0x80) != 0};
        // Readers differ in the attribute that 0C clears to, and the page must come out the same
        // for each. That is why the output expected in SmallPages sets an attribute after 0C
        // before it writes or fills a cell.
        for (AvatarClear clear : {AvatarClear::InForce, AvatarClear::Cyan, AvatarClear::Grey})
            for (LineWrap wrap : {LineWrap::Immediate, LineWrap::Deferred}) {
                ASSERT_EQ(EncodedDifferences(screen, wrap, clear), std::vector<CellDifference>{})
                    << "trial " << trial << (wrap == LineWrap::Deferred ? " deferred" : " immediate") << " clear "
                    << static_cast<int>(clear);
            }
        // The bytes depend on neither the wrap nor the reading of 0C, so one check per trial is
        // enough.
        ASSERT_EQ(FirstForbiddenByte(EncodeScreen(screen).output), "") << "trial " << trial;
    }
}

}  // namespace
