/*
 * Reduces cells to a common form, so that those drawn alike compare equal, and uses it to trim
 * what shows nothing. SeenInAnsi hands on to SeenInAvatar and that to Seen, with BlankIn making
 * the blank for them all. ShownRows goes up from the bottom row with ShownLength.
 */
#include "screen/cell_looks.h"

#include "base/attribute.h"
#include "base/control_bytes.h"

namespace {

Cell BlankIn(Cell cell) { return Cell{' ', static_cast<std::uint8_t>(cell.attribute & (blinkBit | backgroundBits))}; }

}  // namespace

Cell AsStored(Cell cell) { return cell; }

Cell Seen(Cell cell) { return IsBlank(cell.character) ? BlankIn(cell) : cell; }

Cell Visible(Cell cell) {
    // The bright bit counts as part of the foreground: 11h is hidden, 19h is not.
    bool hidden = (cell.attribute & (brightBit | foregroundBits)) == (cell.attribute & backgroundBits) >> 4;
    return hidden ? BlankIn(cell) : Seen(cell);
}

Cell SeenInAvatar(Cell cell) { return IsUndrawable(cell.character) ? BlankIn(cell) : Seen(cell); }

Cell SeenInAnsi(Cell cell) {
    return cell.character == endOfText || cell.character == escape ? BlankIn(cell) : SeenInAvatar(cell);
}

int ShownLength(const ScreenRow& row, CellLook look, Cell untouched) {
    // The untouched cell goes through the same look, or equal blanks could compare as different.
    Cell background = look(untouched);
    int length = static_cast<int>(row.size());
    while (length > 0) {
        const Cell& cell = row[static_cast<std::size_t>(length - 1)];
        // A cell equal to the one after it looks as that did: like the background.
        bool asAfter = length < static_cast<int>(row.size()) && cell == row[static_cast<std::size_t>(length)];
        if (!asAfter && look(cell) != background) break;
        --length;
    }
    return length;
}

int ShownRows(const Page& page, CellLook look, Cell untouched) {
    int rows = page.height;
    while (rows > 0 && ShownLength(PageRow(page, rows - 1), look, untouched) == 0) --rows;
    return rows;
}
