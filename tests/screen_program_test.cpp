// The --screen engine as a user runs it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "program_runner.h"
#include "sanitized_build.h"

namespace {

const std::string banner = "KELVORAN version 1\u00df by Vashtorn\r\n\r\n";
const std::string completion = "\n\n\r\n\n\nProgram complete.\n\r\n";

std::string Header(const std::string& source, const std::string& destination) {
    return "Converting ANSI to Avatar Format...\n\r\n" + source + "----------->" + destination + "\n\r\n";
}

// Two attribute codes and one repeat code: three marks.
const std::string art = "\x1b[2J\x1b[1;33;44mMenu\x1b[0m\r\n\x1b[31m\xc4\xc4\xc4\xc4\xc4\r\nChoice: ";
const std::string written =
    "\x0c\x16\x01\x1e"
    "Menu\r\n\x16\x01\x04\x19\xc4\x05\r\nChoice:\x16\x08\x03\x09";

TEST(ScreenProgram, OptionWritesTheFinishedScreen) {
    struct OptionCase {
        std::vector<std::string> arguments;
        std::string source;       // the file the art is in
        std::string destination;  // the file expected
        std::string names;        // as the header shows them
    };
    const std::vector<OptionCase> cases = {
        {{"--screen", "menu"}, "menu.ans", "menu.avt", "menu.ans----------->menu.avt"},
        {{"-s", "menu.ans", "out"}, "menu.ans", "out.avt", "menu.ans----------->out.avt"},
        {{"-s", "--", "-menu.ans"}, "-menu.ans", "-menu.avt", "-menu.ans----------->-menu.avt"},
        {{"menu.ans", "--screen"}, "menu.ans", "menu.avt", "menu.ans----------->menu.avt"},  // anywhere
        {{"--", "--screen.ans"}, "", "", ""},  // after "--" a name, converted by default
    };
    for (const OptionCase& c : cases) {
        TemporaryFolder folder;
        if (c.source.empty()) {
            WriteFile(folder / "--screen.ans", "x");
            RunResult run = RunKelvoran({c.arguments, folder.path});
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(ReadFile(folder / "--screen.avt"), "x");
            continue;
        }
        WriteFile(folder / c.source, art);
        RunResult run = RunKelvoran({c.arguments, folder.path});
        EXPECT_EQ(run.status, 0) << c.names;
        EXPECT_EQ(run.console, banner + Header(c.source, c.destination) + "\u2592\u2592\u2592" + completion) << c.names;
        EXPECT_EQ(ReadFile(folder / c.destination), written) << c.names;
    }
}

TEST(ScreenProgram, ArtTooTallIsRefusedAndNothingCreated) {
    TemporaryFolder folder;
    std::string tall;
    for (int i = 0; i < 10000; ++i) tall += "x\r\n";
    WriteFile(folder / "tall.ans", tall + "y");
    RunResult run = RunKelvoran({{"-s", "tall.ans"}, folder.path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, banner + "Error, art too tall for --screen.\r\r\n");
    EXPECT_FALSE(FileExists(folder / "tall.avt"));
    // Exactly 10,000 rows fit; the default engine converts either.
    WriteFile(folder / "fits.ans", tall);
    EXPECT_EQ(RunKelvoran({{"-s", "fits.ans"}, folder.path}).status, 0);
    EXPECT_TRUE(FileExists(folder / "fits.avt"));
    EXPECT_EQ(RunKelvoran({{"tall.ans"}, folder.path}).status, 0);
    EXPECT_TRUE(FileExists(folder / "tall.avt"));
}

// A sanitizer's shadow memory and bookkeeping add several MiB of their own.
constexpr long peakMemoryLimitKiB = (sanitizedBuild ? 32 : 8) * 1024;

TEST(ScreenProgram, MemoryStaysSmallOnAHugeInput) {
    // Colours, glyphs, moves and erases over the whole page, 64 MiB of them,
    // written in slices: the child's peak counts what this process holds at
    // the fork, and a sanitizer keeps freed memory.
    TemporaryFolder folder;
    {
        std::string slice;
        for (int i = 0; i < 5000; ++i)
            slice += "\x1b[" + std::to_string(i % 9999 + 1) + ";" + std::to_string(i % 80 + 1) + "H\x1b[1;3" +
                     std::to_string(i % 8) + ";4" + std::to_string(i % 7) + "m\xdb\xb1 x" + (i % 50 ? "" : "\x1b[J");
        std::ofstream out(folder / "HUGE.ANS", std::ios::binary);
        for (std::size_t size = 0; size < (std::size_t{64} << 20); size += slice.size()) out << slice;
    }
    RunResult run = RunKelvoran({{"-s", "HUGE.ANS"}, folder.path});
    EXPECT_EQ(run.status, 0);
    EXPECT_LT(run.peakMemoryKiB, peakMemoryLimitKiB);
    RecordProperty("peakMemoryKiB", static_cast<int>(run.peakMemoryKiB));
}

}  // namespace
