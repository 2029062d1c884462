#include "translator/convert_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "memory_conversion.h"
#include "reference_conversion.h"

namespace {

using namespace std::string_literals;

struct LoopCase {
    const char* name;
    std::string source;
    std::string destination;
    std::size_t marks;
};

std::string Repeated(std::size_t count, char byte) { return std::string(count, byte); }

std::string Concat(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (std::string_view part : parts) joined.append(part);
    return joined;
}

const std::vector<LoopCase>& LoopCases() {
    // clang-format off
    static const std::vector<LoopCase> cases = {
        {"empty source gives one 1A", "", "\x1a", 0},
        {"single byte has no 1A", "A", "A", 0},
        {"leading 1A is read before the first end test", "\x1axy", "\x1axy", 0},
        {"ESC as last byte is copied", "AB\x1b", "AB\x1b", 0},
        {"two different bytes", "AB", "AB", 0},
        {"run ended by the physical end adds 1A", "AA", "AA\x1a", 0},
        {"run of four becomes a repeat code", "AAAAB", "\x19" "A\x04" "B", 1},
        {"run of four at the end", "XAAAA", "X\x19" "A\x04\x1a", 1},
        {"run of three is copied", "XAAA", "XAAA\x1a", 0},
        {"1A stops the conversion", "AB\x1a" "more bytes", "AB", 0},
        {"1A that ends a run does not stop", "AA\x1axy", "AA\x1axy", 0},
        {"run ended by 1A 1A", "AAAA\x1a\x1a" "z", "\x19" "A\x04\x1a", 1},
        {"copied sequence at the very end", "\x1b[2K", "\x1b[2K\x1a", 0},
        {"status report is copied", "\x1b[5nxy", "\x1b[5nxy", 0},
        {"erase in line is copied", "\x1b[2Kxy", "\x1b[2Kxy", 0},
        {"H positioning is copied", "\x1b[10;5Hxy", "\x1b[10;5Hxy", 0},
        {"clear screen at the very end", "\x1b[2J", "\x0c\x16\x01\x07\x1a", 1},
        {"ESC then hello ends at the h", "\x1bhello", "\x1bhello", 0},
        {"254 equal bytes", Concat({Repeated(254, 'A'), "B"}), "\x19" "A\xfe" "B", 1},
        {"255 equal bytes fill one repeat code", Concat({Repeated(255, 'A'), "B"}), "\x19" "A\xff" "B", 1},
        {"one byte over a full repeat code", Concat({Repeated(256, 'A'), "B"}), "\x19" "A\xff" "AB", 1},
        {"three bytes over a full repeat code", Concat({Repeated(258, 'A'), "B"}), "\x19" "A\xff" "AAAB", 1},
        {"four bytes over a full repeat code", Concat({Repeated(259, 'A'), "B"}), "\x19" "A\xff\x19" "A\x04" "B", 2},
        {"two full repeat codes", Concat({Repeated(510, ' '), "B"}), "\x19 \xff\x19 \xff" "B", 2},
        {"ESC inside a sequence is an ordinary byte", "\x1b\x1b[0mX", "\x16\x01\x07X", 1},
        // Only the engine's own letters end a sequence: X, b and c do not.
        {"letters outside the set do not end a sequence", "a\x1b[1X bcmZ", "a\x16\x01\x07Z", 1},
        {"run of ESC bytes is one sequence", "\x1b\x1b\x1b", "\x1b\x1b\x1b\x1a", 0},
        {"1A inside a sequence is an ordinary byte", "\x1b[\x1a" "1mX", "\x16\x01\x07X", 1},
        {"1A right after a sequence does not stop", "\x1b[0m\x1axy", "\x16\x01\x07\x1axy", 1},
        {"AVATAR code bytes in the source are copied", "\x0c\x16\x19", "\x0c\x16\x19", 0},
        {"sequence cut off by the end is kept unmarked", "AB\x1b[12", "AB\x1b[12\x1a", 0},
        {"cut-off sequence holding 1A", "\x1b[\x1a", "\x1b[\x1a\x1a", 0},
        {"colour state carries from one sequence to the next", "\x1b[1;44m\x1b[32mX",
         "\x16\x01\x1f\x16\x01\x1aX", 2},
        {"sequence of exactly 255 bytes is translated", Concat({"\x1b[", Repeated(252, '0'), "mX"}),
         "\x16\x01\x07X", 1},
        {"colour sequence of 256 bytes is too long to translate", Concat({"\x1b[", Repeated(253, '0'), "mX"}),
         Concat({"\x1b[", Repeated(253, '0'), "mX"}), 1},
        {"overlong sequence is copied through its letter with one mark",
         Concat({"\x1b", Repeated(300, '1'), "mZ"}), Concat({"\x1b", Repeated(300, '1'), "mZ"}), 1},
        {"overlong sequence with an unmarked letter", Concat({"\x1b", Repeated(254, ';'), "Hxy"}),
         Concat({"\x1b", Repeated(254, ';'), "Hxy"}), 0},
        {"overlong sequence cut off by the end", Concat({"\x1b", Repeated(400, '9')}),
         Concat({"\x1b", Repeated(400, '9'), "\x1a"}), 0},
        {"all translators in a row", "\x1b[A\x1b[1B\x1b[C\x1b[D\x1b[2J\x1b[3;4f\x1b[0;7m\x1b[sZ",
         "\x16\x03\x16\x04\x16\x06\x16\x05\x0c\x16\x01\x07\x16\x08\x03\x04\x1b[0;7m\x1b[sZ", 7},
    };
    // clang-format on
    return cases;
}

TEST(ConversionLoop, MatchesTheTableAtEveryRefillSize) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{1} << 20}) {
        for (const LoopCase& c : LoopCases()) {
            Converted converted = ConvertBytes(c.source, chunk);
            EXPECT_EQ(converted.output, c.destination) << c.name << " (chunk " << chunk << ")";
            EXPECT_EQ(converted.marks, c.marks) << c.name << " (chunk " << chunk << ")";
        }
    }
}

