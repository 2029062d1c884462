// kelvoran-view reads a source as kelvoran does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "program_runner.h"

namespace {

// Runs the viewer binary instead of the program RunKelvoran starts by default. The names are
// relative to the folder, so a test writes its files there first and passes bare names, and
// messages quote the names just as they were passed.
RunResult View(const std::vector<std::string>& names, const std::string& folder) {
    RunOptions options{names, folder};
    options.binary = KELVORAN_VIEW_BINARY;
    return RunKelvoran(options);
}

// The result is 128 bytes, the fixed size of a SAUCE record: 7 of "SAUCE00" and 121 of filler.
// Byte 104 holds the number of comment lines. Left as the filler 'T' it would claim 84 of them, so
// a caller that puts a comment block in front must set this byte to match.
std::string Record() {
    std::string record = "SAUCE00" + std::string(121, 'T');
    record[104] = 0;  // no comment lines
    return record;
}

// The text ends at the record, with or without a 0x1A before it, and at a
// 0x1A outside a code: the viewer draws what the converter converts.
TEST(Viewer, DrawsTheTextWithoutItsRecordOrWhatFollowsAnEndOfText) {
    // The drawing of the bare text is the yardstick for each variant below. The literals "AB\x1a"
    // and "COMNT" stay apart because C is a hexadecimal digit: joined, the compiler would read
    // \x1aC as one escape.
    TemporaryFolder folder;
    WriteFile(folder / "plain.ans", "AB");
    RunResult plain = View({"plain.ans"}, folder.path);
    // These two stop the test at once, since comparing the variants with an empty or failed
    // drawing would prove nothing.
    ASSERT_EQ(plain.status, 0);
    ASSERT_NE(plain.output.find("AB"), std::string::npos);
    // clang-format off
    const std::vector<std::string> sources = {
        "AB" + Record(),
        "AB\x1a" + Record(),
        "AB\x1a" "COMNT" + std::string(64, 'C') + [] { std::string r = Record(); r[104] = 1; return r; }(),
        "AB\x1a" "CD",
    };
    // clang-format on
    for (const std::string& source : sources) {
        // The variants reuse one name, so the name cannot account for a difference. The one with a
        // comment block has "COMNT" and a single 64-byte line, which is why its record's byte 104
        // is set to 1.
        WriteFile(folder / "art.ans", source);
        RunResult viewed = View({"art.ans"}, folder.path);
        EXPECT_EQ(viewed.status, 0);
        // The first 12 bytes are enough to tell the variants apart in a failure message; the rest
        // is mostly filler.
        EXPECT_EQ(viewed.output, plain.output) << source.substr(0, 12);
        EXPECT_EQ(viewed.console, "");
    }
}

// An endless source, or art that goes on below the page, ends once the art is
// past the page: a message, nothing drawn, status 1, and the other files shown.
TEST(Viewer, ArtPastThePageIsRefused) {
    TemporaryFolder folder;
    // Text placed after count line ends lands in row count + 1.
    auto lines = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "\r\n";
        return text;
    };
    // The two files stand on either side of the limit: after 10000 line ends "below" falls in row
    // 10001 and is refused, after 9999 "last row" falls in row 10000 and is still drawn.
    WriteFile(folder / "tall.ans", lines(10000) + "below");
    WriteFile(folder / "fits.ans", lines(9999) + "last row");
    RunResult fits = View({"fits.ans"}, folder.path);
    EXPECT_EQ(fits.status, 0);
    EXPECT_NE(fits.output.find("last row"), std::string::npos);
    // /dev/zero has no end, so a viewer that read its whole source before measuring it would not
    // return. Both names are full paths, and the message must repeat them unchanged.
    for (const std::string& name : {std::string("/dev/zero"), folder / "tall.ans"}) {
        RunResult viewed = View({name, folder / "fits.ans"}, folder.path);
        EXPECT_EQ(viewed.status, 1) << name;
        EXPECT_EQ(viewed.console, "kelvoran-view: " + name + ": art too tall for the page\n");
        // Equal to the output of fits.ans alone: the refused file adds not even the rows that
        // would have fitted, and it does not keep the next file from being drawn.
        EXPECT_EQ(viewed.output, fits.output) << name;
    }
}

