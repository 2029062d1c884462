// A conversion ends nothing: a failure, a refusal and success each come back
// to the caller as how the run ends, and the test's process goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "frontend/convert_file.h"
#include "frontend/convert_screen.h"
#include "memory_conversion.h"
#include "program_runner.h"

namespace {

// A reporter whose console is a file the test reads back.
struct FileReporter {
    // Declared before the reporter, so the folder outlives the destructor body that closes the
    // console file inside it.
    TemporaryFolder folder;
    Reporter reporter;
    FileReporter() : reporter(MakeReporter(MessageStyle::Dos, "kelvoran")) {
        reporter.console.fd = open((folder / "console").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        reporter.console.colours = false;
    }
    ~FileReporter() { close(reporter.console.fd); }
    std::string Console() {
        // The flush comes first, since text still held in the console's buffer would be missing
        // from the file.
        FlushConsole(reporter.console);
        return ReadFile(folder / "console");
    }
};

const std::string art = "\x1b[1;33mMenu\x1b[0m    \r\n";

ArtSource Opened(const std::string& path) {
    ArtSource source;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(OpenArtSource(path, source), 0);
    return source;
}

TEST(ConversionResult, BothEnginesReturnSuccessRefusalAndFailure) {
    for (bool screen : {false, true}) {
        // A new reporter for each engine, so that the second pass cannot find the first one's
        // message on the console.
        FileReporter files;
        WriteFile(files.folder / "a.ans", art);
        // Opens the source afresh for each run and gives both engines' ends the same type, so that
        // one set of checks serves both.
        auto convert = [&](const std::string& destination) {
            ArtSource source = Opened(files.folder / "a.ans");
            ConversionNotes notes;
            if (!screen) return ConvertFile(source, destination, files.reporter, notes);
            Screen drawn = MakeScreen(ScreenMode::Ansi);
            // DrawSource returns a value only when the run has to end early; an empty one means
            // the screen can be written.
            EXPECT_FALSE(DrawSource(source, drawn, files.reporter).has_value());
            return WriteScreenFile(source, drawn, destination, files.reporter, notes);
        };
        RunEnd done = convert(files.folder / "a.avt");
        EXPECT_EQ(done.status, 0) << screen;
        EXPECT_FALSE(Failed(done.failure)) << screen;
        if (!screen) {
            EXPECT_EQ(ReadFile(files.folder / "a.avt"), ConvertBytes(art).output);
        }

        // Source and destination are the same file here, so besides the status the art must still
        // be there byte for byte.
        RunEnd refused = convert(files.folder / "a.ans");
        EXPECT_EQ(refused.status, userErrorStatus) << screen;
        EXPECT_EQ(ReadFile(files.folder / "a.ans"), art) << screen;

        // Linux lets this device be opened, but every write to it fails with ENOSPC, so the
        // failure comes from the write.
        RunEnd full = convert("/dev/full");
        EXPECT_EQ(full.failure.operation, FileOperation::Write) << screen;
        EXPECT_EQ(full.failure.error, ENOSPC) << screen;
        EXPECT_NE(files.Console().find("Error, file cannot overwrite itself.\r\r\n"), std::string::npos) << screen;
    }
}

// Art past the page is refused before anything is created.
TEST(ConversionResult, TooTallArtIsRefusedByTheScreenEngine) {
    FileReporter files;
    // The 10000 line feeds put the x on row 10001.
    WriteFile(files.folder / "tall.ans", std::string(10000, '\n') + "x");
    ArtSource source = Opened(files.folder / "tall.ans");
    Screen drawn = MakeScreen(ScreenMode::Ansi);
    std::optional<RunEnd> end = DrawSource(source, drawn, files.reporter);
    // Stops the test here when there is no value, as the next line dereferences it.
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, userErrorStatus);
    EXPECT_EQ(files.Console(), "Error, art too tall for --screen.\r\r\n");
}

}  // namespace