// The same cases inside a long stretch of plain text, where the scan that
// works on the read buffer meets them rather than the byte-at-a-time loop;
// the plain reference loop judges, as the cases' own ends change there.
TEST(ConversionLoop, TableCasesBehindAndBeforeEventFreeTextMatchThePlainModel) {
    std::string filler;
    while (filler.size() < 1000) filler += "Lorem ipsum dolor sit amet. ";
    filler.resize(1000);
    for (std::size_t chunk : {std::size_t{1} << 20, std::size_t{1200}}) {
        for (const LoopCase& c : LoopCases()) {
            for (const std::string& input : {filler + c.source, filler + c.source + filler}) {
                Converted expected = ReferenceConversion(input);
                Converted converted = ConvertBytes(input, chunk);
                EXPECT_TRUE(converted.output == expected.output) << c.name << " (chunk " << chunk << ")";
                EXPECT_EQ(converted.marks, expected.marks) << c.name << " (chunk " << chunk << ")";
                EXPECT_TRUE(converted.notes == expected.notes) << c.name << " (chunk " << chunk << ")";
            }
        }
    }
}

// The scan sorts the buffer into 64-byte blocks from where it starts; behind
// plain text that is the first byte. Every kind of item the scan handles by
// itself, at every place in a block and across its end: a colour sequence of
// each key length (its second time, so that the table holds it), a blocked
// one, cursor moves, runs short and long. The plain reference loop judges.
TEST(ConversionLoop, ItemsAtEveryPlaceInABlockMatchThePlainModel) {
    std::vector<std::string> items = {"\x1b[5;35;1m", "\x1b[0;2;44m", "\x1b[C", "\x1b[1C", "\x1b[12C", "\x1b[0D",
                                      "\x1b[1A", "\x1b[01B", "\x1b[E", "\x1b[2E", "\x1b[@", "\x1b[3@", Repeated(4, ' '),
                                      Repeated(5, '\xdb'), Repeated(61, '-'), Repeated(67, ' '), Repeated(300, '\xb0'),
                                      // What the notes count: raw codes, kept sequences, 0A and 1A.
                                      "\x16", "\x0c\x19\x19", Repeated(257, '\x16'), "\x1b[K", "\x1b[4m", "\n", "\r\n",
                                      "\x1b[1;32m", "\x1b[1;32;44m"};
    std::string parameters = "1;3;40;4;;0;017;5";
    for (std::size_t length = 1; length <= 17; ++length)
        items.push_back("\x1b[" + parameters.substr(0, length - 1) + "m");
    std::string filler;
    while (filler.size() < 400) filler += "Lorem ipsum dolor sit amet. ";
    for (const std::string& item : items) {
        for (std::size_t place = 300; place < 300 + 2 * 64; ++place) {
            std::string input = item + filler.substr(0, place - item.size()) + item + "x" + filler;
            Converted expected = ReferenceConversion(input);
            Converted converted = ConvertBytes(input);
            ASSERT_TRUE(converted.output == expected.output) << item.size() << "-byte item at " << place;
            ASSERT_EQ(converted.marks, expected.marks) << item.size() << "-byte item at " << place;
            ASSERT_TRUE(converted.notes == expected.notes) << item.size() << "-byte item at " << place;
        }
    }
}

