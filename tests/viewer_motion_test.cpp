// kelvoran-view --info: whether art animates, and how long it takes to arrive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"

namespace {

RunResult View(const std::vector<std::string>& arguments, const std::string& folder) {
    RunOptions options{arguments, folder};
    options.binary = KELVORAN_VIEW_BINARY;
    return RunKelvoran(options);
}

// The line --info gives on whether the file animates.
std::string AnimatesLine(const std::string& name, const std::string& art) {
    TemporaryFolder folder;
    WriteFile(folder / name, art);
    RunResult run = View({"--info", name}, folder.path);
    EXPECT_EQ(run.status, 0) << run.console;
    std::size_t start = run.output.find("Animates: ");
    if (start == std::string::npos) return run.output;
    return run.output.substr(start, run.output.find('\n', start) - start);
}

// Twelve bytes arrive every twentieth of a second at 2400 bit/s; bytes that
// change nothing keep two drawings apart.
const std::string pause = "\x1b[0m\x1b[0m\x1b[0m";

TEST(ViewerMotion, TheAnimationRule) {
    struct Case {
        const char* what;
        const char* name;
        std::string art;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"text drawn once", "a.ans", "Hello\r\nWorld", "Animates: no"},
        {"the cursor back over drawn rows, writing what is there", "a.ans", "AB\r\n" + pause + "\x1b[AAB",
         "Animates: no"},
        {"columns drawn with cursor moves", "a.ans", "A\x1b[B\x1b[DB\x1b[2A" + pause + "\x1b[CC", "Animates: no"},
        {"text on a coloured clear", "a.ans", "\x1b[44m\x1b[2J\x1b[H" + pause + "Hi", "Animates: no"},
        {"coloured blanks drawn over", "a.ans", "\x1b[41m   \r" + pause + "\x1b[0mabc", "Animates: no"},
        {"a clear of an empty screen", "a.ans", "\x1b[2J" + pause + "text", "Animates: no"},
        {"a glyph drawn in its own background, then over", "a.ans", "\x1b[34;44mX\r" + pause + "\x1b[0mY",
         "Animates: no"},
        {"a glyph drawn again in another colour", "a.ans", "Hello\r" + pause + "\x1b[31mH",
         "Animates: yes, row 1, column 1 changes 0.1 s in at 2400 bit/s"},
        {"a glyph drawn over by another", "a.ans", "\r\nHello" + pause + "\x1b[2;3HJ",
         "Animates: yes, row 2, column 3 changes 0.2 s in at 2400 bit/s"},
        {"drawn text cleared", "a.ans", "Hello" + pause + pause + "\x1b[2J",
         "Animates: yes, row 1, column 1 changes 0.2 s in at 2400 bit/s"},
        {"drawn text erased to the end of its line", "a.ans", "Hello" + pause + "\r\x1b[K",
         "Animates: yes, row 1, column 1 changes 0.1 s in at 2400 bit/s"},
        {"an AVATAR clear over drawn text", "a.avt", "Hello" + pause + "\x0c",
         "Animates: yes, row 1, column 1 changes 0.1 s in at 2400 bit/s"},
        // Seen twenty times a second: a change inside one look is not seen.
        {"a change no caller sees", "a.ans", "Hi\rJo", "Animates: no"},
    };
    for (const Case& c : cases) EXPECT_EQ(AnimatesLine(c.name, c.art), c.line) << c.what;
}

// The text arrives, up to a Ctrl-Z that ends it; the record is not sent.
TEST(ViewerMotion, ArrivalTimes) {
    struct Case {
        std::string art;
        std::string line;
    };
    const std::vector<Case> cases = {
        {std::string(240, 'x'),
         "Arrives in: 1.0 s at 2400 bit/s, 0.3 s at 9600 bit/s, 0.1 s at 33600 bit/s, 240 bytes"},
        {std::string(65536, 'x'),
         "Arrives in: 4 min 33.1 s at 2400 bit/s, 1 min 8.3 s at 9600 bit/s, 19.5 s at 33600 bit/s, 65536 bytes"},
        {std::string(2400, 'x') + "\x1a" + std::string(1000, 'y'),
         "Arrives in: 10.0 s at 2400 bit/s, 2.5 s at 9600 bit/s, 0.7 s at 33600 bit/s, 2401 bytes"},
        {"", "Arrives in: 0.0 s at 2400 bit/s, 0.0 s at 9600 bit/s, 0.0 s at 33600 bit/s, 0 bytes"},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        WriteFile(folder / "a.ans", c.art);
        RunResult run = View({"--info", "a.ans"}, folder.path);
        EXPECT_EQ(run.status, 0);
        std::size_t start = run.output.find("Arrives in: ");
        ASSERT_NE(start, std::string::npos) << run.output;
        EXPECT_EQ(run.output.substr(start), c.line + "\n");
    }
}

}  // namespace
