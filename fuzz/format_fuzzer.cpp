// Draws arbitrary bytes with each BBS format's reader (UTF-8 text, PCBoard,
// pipe and Ctrl-A codes) and checks what must hold for every input: the page
// and the bytes a reader holds stay bounded; the bytes cut in two at any
// point draw the same page as whole; and the page, written in each format
// the programs write, reads back by that format's reader as the same page,
// on pages of several widths.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "conversion/output_format.h"
#include "conversion/source_format.h"
#include "screen/cell_looks.h"
#include "screen/screen.h"
#include "writers/pipe_page.h"

namespace {

// The longest code a reader waits for: @DELAY:nnn@.
constexpr std::size_t heldAtMost = 11;

constexpr std::array<TextFormat, 4> formats = {TextFormat::Utf8, TextFormat::Pcboard, TextFormat::Pipe,
                                               TextFormat::CtrlA};
// Page widths: the art's 80 first, the narrowest pages, those either side of
// 80, the wide art of SAUCE records and the widest page.
constexpr std::array<int, 10> widths = {80, 1, 2, 3, 40, 79, 81, 132, 160, widestColumns};

void Check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "format_fuzzer: %s\n", property);
    std::abort();
}

void CheckBounds(const Screen& screen) {
    Check(
        screen.page.height <= pageRows && screen.page.cells.size() <= static_cast<std::size_t>(pageRows) *
                                                                          static_cast<std::size_t>(screen.page.columns),
        "a page holds at most 10,000 rows");
    Check(screen.terminal.cursorRow >= 0 && screen.terminal.cursorRow <= pageRows &&
              screen.terminal.cursorColumn >= 0 && screen.terminal.cursorColumn < screen.page.columns,
          "the cursor stays on the page or one row past it");
    Check(screen.codes.held.size() <= heldAtMost, "a reader holds no more than its longest code");
    Check(screen.terminal.pushedPens.size() <= maxPushedPens, "pushed attributes stay bounded");
}

Screen Draw(TextFormat format, int columns, std::string_view first, std::string_view second) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    SetPageColumns(screen.page, columns);
    screen.reading.format = format;
    DrawBytes(screen, first);
    CheckBounds(screen);
    DrawBytes(screen, second);
    CheckBounds(screen);
    EndOfBytes(screen);
    CheckBounds(screen);
    return screen;
}

int RowsOf(const Screen& one, const Screen& other) {
    return std::max({one.page.height, other.page.height, one.page.cleared || other.page.cleared ? screenRows : 0});
}

void CheckSamePage(const Screen& one, const Screen& other, const char* property) {
    int rows = RowsOf(one, other);
    for (int row = 0; row < rows; ++row) Check(PageRow(one.page, row) == PageRow(other.page, row), property);
    Check(PenAttribute(one.terminal.pen) == PenAttribute(other.terminal.pen), property);
}

void Append(void* context, const std::uint8_t* data, std::size_t size) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), size);
}

// Every writer whose page a reader of ours reads back: the formats of --to and
// the ANSI page of `kelvoran-view --ansi`.
constexpr std::array<const OutputFormat*, 7> checkedWriters = {
    &avatarFormat, &ansiPageFormat, &ansiFormat, &utf8AnsiFormat, &pcBoardFormat, &pipeFormat, &ctrlAFormat};

// What a format cannot draw is in the look its writer gives the page, so the
// page read back is compared with the source as that look shows it: a glyph
// AVATAR/0 or ANSI cannot draw as a blank; PCBoard's text `@` and glyphs in
// 00 as blanks, glyphs in FF without the bright foreground; pipe codes
// without iCE colours steady (no code for bit 7 that every reader keeps).
CellLook LookOf(const OutputFormat& format, bool ice) {
    return &format == &pipeFormat ? PipeLook(ice) : format.page.look;
}

// Formats without an erase (PCBoard and pipe codes) write a filled row as
// cells, and stop short of the last cell of the screen's last row on a
// cleared page and of the last row the format shows on or below it: writing
// that cell would scroll a 25-row reader where the source's cursor stays
// above. That cell only, left as the reader shows it where nothing was
// written.
bool LastCellLeft(const OutputFormat& format, CellLook look, const Screen& source, Cell drawn, int row, int column) {
    bool noErase = &format == &pcBoardFormat || &format == &pipeFormat;
    bool lastRow = row >= screenRows - 1 && row == ShownRows(source.page, look, Cell{}) - 1;
    bool stays = source.terminal.cursorRow <= row || source.terminal.cursorRow >= pageRows;
    return noErase && column == source.page.columns - 1 &&
           (lastRow || (source.page.cleared && row == screenRows - 1)) && stays && IsBlank(drawn.character);
}

