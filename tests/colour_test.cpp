#include "translator/colour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "memory_conversion.h"
#include "translator/colour_parameters.h"
#include "translator/colour_sequence_table.h"

void PrintTo(const ColourState& s, std::ostream* out) {
    *out << "{bold " << s.bold << ", blink " << s.blink << ", " << int{s.foreground} << ", " << int{s.background}
         << "}";
}

namespace {

struct ColourCase {
    std::string sequence;
    ColourState before;
    ColourState after;
    std::string returned;
};

const ColourState initial{};
const ColourState boldBlue{true, false, 37, 44};  // after ESC[1;44m
const ColourState red{false, false, 31, 40};      // after ESC[31m
const ColourState blinkRedOnWhite{false, true, 31, 47};

TEST(ColourTranslator, TableOfSequences) {
    // clang-format off
    const std::vector<ColourCase> cases = {
        {"\x1b[0m", initial, {false, false, 37, 40}, "\x16\x01\x07"},
        {"\x1b[1;33;44m", initial, {true, false, 33, 44}, "\x16\x01\x1e"},
        {"\x1b[5;31;47m", initial, {false, true, 31, 47}, "\x16\x01\xf4"},
        {"\x1b[0;1;37m", initial, {true, false, 37, 40}, "\x16\x01\x0f"},
        {"\x1b[34;43;1;5m", initial, {true, true, 34, 43}, "\x16\x01\xe9"},
        {"\x1b[36;41;5m", initial, {false, true, 36, 41}, "\x16\x01\xc3"},
        {"\x1b[32m", boldBlue, {true, false, 32, 44}, "\x16\x01\x1a"},
        {"\x1b[1;0m", initial, {true, false, 37, 40}, "\x16\x01\x0f"},
        {"\x1b[m", red, red, "\x16\x01\x04"},
        {"\x1b[30;37m", initial, {false, false, 37, 40}, "\x16\x01\x07"},
        {"\x1b[7m", red, red, "\x1b[7m"},
        {"\x1b[0;7;1m", red, red, "\x1b[0;7;1m"},
        // Leading zeros hide a parameter: 01 is not bold, 31 still applies.
        {"\x1b[01;31m", initial, {false, false, 31, 40}, "\x16\x01\x04"},
        {"\x1b[31;1m", initial, {true, false, 31, 40}, "\x16\x01\x0c"},
        {"\x1b[1;31m", initial, {true, false, 31, 40}, "\x16\x01\x0c"},
        {"\x1b[0m", blinkRedOnWhite, initial, "\x16\x01\x07"},
        {"\x1b[39m", blinkRedOnWhite, blinkRedOnWhite, "\x16\x01\xf4"},
        {"\x1b[49m", blinkRedOnWhite, blinkRedOnWhite, "\x16\x01\xf4"},
        {"\x1b[31;34m", initial, {false, false, 34, 40}, "\x16\x01\x01"},
        {"\x1b[4m", red, red, "\x1b[4m"},
        {"\x1b[1;7m", red, red, "\x1b[1;7m"},
        // Every blocking parameter, in every place it can stand.
        {"\x1b[2m", initial, initial, "\x1b[2m"},
        {"\x1b[3;1m", initial, initial, "\x1b[3;1m"},
        {"\x1b[1;6;33m", initial, initial, "\x1b[1;6;33m"},
        {"\x1b[1;8m", initial, initial, "\x1b[1;8m"},
        // Odd forms: empty parameters, numbers above 255, brackets and 0x1A inside.
        {"\x1b[;5m", initial, {false, true, 37, 40}, "\x16\x01\x87"},
        {"\x1b[;;m", red, red, "\x16\x01\x04"},
        {"\x1b[007m", red, red, "\x16\x01\x04"},
        {"\x1b[1007;32m", initial, {false, false, 32, 40}, "\x16\x01\x02"},
        {"\x1b[x[1;x;44m", initial, {true, false, 37, 44}, "\x16\x01\x1f"},
        {"\x1b[\x1a;1m", initial, {true, false, 37, 40}, "\x16\x01\x0f"},
        {"\x1b" "5;34m", initial, {false, false, 34, 40}, "\x16\x01\x01"},
        {"\x1b" "1m", initial, initial, "\x16\x01\x07"},
    };
    // clang-format on
    for (const ColourCase& c : cases) {
        ColourState state = c.before;
        EXPECT_EQ(TranslateColourSequence(c.sequence, state), c.returned) << c.sequence.substr(1);
        EXPECT_EQ(state, c.after) << c.sequence.substr(1);
    }
}

TEST(ColourTranslator, EveryStateHasItsOwnAttribute) {
    std::vector<bool> seen(256);
    for (int flags = 0; flags < 4; ++flags)
        for (int fg = 30; fg <= 37; ++fg)
            for (int bg = 40; bg <= 47; ++bg) {
                ColourState state{(flags & 1) != 0, (flags & 2) != 0, static_cast<std::uint8_t>(fg),
                                  static_cast<std::uint8_t>(bg)};
                std::string code = AttributeCode(state);
                ASSERT_EQ(code.substr(0, 2), "\x16\x01");
                auto attribute = static_cast<unsigned char>(code[2]);
                EXPECT_FALSE(seen[attribute]);
                seen[attribute] = true;
                EXPECT_EQ(StateOfAttribute(attribute), state);
            }
}

TEST(ColourTranslator, BlockedSequenceLeavesStateForLaterSequences) {
    // Underline and bold reverse are copied; ESC[32m still starts from red on blue.
    Converted converted = ConvertBytes("\x1b[31;44m\x1b[4m\x1b[1;7m\x1b[32mX");
    EXPECT_EQ(converted.output, "\x16\x01\x14\x1b[4m\x1b[1;7m\x16\x01\x12X");
    EXPECT_EQ(converted.marks, 4u);
}

// The parameter test as written: four texts searched anywhere in the sequence.
bool LiteralHasParameter(const std::string& sequence, int n) {
    std::string digits = std::to_string(n);
    for (const std::string& text : {"[" + digits + "m", ";" + digits + "m", ";" + digits + ";", "[" + digits + ";"})
        if (sequence.find(text) != std::string::npos) return true;
    return false;
}

std::string LiteralTranslate(const std::string& sequence, ColourState& state) {
    for (int n : {2, 3, 4, 6, 7, 8})
        if (LiteralHasParameter(sequence, n)) return sequence;
    if (LiteralHasParameter(sequence, 0)) state = ColourState{};
    if (LiteralHasParameter(sequence, 1)) state.bold = true;
    if (LiteralHasParameter(sequence, 5)) state.blink = true;
    for (int n = 30; n <= 37; ++n)
        if (LiteralHasParameter(sequence, n)) state.foreground = static_cast<std::uint8_t>(n);
    for (int n = 40; n <= 47; ++n)
        if (LiteralHasParameter(sequence, n)) state.background = static_cast<std::uint8_t>(n);
    return AttributeCode(state);
}

TEST(ColourTranslator, OnePassTestAgreesWithTheFourTexts) {
    // Short random strings over the bytes that matter, so that every pattern,
    // overlap and near miss turns up many times.
    const std::string alphabet = "[;m0123456789\x1b\x1ax";
    const std::string digitsHeavy = "0012345789;[;m";
    std::mt19937 random(20261222);
    for (int round = 0; round < 50000; ++round) {
        const std::string& letters = round % 2 ? alphabet : digitsHeavy;
        std::string sequence = "\x1b";
        std::size_t length = random() % 14;
        for (std::size_t i = 0; i < length; ++i) sequence += letters[random() % letters.size()];
        sequence += 'm';
        for (int n = 0; n <= 255; ++n)
            ASSERT_EQ(HasParameter(sequence, n), LiteralHasParameter(sequence, n)) << sequence.substr(1) << " n=" << n;
        ColourState fast{round % 3 == 0, round % 5 == 0, static_cast<std::uint8_t>(30 + round % 8),
                         static_cast<std::uint8_t>(40 + round % 7)};
        ColourState literal = fast;
        ASSERT_EQ(TranslateColourSequence(sequence, fast), LiteralTranslate(sequence, literal)) << sequence.substr(1);
        ASSERT_EQ(fast, literal) << sequence.substr(1);
    }
}

TEST(ColourTranslator, NumbersUpTo255AreParameters) {
    EXPECT_TRUE(HasParameter("\x1b[255m", 255));
    // Only the bytes of the sequence count, not what lies behind them.
    const std::vector<char> cut = {'\x1b', '[', '1'};
    EXPECT_FALSE(HasParameter(std::string_view(cut.data(), cut.size()), 1));
    EXPECT_FALSE(HasParameter(std::string_view("\x1b[1m", 3), 1));
    EXPECT_TRUE(HasParameter("\x1b[1;200;3m", 200));
    EXPECT_FALSE(HasParameter("\x1b[256m", 25));
    EXPECT_FALSE(HasParameter("\x1b[256m", 256));
    EXPECT_FALSE(HasParameter("\x1b[1m", -1));
    EXPECT_FALSE(HasParameter("\x1b[m", 0));
}

}  // namespace

