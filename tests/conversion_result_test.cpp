// A conversion ends nothing: a failure, a refusal and success each come back
// to the caller as how the run ends, and the test's process goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "conversion/convert_art.h"
#include "memory_conversion.h"
#include "program_runner.h"

namespace fs = std::filesystem;

namespace {

// A console that is a file the test reads back.
struct FileConsole {
    // Declared first, so it is destroyed last: the destructor body closes the descriptor before
    // the folder goes.
    TemporaryFolder folder;
    Console console;
    FileConsole() : console(OpenConsole()) {
        console.fd = open((folder / "console").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        console.colours = false;
    }
    ~FileConsole() { close(console.fd); }
    // Flushes first, so that text still held by the console reaches the file before it is read.
    std::string Text() {
        FlushConsole(console);
        return ReadFile(folder / "console");
    }
};

const std::string art = "\x1b[1;33mMenu\x1b[0m    \r\n";

// Runs one whole conversion: opens the source, converts, and closes the source only if its
// descriptor is still non-negative afterwards. A failed open is recorded by EXPECT, which does not
// stop the run.
ConversionReport Convert(FileConsole& files, const std::string& sourceName, Engine engine,
                         const std::string& destination, const OutputFormat& format = avatarFormat) {
    ArtSource source;
    EXPECT_EQ(OpenArtSource(sourceName, source), 0);
    ConversionReport report = ConvertArt(ConversionRequest{source, engine, format, destination, files.console});
    if (source.file.fd >= 0) CloseArtSource(source);
    return report;
}

TEST(ConversionResult, BothEnginesReturnSuccessRefusalAndFailure) {
    for (Engine engine : {Engine::Translation, Engine::Screen}) {
        FileConsole files;
        WriteFile(files.folder / "a.ans", art);
        ConversionReport done = Convert(files, files.folder / "a.ans", engine, files.folder / "a.avt");
        EXPECT_EQ(done.end, ConversionEnd::Converted);
        EXPECT_FALSE(Failed(done.failure));
        // Only the translation engine is held to the exact bytes of the in-memory conversion; for
        // the screen engine just the way the run ends is checked.
        if (engine == Engine::Translation) {
            EXPECT_EQ(ReadFile(files.folder / "a.avt"), ConvertBytes(art).output);
        }

        // Source and destination are the same path. The art must read back unchanged, so the
        // refusal has to come before the destination is truncated.
        ConversionReport refused = Convert(files, files.folder / "a.ans", engine, files.folder / "a.ans");
        EXPECT_EQ(refused.end, ConversionEnd::SameFile);
        EXPECT_EQ(ReadFile(files.folder / "a.ans"), art);

        // On Linux this device opens normally and fails each write with ENOSPC, so the error
        // arises while writing and not while opening.
        ConversionReport full = Convert(files, files.folder / "a.ans", engine, "/dev/full");
        EXPECT_EQ(full.end, ConversionEnd::Stopped);
        EXPECT_EQ(full.failure.operation, FileOperation::Write);
        EXPECT_EQ(full.failure.error, ENOSPC);
        // Nothing is told by the conversion itself.
        EXPECT_EQ(files.Text(), "");
    }
}

// Art past the page is refused before anything is created.
TEST(ConversionResult, TooTallArtIsRefusedByTheScreenEngine) {
    FileConsole files;
    // After 10000 line feeds the x would stand on row 10000, counted from zero.
    WriteFile(files.folder / "tall.ans", std::string(10000, '\n') + "x");
    ConversionReport report = Convert(files, files.folder / "tall.ans", Engine::Screen, files.folder / "tall.avt");
    EXPECT_EQ(report.end, ConversionEnd::TooTall);
    EXPECT_FALSE(fs::exists(files.folder / "tall.avt"));
}

// A format without a translation of its own is written from the drawn page
// by either engine, with its own SAUCE file type.
TEST(ConversionResult, AFormatWithoutATranslationIsSpelledFromThePage) {
    FileConsole files;
    // A SAUCE record is 128 bytes: 7 for the identifier and version, then 121 of filling. Offsets
    // 94 and 95 hold the data type and file type; 1 and 1 mean character data in ANSI. The 1A
    // added below separates art from record.
    std::string record = std::string("SAUCE00") + std::string(121, ' ');
    record[94] = 1;
    record[95] = 1;
    WriteFile(files.folder / "a.ans", art + "\x1a" + record);
    // Both engines write the same destination, so the second pass also replaces an existing file.
    for (Engine engine : {Engine::Translation, Engine::Screen}) {
        ConversionReport report =
            Convert(files, files.folder / "a.ans", engine, files.folder / "b.ans", ansiPageFormat);
        ASSERT_EQ(report.end, ConversionEnd::Converted);
        std::string written = ReadFile(files.folder / "b.ans");
        // Room for at least one byte before the 128-byte record; it also keeps the index computed
        // from the end below within the string.
        ASSERT_GE(written.size(), 129u);
        // The search stops at the end of the page's bytes, so nothing in the record that follows
        // can count as a code.
        EXPECT_EQ(written.substr(0, report.notes.page.bytes).find('\x16'), std::string::npos) << "no AVATAR code";
        // The source began with 1;33 alone. The leading 0 shows that the colour was spelled anew
        // from the page instead of being copied.
        EXPECT_EQ(written.substr(0, 9), "\x1b[0;1;33m");
        EXPECT_EQ(written[written.size() - 128 + 95], sauceAnsiFileType);
    }
}

// The formats are found by name and by a file name's extension in any case.
TEST(ConversionResult, FormatsAreFoundByNameAndExtension) {
    // Comparing addresses requires the lookup to return the shared format object itself, not an
    // equal copy.
    EXPECT_EQ(FormatNamed("avt"), &avatarFormat);
    EXPECT_EQ(FormatNamed("ans"), &ansiFormat);
    EXPECT_EQ(FormatNamed("utf8ans"), &utf8AnsiFormat);
    EXPECT_EQ(FormatNamed("pcb"), &pcBoardFormat);
    EXPECT_EQ(FormatNamed("pipe"), &pipeFormat);
    EXPECT_EQ(FormatNamed("ctrla"), &ctrlAFormat);
    // Names match in exact case, unlike extensions, and an unknown name gives null.
    EXPECT_EQ(FormatNamed("AVT"), nullptr);
    EXPECT_EQ(FormatNamed("asc"), nullptr) << "a format is named by its name, not its extension";
    struct Case {
        const char* name;
        const OutputFormat* format;
    };
    // Only what follows the last dot counts: the dot in the folder name "a.b" is passed over, and
    // "menu.avt.txt" finds nothing. A bare ".avt" does count as an extension, while "avt" and
    // "menuavt" have no dot and give null.
    for (const Case& c : std::vector<Case>{{"MENU.AVT", &avatarFormat},
                                           {"a.b/menu.avt", &avatarFormat},
                                           {".avt", &avatarFormat},
                                           {"menu.Ans", &ansiFormat},
                                           {"MENU.UTF8ANS", &utf8AnsiFormat},
                                           {"menu.pcb", &pcBoardFormat},
                                           {"menu.pipe", &pipeFormat},
                                           {"MAIN.ASC", &ctrlAFormat},
                                           {"avt", nullptr},
                                           {"menuavt", nullptr},
                                           {"menu.avt.txt", nullptr}})
        EXPECT_EQ(FormatOfFileName(c.name), c.format) << c.name;
}

}  // namespace
