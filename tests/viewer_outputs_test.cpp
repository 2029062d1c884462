// kelvoran-view's files: ANSI text of a page, and the refusals of its options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"
#include "screen/cell_looks.h"
#include "screen/screen.h"

namespace {

// Only the binary is changed from what RunOptions starts with; Convert below leaves it alone and
// so runs the converter. Relative names in the arguments are looked up in the given folder.
RunResult View(const std::vector<std::string>& arguments, const std::string& folder) {
    RunOptions options{arguments, folder};
    options.binary = KELVORAN_VIEW_BINARY;
    return RunKelvoran(options);
}

RunResult Convert(const std::vector<std::string>& arguments, const std::string& folder) {
    return RunKelvoran(RunOptions{arguments, folder});
}

// A SAUCE record is 128 bytes: 7 of "SAUCE00" and 121 of filler. Numbers are set by offset, and
// the text fields stay 'T'. The flags byte at 105 stays 'T' too, 0x54, whose lowest bit is clear,
// so the record does not ask for iCE colours.
std::string Record(char dataType, char fileType) {
    std::string record = "SAUCE00" + std::string(121, 'T');
    // The file size, four bytes with the low one first.
    record[90] = record[91] = record[92] = record[93] = 0;
    record[94] = dataType;
    record[95] = fileType;
    record[96] = record[97] = record[98] = record[99] = 0;  // no width or height
    // The count of comment lines. Left at 'T' it would claim 84 of them before the record.
    record[104] = 0;
    return record;
}

// An AVATAR page and the ANSI that draws it: a clear in blue, colours, a full
// row, then a raw 19 cell as the next row's first, the cursor placed.
const std::string avatarArt =
    "\x16\x01\x17\x0c\x16\x01\x1e"
    "Menu\x19\xc4\x4c\x19\x19\x01\r\n\x16\x08\x03\x05";
// The page traced: 0x17 is grey on blue, hence 0;44, and 0x1e is bright yellow on blue, hence
// 1;33. "Menu" and 0x4c = 76 repeats of 0xc4 fill 80 columns, so the cursor wraps by itself and no
// line break comes before the 0x19.
const std::string ansiOfArt = "\x1b[0;44m\x1b[2J\x1b[H\x1b[1;33mMenu" + std::string(76, '\xc4') + "\x19\x1b[3;5H";

// The source's record says type 1/5, AVATAR, and the written one must say 1/1, ANSI. Both come
// from the same helper, so every field but type and size has to be carried over unchanged.
TEST(ViewerAnsi, WritesThePageAsAnsiWithItsRecordDescribingAnsi) {
    TemporaryFolder folder;
    WriteFile(folder / "menu.avt", avatarArt + "\x1a" + Record(1, 5));
    RunResult shown = View({"--ansi", "menu.avt"}, folder.path);
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.console, "");
    std::string record = Record(1, 1);
    // The ANSI text is 108 bytes, so the size fits in its low byte and the other three stay 0. A
    // page of more than 255 bytes would need them as well.
    record[90] = static_cast<char>(ansiOfArt.size());
    EXPECT_EQ(shown.output, ansiOfArt + "\x1a" + record);

    // The same bytes into a file; nothing on standard output.
    RunResult written = View({"menu.avt", "-o", "menu.ans", "--ansi"}, folder.path);
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.output, "");
    EXPECT_EQ(ReadFile(folder / "menu.ans"), shown.output);

    // Without a record the page alone.
    WriteFile(folder / "bare.avt", avatarArt);
    EXPECT_EQ(View({"--ansi", "bare.avt"}, folder.path).output, ansiOfArt);
}

TEST(ViewerAnsi, RefusesItsSourceAsDestinationAndReportsFailedWrites) {
    TemporaryFolder folder;
    WriteFile(folder / "menu.avt", avatarArt);
    // The destination is spelled differently from the source, so comparing the two names as text
    // would not find the clash.
    RunResult itself = View({"--ansi", "menu.avt", "-o", "./menu.avt"}, folder.path);
    EXPECT_EQ(itself.status, 1);
    EXPECT_EQ(itself.console, "kelvoran-view: ./menu.avt: is the file being read\n");
    // Opening the file for writing would already have emptied it, so the refusal has to come
    // first.
    EXPECT_EQ(ReadFile(folder / "menu.avt"), avatarArt);

    // /dev/full opens normally and fails on writing, so this error appears only after the page has
    // been drawn.
    RunResult full = View({"--ansi", "menu.avt", "-o", "/dev/full"}, folder.path);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.console, "kelvoran-view: /dev/full: No space left on device\n");

    RunResult missing = View({"--ansi", "none.avt"}, folder.path);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.console, "kelvoran-view: none.avt: No such file or directory\n");
}

