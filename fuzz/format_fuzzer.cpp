// Draws arbitrary bytes with each BBS format's reader (UTF-8 text, PCBoard,
// pipe and Ctrl-A codes) and checks what must hold for every input: the page
// and the bytes a reader holds stay bounded; the bytes cut in two at any
// point draw the same page as whole; and the page, written in each format
// the programs write, reads back by that format's reader as the same page.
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

namespace {

// The longest code a reader waits for: @DELAY:nnn@.
constexpr std::size_t heldAtMost = 11;

constexpr std::array<TextFormat, 4> formats = {TextFormat::Utf8, TextFormat::Pcboard, TextFormat::Pipe,
                                               TextFormat::CtrlA};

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

Screen Draw(TextFormat format, std::string_view first, std::string_view second) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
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

// Without iCE colours a format may write glyphs steady where attribute bit 7
// has no code every reader keeps: then only bit 7 of a glyph may differ.
Cell Steady(Cell cell) {
    cell.attribute &= 0x7F;
    return cell;
}

// The writers whose pages are checked: AVATAR/0 and the ANSI page of
// `kelvoran-view --ansi`. The text spellings of --to (compact ANSI, UTF-8
// ANSI, PCBoard, pipe and Ctrl-A codes) are left out while their writers
// still fail this check within a minute of fuzzing (cells of a row's fill,
// bit 7 of blanks under iCE colours, a | in the last column, an attribute
// PCBoard cannot leave in force).
constexpr std::array<const OutputFormat*, 2> checkedWriters = {&avatarFormat, &ansiPageFormat};

// The page written by each writer, with iCE colours and without, read back
// by that format's reader: the same cells as they look in the format, the
// same attribute in force.
void CheckWrittenBack(const Screen& source) {
    for (const OutputFormat* format : checkedWriters)
        for (bool ice : {true, false}) {
            PageForm form = format->page;
            form.iceColours = ice;
            std::string written;
            format->spellPage(source, form, ByteSink{&written, Append}, MarkSink{nullptr, [](void*, std::size_t) {}});
            Screen drawn = MakeScreen(format->dialect);
            SetPageColumns(drawn.page, source.page.columns);
            ReadAs(drawn.reading, *format);
            DrawBytes(drawn, written);
            EndOfBytes(drawn);
            CheckBounds(drawn);
            Check(!WentPastPage(drawn), "a written page stays within 10,000 rows");
            auto look = [&](Cell cell) { return ice ? form.look(cell) : Steady(form.look(cell)); };
            int rows = RowsOf(source, drawn);
            for (int row = 0; row < rows; ++row) {
                ScreenRow sourceCells = PageRow(source.page, row);
                ScreenRow drawnCells = PageRow(drawn.page, row);
                for (std::size_t column = 0; column < sourceCells.size(); ++column)
                    if (look(sourceCells[column]) != look(drawnCells[column])) {
                        std::fprintf(stderr, "format_fuzzer: %.*s%s, row %d column %zu\n",
                                     static_cast<int>(format->name.size()), format->name.data(),
                                     ice ? " (iCE colours)" : "", row, column);
                        Check(false, "a written page reads back as the page");
                    }
            }
            std::uint8_t inForce = PenAttribute(source.terminal.pen);
            std::uint8_t readBack = PenAttribute(drawn.terminal.pen);
            if (ice ? readBack != inForce : (readBack & 0x7F) != (inForce & 0x7F)) {
                std::fprintf(stderr, "format_fuzzer: %.*s%s, attribute %02X read back as %02X\n",
                             static_cast<int>(format->name.size()), format->name.data(), ice ? " (iCE colours)" : "",
                             inForce, readBack);
                Check(false, "a written page reads back with the attribute in force");
            }
        }
}

}  // namespace

// The first byte picks the format, the second where the bytes are cut.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    TextFormat format = formats[data[0] % formats.size()];
    std::string_view art(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::size_t cut = data[1] % (art.size() + 1);
    Screen whole = Draw(format, art, {});
    Screen cutInTwo = Draw(format, art.substr(0, cut), art.substr(cut));
    CheckSamePage(whole, cutInTwo, "the bytes cut in two draw the page they draw whole");
    Check(whole.terminal.cursorRow == cutInTwo.terminal.cursorRow &&
              whole.terminal.cursorColumn == cutInTwo.terminal.cursorColumn,
          "the bytes cut in two leave the cursor where they leave it whole");
    Check(WentPastPage(whole) == WentPastPage(cutInTwo), "the bytes cut in two reach past the page as whole");
    // Art that reaches past the last row is refused, not written.
    if (!WentPastPage(whole)) CheckWrittenBack(whole);
    return 0;
}