// The viewer's standard output redirected by a shell: "> /dev/full", ">&-".
RunResult ViewWithOutput(const std::string& redirection, const std::string& folder) {
    // The redirection goes in unquoted so that the shell acts on it, while the program's path is
    // quoted to survive spaces. With exec the viewer takes the shell's place, so the status and
    // messages are its own. The caller must have written art.ans.
    RunOptions options{{"-c", std::string("exec '") + KELVORAN_VIEW_BINARY + "' art.ans " + redirection}, folder};
    options.binary = "/bin/sh";
    return RunKelvoran(options);
}

// One command line and what it must give. Status 2 stands for a wrong command line, 1 for a file
// that could not be shown.
struct CommandCase {
    std::vector<std::string> words;
    int status;
    std::string console;  // exactly, with "NAME" for the folder's path
    // Only the beginning is compared, so the help text can grow without touching the table. An
    // empty string matches whatever was printed, so failing cases need a separate check that
    // nothing was.
    std::string outputStart;
};

TEST(Viewer, CommandLines) {
    TemporaryFolder folder;
    WriteFile(folder / "art.ans", "AB");
    // A file that really has a leading dash in its name, so that the case with "--" has something
    // to draw.
    WriteFile(folder / "-dash.ans", "CD");
    // Ends the message of each usage error in the table. The two cases with status 1 lack it,
    // because the command line was right and only the file was at fault.
    const std::string tryHelp = "Try 'kelvoran-view --help'.\n";
    // clang-format off
    const std::vector<CommandCase> cases = {
        {{"--help"}, 0, "", "Usage: kelvoran-view [OPTION]... FILE...\n"},
        {{"-h"}, 0, "", "Usage: kelvoran-view [OPTION]... FILE...\n"},
        {{"art.ans", "--help"}, 0, "", "Usage: kelvoran-view"},
        {{"--version"}, 0, "", std::string("kelvoran-view ") + KELVORAN_VERSION + "\n"},
        {{"--bogus", "art.ans"}, 2, "kelvoran-view: unknown option '--bogus'\n" + tryHelp, ""},
        {{"-x"}, 2, "kelvoran-view: unknown option '-x'\n" + tryHelp, ""},
        {{"--help=yes"}, 2, "kelvoran-view: option '--help' takes no argument\n" + tryHelp, ""},
        {{"--terminal"}, 2, "kelvoran-view: option '--terminal' requires an argument\n" + tryHelp, ""},
        {{"--terminal=vt52", "art.ans"}, 2,
         "kelvoran-view: invalid argument 'vt52' for '--terminal' (ansi, avatar or qodem)\n" + tryHelp, ""},
        {{}, 2, "kelvoran-view: missing file operand\n" + tryHelp, ""},
        {{"--compare", "art.ans"}, 2, "kelvoran-view: --compare takes two files, SOURCE and CONVERTED\n" + tryHelp, ""},
        {{"missing.ans"}, 1, "kelvoran-view: missing.ans: No such file or directory\n", ""},
        {{"NAME"}, 1, "kelvoran-view: NAME: Is a directory\n", ""},
        // Options anywhere before "--", which makes a dash a name.
        {{"art.ans", "--terminal", "avatar"}, 0, "", "\x1b[0;37;40mAB"},
        {{"--", "-dash.ans"}, 0, "", "\x1b[0;37;40mCD"},
    };
    // clang-format on
    for (CommandCase c : cases) {
        // The temporary folder's path is known only at run time, so the table holds a placeholder.
        // The case is taken by value above because its words are rewritten here.
        for (std::string& word : c.words)
            if (word == "NAME") word = folder.path;
        std::string console = c.console;
        // Replaces the first occurrence only, which is enough as no message in the table has two;
        // 4 is the length of the placeholder.
        if (std::size_t at = console.find("NAME"); at != std::string::npos) console.replace(at, 4, folder.path);
        RunResult run = View(c.words, folder.path);
        // A label for failure messages. The case without arguments has no first word to take.
        std::string line = c.words.empty() ? "(none)" : c.words[0];
        EXPECT_EQ(run.status, c.status) << line;
        EXPECT_EQ(run.console, console) << line;
        // If the output is shorter than the expected start, substr returns what there is and the
        // comparison fails without throwing.
        EXPECT_EQ(run.output.substr(0, c.outputStart.size()), c.outputStart) << line;
        // Usage and file errors must leave standard output empty, which the prefix check above
        // cannot tell.
        if (c.status != 0) {
            EXPECT_EQ(run.output, "") << line;
        }
    }
}

