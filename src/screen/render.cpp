#include "screen/render.h"

#include "base/attribute.h"
#include "base/cp437.h"

namespace {

// The bold bit brightens the foreground; the blink bit brightens the
// background instead of blinking, as art is usually meant to be seen.
std::string ColourSequence(std::uint8_t attribute) {
    std::string sequence = "\x1b[0;";
    sequence += (attribute & 0x08) ? "9" : "3";
    sequence += AnsiDigitOfPc(attribute & 7);
    sequence += (attribute & 0x80) ? ";10" : ";4";
    sequence += AnsiDigitOfPc((attribute >> 4) & 7);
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
        int shown = -1;
        for (int column = 0; column < end; ++column) {
            Cell cell = CellAt(screen, row, column);
            if (cell.attribute != shown) text += ColourSequence(cell.attribute);
            shown = cell.attribute;
            text += GlyphUtf8(cell.character);
        }
        text += "\x1b[0m\n";
    }
    return text;
}
