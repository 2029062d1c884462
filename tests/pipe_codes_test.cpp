// The pipe-code reader, against pages written out by hand.
#include <gtest/gtest.h>

#include "format_case.h"

namespace {

// Codes up to 15 replace the foreground and those from 16 to 31 the background, each leaving the
// other alone: |14 sets 0E, then |17 gives background 17 - 16 = 1, so 1E. From 24 on, the
// background is the code less 24 with the blink bit set, so |28 over 07 gives C7; a following |16
// clears the background but not the blink, which leaves 87. Bars pair up from the left, so in
// |||15A the first two draw one | and the third starts |15.
TEST(PipeCodes, ColourCodes) {
    // clang-format off
    RunFormatCases(TextFormat::Pipe, {
        {"bright foreground", "|15Hi", {{0, 0, "Hi", 0x0F}}, 0, 2, 0x0F},
        {"colours count in PC order", "|04A|01B|06C", {{0, 0, "A", 0x04}, {0, 1, "B", 0x01}, {0, 2, "C", 0x06}},
         0, 3, 0x06},
        {"a dark foreground turns bright off", "|12A|04B", {{0, 0, "A", 0x0C}, {0, 1, "B", 0x04}}, 0, 2, 0x04},
        {"07 is dark, 08 bright", "|15A|07B|08C", {{0, 0, "A", 0x0F}, {0, 1, "B", 0x07}, {0, 2, "C", 0x08}}, 0, 3,
         0x08},
        {"background keeps the foreground", "|14|17A", {{0, 0, "A", 0x1E}}, 0, 1, 0x1E},
        {"foreground keeps the background", "|19|02A", {{0, 0, "A", 0x32}}, 0, 1, 0x32},
        {"24-31 blink on a background", "|28A", {{0, 0, "A", 0xC7}}, 0, 1, 0xC7},
        {"16-23 leave blink as it is", "|28A|16B", {{0, 0, "A", 0xC7}, {0, 1, "B", 0x87}}, 0, 2, 0x87},
        {"the highest code", "|31A", {{0, 0, "A", 0xF7}}, 0, 1, 0xF7},
        {"32 and above are text", "|32A", {{0, 0, "|32A", 0x07}}, 0, 4, 0x07},
        {"one digit is text", "|7A", {{0, 0, "|7A", 0x07}}, 0, 3, 0x07},
        {"|| is one |", "||07A", {{0, 0, "|07A", 0x07}}, 0, 4, 0x07},
        {"||| then a code", "|||15A", {{0, 0, "|", 0x07}, {0, 1, "A", 0x0F}}, 0, 2, 0x0F},
        {"a board's letter codes are text", "|UN|PI", {{0, 0, "|UN|PI", 0x07}}, 0, 6, 0x07},
        {"a code broken off at the end is text", "A|1", {{0, 0, "A|1", 0x07}}, 0, 3, 0x07},
        {"a lone | at the end is text", "A|", {{0, 0, "A|", 0x07}}, 0, 2, 0x07},
        {"ANSI sequences still read", "|09\x1b[44mA\x1b[0m|10B", {{0, 0, "A", 0x19}, {0, 1, "B", 0x0A}}, 0, 2, 0x0A},
        {"a | inside a sequence is its final byte", "\x1b[1|15A", {{0, 0, "15A", 0x07}}, 0, 3, 0x07},
        {"line ends between codes", "|10A\r\n|11B", {{0, 0, "A", 0x0A}, {1, 0, "B", 0x0B}}, 1, 1, 0x0B},
    });
    // clang-format on
}

}  // namespace
