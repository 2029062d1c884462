// The SSE2 tests and their plain fallbacks, each against its rule written
// out byte by byte: the fallbacks are what other processors run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "translator/colour_sequence_table.h"
#include "translator/event_masks.h"

namespace {

// The rules written out byte by byte.
EventMasks LiteralEventMasks(const std::uint8_t* p) {
    EventMasks masks{0, 0, 0, 0};
    for (unsigned i = 0; i < 64; ++i) {
        bool fourEqual = p[i] == p[i + 1] && p[i] == p[i + 2] && p[i] == p[i + 3];
        bool code = p[i] == 0x0C || p[i] == 0x16 || p[i] == 0x19;
        if (p[i] == 0x1B || p[i] == 0x1A || fourEqual || code) masks.events |= std::uint64_t{1} << i;
        if (fourEqual) masks.runs |= std::uint64_t{1} << i;
        if (p[i] == 'm') masks.letters |= std::uint64_t{1} << i;
    }
    for (unsigned i = 64; i <= 80; ++i)
        if (p[i] == 'm') masks.lettersAfter |= std::uint32_t{1} << (i - 64);
    return masks;
}

void ExpectSameMasks(const EventMasks& found, const EventMasks& expected, int round) {
    ASSERT_EQ(found.events, expected.events) << "round " << round;
    ASSERT_EQ(found.runs, expected.runs) << "round " << round;
    ASSERT_EQ(found.letters, expected.letters) << "round " << round;
    ASSERT_EQ(found.lettersAfter, expected.lettersAfter) << "round " << round;
}

// Blocks over a few bytes, so that runs of every length, ESC, 0x1A, m and the
// AVATAR/0 code bytes
// side by side and the bytes next to them (0x19, 0x1C, 0x9B, 0x00, 0xFF, l,
// n: where a carry or a lost high bit would show) all turn up often.
TEST(EventMasks, BothWaysOfSortingAgreeWithTheRule) {
    const std::uint8_t alphabets[][6] = {
        {0x1B, 0x1A, 0x19, 0x1C, 'a', 'a'}, {0x00, 0xFF, 0x80, 0x7F, 0x01, 0x9B}, {0x0C, 0x16, 0x19, 0x0D, 0x18, 0x0C},
        {' ', ' ', ' ', 0xDB, 0x1B, '['},   {'m', 'm', 'l', 'n', 0xED, 0x1B},
    };
    std::mt19937 random(64);
    std::vector<std::uint8_t> block(81);
    for (int round = 0; round < 200000; ++round) {
        const std::uint8_t* letters = alphabets[round % 5];
        std::size_t spread = 1 + static_cast<std::size_t>(round / 5 % 6);
        for (std::uint8_t& byte : block) byte = letters[random() % spread];
        const EventMasks expected = LiteralEventMasks(block.data());
        ExpectSameMasks(PlainEventMasks(block.data()), expected, round);
        ExpectSameMasks(MakeEventMasks(block.data()), expected, round);
    }
}

// The first m at or after each position: in the block, in the 17 bytes
// after it, or none.
TEST(EventMasks, FirstLetterFromEachPosition) {
    std::vector<std::uint8_t> block(81, 'x');
    for (unsigned letter : {0u, 5u, 63u, 64u, 70u, 80u}) {
        std::fill(block.begin(), block.end(), 'x');
        block[letter] = 'm';
        const EventMasks masks = MakeEventMasks(block.data());
        for (unsigned at = 0; at < 64; ++at) {
            if (at <= letter)
                EXPECT_EQ(FirstLetterFrom(masks, at), letter) << "m at " << letter << ", from " << at;
            else
                EXPECT_GE(FirstLetterFrom(masks, at), 81u) << "m at " << letter << ", from " << at;
        }
    }
}

}  // namespace