TEST(Viewer, AFailedWriteToStandardOutputIsAnError) {
    TemporaryFolder folder;
    WriteFile(folder / "art.ans", "AB");
    // /dev/full can be opened but refuses written data with ENOSPC, so the viewer must notice the
    // failed write itself and not just a failed open.
    RunResult full = ViewWithOutput(">/dev/full", folder.path);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.console, "kelvoran-view: write error: No space left on device\n");
    // Here the viewer starts with no descriptor 1 at all, so writing gives EBADF. Standard error
    // stays open in both runs and carries the message.
    RunResult closed = ViewWithOutput(">&-", folder.path);
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.console, "kelvoran-view: write error: Bad file descriptor\n");
}

// What follows the text's 0x1A is never read: a FIFO whose writer holds it
// open after the 0x1A does not hold the viewer up.
TEST(Viewer, StopsReadingAtTheEndOfText) {
    TemporaryFolder folder;
    std::string fifo = folder / "art.ans";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The writer needs its own thread: opening a FIFO for writing blocks until a reader opens it,
    // and that reader is the viewer started below.
    std::thread writer([&fifo] {
        int fd = open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        ssize_t written = write(fd, "AB\x1a", 3);
        (void)written;
        // While this descriptor stays open the viewer gets no end of file, so it can finish early
        // only by stopping at the 0x1A.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        close(fd);
    });
    auto start = std::chrono::steady_clock::now();
    RunResult viewed = View({"art.ans"}, folder.path);
    // Taken before the join, which waits out the writer's sleep and would push the time past the
    // limit even for a prompt viewer.
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Must come before the function ends, because destroying a thread that is still joinable
    // terminates the program.
    writer.join();
    EXPECT_EQ(viewed.status, 0);
    EXPECT_EQ(viewed.output, "\x1b[0;37;40mAB\x1b[0m\n\x1b[0m");
    // Lies between a normal run and the writer's 3 seconds: a viewer that waited for the end of
    // the file would need about 3 and fail.
    EXPECT_LT(seconds, 2.0);
}

// One comparison: the two drawings, the options put before --compare, and the exact status and
// report. Status 0 means no difference that counts, 1 means a difference.
struct CompareCase {
    const char* what;
    std::string source;     // drawn as ANSI
    std::string converted;  // drawn as AVATAR/0
    std::vector<std::string> options;
    int status;
    std::string report;
};

