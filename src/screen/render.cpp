#include "screen/render.h"

#include "screen/cp437.h"

namespace {

// ANSI colour digit of each PC palette value.
constexpr char ansiDigit[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

std::string ColourSequence(std::uint8_t attribute) {
    std::string sequence = "\x1b[0;";
    sequence += (attribute & 0x08) ? "9" : "3";
    sequence += ansiDigit[attribute & 7];
    sequence += ";4";
    sequence += ansiDigit[(attribute >> 4) & 7];
    sequence += 'm';
    return sequence;
}

}  // namespace

std::string RenderScreen(const Screen& screen) {
    std::string text;
    int rows = UsedRows(screen);
    for (int row = 0; row < rows; ++row) {
        int end = screenColumns;
        while (end > 0 && CellAt(screen, row, end - 1) == Cell{}) --end;
        int shown = -1;  // blink is not shown, so it needs no sequence of its own
        for (int column = 0; column < end; ++column) {
            Cell cell = CellAt(screen, row, column);
            int visible = cell.attribute & 0x7F;
            if (visible != shown) text += ColourSequence(static_cast<std::uint8_t>(visible));
            shown = visible;
            text += GlyphUtf8(cell.character);
        }
        text += "\x1b[0m\n";
    }
    return text;
}