namespace {

// The colour table's key, made sixteen bytes at once and eight at a time,
// on bytes where an "m" may fall anywhere or nowhere.
TEST(ColourSequenceKey, BothWaysOfMakingItAgree) {
    const std::uint8_t letters[] = {'m', '0', '1', ';', '3', 'm' + 1, 'm' - 1, 0x00, 0xFF, 0x80};
    std::mt19937 random(16);
    std::uint8_t bytes[16];
    for (int round = 0; round < 200000; ++round) {
        std::size_t spread = 2 + static_cast<std::size_t>(round % 9);
        for (std::uint8_t& byte : bytes) byte = letters[random() % spread];
        ColourSequenceKey fast = MakeColourSequenceKey(bytes);
        ColourSequenceKey plain = PlainColourSequenceKey(bytes);
        std::size_t letterAt = 0;
        while (letterAt < 16 && bytes[letterAt] != 'm') ++letterAt;
        const std::size_t length = letterAt >= longestColourKey ? 0 : letterAt + 1;
        ASSERT_EQ(plain.length, length) << "round " << round;
        ASSERT_EQ(fast.length, length) << "round " << round;
        ASSERT_EQ(fast.head, plain.head) << "round " << round;
        ASSERT_EQ(fast.tail, plain.tail) << "round " << round;
        std::uint64_t expectedHead = 0, expectedTail = 0;
        for (std::size_t i = 0; i < length; ++i)
            (i < 8 ? expectedHead : expectedTail) |= std::uint64_t{bytes[i]} << (8 * (i % 8));
        ASSERT_EQ(plain.head, expectedHead) << "round " << round;
        ASSERT_EQ(plain.tail, expectedTail) << "round " << round;
        // Told where the first m is, or that it lies further than a key holds.
        const unsigned where =
            letterAt == 16 ? 17 + static_cast<unsigned>(round % 80) : static_cast<unsigned>(letterAt + 1);
        ColourSequenceKey told = ColourSequenceKeyOfLength(bytes, where);
        ASSERT_EQ(told.length, length) << "round " << round;
        ASSERT_EQ(told.head, expectedHead) << "round " << round;
        ASSERT_EQ(told.tail, expectedTail) << "round " << round;
    }
}

// The scan's lookup, sixteen bytes at once and eight at a time, against the
// table's own entry and comparison, in a table that holds some hundreds of
// the keys the bytes can make and where some entries were taken over.
TEST(ColourSequenceTable, BothWaysOfLookingUpAgree) {
    const std::uint8_t letters[] = {'m', '0', '1', ';', '3', '4', '7'};
    std::mt19937 random(32);
    ColourSequenceTable table;
    std::uint8_t bytes[16];
    for (int round = 0; round < 200000; ++round) {
        for (std::uint8_t& byte : bytes) byte = letters[random() % (round % 4 == 0 ? 7 : 6)];
        const ColourSequenceKey key = MakeColourSequenceKey(bytes);
        ColourSequenceTable::Entry& entry = EntryOf(table.entries.data(), key);
        if (round < 1000 && key.length != 0) Store(entry, key, AttributeChange{0x0F, 0x70, false});
        const ColourSequenceTable::Entry* expected = Holds(entry, key) ? &entry : nullptr;
        const unsigned where = key.length == 0 ? 17 + static_cast<unsigned>(round % 80) : key.length;
        ASSERT_EQ(HeldEntry(table.entries.data(), bytes, where), expected) << "round " << round;
        ASSERT_EQ(PlainHeldEntry(table.entries.data(), bytes, where), expected) << "round " << round;
    }
}

// A key stored in its entry is held there, and found by the scan's lookup
// with its change; a key that differs from it in any one bit is not held.
TEST(ColourSequenceTable, AStoredKeyIsHeldAndNoOtherKeyIs) {
    ColourSequenceTable table;
    const std::string parameters = "0;1;37;44;5;3";
    for (unsigned length = 1; length <= longestColourKey; ++length) {
        std::uint8_t bytes[16] = {};
        for (unsigned i = 0; i + 1 < length; ++i) bytes[i] = static_cast<std::uint8_t>(parameters[i]);
        bytes[length - 1] = 'm';
        const ColourSequenceKey key = MakeColourSequenceKey(bytes);
        ASSERT_EQ(key.length, length);
        ColourSequenceTable::Entry& entry = EntryOf(table.entries.data(), key);
        const AttributeChange change{0x70, static_cast<std::uint8_t>(length), length % 2 == 0};
        Store(entry, key, change);
        EXPECT_TRUE(Holds(entry, key)) << length;
        for (const ColourSequenceTable::Entry* found :
             {HeldEntry(table.entries.data(), bytes, length), PlainHeldEntry(table.entries.data(), bytes, length)}) {
            ASSERT_EQ(found, &entry) << length;
            EXPECT_EQ(found->change.keep, change.keep);
            EXPECT_EQ(found->change.set, change.set);
            EXPECT_EQ(found->change.blocked, change.blocked);
        }
        for (unsigned bit = 0; bit < 8 * longestColourKey; ++bit) {
            ColourSequenceKey other = key;
            (bit < 64 ? other.head : other.tail) ^= std::uint64_t{1} << (bit % 64);
            EXPECT_FALSE(Holds(entry, other)) << length << " bit " << bit;
        }
    }
}

// An empty entry is all zero: no key matches it, whatever its bytes, also
// those that flip to zero and the all-zero key of a sequence whose "m" lies
// further than the key holds.
TEST(ColourSequenceTable, AnEmptyTableHoldsNoKey) {
    ColourSequenceTable table;
    for (std::uint8_t fill : {std::uint8_t{0x00}, std::uint8_t{0x80}, std::uint8_t{0xFF}, std::uint8_t{'0'}}) {
        for (unsigned where = 1; where <= 96; ++where) {
            std::uint8_t bytes[16];
            std::fill(std::begin(bytes), std::end(bytes), fill);
            if (where <= 16) bytes[where - 1] = 'm';
            EXPECT_EQ(HeldEntry(table.entries.data(), bytes, where), nullptr) << int{fill} << " " << where;
            EXPECT_EQ(PlainHeldEntry(table.entries.data(), bytes, where), nullptr) << int{fill} << " " << where;
        }
    }
}

}  // namespace