// Attributes in the reports are two hexadecimal digits, background then foreground. In the blank's
// case the source has 14 and the conversion 12, which look alike on a blank. In the last case the
// source puts B in column 4, while a pure AVATAR/0 terminal prints the six bytes A, escape, [, 2,
// C, B in columns 1 to 6. Column 1 agrees and columns 2 to 6 differ, hence 5 cells, and the
// cursors end in columns 5 and 7.
TEST(Viewer, ComparesTwoDrawings) {
    TemporaryFolder folder;
    // clang-format off
    const std::vector<CompareCase> cases = {
        {"the same", "\x1b[1;33mAB", "\x16\x01\x0e" "AB", {}, 0, "same\n"},
        {"one cell", "AB\r\nCD", "AB\r\nCE", {}, 1, "1 cell differs, in row 2\nrow 2, column 2: 'D' 07 | 'E' 07\n"},
        {"a blank's foreground", "\x1b[31;44m ", "\x16\x01\x12 ", {}, 0, "same\n"},
        {"the cursor", "AB", "AB\r\n", {}, 0, "same cells; the cursor ends at row 1, column 3 and at row 2, column 1\n"},
        {"the cursor, counted", "AB", "AB\r\n", {"--cursor"}, 1,
         "0 cells differ\nthe cursor ends at row 1, column 3 and at row 2, column 1\n"},
        {"a kept sequence on a pure AVATAR/0 terminal", "A\x1b[2CB", "A\x1b[2CB", {"--terminal=avatar"}, 1,
         "5 cells differ, in row 1\nrow 1, column 2: ' ' 07 | '\u2190' 07\nrow 1, column 3: ' ' 07 | '[' 07\n"
         "row 1, column 4: 'B' 07 | '2' 07\nrow 1, column 5: ' ' 07 | 'C' 07\nrow 1, column 6: ' ' 07 | 'B' 07\n"
         "the cursor ends at row 1, column 5 and at row 1, column 7\n"},
    };
    // clang-format on
    for (const CompareCase& c : cases) {
        // Both files are overwritten for each case. Their extensions matter: they decide that the
        // first is read as ANSI and the second as AVATAR/0.
        WriteFile(folder / "source.ans", c.source);
        WriteFile(folder / "converted.avt", c.converted);
        std::vector<std::string> words = c.options;
        words.insert(words.end(), {"--compare", "source.ans", "converted.avt"});
        RunResult run = View(words, folder.path);
        EXPECT_EQ(run.status, c.status) << c.what;
        EXPECT_EQ(run.output, c.report) << c.what;
    }
    RunResult missing = View({"--compare", "source.ans", "none.avt"}, folder.path);
    // A file that cannot be read gives 2 here, not the 1 of a plain drawing, since with --compare
    // 1 already means that the drawings differ.
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.console, "kelvoran-view: none.avt: No such file or directory\n");
}

// A source that clears the screen in blue and draws three rows, and its
// --screen conversion, are shown alike: the whole 25 rows in blue.
TEST(Viewer, AClearedScreenIsShownWhole) {
    TemporaryFolder folder;
    WriteFile(folder / "art.ans", "\x1b[44m\x1b[2JA\r\nB\r\nC");
    // No binary is set, so this runs the converter, not the viewer. It writes art.avt beside the
    // source, and the runs below depend on that file.
    RunResult converted = RunKelvoran(RunOptions{{"--screen", "art.ans"}, folder.path});
    ASSERT_EQ(converted.status, 0);
    RunResult source = View({"art.ans"}, folder.path);
    RunResult conversion = View({"art.avt"}, folder.path);
    // Trailing blanks are written out here because their blue background can be seen. A row on
    // black, like the one in StopsReadingAtTheEndOfText, ends after its last letter.
    std::string blueRow = "\x1b[0;37;44m" + std::string(80, ' ') + "\x1b[0m\n";
    std::string expected = "\x1b[0;37;44mA" + std::string(79, ' ') + "\x1b[0m\n";
    expected += "\x1b[0;37;44mB" + std::string(79, ' ') + "\x1b[0m\n";
    expected += "\x1b[0;37;44mC" + std::string(79, ' ') + "\x1b[0m\n";
    // Rows 3 to 24 counted from 0 are 22 blue rows, which with the three lettered ones make 25.
    for (int row = 3; row < 25; ++row) expected += blueRow;
    EXPECT_EQ(source.output, expected + "\x1b[0m");
    EXPECT_EQ(conversion.output, source.output);
    // A bare "same" says more than equal cells: had the cursors ended in different places, the
    // report would be "same cells; the cursor ends at ...".
    EXPECT_EQ(View({"--compare", "art.ans", "art.avt"}, folder.path).output, "same\n");
}

// The text must be no longer than size. The subtraction is unsigned, so a longer text would wrap
// to a huge count and the string constructor would throw.
std::string Padded(const std::string& text, std::size_t size, char pad = ' ') {
    return text + std::string(size - text.size(), pad);
}