// The attribute in force as the format shows it on a glyph. PCBoard cannot
// set 00 (@X00 and @XFF save and restore the attribute to the BBS readers):
// where 00 is in force the reader keeps the one it has.
bool SameInForce(const OutputFormat& format, CellLook look, std::uint8_t inForce, std::uint8_t readBack) {
    std::uint8_t shown = look(Cell{'A', inForce}).attribute;
    return readBack == shown || (&format == &pcBoardFormat && shown == 0x00);
}

// A failed check names the format and shows what it wrote.
void Report(const OutputFormat& format, bool ice, const std::string& written) {
    std::fprintf(stderr, "format_fuzzer: %.*s%s wrote: ", static_cast<int>(format.name.size()), format.name.data(),
                 ice ? " (iCE colours)" : "");
    for (char each : written) {
        auto byte = static_cast<unsigned char>(each);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            std::fputc(byte, stderr);
        else
            std::fprintf(stderr, "\\x%02X", byte);
    }
    std::fputc('\n', stderr);
}

// The page written in one format, read back by that format's reader: the
// same cells as the format shows them, the same attribute in force.
void CheckWrittenBack(const Screen& source, const OutputFormat& format, bool ice) {
    PageForm form = format.page;
    form.iceColours = ice;
    std::string written;
    format.spellPage(source, form, ByteSink{&written, Append}, MarkSink{nullptr, [](void*, std::size_t) {}});
    Screen drawn = MakeScreen(format.dialect);
    SetPageColumns(drawn.page, source.page.columns);
    ReadAs(drawn.reading, format);
    DrawBytes(drawn, written);
    EndOfBytes(drawn);
    CheckBounds(drawn);
    Check(!WentPastPage(drawn), "a written page stays within 10,000 rows");
    CellLook look = LookOf(format, ice);
    int rows = RowsOf(source, drawn);
    for (int row = 0; row < rows; ++row) {
        ScreenRow sourceCells = PageRow(source.page, row);
        ScreenRow drawnCells = PageRow(drawn.page, row);
        for (int column = 0; column < source.page.columns; ++column) {
            Cell want = sourceCells[static_cast<std::size_t>(column)];
            Cell got = drawnCells[static_cast<std::size_t>(column)];
            if (look(want) == look(got) || LastCellLeft(format, look, source, got, row, column)) continue;
            Report(format, ice, written);
            std::fprintf(stderr, "format_fuzzer: row %d column %d, %02X in %02X read back as %02X in %02X\n", row,
                         column, want.character, want.attribute, got.character, got.attribute);
            Check(false, "a written page reads back as the page");
        }
    }
    std::uint8_t inForce = PenAttribute(source.terminal.pen);
    std::uint8_t readBack = PenAttribute(drawn.terminal.pen);
    if (!SameInForce(format, look, inForce, readBack)) {
        Report(format, ice, written);
        std::fprintf(stderr, "format_fuzzer: attribute %02X read back as %02X\n", inForce, readBack);
        Check(false, "a written page reads back with the attribute in force");
    }
}

}  // namespace

// The first byte picks the format and the page's width, the second where the
// bytes are cut.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    TextFormat format = formats[data[0] % formats.size()];
    int columns = widths[data[0] / formats.size() % widths.size()];
    std::string_view art(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::size_t cut = data[1] % (art.size() + 1);
    Screen whole = Draw(format, columns, art, {});
    Screen cutInTwo = Draw(format, columns, art.substr(0, cut), art.substr(cut));
    CheckSamePage(whole, cutInTwo, "the bytes cut in two draw the page they draw whole");
    Check(whole.terminal.cursorRow == cutInTwo.terminal.cursorRow &&
              whole.terminal.cursorColumn == cutInTwo.terminal.cursorColumn,
          "the bytes cut in two leave the cursor where they leave it whole");
    Check(WentPastPage(whole) == WentPastPage(cutInTwo), "the bytes cut in two reach past the page as whole");
    // Art that reaches past the last row is refused, not written.
    if (WentPastPage(whole)) return 0;
    for (const OutputFormat* writer : checkedWriters) {
        // AVATAR/0 readers are 80 columns wide: the programs draw its page at 80.
        if (writer->dialect == ScreenMode::Avatar && columns != defaultColumns) continue;
        for (bool ice : {true, false}) CheckWrittenBack(whole, *writer, ice);
    }
    return 0;
}
