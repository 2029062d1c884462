#include "translator/cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_conversion.h"

namespace {

struct CursorCase {
    std::string (*translate)(std::string_view);
    std::string sequence;
    std::string returned;
};

TEST(CursorTranslators, TableOfSequences) {
    const std::string unchanged;  // marks an expectation of the sequence itself
    // clang-format off
    const std::vector<CursorCase> cases = {
        {CursorMoveCode, "\x1b[A", "\x16\x03"},
        {CursorMoveCode, "\x1b[1A", "\x16\x03"},
        {CursorMoveCode, "\x1b[B", "\x16\x04"},
        {CursorMoveCode, "\x1b[1B", "\x16\x04"},
        {CursorMoveCode, "\x1b[C", "\x16\x06"},
        {CursorMoveCode, "\x1b[1C", "\x16\x06"},
        {CursorMoveCode, "\x1b[D", "\x16\x05"},
        {CursorMoveCode, "\x1b[1D", "\x16\x05"},
        {CursorMoveCode, "\x1b[2A", unchanged},
        {CursorMoveCode, "\x1b[01A", unchanged},
        {CursorMoveCode, "\x1b[11C", unchanged},
        {CursorMoveCode, "\x1b[ 1D", unchanged},
        {CursorMoveCode, "\x1b" "A", unchanged},
        {CursorMoveCode, "\x1b" "1B", unchanged},
        {CursorMoveCode, "\x1b[?A", unchanged},
        {ScreenClearCode, "\x1b[2J", "\x0c"},
        {ScreenClearCode, "\x1b[J", unchanged},
        {ScreenClearCode, "\x1b[0J", unchanged},
        {ScreenClearCode, "\x1b[1J", unchanged},
        {ScreenClearCode, "\x1b[02J", unchanged},
        {ScreenClearCode, "\x1b" "2J", unchanged},
        {PositionCode, "\x1b[12;40f", "\x16\x08\x0c\x28"},
        {PositionCode, "\x1b[f", "\x16\x08\x01\x01"},
        {PositionCode, "\x1b[;5f", "\x16\x08\x01\x05"},
        {PositionCode, "\x1b[0;0f", "\x16\x08\x01\x01"},
        {PositionCode, "\x1b[7f", "\x16\x08\x07\x01"},
        {PositionCode, "\x1b[7;f", "\x16\x08\x07\x01"},
        {PositionCode, "\x1b[012;0040f", "\x16\x08\x0c\x28"},
        {PositionCode, "\x1b[255;255f", "\x16\x08\xff\xff"},
        {PositionCode, "\x1b[00000000000000000003;4f", "\x16\x08\x03\x04"},
        {PositionCode, "\x1b[256;1f", unchanged},
        {PositionCode, "\x1b[1;256f", unchanged},
        {PositionCode, "\x1b[99999999999999999999;1f", unchanged},
        {PositionCode, "\x1b[1;2;3f", unchanged},
        {PositionCode, "\x1b[?1f", unchanged},
        {PositionCode, "\x1b[1 ;2f", unchanged},
        {PositionCode, "\x1b" "1;2f", unchanged},
        {PositionCode, "\x1b[;;f", unchanged},
    };
    // clang-format on
    for (const CursorCase& c : cases) {
        std::string expected = c.returned.empty() ? c.sequence : c.returned;
        EXPECT_EQ(c.translate(c.sequence), expected) << c.sequence.substr(1);
    }
}

TEST(CursorTranslators, EveryCursorSequenceEarnsAMarkTranslatedOrNot) {
    Converted converted = ConvertBytes("\x1b[A\x1b[2B\x1b[C\x1b[1D\x1b[2J\x1b[J\x1b[5;10f\x1b[1;2;3f\x1b[5;10H\x1b[KX");
    EXPECT_EQ(converted.output,
              "\x16\x03\x1b[2B\x16\x06\x16\x05\x0c\x1b[J\x16\x08\x05\x0a\x1b[1;2;3f\x1b[5;10H\x1b[KX");
    EXPECT_EQ(converted.marks, 8u);
}

}  // namespace
