/*
 * Draws a case's bytes on a fresh ANSI screen and compares every cell, the cursor and the pen with
 * what the case lists. The same input goes through whole, in two pieces and byte by byte, so a
 * reader that loses its state between pieces fails under a label naming the split.
 */
#include "format_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "screen/screen.h"

namespace {

// The first span covering the cell wins: text "abc" at column 5 covers columns 5 to 7, and column
// 6 gives 'b'.
Cell Expected(const FormatCase& c, int row, int column) {
    for (const FormatSpan& span : c.cells)
        if (span.row == row && column >= span.column && column < span.column + static_cast<int>(span.text.size()))
            return Cell{static_cast<std::uint8_t>(span.text[static_cast<std::size_t>(column - span.column)]),
                        span.attribute};
    return Cell{' ', row < screenRows ? c.blank : Cell{}.attribute};
}

void ExpectCase(const Screen& screen, const FormatCase& c, const std::string& how) {
    int rows = screenRows;
    // One row past the span's own is compared too, so a span on row 30 makes 32 rows and stray
    // output just below it shows.
    for (const FormatSpan& span : c.cells) rows = std::max(rows, span.row + 2);
    rows = std::max(rows, UsedRows(screen) + 1);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < screen.page.columns; ++column) {
            Cell want = Expected(c, row, column);
            Cell got = CellAt(screen, row, column);
            // A mismatch ends only this call; the caller goes on to the next split.
            ASSERT_EQ(got, want) << c.name << " (" << how << ") at row " << row << " column " << column << ": got "
                                 << int{got.character} << "/" << int{got.attribute} << ", want " << int{want.character}
                                 << "/" << int{want.attribute};
        }
    EXPECT_EQ(screen.terminal.cursorRow, c.cursorRow) << c.name << " (" << how << ")";
    EXPECT_EQ(screen.terminal.cursorColumn, c.cursorColumn) << c.name << " (" << how << ")";
    EXPECT_EQ(PenAttribute(screen.terminal.pen), c.attribute) << c.name << " (" << how << ")";
}

Screen Draw(TextFormat format, const std::vector<std::string_view>& pieces) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    screen.reading.format = format;
    for (std::string_view piece : pieces) DrawBytes(screen, piece);
    // Comes after the last piece only, since a cut is not the end of the input.
    EndOfBytes(screen);
    return screen;
}

}  // namespace

void RunFormatCases(TextFormat format, const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        std::string_view input = c.input;
        ExpectCase(Draw(format, {input}), c, "whole");
        // Both pieces hold at least one byte: three bytes are cut at 1 and 2, and an input under
        // two bytes is not cut.
        for (std::size_t cut = 1; cut < input.size(); ++cut)
            ExpectCase(Draw(format, {input.substr(0, cut), input.substr(cut)}), c, "cut at " + std::to_string(cut));
        std::vector<std::string_view> bytes;
        for (std::size_t i = 0; i < input.size(); ++i) bytes.push_back(input.substr(i, 1));
        ExpectCase(Draw(format, bytes), c, "byte by byte");
    }
}
