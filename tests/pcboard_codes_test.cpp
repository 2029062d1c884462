// The PCBoard reader, against pages written out by hand.
#include <gtest/gtest.h>

#include "format_case.h"

namespace {

// Each case gives the input, the text expected as row, column, characters and attribute, then the
// cursor row, cursor column and attribute left at the end. Kept attributes come back last in,
// first out: 01 is kept, then 02, then 03 is set, so the first @XFF gives 02 for A and the second
// 01 for B. Text that only resembles a code stays on the page unchanged.
TEST(PcboardCodes, ColourCodes) {
    // clang-format off
    RunFormatCases(TextFormat::Pcboard, {
        {"background then foreground", "@X1FHi", {{0, 0, "Hi", 0x1F}}, 0, 2, 0x1F},
        {"a high background is bit 7", "@XC4A", {{0, 0, "A", 0xC4}}, 0, 1, 0xC4},
        {"each code sets the whole attribute", "@X1FA@X07B", {{0, 0, "A", 0x1F}, {0, 1, "B", 0x07}}, 0, 2, 0x07},
        {"lower-case hex is text", "@X1fA", {{0, 0, "@X1fA", 0x07}}, 0, 5, 0x07},
        {"lower-case x is text", "@x1FA", {{0, 0, "@x1FA", 0x07}}, 0, 5, 0x07},
        {"one hex digit is text", "@X1 A", {{0, 0, "@X1 A", 0x07}}, 0, 5, 0x07},
        {"@X00 keeps, @XFF brings back", "@X4EA@X00@X07B@XFFC",
         {{0, 0, "A", 0x4E}, {0, 1, "B", 0x07}, {0, 2, "C", 0x4E}}, 0, 3, 0x4E},
        {"kept attributes nest", "@X01@X00@X02@X00@X03@XFFA@XFFB",
         {{0, 0, "A", 0x02}, {0, 1, "B", 0x01}}, 0, 2, 0x01},
        {"@XFF with nothing kept changes nothing", "@X1E@XFFA", {{0, 0, "A", 0x1E}}, 0, 1, 0x1E},
        {"an @ before a code is text", "@@X1FA", {{0, 0, "@", 0x07}, {0, 1, "A", 0x1F}}, 0, 2, 0x1F},
        {"a code broken off at the end is text", "A@X1", {{0, 0, "A@X1", 0x07}}, 0, 4, 0x07},
        {"a lone @ at the end is text", "A@", {{0, 0, "A@", 0x07}}, 0, 2, 0x07},
        {"ANSI colour still reads", "\x1b[1;31mA@X17B", {{0, 0, "A", 0x0C}, {0, 1, "B", 0x17}}, 0, 2, 0x17},
        {"an @ inside a sequence is its final byte", "\x1b[5@X1FA", {{0, 0, "X1FA", 0x07}}, 0, 4, 0x07},
    });
    // clang-format on
}

// Columns in @POS count from 1 and the expected ones from 0, so @POS:10@ puts C in column 9 and
// leaves the cursor in 10. A C drawn in the last column, 79, takes the cursor to row 1, column 0.
// The @ that breaks off a macro can itself start a code: in @CL@X1FA the text @CL stays and 1F is
// set.
TEST(PcboardCodes, Macros) {
    // clang-format off
    RunFormatCases(TextFormat::Pcboard, {
        {"@CLS@ clears in the attribute in force and homes", "AB@X1F@CLS@C", {{0, 0, "C", 0x1F}}, 0, 1, 0x1F, 0x1F},
        {"@CLREOL@ clears to the row's end", "ABCD\rX@CLREOL@", {{0, 0, "X", 0x07}}, 0, 1, 0x07},
        {"@POS:nn@ moves to column nn", "AB@POS:10@C", {{0, 0, "AB", 0x07}, {0, 9, "C", 0x07}}, 0, 10, 0x07},
        {"@POS:nn@ moves back too", "ABCDEF@POS:3@X", {{0, 0, "ABXDEF", 0x07}}, 0, 3, 0x07},
        {"@POS:1@ and @POS:0@ are the first column", "AB@POS:1@C@POS:0@D", {{0, 0, "DB", 0x07}}, 0, 1, 0x07},
        {"@POS past the row stops at its last column", "@POS:200@C", {{0, 79, "C", 0x07}}, 1, 0, 0x07},
        {"four digits are text", "@POS:1234@", {{0, 0, "@POS:1234@", 0x07}}, 0, 10, 0x07},
        {"no digits are text", "@POS:@", {{0, 0, "@POS:@", 0x07}}, 0, 6, 0x07},
        {"pauses, delays and beeps draw nothing", "@PAUSE@@MORE@@BEEP@@DELAY:10@A", {{0, 0, "A", 0x07}}, 0, 1, 0x07},
        {"a board's own macros are text", "@USER@ @CLS", {{0, 0, "@USER@ @CLS", 0x07}}, 0, 11, 0x07},
        {"macros are upper case", "@cls@", {{0, 0, "@cls@", 0x07}}, 0, 5, 0x07},
        {"a macro broken off, then a code", "@CL@X1FA", {{0, 0, "@CL", 0x07}, {0, 3, "A", 0x1F}}, 0, 4, 0x1F},
    });
    // clang-format on
}

}  // namespace