// A record as a drawing program writes it, for art 160 columns wide with iCE colours.
std::string WideIceRecord(std::uint8_t commentLines, const std::string& title) {
    // The fields must add up to 128 bytes: 7 + 35 + 20 + 20 + 8 + 6 + 8 + 1 + 1 + 22. A field of
    // another length would shift those after it; the comment count has to land at offset 104.
    std::string record = "SAUCE00";
    record += Padded(title, 35);
    record += Padded("Artist", 20);
    record += Padded("Group", 20, '\0');
    record += "20261224";
    // The length is given because the bytes contain zeros, at the first of which a plain literal
    // would end.
    record += std::string("\x02\x00\x00\x00\x01\x01", 6);          // FileSize 2, character, ANSI
    // Numbers are stored low byte first: a0 00 is 160 and 32 00 is 50.
    record += std::string("\xa0\x00\x32\x00\x00\x00\x00\x00", 8);  // 160 x 50
    record += static_cast<char>(commentLines);
    // 0x13 is binary 10011: bit 0 turns iCE colours on, bits 1 and 2 hold 1 for 8-pixel letters,
    // bits 3 and 4 hold 2 for square pixels.
    record += '\x13';  // iCE colours, 8-pixel letters, square pixels
    record += Padded("IBM VGA", 22, '\0');
    return record;
}

TEST(Viewer, InfoPrintsTheRecord) {
    TemporaryFolder folder;
    // The literal is 34 bytes long, so the resize adds one zero byte to fill the field. In the
    // report the escape byte comes out as '?' and the zero is dropped.
    std::string title = "A title that fills all 35 bytes \x1b[";
    title.resize(35);
    // The block holds two lines of 64 bytes each, matching the count of 2 given to the record.
    WriteFile(folder / "art.ans",
              "AB\x1a"
              "COMNT" +
                  Padded("first comment", 64) + Padded("second", 64) + WideIceRecord(2, title));
    WriteFile(folder / "plain.ans", "AB");
    RunResult info = View({"--info", "art.ans"}, folder.path);
    EXPECT_EQ(info.status, 0);
    // The 2 bytes at the end are "AB" alone: the 0x1A, the comments and the record do not count as
    // art that has to arrive.
    EXPECT_EQ(info.output,
              "Title: A title that fills all 35 bytes ?[\n"
              "Artist: Artist\nGroup: Group\nDate: 2026-12-24\nFile type: character, ANSI\n"
              "Width: 160\nHeight: 50\niCE colours: yes\nLetter spacing: 8 pixels\nAspect ratio: square pixels\n"
              "Font: IBM VGA\nComment: first comment\nComment: second\n"
              "Animates: no\nArrives in: 0.0 s at 2400 bit/s, 0.0 s at 9600 bit/s, 0.0 s at 33600 bit/s, 2 bytes\n");
    // With more than one file each report is headed by its name, which the single file above does
    // without. The missing file sets the status to 1 but does not suppress the first report.
    RunResult both = View({"--info", "plain.ans", "missing.ans"}, folder.path);
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.output,
              "plain.ans:\nno SAUCE record\nAnimates: no\n"
              "Arrives in: 0.0 s at 2400 bit/s, 0.0 s at 9600 bit/s, 0.0 s at 33600 bit/s, 2 bytes\n");
    EXPECT_EQ(both.console, "kelvoran-view: missing.ans: No such file or directory\n");
}

// The record's iCE flag shows bit 7 as a bright background; --no-ice and
// --ice overrule it.
TEST(Viewer, IceColours) {
    TemporaryFolder folder;
    WriteFile(folder / "ice.ans", "\x1b[5;44mA\x1a" + WideIceRecord(0, "Wide"));
    WriteFile(folder / "plain.ans", "\x1b[5;44mA");
    // The same cell in both readings, blue with bit 7 set: 104 is the bright blue background,
    // while 44;5 is plain blue that blinks.
    const std::string bright = "\x1b[0;37;104mA";
    const std::string blinking = "\x1b[0;37;44;5mA";
    RunResult ice = View({"ice.ans"}, folder.path);
    EXPECT_EQ(ice.output.substr(0, bright.size()), bright);
    // The record asks for 160 columns and gets them, so there is no note about the width either.
    EXPECT_EQ(ice.console, "");
    EXPECT_EQ(View({"--no-ice", "ice.ans"}, folder.path).output.substr(0, blinking.size()), blinking);
    EXPECT_EQ(View({"plain.ans"}, folder.path).output.substr(0, blinking.size()), blinking);
    EXPECT_EQ(View({"plain.ans", "--ice"}, folder.path).output.substr(0, bright.size()), bright);
}