// AVATAR art through ANSI and the screen engine back to AVATAR draws the
// page it started as.
TEST(ViewerAnsi, AvatarThroughAnsiAndBackThroughTheConverterKeepsThePage) {
    TemporaryFolder folder;
    std::string sample = ReadFile(KELVORAN_EXAMPLES "/studio.avt");
    ASSERT_FALSE(sample.empty());
    for (const std::string& art : {sample, avatarArt}) {
        WriteFile(folder / "art.avt", art);
        ASSERT_EQ(View({"--ansi", "art.avt", "-o", "back.ans"}, folder.path).status, 0);
        ASSERT_EQ(Convert({"--screen", "back.ans", "back.avt"}, folder.path).status, 0);
        Screen before = MakeScreen(ScreenMode::Avatar);
        DrawBytes(before, art);
        Screen after = MakeScreen(ScreenMode::Avatar);
        DrawBytes(after, ReadFile(folder / "back.avt"));
        int rows = std::max(before.page.height, after.page.height);
        int differing = 0;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < defaultColumns; ++column)
                differing += Seen(CellAt(before, row, column)) != Seen(CellAt(after, row, column));
        EXPECT_EQ(differing, 0) << art.substr(0, 20);
        EXPECT_EQ(before.terminal.cursorRow, after.terminal.cursorRow);
        EXPECT_EQ(before.terminal.cursorColumn, after.terminal.cursorColumn);
        EXPECT_EQ(PenAttribute(before.terminal.pen), PenAttribute(after.terminal.pen));
    }
}

TEST(ViewerOptions, RefusalsSayWhyWithStatus2) {
    TemporaryFolder folder;
    WriteFile(folder / "a.avt", "A");
    WriteFile(folder / "b.avt", "B");
    struct Refusal {
        std::vector<std::string> arguments;
        std::string message;
    };
    // clang-format off
    const std::vector<Refusal> refusals = {
        {{"--png", "--ansi", "a.avt"}, "--png, --ansi and --gif make different files: give one of them"},
        {{"--compare", "a.avt", "--png"}, "--compare --png takes SOURCE, CONVERTED and the picture's name (OUT.png or -o OUT.png)"},
        {{"--compare", "a.avt", "b.avt", "--ansi"}, "--ansi writes one page: no --compare or --info"},
        {{"--png", "--font-width", "7", "a.avt"}, "the font width must be 8 or 9"},
        {{"--png", "--scale=9", "a.avt"}, "the scale must be 1 to 8"},
        {{"--png", "--scale", "x", "a.avt"}, "invalid argument 'x' for '--scale'"},
        {{"--ansi", "a.avt", "b.avt"}, "--ansi writes one file"},
        {{"--png", "a.avt", "b.avt", "-o", "x.png"}, "-o names the picture of one file"},
        {{"a.avt", "-o", "x.png"}, "-o names the file of --png, --gif or --ansi"},
        {{"--ansi", "a.avt", "-o", ""}, "-o names no file"},
        // Options that would change nothing are not dropped in silence.
        {{"--compare", "--info", "a.avt", "b.avt"}, "--info does nothing with --compare"},
        {{"--scale", "2", "a.avt"}, "--scale does nothing without --png, --gif or --gallery"},
        {{"--ansi", "--font-width=9", "a.avt"}, "--font-width does nothing without --png, --gif or --gallery"},
        {{"--cursor", "a.avt"}, "--cursor does nothing without --compare"},
        {{"--compare", "a.avt", "b.avt", "--cursor", "--png", "c.png"},
         "--cursor does nothing with --png: the picture frames cells alone"},
        {{"--ice", "a.avt", "--no-ice"}, "--ice and --no-ice undo each other: give one of them"},
        {{"--info", "--no-ice", "a.avt"}, "--no-ice does nothing with --info"},
        {{"--ansi", "--ice", "a.avt"}, "--ice does nothing with --ansi"},
    };
    // clang-format on
    for (const Refusal& refusal : refusals) {
        RunResult run = View(refusal.arguments, folder.path);
        EXPECT_EQ(run.status, 2) << refusal.message;
        EXPECT_EQ(run.console, "kelvoran-view: " + refusal.message + "\nTry 'kelvoran-view --help'.\n");
        EXPECT_EQ(run.output, "");
    }
    EXPECT_FALSE(FileExists(folder / "x.png"));
    // After "--" every word is a file.
    RunResult named = View({"--", "--png"}, folder.path);
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.console, "kelvoran-view: --png: No such file or directory\n");
}

// A build without libansilove draws on the terminal and writes ANSI, and
// says that it makes no pictures.
TEST(ViewerOptions, PicturesAreRefusedWhereTheBuildHasNone) {
    if (KELVORAN_PICTURES_BUILT) GTEST_SKIP() << "this build makes pictures";
    TemporaryFolder folder;
    WriteFile(folder / "a.avt", "A");
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--png", "a.avt"},
                                                      {"--compare", "a.avt", "a.avt", "--png", "c.png"},
                                                      {"--gif", "a.avt"}}) {
        RunResult run = View(arguments, folder.path);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.console,
                  "kelvoran-view: " + arguments[arguments.size() == 2 ? 0 : 3] + ": this build makes no pictures\n");
    }
    EXPECT_FALSE(FileExists(folder / "a.avt.png"));
    EXPECT_EQ(View({"--ansi", "a.avt"}, folder.path).status, 0);
    EXPECT_EQ(View({"a.avt"}, folder.path).status, 0);
}

}  // namespace