namespace {

// The one-pass read of the plain form ends at the first byte that is neither
// a digit nor ";" (found here by a plain search), and when that is the "m" it
// holds what the search over the whole sequence finds. Bytes lie on both
// sides of the sequence, so that a read that strays past either shows.
TEST(ColourTranslator, PlainFormReadStopsAtItsLetterAndFindsTheWholeSearchsParameters) {
    std::mt19937 random(38);
    const std::string alphabet = "0123456789;;;m:x";
    for (int round = 0; round < 20000; ++round) {
        std::string sequence = "\x1b[";
        for (std::size_t length = random() % 12; length > 0; --length) sequence += alphabet[random() % 16];
        sequence += round % 3 ? "m" : "H";
        const std::string around = "9;" + sequence + "9;m";
        const auto* from = reinterpret_cast<const std::uint8_t*>(around.data()) + 4;
        const auto* limit = reinterpret_cast<const std::uint8_t*>(around.data()) + around.size() - 3;
        const std::uint8_t* stop =
            std::find_if(from, limit, [](std::uint8_t b) { return b != ';' && (b < '0' || b > '9'); });
        ParameterSet found;
        ASSERT_EQ(ScanPlainColourSequence(from, limit, found), stop) << sequence.substr(1);
        if (*stop != 'm') continue;
        const ParameterSet whole =
            FindParameters(std::string_view(around).substr(2, static_cast<std::size_t>(stop - from) + 3));
        ASSERT_TRUE(std::equal(std::begin(found.words), std::end(found.words), std::begin(whole.words)))
            << sequence.substr(1);
    }
    // A limit before the "m" ends the read there, the last field unread.
    const std::string cut = "1;31m";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(cut.data());
    ParameterSet found;
    EXPECT_EQ(ScanPlainColourSequence(bytes, bytes + 4, found), bytes + 4);
    EXPECT_TRUE(found.Has(1));
    EXPECT_FALSE(found.Has(31));
}

TEST(ColourTranslator, UpdateAppliesResetFirstAndTheHighestColours) {
    ColourState state{false, true, 31, 45};
    UpdateColourState("\x1b[44;1;0;33;36m", state);
    EXPECT_EQ(state, (ColourState{true, false, 36, 44}));
    UpdateColourState("\x1b[m", state);
    EXPECT_EQ(state, (ColourState{true, false, 36, 44}));
}

}  // namespace