// What the output holds that a reader or a sender may take otherwise than
// the source meant, counted where it is written: at every refill size, behind
// plain text that the scan on the read buffer takes, and by the plain model.
TEST(ConversionLoop, NotesAreCountedWhereTheBytesAreWritten) {
    struct NotesCase {
        const char* name;
        std::string source;
        TranslationNotes notes;  // kept sequences, raw codes, Ctrl-Zs inside, bare LFs
    };
    // clang-format off
    const std::vector<NotesCase> cases = {
        {"plain text", "Hello, world", {}},
        {"raw code bytes, alone and in a short run", "\x0c" "a\x16\x16\x16" "b\x19", {0, 5, 0, 0}},
        {"four equal code bytes are a repeat code", "\x16\x16\x16\x16" "x", {}},
        {"257 x 16: the two past a full repeat code are raw", Repeated(257, '\x16') + "x", {0, 2, 0, 0}},
        {"a sequence right after a raw 16 is kept", "\x16\x1b[sx", {1, 1, 0, 0}},
        {"kept: an other letter, a blocked colour, a long move, the end's cut",
         "\x1b[K\x1b[4m\x1b[5Cx\x1b[1", {4, 0, 0, 0}},
        {"an ESC that ends the text", "A\x1b", {1, 0, 0, 0}},
        {"translated sequences are not kept", "\x1b[1;31m\x1b[A\x1b[2J\x1b[3;4fx", {}},
        {"a Ctrl-Z after a run and after a sequence stands inside", "AAAA\x1axy\x1b[0m\x1az", {0, 0, 2, 0}},
        {"attribute 1A holds one", "\x1b[1;32;44mX", {0, 0, 1, 0}},
        {"the Ctrl-Z that ends the output is not inside", "AA", {}},
        {"bare LFs in text and in an attribute code", "a\nb\r\nc\x1b[1;32md", {0, 0, 0, 2}},
        {"a run of LFs is a repeat code that holds one", "x\n\n\n\ny", {0, 0, 0, 1}},
        {"counted across the writer's pieces", [] { std::string s; for (int i = 0; i < 50000; ++i) s += "ab\nc\r\nAAAA\x1az"; return s; }(),
         {0, 0, 50000, 50000}},
    };
    // clang-format on
    std::string filler;
    while (filler.size() < 1000) filler += "Lorem ipsum dolor sit amet. ";
    for (const NotesCase& c : cases) {
        EXPECT_TRUE(ReferenceConversion(c.source).notes == c.notes) << c.name << " (the plain model)";
        for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
            EXPECT_TRUE(ConvertBytes(c.source, chunk).notes == c.notes) << c.name << " (chunk " << chunk << ")";
            EXPECT_TRUE(ConvertBytes(filler + c.source, chunk).notes == c.notes) << c.name << " behind text";
        }
    }
}

