#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "translator/event_masks.h"

namespace {

// The rule written out byte by byte.
std::uint64_t LiteralEventMask(const std::uint8_t* p) {
    std::uint64_t mask = 0;
    for (unsigned i = 0; i < 64; ++i) {
        bool fourEqual = p[i] == p[i + 1] && p[i] == p[i + 2] && p[i] == p[i + 3];
        if (p[i] == 0x1B || p[i] == 0x1A || fourEqual) mask |= std::uint64_t{1} << i;
    }
    return mask;
}

// Blocks over a few bytes, so that runs of every length, ESC and 0x1A
// side by side and the bytes next to them (0x19, 0x1C, 0x9B, 0x00, 0xFF:
// where a carry or a lost high bit would show) all turn up often.
TEST(EventMask, BothWaysOfSortingAgreeWithTheRule) {
    const std::uint8_t alphabets[][6] = {
        {0x1B, 0x1A, 0x19, 0x1C, 'a', 'a'},
        {0x00, 0xFF, 0x80, 0x7F, 0x01, 0x9B},
        {' ', ' ', ' ', 0xDB, 0x1B, '['},
    };
    std::mt19937 random(64);
    std::vector<std::uint8_t> block(67);
    for (int round = 0; round < 200000; ++round) {
        const std::uint8_t* letters = alphabets[round % 3];
        std::size_t spread = 1 + static_cast<std::size_t>(round / 3 % 6);
        for (std::uint8_t& byte : block) byte = letters[random() % spread];
        std::uint64_t expected = LiteralEventMask(block.data());
        ASSERT_EQ(PlainEventMask(block.data()), expected) << "round " << round;
        ASSERT_EQ(EventMask(block.data()), expected) << "round " << round;
    }
}

}  // namespace
