// Every text format's file, read back by its own reader, draws the page it
// was written from, as the format shows it: random pages and the project's
// own art and seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "conversion/output_format.h"
#include "conversion/source_format.h"
#include "screen/cell_looks.h"
#include "screen/screen.h"

namespace {

Screen Drawn(const std::string& bytes) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    DrawBytes(screen, bytes);
    return screen;
}

std::string Written(const Screen& screen, const OutputFormat& format) {
    std::string output;
    ByteSink sink{&output, [](void* context, const std::uint8_t* data, std::size_t size) {
                      static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), size);
                  }};
    format.spellPage(screen, format.page, sink, MarkSink{nullptr, [](void*, std::size_t) {}});
    return output;
}

Screen ReadBack(const std::string& bytes, const OutputFormat& format) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    ReadAs(screen.reading, format);
    DrawBytes(screen, bytes);
    EndOfBytes(screen);
    return screen;
}

// Formats without an erase code: a cleared screen's last cell is left as
// their clear left it, and that of the last row they show on or below the
// screen's last as the reader shows it, since writing it scrolls a 25-row reader; not
// where the cursor goes on below that row.
bool KeepsTheLastCell(const OutputFormat& format, const Screen& page, int row, int column) {
    bool noErase = format.name == "pcb" || format.name == "pipe";
    bool lastRow = row >= screenRows - 1 && row == ShownRows(page.page, format.page.look, Cell{}) - 1;
    bool lastCell = column == page.page.columns - 1;
    bool cursorStays = page.terminal.cursorRow <= row || page.terminal.cursorRow >= pageRows;
    return noErase && lastCell && cursorStays && ((page.page.cleared && row == screenRows - 1) || lastRow);
}

// Where the file read back differs from the page it was written from.
std::string Difference(const Screen& page, const OutputFormat& format) {
    std::string output = Written(page, format);
    Screen back = ReadBack(output, format);
    int rows = std::max(RowsToShow(page), RowsToShow(back));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < page.page.columns; ++column) {
            if (KeepsTheLastCell(format, page, row, column)) continue;
            Cell want = Visible(format.page.look(CellAt(page, row, column)));
            if (Visible(CellAt(back, row, column)) != want)
                return "cell " + std::to_string(row) + "," + std::to_string(column) + " of " +
                       testing::PrintToString(output);
        }
    return "";
}

const char* const pieces[] = {"\x1b[1;33m", "\x1b[0m",     "\x1b[44m",     "\x1b[5;31m",
                              "\x1b[7C",    "\x1b[2J",     "\r\n",         "\xdb\xdb\xdb",
                              "  ",         "x",           "|1",           "@X1F",
                              "\x01",       "|",           "\x1b[K",       "\x1b[3;70H",
                              "\x1b[12C",   "\x1b[37;40m", "\x1b[30;40mQ", "\x1b[1;5;37;47mZ",
                              "||",         "@",           "\x7f\x18"};

TEST(FormatRoundTrip, RandomPagesReadBackAsTheyWereWritten) {
    std::mt19937 random(2029);
    for (int round = 0; round < 400; ++round) {
        std::string source;
        int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) source += pieces[random() % std::size(pieces)];
        Screen page = Drawn(source);
        for (const OutputFormat* format : OutputFormats())
            EXPECT_EQ(Difference(page, *format), "") << format->name << " of " << testing::PrintToString(source);
    }
}

// The cursor left below the last row written: a format without an erase
// writes the last row's last cell too (the reader scrolls on below it as the
// source did), and a cursor one past the page's 10,000 rows, which no code
// reaches, leaves the last row's cells as they are.
TEST(FormatRoundTrip, ACursorBelowTheLastRowLeavesItsCellsWritten) {
    for (const char* source :
         {"\x1b[44m\x1b[2J\x1b[40;2H", "\x1b[44m\x1b[26;1H\x1b[K\x1b[0m\x1b[30;1H", "X\x1b[30;1HX\x1b[10001;3H"}) {
        Screen page = Drawn(source);
        for (const OutputFormat* format : OutputFormats())
            EXPECT_EQ(Difference(page, *format), "") << format->name << " of " << testing::PrintToString(source);
    }
}

// A page whose file takes several pieces: every colour code and run of
// glyphs, whatever its length, is whole across the pieces' edges.
TEST(FormatRoundTrip, PagesOfSeveralPiecesReadBackWhole) {
    const char* const colours[] = {"\x1b[0;1;33;44m", "\x1b[0;32m", "\x1b[5;31;47m", "\x1b[0;1;5;36;41m", "\x1b[0;37m"};
    std::string source = "\x1b[2J";
    for (int row = 0; row < 2000; ++row)
        for (int column = 0; column < 80;) {
            int run = std::min(80 - column, 1 + (row * 7 + column) % 13);
            source += colours[static_cast<std::size_t>(row + column) % std::size(colours)];
            source += std::string(static_cast<std::size_t>(run), row % 3 == 0 ? '|' : static_cast<char>('A' + run));
            column += run;
        }
    Screen page = Drawn(source);
    for (const OutputFormat* format : OutputFormats()) {
        ASSERT_GT(Written(page, *format).size(), 65536u) << format->name;
        EXPECT_EQ(Difference(page, *format), "") << format->name;
    }
}

TEST(FormatRoundTrip, TheProjectsArtReadsBackAsItWasWritten) {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {KELVORAN_EXAMPLES, KELVORAN_SCREEN_SEEDS})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Screen page = Drawn(bytes.substr(0, bytes.find('\x1a')));
        if (WentPastPage(page)) continue;
        for (const OutputFormat* format : OutputFormats())
            EXPECT_EQ(Difference(page, *format), "") << format->name << " of " << path;
    }
}

}  // namespace