namespace {

// A colour sequence ESC [ ... m of 3 to 20 bytes, its parameters drawn
// mostly from those that do something, so that many sequences share their
// first bytes and differ only further on. A few hold the bytes next to the
// digits (":" and "/"), which make a sequence other than plain.
std::string RandomColourSequence(std::mt19937& random) {
    static const char* const parameters[] = {"0",  "1",  "5",  "30", "31",  "32",  "33", "34", "35", "36", "37",
                                             "40", "41", "42", "43", "44",  "45",  "46", "47", "39", "49", "",
                                             "01", "7",  "22", "2",  "255", "256", "2:", "3:", "/",  "0<"};
    const std::size_t length = 3 + random() % 18;
    std::string sequence = "\x1b[";
    for (bool first = true;; first = false) {
        std::string next = first ? std::string() : std::string(";");
        next += parameters[random() % std::size(parameters)];
        if (sequence.size() + next.size() + 1 > length) break;
        sequence += next;
    }
    while (sequence.size() + 1 < length) sequence += ';';
    return sequence + 'm';
}

// Every colour sequence the conversion meets is translated by way of its
// table of sequences seen before; a million of them, one after another, must
// come out as the translator gives them without any table.
TEST(ColourTranslator, ConversionWithItsSequenceTableMatchesTheTranslatorOverAMillionSequences) {
    std::mt19937 random(1000000);
    std::string input;
    std::string expected;
    ColourState state;
    bool endsInSequence = false;
    for (int i = 0; i < 1000000; ++i) {
        std::string sequence = RandomColourSequence(random);
        input += sequence;
        expected += TranslateColourSequence(sequence, state);
        endsInSequence = random() % 4 != 0;
        if (!endsInSequence) {
            input += 'x';
            expected += 'x';
        }
    }
    if (endsInSequence) expected += '\x1a';  // the byte after the last sequence is the end
    Converted converted = ConvertBytes(input);
    ASSERT_EQ(converted.output.size(), expected.size());
    auto [at, unused] = std::mismatch(expected.begin(), expected.end(), converted.output.begin());
    EXPECT_TRUE(at == expected.end()) << "first difference at output byte " << (at - expected.begin());
    EXPECT_EQ(converted.marks, 1000000u);
}

// Two sequences that share their first eight bytes after the "[" and the
// table's entry, but not their effect: each, met again after the other took
// the entry, is translated as itself.
TEST(ColourTranslator, SequencesSharingAnEntryAndTheirFirstBytesAreToldApart) {
    const std::string shared = "\x1b[0;1;0;1;";
    const std::string tails = "0123456789;";
    ColourSequenceTable table;
    std::map<const ColourSequenceTable::Entry*, std::string> seen;
    std::mt19937 random(8);
    std::string first;
    std::string second;
    while (second.empty()) {
        std::string sequence = shared;
        for (std::size_t length = 1 + random() % 7; length > 0; --length) sequence += tails[random() % tails.size()];
        sequence += 'm';
        const std::string padded = sequence + std::string(16, '\0');  // the key is read 16 bytes at a time
        const auto* bracket = reinterpret_cast<const std::uint8_t*>(padded.data()) + 2;
        const ColourSequenceKey key = MakeColourSequenceKey(bracket);
        if (key.length == 0) continue;  // too long for the table
        const ColourSequenceTable::Entry* entry = &EntryOf(table.entries.data(), key);
        auto [taken, added] = seen.emplace(entry, sequence);
        ColourState a;
        ColourState b;
        const std::string before = TranslateColourSequence(taken->second, a);
        const std::string after = TranslateColourSequence(sequence, b);
        if (!added && before[0] == '\x16' && after[0] == '\x16' && before != after) {
            first = taken->second;
            second = sequence;
        }
    }
    std::string input;
    std::string expected;
    ColourState state;
    for (const std::string& sequence : {first, second, first, second, second, first}) {
        input += sequence + "x";
        expected += TranslateColourSequence(sequence, state) + "x";
    }
    std::string filler;
    while (filler.size() < 300) filler += "Lorem ipsum dolor sit amet. ";
    for (const std::string& around : {std::string(), filler})
        EXPECT_EQ(ConvertBytes(around + input + around).output, around + expected + around) << first << " " << second;
}

}  // namespace