// A record of character art with width W and file type T (1 ANSI, 3 RIPscript).
std::string WidthRecord(std::uint16_t width, char fileType = 1) {
    // The 83 spaces cover title, artist, group and date (35 + 20 + 20 + 8), so the type bytes
    // start at the same offsets as in WideIceRecord.
    std::string record = "SAUCE00" + std::string(83, ' ');
    record += std::string("\x00\x00\x00\x00\x01", 5) + fileType;
    // Low byte first: 1001 is 0x3e9 and is stored as e9 03.
    record += static_cast<char>(width & 0xff);
    record += static_cast<char>(width >> 8);
    // Fills up to 128 bytes. The comment count lies in here, so the record announces no comment
    // block.
    record += std::string(30, '\0');
    return record;
}

// The page is as wide as the record of character art says, or as --columns
// says; an AVATAR file is as wide as its readers, 80 columns. 100 cells then
// fill one row of a page 100 wide or more, two of 80, three of 40.
TEST(Viewer, ThePageIsAsWideAsTheRecordOrTheOption) {
    struct WidthCase {
        const char* name;
        std::string record;
        std::vector<std::string> options;
        const char* file;
        int rows;
        std::string note;  // after "kelvoran-view: NAME: "
    };
    const std::vector<WidthCase> cases = {
        {"no record", "", {}, "art.ans", 2, ""},
        {"a record without a width", WidthRecord(0), {}, "art.ans", 2, ""},
        {"160 columns", WidthRecord(160), {}, "art.ans", 1, ""},
        {"40 columns", WidthRecord(40), {}, "art.ans", 3, ""},
        {"100 columns, the cells fill the row", WidthRecord(100), {}, "art.ans", 1, ""},
        {"RIPscript counts pixels", WidthRecord(640, 3), {}, "art.ans", 2, ""},
        {"the option over the record",
         WidthRecord(160),
         {"--columns=80"},
         "art.ans",
         2,
         "made for 160 columns, shown in 80"},
        {"the option without a record", "", {"--columns", "100"}, "art.ans", 1, ""},
        {"a record past the widest page, drawn narrower",
         WidthRecord(5000),
         {"--columns=80"},
         "art.ans",
         2,
         "made for 5000 columns, shown in 80"},
        {"AVATAR is 80 wide", WidthRecord(160), {}, "art.avt", 2, "made for 160 columns, shown in 80"},
        {"AVATAR at the width asked for", WidthRecord(160), {"--columns=160"}, "art.avt", 1, ""},
    };
    TemporaryFolder folder;
    for (const WidthCase& c : cases) {
        // Exactly 100 cells, with a Y to mark the last. The 0x1A is written only together with a
        // record, so the first case is bare text.
        WriteFile(folder / c.file, std::string(99, 'x') + "Y" + (c.record.empty() ? "" : "\x1a" + c.record));
        std::vector<std::string> arguments = c.options;
        arguments.push_back(c.file);
        RunResult viewed = View(arguments, folder.path);
        EXPECT_EQ(viewed.status, 0) << c.name;
        // Each drawn row ends in one newline, so counting them counts rows. At 100 columns the
        // text fills its row exactly and must not bring an empty second one.
        EXPECT_EQ(std::count(viewed.output.begin(), viewed.output.end(), '\n'), c.rows) << c.name;
        EXPECT_EQ(viewed.console, c.note.empty() ? "" : "kelvoran-view: " + std::string(c.file) + ": " + c.note + "\n")
            << c.name;
        std::remove((folder / c.file).c_str());
    }
    // Wider than a page: refused, the others shown.
    WriteFile(folder / "wide.ans", "x\x1a" + WidthRecord(1001));
    WriteFile(folder / "plain.ans", "x");
    RunResult wide = View({"wide.ans", "plain.ans"}, folder.path);
    EXPECT_EQ(wide.status, 1);
    EXPECT_EQ(wide.console,
              "kelvoran-view: wide.ans: made for 1001 columns, wider than a page (at most 1000; --columns=N draws it "
              "N wide)\n");
    // The refused file leaves nothing in the output, so it equals a run with plain.ans alone.
    EXPECT_EQ(wide.output, View({"plain.ans"}, folder.path).output);
    // The same record is accepted once the option gives a width within the limit: what counts is
    // the width drawn, not the one recorded.
    EXPECT_EQ(View({"--columns=1000", "wide.ans"}, folder.path).status, 0);
    // 0 and 1001 lie just outside the range. -5 is still read as a number, so it gets the message
    // about the range and not the one for an invalid argument below.
    for (const char* width : {"--columns=0", "--columns=1001", "--columns=-5"}) {
        RunResult refused = View({width, "plain.ans"}, folder.path);
        EXPECT_EQ(refused.status, 2) << width;
        EXPECT_EQ(refused.console, "kelvoran-view: the columns must be 1 to 1000\nTry 'kelvoran-view --help'.\n")
            << width;
    }
    EXPECT_EQ(View({"--columns=wide", "plain.ans"}, folder.path).console,
              "kelvoran-view: invalid argument 'wide' for '--columns'\nTry 'kelvoran-view --help'.\n");
}

