/*
 * Turns a screen into lines of UTF-8 text with SGR colours, one row at a time. For each row it
 * finds how many cells need showing, writes a colour sequence only where the look changes, and
 * hands the finished line to the sink. The string form runs the same loop with a sink that
 * appends.
 */
#include "writers/terminal_view.h"

#include "base/attribute.h"
#include "base/cp437.h"
#include "screen/cell_looks.h"

namespace {

// Starts with a reset (0) because blink and reverse video from the previous sequence would
// otherwise stay on.
std::string ColourSequence(std::uint8_t attribute, bool iceColours, bool marked) {
    bool blink = (attribute & blinkBit) != 0;
    std::string sequence = "\x1b[0;";
    sequence += (attribute & brightBit) ? "9" : "3";
    sequence += AnsiDigitOfPc(attribute & foregroundBits);
    sequence += blink && iceColours ? ";10" : ";4";
    sequence += AnsiDigitOfPc((attribute & backgroundBits) >> 4);
    if (blink && !iceColours) sequence += ";5";
    if (marked) sequence += ";7";
    sequence += 'm';
    return sequence;
}

bool Marked(const ViewLook& look, int row, int column) {
    // Without this test a column past the marks' width would read the next row's: with 80 columns,
    // row 1, column 80 gives index 160, row 2's first cell.
    if (column >= look.markedColumns) return false;
    auto at = static_cast<std::size_t>(row * look.markedColumns + column);
    return at < look.marked.size() && look.marked[at];
}

// A row ends at its last cell that is not a grey blank, or its last marked one.
int RowLength(const ScreenRow& cells, const ViewLook& look, int row) {
    int length = ShownLength(cells, AsStored, Cell{});
    // `column` is a length, so the cell tested is the one before it.
    for (int column = static_cast<int>(cells.size()); column > length; --column)
        if (Marked(look, row, column - 1)) return column;
    return length;
}

}  // namespace

void WriteScreenView(const Screen& screen, const ViewLook& look, const ByteSink& sink) {
    std::string text;
    int rows = RowsToShow(screen);
    for (int row = 0; row < rows; ++row) {
        ScreenRow cells = PageRow(screen.page, row);
        // No cell's colour equals -1, so a row's first cell spells its colour again after the
        // reset that ended the row before.
        int shown = -1;  // the colour sequence in force: attribute, and 256 for a mark
        int length = RowLength(cells, look, row);
        for (int column = 0; column < length; ++column) {
            Cell cell = cells[static_cast<std::size_t>(column)];
            bool marked = Marked(look, row, column);
            int colour = cell.attribute | (marked ? 0x100 : 0);
            if (colour != shown) text += ColourSequence(cell.attribute, look.iceColours, marked);
            shown = colour;
            text += GlyphUtf8(cell.character);
        }
        text += "\x1b[0m\n";
        // `text` is reused for the next row, so these bytes hold only during the call.
        sink.write(sink.context, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        text.clear();
    }
}

std::string RenderScreen(const Screen& screen, const ViewLook& look) {
    std::string text;
    WriteScreenView(screen, look, ByteSink{&text, [](void* context, const std::uint8_t* data, std::size_t size) {
                                               static_cast<std::string*>(context)->append(
                                                   reinterpret_cast<const char*>(data), size);
                                           }});
    return text;
}
