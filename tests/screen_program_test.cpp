// The --screen engine as a user runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "program_runner.h"
#include "same_screen.h"
#include "sanitized_build.h"

namespace {

// Runs the built converter in temporary folders and compares exit status, console text and written
// bytes with exact expectations for --screen. Tables of cases drive the first three tests: each
// row writes its source file, starts the program and checks what it left behind. The strings and
// builders at the top supply the shared console text, the sample art and a SAUCE record. The last
// two tests probe limits: the tallest page accepted, and peak memory on a 64 MiB input. Each case
// gets a fresh folder, so an output found there comes from that case's own run.
const std::string banner = "KELVORAN version 1\u00df by Vashtorn\r\n\r\n";
// Follows the marks directly when there is no note, and otherwise follows the note's own line, so
// the later tests append it to the note they expect.
const std::string completion = "\n\n\r\n\n\nProgram complete.\n\r\n";

std::string Header(const std::string& source, const std::string& destination) {
    return "Converting ANSI to Avatar Format...\n\r\n" + source + "----------->" + destination + "\n\r\n";
}

// Two attribute codes and one repeat code: three marks.
const std::string art = "\x1b[2J\x1b[1;33;44mMenu\x1b[0m\r\n\x1b[31m\xc4\xc4\xc4\xc4\xc4\r\nChoice: ";
// Traced from the art: bold yellow on blue is attribute 1E, the five C4 bytes become one repeat
// code with count 05, and the blank after "Choice:" is not written. Instead the final code puts
// the cursor on row 3, column 9, where the eight characters of "Choice: " would have left it.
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
        // An empty source marks the one case where "--screen.ans" is a file name and not the
        // option. The output tells which engine ran: the default one copies "x" unchanged, while
        // the screen engine would put an attribute code such as 16 01 07 before it.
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

// A SAUCE record for text art of the given width.
std::string SauceOfWidth(int width) {
    // Seven characters and 121 blanks make the 128 bytes of a record; the replacements below swap
    // equal lengths, so the size and the later offsets hold.
    std::string record = "SAUCE00" + std::string(121, ' ');
    // The explicit length is needed because the literal starts with NUL bytes; without it the
    // string would end up empty.
    record.replace(90, 6, std::string("\x00\x00\x00\x00\x01\x01", 6));
    // The width is stored low byte first: 160 becomes A0 00.
    record[96] = static_cast<char>(width & 0xFF);
    record[97] = static_cast<char>(width >> 8);
    // Zeroes replace the blanks here, since two blanks read as a number would give 2020 hex and
    // not "unset".
    record.replace(98, 6, std::string(6, '\0'));
    return record;
}

// The cases where a --screen output once drew right for one reader only, or
// not at all, run through the program: the bytes written, the status and
// the notes on the console.
TEST(ScreenProgram, OutputsThatEveryReaderDrawsAlike) {
    struct RowCase {
        const char* name;
        std::string source;
        std::string output;  // empty: nothing created
        int status;
        std::string note;  // a line of the console after the marks, or empty
    };
    // Clears rows + 1 lines to their ends, because the last clear has no line feed after it. In
    // the blue clear case the cursor is on row 2, so filled(23) covers rows 2 to 25 and stops
    // there; one more line feed would scroll a 25-row screen.
    auto filled = [](int rows) {
        std::string codes;
        for (int i = 0; i < rows; ++i) codes += "\x16\x07\r\n";
        return codes + "\x16\x07";
    };
    const std::string row80(80, 'A');
    // clang-format off
    const std::vector<RowCase> cases = {
        {"a run of 26: no count 1A", std::string(26, 'A'), "\x16\x01\x07\x19" "A\x19" "A", 0, ""},
        {"a printed cell in attribute 1A is kept, and said", "\x1b[2J\x1b[11;30H\x1b[1;32;44mOK\x1b[0m",
         "\x0c\x16\x08\x0b\x1e\x16\x01\x1aOK\x16\x08\x0b\x20\x16\x01\x07", 0,
         "Note: 1 code holds a Ctrl-Z (1A); a sender that stops at the first Ctrl-Z cuts the file there."},
        {"a printed cell in attribute 0A is kept, and said", "\x1b[1;32mGO\x1b[0m",
         "\x16\x01\x0aGO\x16\x01\x07", 0,
         "Note: 1 code holds 0A or 0D; a sender that turns LF into CR LF changes it."},
        {"row 10 is reached by a step down from row 9", "\x1b[2J\x1b[10;30HX",
         "\x0c\x16\x08\x09\x1e\x16\x04\x16\x01\x07X\x16\x08\x09\x1f\x16\x04", 0, ""},
        {"a blue clear is filled, not left to the reader's clear", "\x1b[44m\x1b[2JX\x1b[0m\x1b[K\r\nY",
         "\x0c\x16\x01\x17X\x16\x01\x07\x19 \x4fY\x16\x01\x17" + filled(23) + "\x16\x08\x02\x02\x16\x01\x07", 0, ""},
        {"an erase below a cleared screen reaches row 25", "\x1b[44m\x1b[2JX\r\n\x1b[0m\x1b[J",
         "\x0c\x16\x01\x17X\x16\x07\r\n\x16\x01\x07\x19 \xff\x19 \xff\x19 \xff\x19 \xff\x19 \xff\x19 \xff"
         "\x19 \xff\x19 \x38\x16\x07\x16\x08\x02\x01", 0, ""},
        {"row 10,000 is reached", "\x1b[10000;1HX", [] { std::string r; for (int i = 0; i < 9999; ++i) r += "\r\n";
                                                        // From row 1, 9,999 line feeds lead to row 10,000,
                                                        // the last one accepted; the two cases after this
                                                        // one go beyond it.
                                                        return r + "\x16\x01\x07X"; }(), 0, ""},
        {"a move down past row 10,000 is refused", "A\x1b[10001BX", "", 1, ""},
        {"a move far past it is refused", "\x1b[20000BX", "", 1, ""},
        {"ED 3 erases nothing", "ABCDEFGH\r\n12345678\x1b[1;3H\x1b[3JZ",
         "\x16\x01\x07" "ABZDEFGH\r\n12345678\r\n", 0, ""},
        {"EL 3 erases nothing", "ABCDEFGH\r\n12345678\x1b[1;3H\x1b[3KZ",
         "\x16\x01\x07" "ABZDEFGH\r\n12345678\r\n", 0, ""},
        {"a lone ESC is its glyph", "A\x1bx B", "\x16\x01\x07" "A\x19\x1b\x01x B", 0, ""},
        {"the cursor brought back onto a full last row", "ABC\x1b[44m\x1b[K",
         "\x16\x01\x07" "ABC\x16\x01\x17\x19 \x4d\x16\x03\r\x16\x06\x16\x06\x16\x06", 0, ""},
        {"and to its start", row80 + "\x1b[A", "\x16\x01\x07\x19" "A\x50\x16\x03\r", 0, ""},
        {"empty rows of a cleared screen skipped by a position", "\x1b[2J\x1b[30;1HX",
         "\x0c\x16\x08\x19\x01\r\n\r\n\r\n\r\n\r\n\x16\x01\x07X", 0, ""},
        {"undrawable glyphs are said", "A\x07" "B\x0b" "C", "\x16\x01\x07" "A B C", 0,
         "Note: 2 cells could not be drawn (glyphs 05, 07-0D) and are written as blanks."},
        {"a SAUCE width other than 80 is said", "Wide\x1a" + SauceOfWidth(160), "", 0,
         "Note: the art was made for 160 columns and is drawn at 80."},
    };
    // clang-format on
    for (const RowCase& c : cases) {
        TemporaryFolder folder;
        WriteFile(folder / "art.ans", c.source);
        RunResult run = RunKelvoran({{"-s", "art.ans"}, folder.path});
        EXPECT_EQ(run.status, c.status) << c.name;
        bool sauce = c.source.find("SAUCE00") != std::string::npos;
        // An absent file is read as an empty string, which is what the refused cases list as their
        // output.
        std::string output = FileExists(folder / "art.avt") ? ReadFile(folder / "art.avt") : "";
        // The SAUCE case is judged by its status and its note; its table row gives no expected
        // bytes.
        if (!sauce) {
            EXPECT_EQ(output, c.output) << c.name;
        }
        // With a SAUCE record only the page before the first 1A is checked, as the Ctrl-Z in front
        // of the record belongs there. Attributes 1A and 0A must pass too, since no other byte
        // gives those colours, but a repeat count must not: the run of 26 is written as 25 (19
        // hex) and a single A.
        EXPECT_EQ(AvoidableSendersByte(sauce ? output.substr(0, output.find('\x1a')) : output), std::string::npos)
            << c.name;
        std::size_t notes = run.console.find("Note: ");
        if (c.note.empty()) {
            EXPECT_EQ(notes, std::string::npos) << c.name << ": " << run.console;
        } else {
            // The note must stand on a line of its own directly before the completion text, so a
            // further note after it would fail the case.
            EXPECT_NE(run.console.find("\r\n" + c.note + "\r\n" + completion), std::string::npos)
                << c.name << ": " << run.console;
        }
    }
}

// A line feed with no CR before it is a new line unless --bare-lf=down
// asks for a raw terminal's reading; the console says which, once per file,
// in the two-name form and on the file line.
TEST(ScreenProgram, BareLineFeedsAreReadAsAskedAndSaid) {
    struct LineFeedCase {
        std::vector<std::string> options;
        std::string source;
        std::string output;
        std::string note;      // after the marks, two-name form
        std::string fileLine;  // its notes, -t form
    };
    // The literal is split after \x07 because A and B are hex digits and would otherwise be taken
    // into the escape.
    const std::string page =
        "\x16\x01\x07"
        "AB\r\nCD";
    // Reading a bare LF as one row down keeps the column: after "AB" the cursor is in column 3, so
    // "CD" is written behind two blanks. The last two cases show that an LF with its CR is neither
    // changed nor counted under either reading.
    const std::vector<LineFeedCase> cases = {
        {{},
         "AB\nCD",
         page,
         "Note: 1 bare LF read as a new line (--bare-lf=down: one row down).",
         "; 1 bare LF read as a new line"},
        {{"--bare-lf=newline"},
         "AB\nCD\n",
         page + "\r\n",
         "Note: 2 bare LFs read as new lines (--bare-lf=down: one row down).",
         "; 2 bare LFs read as new lines"},
        {{"--bare-lf=down"},
         "AB\nCD",
         "\x16\x01\x07"
         "AB\r\n  CD",
         "Note: 1 bare LF read as one row down (--bare-lf=down).",
         "; 1 bare LF read as one row down"},
        {{}, "AB\r\nCD", page, "", ""},
        {{"--bare-lf=down"}, "AB\r\nCD", page, "", ""},
    };
    for (const LineFeedCase& c : cases) {
        TemporaryFolder folder;
        WriteFile(folder / "art.ans", c.source);
        mkdir((folder / "out").c_str(), 0777);
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"-s", "art.ans"});
        RunResult run = RunKelvoran({arguments, folder.path});
        EXPECT_EQ(run.status, 0) << c.source;
        EXPECT_EQ(ReadFile(folder / "art.avt"), c.output) << c.source;
        if (c.note.empty())
            EXPECT_EQ(run.console.find("Note: "), std::string::npos) << run.console;
        else
            EXPECT_NE(run.console.find("\r\n" + c.note + "\r\n" + completion), std::string::npos) << run.console;
        // Inserting before the last element relies on the file name having been added last; the
        // list becomes the options, -s, -t out, art.ans.
        arguments.insert(arguments.end() - 1, {"-t", "out"});
        RunResult batch = RunKelvoran({arguments, folder.path});
        // Serves both the file line and the total, which agree for a single file. "AB\nCD" gives
        // "5 -> 9 bytes": three for the attribute code and six for the text.
        std::string sizes = std::to_string(c.source.size()) + " -> " + std::to_string(c.output.size()) + " bytes";
        EXPECT_EQ(batch.console,
                  "art.ans -> out/art.avt (" + sizes + c.fileLine + ")\nkelvoran: 1 file converted (" + sizes + ")\n");
    }
    TemporaryFolder folder;
    WriteFile(folder / "art.ans", "AB\nCD");
    // A bad option value is a usage error with status 2, unlike the status 1 of art that is
    // refused, and it must stop the run before a destination appears.
    RunResult wrong = RunKelvoran({{"-s", "--bare-lf=up", "art.ans"}, folder.path});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.console,
              "kelvoran: invalid argument 'up' for '--bare-lf' (newline or down)\nTry 'kelvoran --help'.\n");
    EXPECT_FALSE(FileExists(folder / "art.avt"));
}

