#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "art_generator.h"
#include "memory_conversion.h"
#include "reference_conversion.h"

namespace {

std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
    return hash;
}

// The checksums below were taken when a clear screen was the 0C alone; the
// attribute code it is now followed by is taken out to compare with them.
// Codes are stepped over whole, so that an argument byte 0C is no clear.
std::string WithoutAttributeAfterClear(const std::string& output) {
    std::string result;
    for (std::size_t i = 0; i < output.size();) {
        std::size_t length = 1;
        if (output[i] == '\x19') length = 3;
        if (output[i] == '\x16') length = output.compare(i, 2, "\x16\x08") == 0 ? 4 : output[i + 1] == 1 ? 3 : 2;
        result.append(output, i, length);
        i += length;
        if (output[i - 1] == '\x0c' && length == 1 && output.compare(i, 2, "\x16\x01") == 0) i += 3;
    }
    return result;
}

TEST(Equivalence, GeneratedArtMatchesTheChecksumsMadeWithThePlainLoop) {
    // Taken from the byte-at-a-time loop before the buffer-scanning one replaced it.
    struct Stored {
        ArtKind kind;
        std::uint64_t checksum;
        std::size_t marks;
    };
    const Stored stored[] = {
        {ArtKind::ArtLike, 0xd71279b11b9d85a6ull, 334754},
        {ArtKind::PlainText, 0x4153a7da24f00089ull, 164509},
        {ArtKind::ColourOnly, 0x5eb06d674590196bull, 474931},
    };
    for (const Stored& s : stored) {
        Converted converted = ConvertBytes(GenerateArt(s.kind, 4 << 20, 7));
        EXPECT_EQ(Fnv1a(WithoutAttributeAfterClear(converted.output)), s.checksum) << ArtKindName(s.kind);
        EXPECT_EQ(converted.marks, s.marks) << ArtKindName(s.kind);
    }
    // Art-like input clears the screen; the clear now sets the attribute again.
    EXPECT_EQ(Fnv1a(ConvertBytes(GenerateArt(ArtKind::ArtLike, 4 << 20, 7)).output), 0x8413af3178b08d79ull);
}

TEST(Equivalence, GeneratedArtMatchesThePlainModelAtEveryRefillSize) {
    for (ArtKind kind : {ArtKind::ArtLike, ArtKind::PlainText, ArtKind::ColourOnly}) {
        std::string input = GenerateArt(kind, 300000, 3);
        Converted expected = ReferenceConversion(input);
        for (std::size_t chunk : {std::size_t{1} << 20, std::size_t{4093}, std::size_t{255}, std::size_t{1}}) {
            Converted converted = ConvertBytes(input, chunk);
            EXPECT_TRUE(converted.output == expected.output) << ArtKindName(kind) << " chunk " << chunk;
            EXPECT_EQ(converted.marks, expected.marks) << ArtKindName(kind) << " chunk " << chunk;
        }
    }
}

// Two thousand bytes in which the scan finds no event.
std::string EventlessFiller() {
    std::string filler;
    while (filler.size() < 2000) filler += "abc";
    return filler;
}

// A 0x1A ends the text only when the byte before it starts an item, which
// a lone byte does and the second of a pair does not; a pair is no event for
// the scan, but the plain loop reads it as one run. Wherever the scan hands
// over to the plain loop, at the 0x1A or at the end of a buffer, it must be
// at the item before it.
TEST(Equivalence, EndMarkerAfterALoneByteOrAPairMatchesThePlainModelAtEveryOffset) {
    const std::string filler = EventlessFiller();
    for (const char* before : {"x", "xx"}) {
        for (std::size_t offset = 600; offset < 1030; ++offset) {
            std::string input = filler.substr(0, offset) + before + "\x1a" + "yz" + filler;
            Converted expected = ReferenceConversion(input);
            Converted converted = ConvertBytes(input, 1024);
            ASSERT_TRUE(converted.output == expected.output) << before << " offset " << offset;
            ASSERT_EQ(converted.marks, expected.marks) << before << " offset " << offset;
        }
    }
}

// The scan works close to the end of each buffer; a sequence that ends at
// the buffer's last byte, or at the source's, is the plain loop's.
TEST(Equivalence, SequenceEndingAtEveryPlaceNearTheBufferEndMatchesThePlainModel) {
    const std::string filler = EventlessFiller();
    std::string repeated;
    for (int i = 0; i < 20; ++i) repeated += "0;";
    const std::string sequences[] = {"\x1b[1;31m", "\x1b[2C", "\x1b[" + repeated + "1m", "\x1b[" + repeated + "1H"};
    for (const std::string& sequence : sequences) {
        for (std::size_t offset = 940; offset < 1030; ++offset) {
            for (const std::string& after : {std::string(), "yz" + filler}) {
                std::string input = filler.substr(0, offset) + sequence + after;
                Converted expected = ReferenceConversion(input);
                Converted converted = ConvertBytes(input, 1024);
                ASSERT_TRUE(converted.output == expected.output) << sequence.substr(1) << " offset " << offset;
                ASSERT_EQ(converted.marks, expected.marks) << sequence.substr(1) << " offset " << offset;
            }
        }
    }
}

// Random bytes weighted towards what the loop treats specially: ESC, 0x1A,
// terminators, parameters, long runs and very long sequences.
std::string RandomTricky(std::mt19937& random) {
    static const std::string pieces[] = {"\x1b", "\x1a", "[", ";", "m", "0", "1", "5",    "3",    "7",    "4",
                                         "f",    "J",    "2", "A", "H", "x", " ", "\xdb", "\x19", "\x16", "\x0c"};
    std::string input;
    std::size_t items = random() % 600;
    for (std::size_t i = 0; i < items; ++i) {
        unsigned roll = random() % 100;
        if (roll < 5)
            input.append(random() % 700, pieces[random() % 22][0]);
        else if (roll < 7)
            input.append(1, '\x1b').append(200 + random() % 200, '1');
        else
            input += pieces[random() % 22];
    }
    return input;
}

TEST(Equivalence, RandomTrickyInputMatchesThePlainModel) {
    std::mt19937 random(99);
    for (int round = 0; round < 10000; ++round) {
        std::string input = RandomTricky(random);
        Converted expected = ReferenceConversion(input);
        for (std::size_t chunk : {std::size_t{1} << 20, std::size_t{301}}) {
            Converted converted = ConvertBytes(input, chunk);
            ASSERT_TRUE(converted.output == expected.output) << "round " << round << " chunk " << chunk;
            ASSERT_EQ(converted.marks, expected.marks) << "round " << round << " chunk " << chunk;
        }
    }
}

}  // namespace
