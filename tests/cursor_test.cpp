/*
 * Checks how ANSI cursor moves, positioning and screen clears become AVATAR codes, and which of
 * them come back as they were. The first two tests call the translators directly, one sequence at
 * a time, with the colour state passed in where it matters. The last two send whole sources
 * through ConvertBytes, where the colour state builds up from earlier sequences and the progress
 * marks are counted as well.
 */
#include "translator/cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_conversion.h"

namespace {

struct CursorCase {
    // A plain function pointer lets one table serve both translators; ScreenClearCode also takes a
    // colour state and so has its own table.
    std::string (*translate)(std::string_view);
    // Literals are split after \x1b where a hex digit follows, as in "\x1b" "A", because the
    // escape would otherwise take that digit in.
    std::string sequence;
    std::string returned;
};

// Moves are translated only with no parameter or exactly "1"; even "01" comes back unchanged.
// Positions become 16 08, row, column: 12;40 gives 0C 28. A missing or zero number counts as 1,
// leading zeros are ignored, and 255 is the largest that fits the byte, so 256 leaves the sequence
// as it was.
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
        // An empty result stands for the sequence itself, so no row can expect a translator to
        // return nothing.
        std::string expected = c.returned.empty() ? c.sequence : c.returned;
        // Dropping the ESC keeps a terminal from acting on the sequence when a failure prints it.
        EXPECT_EQ(c.translate(c.sequence), expected) << c.sequence.substr(1);
    }
}

// A clear screen sets the attribute in force again after the 0C, since an
// AVATAR/0 terminal clears to its own attribute where ANSI keeps the colour.
TEST(CursorTranslators, ClearScreenKeepsTheAttributeInForce) {
    struct ClearCase {
        std::string sequence;
        // The attribute is built from these four values: {true, false, 33, 44} gives 08 for the
        // first flag, 06 for yellow and 10 for blue behind it, together 1E. The second flag adds
        // 80, as in F4.
        ColourState state;
        std::string returned;
    };
    const ColourState initial;
    // clang-format off
    const std::vector<ClearCase> cases = {
        {"\x1b[2J", initial, "\x0c\x16\x01\x07"},
        {"\x1b[2J", {true, false, 33, 44}, "\x0c\x16\x01\x1e"},
        {"\x1b[2J", {false, true, 31, 47}, "\x0c\x16\x01\xf4"},
        {"\x1b[J", initial, "\x1b[J"},
        {"\x1b[0J", initial, "\x1b[0J"},
        {"\x1b[1J", {true, false, 33, 44}, "\x1b[1J"},
        {"\x1b[02J", initial, "\x1b[02J"},
        {"\x1b" "2J", initial, "\x1b" "2J"},
    };
    // clang-format on
    for (const ClearCase& c : cases)
        EXPECT_EQ(ScreenClearCode(c.sequence, c.state), c.returned) << c.sequence.substr(1);
}

// In the last row the reverse sequence is copied with a mark but leaves the carried colours alone,
// so the clear still writes 0A, bright green. The 1A follows because the source ends with a
// sequence.
TEST(CursorTranslators, ClearScreenInAFileWritesTheColoursCarriedSoFar) {
    struct StreamCase {
        std::string source;
        std::string output;
        std::size_t marks;
    };
    // clang-format off
    const std::vector<StreamCase> cases = {
        {"\x1b[2JHello", "\x0c\x16\x01\x07Hello", 1},
        {"\x1b[0m\x1b[2JHello", "\x16\x01\x07\x0c\x16\x01\x07Hello", 2},
        {"\x1b[1;32mX\x1b[2JAB", "\x16\x01\x0aX\x0c\x16\x01\x0a" "AB", 2},
        {"\x1b[1;32m\x1b[7m\x1b[2J", "\x16\x01\x0a\x1b[7m\x0c\x16\x01\x0a\x1a", 3},
    };
    // clang-format on
    for (const StreamCase& c : cases) {
        // Each conversion starts from the initial colours, so the rows do not affect one another.
        Converted converted = ConvertBytes(c.source);
        EXPECT_EQ(converted.output, c.output) << c.source.substr(1);
        EXPECT_EQ(converted.marks, c.marks) << c.source.substr(1);
    }
}

TEST(CursorTranslators, EveryCursorSequenceEarnsAMarkTranslatedOrNot) {
    // Ten sequences give eight marks: those ending in H and K are copied without one, while 2B, J
    // and 1;2;3f are copied with one. The closing X is a lone last byte, which keeps a 1A off the
    // end.
    Converted converted = ConvertBytes("\x1b[A\x1b[2B\x1b[C\x1b[1D\x1b[2J\x1b[J\x1b[5;10f\x1b[1;2;3f\x1b[5;10H\x1b[KX");
    EXPECT_EQ(converted.output,
              "\x16\x03\x1b[2B\x16\x06\x16\x05\x0c\x16\x01\x07\x1b[J\x16\x08\x05\x0a\x1b[1;2;3f\x1b[5;10H\x1b[KX");
    EXPECT_EQ(converted.marks, 8u);
}

}  // namespace
