// The UTF-8 reader, against pages written out by hand.
#include <gtest/gtest.h>

#include <string>

#include "format_case.h"

namespace {

using namespace std::string_literals;

TEST(Utf8Text, Characters) {
    // clang-format off
    RunFormatCases(TextFormat::Utf8, {
        {"block glyphs", "\xe2\x96\x88\xe2\x96\x91\xe2\x94\x80", {{0, 0, "\xdb\xb0\xc4", 0x07}}, 0, 3, 0x07},
        {"letters with accents", "\xc3\xa9\xc3\x87", {{0, 0, "\x82\x80", 0x07}}, 0, 2, 0x07},
        {"the glyphs of 01-1F and 7F are glyphs, not controls", "\xe2\x98\xba\xe2\x86\x90\xe2\x97\x99\xe2\x8c\x82X",
         {{0, 0, "\x01\x1b\x0a\x7fX", 0x07}}, 0, 5, 0x07},
        {"a no-break space is FF", "\xc2\xa0", {{0, 0, "\xff", 0x07}}, 0, 1, 0x07},
        {"the broken bar is |", "\xc2\xa6", {{0, 0, "|", 0x07}}, 0, 1, 0x07},
        {"the last lead of two bytes starts a character", "\xdf\xbf", {{0, 0, "?", 0x07}}, 0, 1, 0x07},
        {"a byte-order mark draws nothing", "\xef\xbb\xbf" "A", {{0, 0, "A", 0x07}}, 0, 1, 0x07},
        {"no glyph in code page 437: ?", "\xe4\xb8\xad\xf0\x9f\x98\x80", {{0, 0, "??", 0x07}}, 0, 2, 0x07},
        {"control bytes draw nothing", "A\x01\x07\x09\x0c\x1e\x7f\x00" "B"s, {{0, 0, "AB", 0x07}}, 0, 2, 0x07},
        {"CR, LF and BS move", "AB\bC\r\nD", {{0, 0, "AC", 0x07}, {1, 0, "D", 0x07}}, 1, 1, 0x07},
        {"a control breaks a sequence off", "\x1b[1\x01" "A", {{0, 0, "A", 0x07}}, 0, 1, 0x07},
        {"ANSI colours and line ends", "\x1b[1;31m\xe2\x96\x88\r\n\x1b[0m\xe2\x96\x84",
         {{0, 0, "\xdb", 0x0C}, {1, 0, "\xdc", 0x07}}, 1, 1, 0x07},
    });
    // clang-format on
}

TEST(Utf8Text, BytesThatStartNoCharacterAreCodePage437) {
    // clang-format off
    RunFormatCases(TextFormat::Utf8, {
        {"a stray continuation byte", "\xb0X", {{0, 0, "\xb0X", 0x07}}, 0, 2, 0x07},
        {"a character broken off", "\xe2\x96X", {{0, 0, "\xe2\x96X", 0x07}}, 0, 3, 0x07},
        {"an overlong form", "\xc0\xaf\xe0\x80\xaf", {{0, 0, "\xc0\xaf\xe0\x80\xaf", 0x07}}, 0, 5, 0x07},
        {"a surrogate", "\xed\xa0\x80", {{0, 0, "\xed\xa0\x80", 0x07}}, 0, 3, 0x07},
        {"past U+10FFFF", "\xf4\x90\x80\x80", {{0, 0, "\xf4\x90\x80\x80", 0x07}}, 0, 4, 0x07},
        {"broken off at the end", "A\xe2\x96", {{0, 0, "A\xe2\x96", 0x07}}, 0, 3, 0x07},
        {"a code page 437 file read as UTF-8", "\xdb\xdb\xdb ", {{0, 0, "\xdb\xdb\xdb", 0x07}}, 0, 4, 0x07},
        {"unless its bytes form a character", "\xdb\xb2", {{0, 0, "?", 0x07}}, 0, 1, 0x07},
        {"an ESC that starts no sequence", "\x1b\xe2\x96\x88", {{0, 0, "\x1b\xdb", 0x07}}, 0, 2, 0x07},
        {"a character's bytes inside a sequence break it off", "\x1b[3\xe2\x96\x88", {{0, 0, "\xdb", 0x07}}, 0, 1, 0x07},
    });
    // clang-format on
}

}  // namespace
