// `kelvoran --to=FORMATS`, run on the built binary: one file per format named,
// in every form, each named by its format's extension and described by its
// SAUCE record; the refusals of a command line that cannot be carried out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "program_runner.h"

namespace {

const std::string tryHelp = "Try 'kelvoran --help'.\n";

// A colour, blanks the page never wrote, a text `|` before a digit, an `@`
// and a block.
const std::string fixture = "\x1b[1;33;44mHi\x1b[0m\x1b[9C|1 a@b\r\n\x1b[31mred\xdb";

std::string WithRecord(const std::string& text) {
    std::string record = "SAUCE00Title";
    record.resize(90, ' ');
    record += std::string("\0\0\0\0\1\1", 6);
    record.resize(128, '\0');
    return text + "\x1a" + record;
}

struct Format {
    std::string name;
    std::string extension;
    int fileType;  // SAUCE FileType of character data
};

const std::vector<Format> formats = {
    {"avt", "avt", 5}, {"ans", "ans", 1},   {"utf8ans", "utf8ans", 1},
    {"pcb", "pcb", 4}, {"pipe", "pipe", 0}, {"ctrla", "asc", 0},
};

RunResult Shell(const TemporaryFolder& folder, const std::string& line) {
    RunOptions options{{"-c", "K=\"$0\"; " + line, KELVORAN_BINARY}, folder.path};
    options.binary = "/bin/bash";
    return RunKelvoran(options);
}

// What one format's two-name run writes: the reference for the other forms.
std::string OneFormat(const std::string& format, const std::string& bytes, bool screen = false) {
    TemporaryFolder folder;
    WriteFile(folder / "in.ans", bytes);
    std::vector<std::string> arguments = {"-q", "--to=" + format, "in.ans", "out"};
    if (screen) arguments.insert(arguments.begin(), "-s");
    RunResult run = RunKelvoran({arguments, folder.path});
    EXPECT_EQ(run.status, 0) << format << ": " << run.console;
    for (const Format& f : formats)
        if (f.name == format) return ReadFile(folder / ("out." + f.extension));
    return "";
}

TEST(OutputFormats, EachFormatIsOneFileNamedByItsExtensionWithItsRecord) {
    const std::string recorded = WithRecord(fixture);
    std::string list;
    for (const Format& f : formats) list += (list.empty() ? "" : ",") + f.name;
    TemporaryFolder folder;
    WriteFile(folder / "in.ans", recorded);
    RunResult run = RunKelvoran({{"--to=" + list, "in.ans", "out"}, folder.path});
    ASSERT_EQ(run.status, 0) << run.console;
    std::string lines;
    for (const Format& f : formats) {
        std::string written = ReadFile(folder / ("out." + f.extension));
        ASSERT_GT(written.size(), 129u) << f.name;
        std::string record = written.substr(written.size() - 128);
        EXPECT_EQ(record.substr(0, 12), "SAUCE00Title") << f.name;
        EXPECT_EQ(record[94], 1) << f.name;
        EXPECT_EQ(record[95], f.fileType) << f.name;
        EXPECT_EQ(written[written.size() - 129], '\x1a') << f.name;
        EXPECT_EQ(written, OneFormat(f.name, recorded)) << f.name << ": one run writes each as a run of its own";
    }
    EXPECT_EQ(FolderEntries(folder.path).size(), 1 + formats.size());
    EXPECT_NE(ReadFile(folder / "out.ans"), ReadFile(folder / "out.utf8ans"));
    EXPECT_EQ(ReadFile(folder / "out.pcb").find("@b"), std::string::npos) << "no text @";
    EXPECT_NE(ReadFile(folder / "out.pipe").find("| \b1"), std::string::npos) << "a text | kept text";
}

TEST(OutputFormats, EveryFormWritesTheSameBytes) {
    struct FormCase {
        std::string line;
        std::vector<std::string> files;  // written, each as `in.ans -> out` writes its format
        std::string output;              // standard output: the ans file
        bool screen = false;
    };
    // clang-format off
    const std::vector<FormCase> cases = {
        {"$K -q --to=pcb,ans in.src", {"in.pcb", "in.ans"}, ""},
        {"$K -q --to=ctrla,pipe in.ans x", {"x.asc", "x.pipe"}, ""},
        {"$K -q --to=utf8ans,pcb -t d in.ans", {"d/in.utf8ans", "d/in.pcb"}, ""},
        {"$K -q --to=pipe - y < in.ans", {"y.pipe"}, ""},
        {"$K --to=ans in.ans - | cat", {}, "ans"},
        {"$K --to=ans,ans - - < in.ans", {}, "ans"},
        {"$K -q --to=ctrla --to=pipe in.ans x", {"x.asc", "x.pipe"}, ""},
        {"$K -s --to=avt -t d in.ans", {"d/in.avt"}, "", true},
        {"$K --to=avt -t d in.ans", {"d/in.avt"}, ""},
    };
    // clang-format on
    const std::string recorded = WithRecord(fixture);
    std::string ans = OneFormat("ans", recorded);
    for (const FormCase& c : cases) {
        TemporaryFolder folder;
        WriteFile(folder / "in.ans", recorded);
        WriteFile(folder / "in.src", recorded);
        std::filesystem::create_directory(folder / "d");
        RunResult run = Shell(folder, c.line);
        ASSERT_EQ(run.status, 0) << c.line << ": " << run.console;
        EXPECT_EQ(run.output, c.output.empty() ? "" : ans) << c.line;
        for (const std::string& file : c.files) {
            std::string extension = file.substr(file.rfind('.') + 1);
            for (const Format& f : formats) {
                if (f.extension != extension) continue;
                EXPECT_EQ(ReadFile(folder / file), OneFormat(f.name, recorded, c.screen)) << c.line << ": " << file;
            }
        }
    }
}

// A batch spells its pages while earlier files are still being made, so a
// file may be written by another thread than the run's. Each file holds what
// a two-name run writes, and its line tells its size: a conversion small
// enough to be held until it is whole; one larger than that (its file made
// while the page is spelled); a page too large to wait for another thread,
// spelled as it comes; each with and without its record.
TEST(OutputFormats, ABatchWritesEachFileAsARunOfItsOwnWhateverItsSize) {
    std::string manyColours;  // 300 rows, every cell in a colour of its own
    for (int row = 0; row < 300; ++row) {
        for (int column = 0; column < 80; ++column)
            manyColours += "\x1b[3" + std::to_string((row + column) % 8) + ";4" + std::to_string(column % 7) + "m" +
                           static_cast<char>('A' + column % 26);
        manyColours += "\r\n";
    }
    std::string tall;  // 900 rows
    for (int row = 0; row < 900; ++row)
        tall += "\x1b[1;3" + std::to_string(row % 8) + "mrow " + std::to_string(row) + "\r\n";
    const std::vector<std::pair<std::string, std::string>> sources = {
        {"small.ans", fixture},
        {"colours.ans", manyColours},
        {"tall.ans", tall},
        {"smallr.ans", WithRecord(fixture)},
        {"coloursr.ans", WithRecord(manyColours)},
        {"tallr.ans", WithRecord(tall)},
    };
    std::string list;
    for (const Format& f : formats) list += (list.empty() ? "" : ",") + f.name;
    for (bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "-s" : "default engine");
        TemporaryFolder folder;
        std::filesystem::create_directory(folder / "d");
        std::vector<std::string> arguments = {"--to=" + list, "-t", "d"};
        if (screen) arguments.insert(arguments.begin(), "-s");
        for (const auto& [name, bytes] : sources) {
            WriteFile(folder / name, bytes);
            arguments.push_back(name);
        }
        RunResult run = RunKelvoran({arguments, folder.path});
        ASSERT_EQ(run.status, 0) << run.console;
        bool outgrew = false;
        for (const auto& [name, bytes] : sources) {
            std::string stem = name.substr(0, name.find('.'));
            for (const Format& f : formats) {
                std::string file = "d/" + stem + "." + f.extension;
                std::string written = ReadFile(folder / file);
                outgrew = outgrew || written.size() > 64 * 1024;
                EXPECT_EQ(written, OneFormat(f.name, bytes, screen)) << file;
                std::string line = name + " -> " + file + " (" + std::to_string(bytes.size()) + " -> " +
                                   std::to_string(written.size()) + " bytes";
                EXPECT_NE(run.console.find(line), std::string::npos) << line;
            }
        }
        EXPECT_TRUE(outgrew) << "a conversion larger than what is held";
        EXPECT_EQ(FolderEntries(folder / "d").size(), sources.size() * formats.size());
    }
}

