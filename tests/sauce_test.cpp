/*
 * Runs the program on files with and without a SAUCE record and compares the destination byte for
 * byte, in most tests with the count of progress marks too. Small cases spell out the expected
 * bytes; the same table proves Model, which then supplies the expectation for generated art and
 * real screens too large to write down. Record, CommentBlock and Described build both sides: a
 * source carries the record as an editor left it, a destination the same record with new size and
 * types. A source that is a pipe is expected to be converted as plain text throughout.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "art_generator.h"
#include "program_runner.h"
#include "reference_conversion.h"

namespace {

const std::string mark = "\u2592";

// A record as an editor writes it: blank-padded fields, which the converter
// would squeeze into repeat codes if it took them for text.
std::string Record(std::uint8_t commentLines) {
    // Each resize pads up to the offset where the next field starts: 42, 62, 82 and at last 128.
    // The order of the appends is therefore the layout of the record.
    std::string record = "SAUCE00";
    record += "Harbour at dusk";
    record.resize(42, ' ');
    record += "Nobody";
    record.resize(62, ' ');
    record += "Group";
    record.resize(82, ' ');
    record += "20261222";
    // A nonzero value in each of the four bytes makes a size that was only partly overwritten show
    // up in the comparison.
    record += "\x39\x30\x02\x01";          // the size of the ANSI text, every byte in use
    record += std::string("\x00\x01", 2);  // no data type given, ANSI file
    record += std::string("\x50\x00\x19\x00\x00\x00\x00\x00", 8);
    record += static_cast<char>(commentLines);
    record += '\x01';
    record += "IBM VGA";
    record.resize(128, '\0');
    return record;
}

// The record as the destination must hold it: AVATAR, and the given text size.
std::string Described(std::string record, std::uint32_t size) {
    // Lowest byte first: a size of 5 becomes 05 00 00 00 at offsets 90 to 93.
    for (int i = 0; i < 4; ++i) record[90 + static_cast<std::size_t>(i)] = static_cast<char>(size >> (8 * i));
    record[94] = '\x01';
    record[95] = '\x05';
    return record;
}

// Gives 5 + 64 * lines bytes, the size CommentBlockSize works out from the record's count.
std::string CommentBlock(std::size_t lines) {
    std::string block = "COMNT";
    for (std::size_t i = 0; i < lines; ++i) {
        std::string line = "comment line " + std::to_string(i + 1);
        line.resize(64, ' ');
        block += line;
    }
    return block;
}

std::size_t CountMarks(const std::string& console) {
    std::size_t count = 0;
    for (std::size_t at = console.find(mark); at != std::string::npos; at = console.find(mark, at + 1)) ++count;
    return count;
}

// What a run left behind or what Model expects of it, so that the two can be compared field by
// field.
struct Outcome {
    std::string destination;
    std::size_t marks = 0;
};

Outcome ConvertFileWithBinary(const std::string& source) {
    TemporaryFolder folder;
    WriteFile(folder / "PIC.ANS", source);
    RunResult run = RunKelvoran({{"PIC.ANS"}, folder.path});
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros only work in functions that return
    // void.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.console.find("Program complete."), std::string::npos);
    return {ReadFile(folder / "PIC.avt"), CountMarks(run.console)};
}

bool HasRecord(const std::string& file) {
    // The size test must come first: with fewer than 128 bytes the subtraction would wrap around.
    return file.size() >= 128 && file.compare(file.size() - 128, 7, "SAUCE00") == 0;
}

// The size of the comment block in front of the record, 0 when it has none.
std::size_t CommentBlockSize(const std::string& file) {
    // Call this only when HasRecord holds, or the subtraction wraps around.
    std::size_t recordStart = file.size() - 128;
    // The cast matters for counts above 127: where char is signed, 255 would otherwise be read as
    // -1.
    std::size_t block = 5 + std::size_t{64} * static_cast<std::uint8_t>(file[recordStart + 104]);
    // A count of 0 gives a block of 5 and means no comments. The block must fit in front of the
    // record before its start is computed, and COMNT must stand exactly there: a count of 2 in
    // front of a one-line block looks 64 bytes too early and finds none.
    bool present = block > 5 && block <= recordStart && file.compare(recordStart - block, 5, "COMNT") == 0;
    return present ? block : 0;
}

// The rules told the plain way, on the whole file at once.
Outcome Model(const std::string& file) {
    // Without a record at the very end the whole file is text, even if a record stands one byte
    // earlier.
    if (!HasRecord(file)) {
        Converted whole = ReferenceConversion(file);
        return {whole.output, whole.marks};
    }
    std::string record = file.substr(file.size() - 128);
    std::size_t textEnd = file.size() - 128 - CommentBlockSize(file);
    std::string comments = file.substr(textEnd, CommentBlockSize(file));
    // Drops just the one 0x1A that parts text and record. An earlier one stays in the text and
    // ends the conversion there.
    if (textEnd > 0 && file[textEnd - 1] == '\x1a') --textEnd;
    Converted text = ReferenceConversion(file.substr(0, textEnd));
    std::string destination = text.output;
    // The conversion may end in a 0x1A already, as it does after a sequence; a second one would
    // shift the record.
    if (destination.empty() || destination.back() != '\x1a') destination += '\x1a';
    // The recorded size leaves out the closing 0x1A: Hi and a reset sequence become 48 69 16 01 07
    // 1A, which counts as 5.
    auto size = static_cast<std::uint32_t>(destination.size() - 1);
    return {destination + comments + Described(record, size), text.marks};
}

TEST(Sauce, DestinationsOfSmallFixtures) {
    // The 69 letters z take up exactly the 5 + 64 bytes of a one-line comment block, but without
    // COMNT they are text. They become the repeat code 19 z 45, so with Hello the size is 5 + 3 =
    // 8.
    struct SauceCase {
        const char* name;
        std::string source;
        std::string destination;
        std::size_t marks;
    };
    const std::string record = Record(0);
    const std::string oneLine = Record(1);
    // clang-format off
    const std::vector<SauceCase> cases = {
        {"no record", "Hi     there", "Hi\x19 \x05there", 1},
        {"a record one byte from the end is text",
         "Hi\x1a" + record + "!", "Hi", 0},
        {"a record without the 0x1A", "Hello" + record, "Hello\x1a" + Described(record, 5), 0},
        {"0x1A after plain text", "Hello\x1a" + record, "Hello\x1a" + Described(record, 5), 0},
        {"0x1A after a sequence", "Hi\x1b[0m\x1a" + record,
         "Hi\x16\x01\x07\x1a" + Described(record, 5), 1},
        {"0x1A after a run", "Hi     \x1a" + record, "Hi\x19 \x05\x1a" + Described(record, 5), 1},
        {"a comment block", "Art\x1a" + CommentBlock(1) + oneLine,
         "Art\x1a" + CommentBlock(1) + Described(oneLine, 3), 0},
        {"a comment block that starts the file", CommentBlock(1) + oneLine,
         "\x1a" + CommentBlock(1) + Described(oneLine, 0), 0},
        {"a count larger than the block: no comments, the block is text behind the 0x1A",
         "Art\x1a" + CommentBlock(1) + Record(2), "Art\x1a" + Described(Record(2), 3), 0},
        {"a count with no block: those bytes are text",
         "Hello" + std::string(69, 'z') + oneLine, "Hello\x19z\x45\x1a" + Described(oneLine, 8), 1},
        {"a 0x1A inside the text ends it before the record",
         "AB\x1a junk \x1b[1m\x1a" + record, "AB\x1a" + Described(record, 2), 0},
        {"a 0x1A that ends a run inside the text", "AA\x1axy\x1a" + record,
         "AA\x1axy\x1a" + Described(record, 5), 0},
        {"a file that is a record only", record, "\x1a" + Described(record, 0), 0},
        {"a record behind a lone 0x1A", "\x1a" + record, "\x1a" + Described(record, 0), 0},
    };
    // clang-format on
    for (const SauceCase& c : cases) {
        Outcome outcome = ConvertFileWithBinary(c.source);
        EXPECT_EQ(outcome.destination, c.destination) << c.name;
        EXPECT_EQ(outcome.marks, c.marks) << c.name;
        // Holds Model to the same written-out bytes, since later tests trust it where no expected
        // output is spelled out.
        EXPECT_EQ(Model(c.source).destination, c.destination) << c.name;
    }
}

// The screen engine writes a page, not the source's text: the record always
// follows a 0x1A of its own, also when the page's last code ends in a byte 1A.
TEST(Sauce, ScreenEngineWritesTheRecordAfterAnEndOfTextOfItsOwn) {
    // The sizes include the 16 01 07 that opens the page, so Hi counts as 5. Bold green on blue is
    // attribute 1A; its code 16 01 1A adds 3 to make 8, and the 0x1A that ends the text still
    // follows separately.
    struct ScreenCase {
        const char* name;
        std::string source;
        std::string destination;
    };
    const std::string record = Record(0);
    const std::string oneLine = Record(1);
    // clang-format off
    const std::vector<ScreenCase> cases = {
        {"no record", "Hi", "\x16\x01\x07Hi"},
        {"a record after plain text", "Hi\x1a" + record, "\x16\x01\x07Hi\x1a" + Described(record, 5)},
        {"a page ending in the attribute 1A", "Hi\x1b[1;32;44m\x1a" + record,
         "\x16\x01\x07Hi\x16\x01\x1a\x1a" + Described(record, 8)},
        {"a comment block", "Art\x1a" + CommentBlock(1) + oneLine,
         "\x16\x01\x07" "Art\x1a" + CommentBlock(1) + Described(oneLine, 6)},
        {"text behind a 0x1A is not drawn", "AB\x1a junk\x1a" + record, "\x16\x01\x07" "AB\x1a" + Described(record, 5)},
        {"a file that is a record only", record, "\x16\x01\x07\x1a" + Described(record, 3)},
    };
    // clang-format on
    for (const ScreenCase& c : cases) {
        TemporaryFolder folder;
        WriteFile(folder / "PIC.ANS", c.source);
        RunResult run = RunKelvoran({{"--screen", "PIC.ANS"}, folder.path});
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(ReadFile(folder / "PIC.avt"), c.destination) << c.name;
    }
}

TEST(Sauce, LongestCommentBlockBehindTextLongerThanAReadBuffer) {
    // Alternating letters hold no run to shorten, so the text must come out unchanged and can
    // serve as its own expectation.
    std::string text;
    while (text.size() < 200000) text += "ab";
    // 255 is the largest count its byte can hold: a block of 5 + 64 * 255 = 16325 bytes in front
    // of the record.
    const std::string record = Record(255);
    Outcome outcome = ConvertFileWithBinary(text + "\x1a" + CommentBlock(255) + record);
    EXPECT_EQ(outcome.destination, text + "\x1a" + CommentBlock(255) + Described(record, 200000));
}

TEST(Sauce, BundledSampleWithARecordAdded) {
    std::string sample = ReadFile(KELVORAN_EXAMPLES "/studio.ans");
    ASSERT_FALSE(sample.empty());
    const std::string record = Record(2);
    // The sample ends with a sequence, so its conversion ends with the 0x1A already.
    Converted text = ReferenceConversion(sample);
    // The expectation below adds no 0x1A of its own, so it holds only while the converted sample
    // ends in one.
    ASSERT_EQ(text.output.back(), '\x1a');
    Outcome outcome = ConvertFileWithBinary(sample + "\x1a" + CommentBlock(2) + record);
    auto size = static_cast<std::uint32_t>(text.output.size() - 1);
    EXPECT_EQ(outcome.destination, text.output + CommentBlock(2) + Described(record, size));
    EXPECT_EQ(outcome.marks, text.marks);
}

TEST(Sauce, FifoSourceConvertsAsAStream) {
    TemporaryFolder folder;
    ASSERT_EQ(mkfifo((folder / "PIPE.ANS").c_str(), 0600), 0);
    const std::string source = "Hi\x1b[0m\x1a" + Record(0);
    // Opening a FIFO for writing blocks until a reader opens it, so this has to run while the
    // program is running.
    auto feed = [&](pid_t) {
        int fd = open((folder / "PIPE.ANS").c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        // The source is only 135 bytes, few enough for a pipe to take in a single write.
        ASSERT_EQ(write(fd, source.data(), source.size()), static_cast<ssize_t>(source.size()));
        // Closing the only writing end is what lets the program see the end of its input.
        close(fd);
    };
    RunResult run = RunKelvoran({{"PIPE.ANS"}, folder.path, ConsoleKind::Pipe, feed});
    EXPECT_EQ(run.status, 0);
    // The expectation is the plain conversion of all the bytes, not Model: a pipe cannot be
    // searched from its end, so the record gets no treatment of its own.
    EXPECT_EQ(ReadFile(folder / "PIPE.avt"), ReferenceConversion(source).output);
}

TEST(Sauce, GeneratedArtWithEveryKindOfEndingMatchesTheModel) {
    // No record, a record after plain art, after a sequence, after a run of blanks with a matching
    // comment block, and one that counts 4 lines where only 3 stand, so that the block is not
    // taken for comments.
    const std::vector<std::string> endings = {
        "",
        "\x1a" + Record(0),
        "\x1b[0m\x1a" + Record(0),
        "      \x1a" + CommentBlock(3) + Record(3),
        "\x1a" + CommentBlock(3) + Record(4),
    };
    std::uint64_t seed = 1;
    for (ArtKind kind : {ArtKind::ArtLike, ArtKind::PlainText, ArtKind::ColourOnly}) {
        for (const std::string& ending : endings) {
            // Every pairing of kind and ending gets a seed of its own, 1 to 15.
            std::string source = GenerateArt(kind, 70000, seed++) + ending;
            Outcome expected = Model(source);
            Outcome outcome = ConvertFileWithBinary(source);
            EXPECT_EQ(outcome.destination, expected.destination) << ArtKindName(kind) << " " << seed;
            EXPECT_EQ(outcome.marks, expected.marks) << ArtKindName(kind) << " " << seed;
        }
    }
}

// Real screens from outside the repository, most of them with a record.
TEST(Sauce, RealScreensMatchTheModelAndKeepTheirRecords) {
    if (!std::filesystem::is_directory(KELVORAN_CORPUS)) GTEST_SKIP() << "no art at " KELVORAN_CORPUS;
    std::size_t files = 0, records = 0, comments = 0, kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KELVORAN_CORPUS)) {
        std::string extension = entry.path().extension();
        // Lets PIC.ANS and pic.ans both count as screens.
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (extension != ".ans") continue;
        ++files;
        std::string source = ReadFile(entry.path());
        Outcome expected = Model(source);
        Outcome outcome = ConvertFileWithBinary(source);
        EXPECT_EQ(outcome.destination, expected.destination) << entry.path();
        EXPECT_EQ(outcome.marks, expected.marks) << entry.path();
        if (!HasRecord(source)) continue;
        ++records;
        if (CommentBlockSize(source) > 0) ++comments;
        std::string record = source.substr(source.size() - 128);
        // Every field but the three that describe the converted text stays as it was.
        std::string written = outcome.destination.substr(outcome.destination.size() - 128);
        // Bytes 90 to 95 hold the size and the two types. Everything around them must match the
        // source, and the types must read 1 and 5; the size is covered by the comparison with
        // Model above.
        if (written.substr(0, 90) == record.substr(0, 90) && written.substr(96) == record.substr(96) &&
            written.substr(94, 2) == "\x01\x05")
            ++kept;
    }
    // A fixed number, so that an empty or incomplete folder fails instead of passing with little
    // tested. Adding or removing a screen means changing it here.
    EXPECT_EQ(files, 61u);
    EXPECT_EQ(kept, records);
    RecordProperty("files", static_cast<int>(files));
    RecordProperty("records", static_cast<int>(records));
    RecordProperty("withComments", static_cast<int>(comments));
    std::cout << files << " screens, " << records << " with a record, " << comments << " with comments, " << kept
              << " records kept\n";
}

}  // namespace
