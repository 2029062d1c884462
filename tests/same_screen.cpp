#include "same_screen.h"

#include <algorithm>

#include "memory_conversion.h"
#include "screen/page_encoder.h"

namespace {

Cell Seen(Cell cell) {
    if (cell.character == ' ' || cell.character == 0x00 || cell.character == 0xFF)
        return Cell{' ', static_cast<std::uint8_t>(cell.attribute & 0xF0)};
    return cell;
}

// No AVATAR/0 code draws these glyphs: the engine writes them as blanks.
bool IsUndrawable(std::uint8_t glyph) { return glyph == 0x05 || glyph == 0x07 || (glyph >= 0x08 && glyph <= 0x0D); }

Cell SeenByEngine(Cell cell) {
    if (IsUndrawable(cell.character)) return Cell{' ', static_cast<std::uint8_t>(cell.attribute & 0xF0)};
    return Seen(cell);
}

}  // namespace

std::vector<CellDifference> ScreenDifferences(const std::string& source) {
    Screen ansi = MakeScreen(ScreenMode::Ansi);
    DrawBytes(ansi, source);
    Screen avatar = MakeScreen(ScreenMode::Avatar);
    DrawBytes(avatar, ConvertBytes(source).output);
    std::vector<CellDifference> differences;
    int rows = std::max(UsedRows(ansi), UsedRows(avatar));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < screenColumns; ++column) {
            Cell a = CellAt(ansi, row, column);
            Cell b = CellAt(avatar, row, column);
            if (Seen(a) != Seen(b)) differences.push_back({row, column, a, b});
        }
    return differences;
}

EncodedScreen EncodeScreen(const Page& page, std::uint8_t attribute) {
    EncodedScreen encoded;
    CodeSink sink{&encoded,
                  [](void* context, const std::uint8_t* data, std::size_t size) {
                      auto& target = *static_cast<EncodedScreen*>(context);
                      target.output.append(reinterpret_cast<const char*>(data), size);
                      ++target.pieces;
                  },
                  [](void* context, std::size_t count) { static_cast<EncodedScreen*>(context)->marks += count; }};
    std::size_t written = EncodePage(page, attribute, sink);
    if (written != encoded.output.size()) encoded.output += "<count differs>";
    return encoded;
}

std::vector<CellDifference> EncodedDifferences(const Page& page, std::uint8_t attribute, LineWrap wrap) {
    Screen drawn = MakeScreen(ScreenMode::Avatar, wrap);
    DrawBytes(drawn, EncodeScreen(page, attribute).output);
    std::vector<CellDifference> differences;
    int rows = std::max(page.height, drawn.page.height);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < screenColumns; ++column) {
            Cell want = PageCell(page, row, column);
            Cell got = CellAt(drawn, row, column);
            if (SeenByEngine(want) != Seen(got)) differences.push_back({row, column, want, got});
        }
    std::uint8_t drawnAttribute = PenAttribute(drawn.pen);
    if (drawnAttribute != attribute) differences.push_back({-1, 0, {' ', attribute}, {' ', drawnAttribute}});
    std::uint8_t clear = page.cleared ? page.clearAttribute & 0xF0 : 0xFF;
    std::uint8_t drawnClear = drawn.page.cleared ? drawn.page.clearAttribute & 0xF0 : 0xFF;
    if (clear != drawnClear) differences.push_back({-1, 1, {' ', clear}, {' ', drawnClear}});
    // The cursor reaches the page's cursor when the screen was cleared and
    // fits 25 rows, or when it stands on the last row or below it (but not
    // back on a full last row).
    Cell untouched{' ', page.cleared ? page.clearAttribute : std::uint8_t{0x07}};
    int used = 0;
    for (int row = 0; row < page.height; ++row)
        for (int column = 0; column < screenColumns; ++column)
            if (SeenByEngine(PageCell(page, row, column)) != Seen(untouched)) used = row + 1;
    bool fullLastRow = used > 0 && SeenByEngine(PageCell(page, used - 1, screenColumns - 1)) != Seen(untouched);
    bool reached = (page.cleared && used <= 25 && page.cursorRow < 25) ||
                   (page.cursorRow >= used - 1 && !(page.cursorRow == used - 1 && fullLastRow));
    // As two pseudo-cells: row -2 holds where the cursor should be, row -3
    // where it is (a pending wrap adds a row's worth).
    int want = page.cursorRow * screenColumns + page.cursorColumn;
    int got = drawn.page.cursorRow * screenColumns + drawn.page.cursorColumn + (drawn.wrapPending ? screenColumns : 0);
    if (reached && want != got) {
        differences.push_back({-2, want, {}, {}});
        differences.push_back({-3, got, {}, {}});
    }
    return differences;
}