// A page wider than 80 columns (its record's width) is drawn at its width for
// the text formats, so a cell past column 80 after blanks the page never
// wrote stays on its row; AVATAR/0 keeps its readers' 80. With --screen a
// page first drawn at 80 for AVATAR/0 is drawn again for the others.
TEST(OutputFormats, TextFormatsKeepTheRecordsWidth) {
    std::string text = "abc" + std::string(80, ' ') + "Y\r\n";
    std::string record = WithRecord(text);
    record[record.size() - 128 + 96] = 100;  // TInfo1: 100 columns
    for (const std::string& line : {std::string("$K -q --to=ans,utf8ans,pcb,pipe,ctrla,avt -t d in.ans"),
                                    std::string("$K -q -s --to=avt,ans,utf8ans,pcb,pipe,ctrla -t d in.ans")}) {
        TemporaryFolder folder;
        WriteFile(folder / "in.ans", record);
        std::filesystem::create_directory(folder / "d");
        RunResult run = Shell(folder, line);
        ASSERT_EQ(run.status, 0) << line << ": " << run.console;
        for (const Format& f : formats) {
            RunOptions compare{{"--compare", "in.ans", "d/in." + f.extension}, folder.path};
            compare.binary = KELVORAN_VIEW_BINARY;
            RunResult compared = RunKelvoran(compare);
            if (f.name == "avt") {
                EXPECT_NE(compared.output.find("row 2, column 4: ' ' 07 | 'Y' 07"), std::string::npos)
                    << line << ": AVATAR/0 folds at 80\n"
                    << compared.output;
            } else {
                EXPECT_EQ(compared.output, "same\n") << line << ": " << f.name;
            }
        }
    }
}

