// The Ctrl-A reader, against pages written out by hand.
#include <gtest/gtest.h>

#include <string>

#include "format_case.h"

namespace {

// Builds the long runs of pushes and pops for the stack-depth case; a count of zero gives an empty
// string.
std::string Times(int count, const std::string& text) {
    std::string times;
    for (int i = 0; i < count; ++i) times += text;
    return times;
}

// The cases write the lead byte 01 as ^.
void RunCtrlACases(std::vector<FormatCase> cases) {
    // The vector is taken by value, so the rewrite leaves the caller's cases alone. Only inputs
    // are changed, not the expected text, and since each ^ becomes 01, no case here can feed in a
    // literal caret.
    for (FormatCase& c : cases)
        for (char& byte : c.input)
            if (byte == '^') byte = '\x01';
    RunFormatCases(TextFormat::CtrlA, cases);
}

// The digits count colours in ANSI order while attributes hold PC order, so ^4 is blue and gives
// 0x17: background 1 under grey 7. In the case with 64 pushes, red is pushed first and the 64
// greens after it push it out; 64 of the 65 pops bring back green and the last finds nothing, so A
// is 0x02 and not red's 0x04.
TEST(CtrlACodes, Attributes) {
    // clang-format off
    RunCtrlACases({
        {"bright", "^hA", {{0, 0, "A", 0x0F}}, 0, 1, 0x0F},
        {"colour letters in ANSI order", "^rA^gB^yC^bD^mE^cF^kG^wH",
         {{0, 0, "A", 0x04}, {0, 1, "B", 0x02}, {0, 2, "C", 0x06}, {0, 3, "D", 0x01}, {0, 4, "E", 0x05},
          {0, 5, "F", 0x03}, {0, 6, "G", 0x00}, {0, 7, "H", 0x07}}, 0, 8, 0x07},
        {"a colour keeps the bright bit", "^h^rA^gB", {{0, 0, "A", 0x0C}, {0, 1, "B", 0x0A}}, 0, 2, 0x0A},
        {"bright after the colour", "^r^hA", {{0, 0, "A", 0x0C}}, 0, 1, 0x0C},
        {"upper case alike", "^R^HA", {{0, 0, "A", 0x0C}}, 0, 1, 0x0C},
        {"backgrounds in ANSI order", "^4A^1B^6C",
         {{0, 0, "A", 0x17}, {0, 1, "B", 0x47}, {0, 2, "C", 0x37}}, 0, 3, 0x37},
        {"blink and bright background are bit 7", "^iA^n^eB", {{0, 0, "A", 0x87}, {0, 1, "B", 0x87}},
         0, 2, 0x87},
        {"normal is grey on black", "^h^4^i^nA", {{0, 0, "A", 0x07}}, 0, 1, 0x07},
        {"push and pop", "^r^+^gA^-B", {{0, 0, "A", 0x02}, {0, 1, "B", 0x04}}, 0, 2, 0x04},
        {"a push past 64 drops the oldest", "^r^+^g" + Times(64, "^+") + "^b" + Times(65, "^-") + "A",
         {{0, 0, "A", 0x02}}, 0, 1, 0x02},
        {"pops nest, an extra pop changes nothing", "^r^+^g^+^b^-A^-B^-C",
         {{0, 0, "A", 0x02}, {0, 1, "B", 0x04}, {0, 2, "C", 0x04}}, 0, 3, 0x04},
    });
    // clang-format on
}

// Operand 0x83 less 0x7F is 4, which takes the cursor from column 1, after A, to column 5. 0xFF
// asks for 128 and stops at 79, where drawing B wraps to row 1, column 0. Literals such as "\x83"
// "B" are split because the hex escape would otherwise take B as a further digit.
TEST(CtrlACodes, MovesClearsAndText) {
    // clang-format off
    RunCtrlACases({
        {"clear in the attribute in force, home", "AB^4^lC", {{0, 0, "C", 0x17}}, 0, 1, 0x17, 0x17},
        {"home", "AB^'C", {{0, 0, "CB", 0x07}}, 0, 1, 0x07},
        {"left", "ABC^<^<X", {{0, 0, "AXC", 0x07}}, 0, 2, 0x07},
        {"right by operand less 7F", "A^\x83" "B", {{0, 0, "A", 0x07}, {0, 5, "B", 0x07}}, 0, 6, 0x07},
        {"right stops at the last column", "^\xff" "B", {{0, 79, "B", 0x07}}, 1, 0, 0x07},
        {"CR, and LF read as the file's own line feeds", "AB^[C^]D", {{0, 0, "CB", 0x07}, {1, 0, "D", 0x07}}, 1, 1,
         0x07},
        {"clear to the row's end", "ABCD\rX^>", {{0, 0, "X", 0x07}}, 0, 1, 0x07},
        {"clear to the screen's end", "ABCD\r\nEF\x1b[A^j", {{0, 0, "AB", 0x07}}, 0, 2, 0x07},
        {"a literal 01", "^aX^A", {{0, 0, "\x01X\x01", 0x07}}, 0, 3, 0x07},
        {"upper-case Z ends the text", "A^ZB^hC", {{0, 0, "A", 0x07}}, 0, 1, 0x07},
        {"lower-case z is unknown: dropped", "A^zB", {{0, 0, "AB", 0x07}}, 0, 2, 0x07},
        {"unknown operands drop both bytes", "A^?^8^\x7f" "B", {{0, 0, "AB", 0x07}}, 0, 2, 0x07},
        {"01 01 is an unknown code", "A^^B", {{0, 0, "AB", 0x07}}, 0, 2, 0x07},
        {"a lone 01 at the end draws nothing", "A^", {{0, 0, "A", 0x07}}, 0, 1, 0x07},
        {"ANSI sequences still read", "^h\x1b[44mA", {{0, 0, "A", 0x1F}}, 0, 1, 0x1F},
        {"a code breaks a sequence off", "\x1b[1^hA", {{0, 0, "A", 0x0F}}, 0, 1, 0x0F},
        {"a Ctrl-Z ends the text too", "A\x1a^hB", {{0, 0, "A", 0x07}}, 0, 1, 0x07},
    });
    // clang-format on
}

}  // namespace