// Art whose lines end in a bare LF is drawn with new lines, and the viewer
// says so once per file; --bare-lf=down reads them as a raw terminal does.
TEST(Viewer, BareLineFeedsAreNamedWithTheirReading) {
    TemporaryFolder folder;
    WriteFile(folder / "lf.ans", "AB\nCD\nEF");
    WriteFile(folder / "crlf.ans", "AB\r\nCD\r\nEF");
    RunResult crlf = View({"crlf.ans"}, folder.path);
    EXPECT_EQ(crlf.console, "");
    RunResult lf = View({"lf.ans"}, folder.path);
    // Only the note tells the two files apart; the cells and rows are identical.
    EXPECT_EQ(lf.output, crlf.output);
    EXPECT_EQ(lf.console, "kelvoran-view: lf.ans: 2 bare LFs read as new lines (--bare-lf=down: one row down)\n");
    RunResult down = View({"--bare-lf=down", "lf.ans"}, folder.path);
    EXPECT_NE(down.output, crlf.output);
    // Going straight down keeps the column: after AB the cursor is in column 3, so CD comes after
    // two blanks.
    EXPECT_NE(down.output.find("\x1b[0;37;40m  CD"), std::string::npos) << down.output;
    EXPECT_EQ(down.console, "kelvoran-view: lf.ans: 2 bare LFs read as one row down (--bare-lf=down)\n");
    EXPECT_EQ(View({"--bare-lf=newline", "lf.ans"}, folder.path).output, crlf.output);
    // With CR LF the carriage return has already gone back to column 1, so both readings of the
    // line feed give the same drawing.
    EXPECT_EQ(View({"--bare-lf=down", "crlf.ans"}, folder.path).output, crlf.output);
    RunResult wrong = View({"--bare-lf=up", "lf.ans"}, folder.path);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.console,
              "kelvoran-view: invalid argument 'up' for '--bare-lf' (newline or down)\nTry 'kelvoran-view --help'.\n");
}

// An .avt read as by an ANSI-capable terminal says how many sequences it
// read that a pure AVATAR/0 terminal would print.
TEST(Viewer, NotesTheEscapeSequencesOfAnAvatarFile) {
    TemporaryFolder folder;
    // Two sequences to count: one moves the cursor two columns right, the other erases to the end
    // of the line.
    WriteFile(folder / "art.avt", "A\x1b[2CB\x1b[K");
    EXPECT_EQ(View({"art.avt"}, folder.path).console,
              "kelvoran-view: art.avt: 2 escape sequences, read as ANSI; a pure AVATAR/0 terminal shows them as "
              "text (--terminal=avatar)\n");
    // Here the sequences are printed as text, so there is no reading as ANSI to report.
    EXPECT_EQ(View({"--terminal=avatar", "art.avt"}, folder.path).console, "");
    EXPECT_EQ(View({"--terminal=qodem", "art.avt"}, folder.path).console, "");
}

}  // namespace