TEST(ScreenProgram, ArtTooTallIsRefusedAndNothingCreated) {
    TemporaryFolder folder;
    std::string tall;
    // These lines draw on rows 1 to 10,000 and leave the cursor on row 10,001. That alone is
    // accepted, as fits.ans shows below; the "y" drawn there is what makes tall.ans too tall.
    for (int i = 0; i < 10000; ++i) tall += "x\r\n";
    WriteFile(folder / "tall.ans", tall + "y");
    RunResult run = RunKelvoran({{"-s", "tall.ans"}, folder.path});
    EXPECT_EQ(run.status, 1);
    // The header is absent from the expected text: the error comes straight after the banner.
    EXPECT_EQ(run.console, banner + "Error, art too tall for --screen.\r\r\n");
    EXPECT_FALSE(FileExists(folder / "tall.avt"));
    // Exactly 10,000 rows fit; the default engine converts either.
    WriteFile(folder / "fits.ans", tall);
    EXPECT_EQ(RunKelvoran({{"-s", "fits.ans"}, folder.path}).status, 0);
    EXPECT_TRUE(FileExists(folder / "fits.avt"));
    // Has to come after the check that tall.avt does not exist, because this run creates it.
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
        // The enclosing block ends before the program starts, so the stream is flushed and closed
        // and the child reads the complete file.
        std::string slice;
        // Rows run from 1 to 5,000 and columns from 1 to 80, within the 10,000-row limit, so the
        // input is not refused. One piece in fifty also erases to the end of the page.
        for (int i = 0; i < 5000; ++i)
            slice += "\x1b[" + std::to_string(i % 9999 + 1) + ";" + std::to_string(i % 80 + 1) + "H\x1b[1;3" +
                     std::to_string(i % 8) + ";4" + std::to_string(i % 7) + "m\xdb\xb1 x" + (i % 50 ? "" : "\x1b[J");
        std::ofstream out(folder / "HUGE.ANS", std::ios::binary);
        for (std::size_t size = 0; size < (std::size_t{64} << 20); size += slice.size()) out << slice;
    }
    RunResult run = RunKelvoran({{"-s", "HUGE.ANS"}, folder.path});
    // Without this check, a run that stopped early could meet the memory limit without having
    // converted anything.
    EXPECT_EQ(run.status, 0);
    // Both limits, 8 MiB and 32 MiB, are below the 64 MiB of input, so an engine that held the
    // whole file would fail.
    EXPECT_LT(run.peakMemoryKiB, peakMemoryLimitKiB);
    RecordProperty("peakMemoryKiB", static_cast<int>(run.peakMemoryKiB));
}

}  // namespace