// Art too tall for the page is told in the words of the run that met it:
// --screen only where the run asked for the screen engine.
TEST(OutputFormats, ArtTooTallIsToldWithoutTheScreenEngine) {
    TemporaryFolder folder;
    WriteFile(folder / "tall.ans", std::string(10001, '\n') + "x");
    RunResult run = RunKelvoran({{"-q", "--to=ans", "tall.ans", "out"}, folder.path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, "kelvoran: tall.ans: art too tall for the page\n");
    run = RunKelvoran({{"-q", "-s", "--to=avt", "tall.ans", "out"}, folder.path});
    EXPECT_EQ(run.console, "kelvoran: tall.ans: art too tall for --screen\n");
    EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{"tall.ans"});
}

TEST(OutputFormats, RefusalsCreateNothing) {
    struct RefusalCase {
        std::vector<std::string> arguments;
        std::string console;
        int status;
    };
    const std::string formatList = " in --to (formats: avt, ans, utf8ans, pcb, pipe, ctrla)\n";
    // clang-format off
    const std::vector<RefusalCase> cases = {
        {{"--to=gif", "a.ans"}, "kelvoran: unknown format 'gif'" + formatList + tryHelp, 2},
        {{"--to=ans,", "a.ans"}, "kelvoran: missing format name" + formatList + tryHelp, 2},
        {{"--to=", "-t", "out", "a.ans"}, "kelvoran: missing format name" + formatList + tryHelp, 2},
        {{"--to=AVT", "a.ans"}, "kelvoran: unknown format 'AVT'" + formatList + tryHelp, 2},
        {{"--to", "a.ans"}, "kelvoran: unknown format 'a.ans'" + formatList + tryHelp, 2},
        {{"--to=ans,pcb", "-", "x"}, "kelvoran: standard input holds one format; --to names 2\n" + tryHelp, 2},
        {{"--to=ans,pcb", "a.ans", "-"}, "kelvoran: standard output holds one format; --to names 2\n" + tryHelp, 2},
        {{"--to=pcb,ans", "a.ans", "b.x"}, "kelvoran: b.x: would be written in two formats; name it without an extension\n", 1},
        {{"--to=pcb,ans", "a.ans"}, "kelvoran: a.ans: would overwrite its source\n", 1},
        {{"--to=pcb,pipe", "a.ans", "old.ans"}, "kelvoran: old.ans: is an ANSI file, not a destination\n", 1},
        {{"--to=ans,pcb", "-t", "out", "a.ans", "art/a.ans"},
         "kelvoran: out/a.ans: would be made from both a.ans and art/a.ans\n"
         "kelvoran: out/a.pcb: would be made from both a.ans and art/a.ans\n", 1},
        {{"--to=ans", "-t", ".", "a.ans"}, "kelvoran: ./a.ans: would overwrite its source\n", 1},
    };
    // clang-format on
    for (const RefusalCase& c : cases) {
        TemporaryFolder folder;
        WriteFile(folder / "a.ans", fixture);
        WriteFile(folder / "old.ans", "older");
        std::filesystem::create_directory(folder / "art");
        std::filesystem::create_directory(folder / "out");
        WriteFile(folder / "art/a.ans", fixture);
        WriteFile(folder / "out/.keep", "");
        RunResult run = RunKelvoran({c.arguments, folder.path});
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.arguments);
        EXPECT_EQ(run.console, c.console) << testing::PrintToString(c.arguments);
        EXPECT_EQ(FolderEntries(folder.path), (std::vector<std::string>{"a.ans", "art", "old.ans", "out"}))
            << testing::PrintToString(c.arguments);
        EXPECT_EQ(FolderEntries(folder / "out"), std::vector<std::string>{".keep"});
        EXPECT_EQ(ReadFile(folder / "a.ans"), fixture);
        EXPECT_EQ(ReadFile(folder / "old.ans"), "older");
    }
}

}  // namespace