// A colour sequence whose bytes after its first parameter, and the byte
// after it, look like a shorter sequence seen before: only its own bytes,
// from the "[" on, make its key. The plain reference loop judges.
TEST(ConversionLoop, ASequenceThatEndsLikeAnotherIsNotTakenForIt) {
    std::string filler;
    while (filler.size() < 400) filler += "Lorem ipsum dolor sit amet. ";
    for (const std::string& shorter : {"\x1b[;31m"s, "\x1b[31m"s, "\x1b[1;31m"s}) {
        for (const std::string& longer : {"\x1b[0;31m"s, "\x1b[5;31m"s, "\x1b[01;31m"s}) {
            const std::string input =
                filler + shorter + "a\x1b[1;44mb" + longer + std::string(1, '\0') + "c" + longer + "d" + filler;
            Converted expected = ReferenceConversion(input);
            Converted converted = ConvertBytes(input);
            EXPECT_TRUE(converted.output == expected.output) << shorter.substr(1) << " " << longer.substr(1);
            EXPECT_EQ(converted.marks, expected.marks);
        }
    }
}

// A source without end, as a device gives it, and a sink that stops the
// conversion once it holds enough; every drain notes the marks shown so far.
struct EndlessRun {
    std::uint8_t byte;
    std::size_t wanted;
    std::string written;
    std::size_t marksShown = 0;
    std::vector<std::size_t> marksAtDrain;
};

struct Stopped {};

std::size_t FillEndlessly(void* context, std::uint8_t* buffer, std::size_t capacity) {
    std::memset(buffer, static_cast<EndlessRun*>(context)->byte, capacity);
    return capacity;
}

void DrainUntilEnough(void* context, const std::uint8_t* data, std::size_t size) {
    auto& run = *static_cast<EndlessRun*>(context);
    run.written.append(reinterpret_cast<const char*>(data), size);
    run.marksAtDrain.push_back(run.marksShown);
    if (run.written.size() >= run.wanted) throw Stopped{};
}

void ShowMarks(void* context, std::size_t count) { static_cast<EndlessRun*>(context)->marksShown += count; }

TEST(ConversionLoop, EndlessRunIsWrittenWhileItIsRead) {
    for (std::uint8_t byte : {std::uint8_t{0}, std::uint8_t{' '}, std::uint8_t{0x1b + 1}}) {
        EndlessRun run{byte, 300000, {}, 0, {}};
        InputReader reader = MakeInputReader(ByteSource{&run, FillEndlessly});
        OutputWriter writer = MakeOutputWriter(ByteSink{&run, DrainUntilEnough});
        ProgressConsole console{&run, ShowMarks};
        EXPECT_THROW(ConvertStream(reader, writer, console), Stopped);
        ASSERT_GE(run.written.size(), run.wanted);
        std::string code = {'\x19', static_cast<char>(byte), '\xff'};
        std::string expected;
        while (expected.size() < run.written.size()) expected += code;
        expected.resize(run.written.size());
        EXPECT_TRUE(run.written == expected) << int{byte};
        // Before each block goes out, the console shows the mark of every
        // code begun so far: a code's mark is counted before its bytes are
        // written, and the one that finds the block full starts the drain.
        ASSERT_GE(run.marksAtDrain.size(), 4u);
        for (std::size_t i = 0; i < run.marksAtDrain.size(); ++i) {
            std::size_t drained = (i + 1) * writer.buffer.size();
            EXPECT_EQ(run.marksAtDrain[i], drained / 3 + 1) << int{byte} << " drain " << i;
        }
    }
}

TEST(ConversionLoop, ColourStateRestartsForEveryConversion) {
    EXPECT_EQ(ConvertBytes("\x1b[1;31;45mA").output,
              "\x16\x01\x5c"
              "A");
    EXPECT_EQ(ConvertBytes("\x1b[mA").output,
              "\x16\x01\x07"
              "A");
}

TEST(ConversionLoop, LongInputCrossesTheWriterBuffer) {
    // 200,000 groups of "xy" + a colour code: well past any buffer size.
    std::string source;
    std::string expected;
    for (int i = 0; i < 200000; ++i) {
        source += "xy\x1b[0;3" + std::to_string(i % 8) + "m";
        expected += "xy\x16\x01"s + static_cast<char>("\x00\x04\x02\x06\x01\x05\x03\x07"[i % 8]);
    }
    expected += "\x1a";
    Converted converted = ConvertBytes(source, 4093);
    EXPECT_EQ(converted.output, expected);
    EXPECT_EQ(converted.marks, 200000u);
}

}  // namespace
