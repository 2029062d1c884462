/*
 * Words the result of a screen comparison: how many cells differ and in which rows, a line for
 * each listed mismatch, then the cursor ends if they differ. Rows and columns count from zero in
 * the data and from one in the text. Differs chooses between the "same" wording and the full
 * report.
 */
#include "viewer/compare_report.h"

#include <cstdio>

#include "base/cp437.h"

namespace {

// Rows as runs: "3-19, 22".
std::string RowList(const std::vector<int>& rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size();) {
        // Leaves end one past the run. The rows must be ascending without repeats for runs to
        // join: 2, 3, 4, 7 becomes "3-5, 8".
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1) ++end;
        if (!text.empty()) text += ", ";
        text += std::to_string(rows[i] + 1);
        if (end - i > 1) text += "-" + std::to_string(rows[end - 1] + 1);
        i = end;
    }
    return text;
}

std::string CellText(Cell cell) {
    // Room for two hex digits and the closing zero.
    char attribute[3];
    std::snprintf(attribute, sizeof attribute, "%02X", cell.attribute);
    return "'" + GlyphUtf8(cell.character) + "' " + attribute;
}

std::string Cursor(const Screen& screen) {
    return "row " + std::to_string(screen.terminal.cursorRow + 1) + ", column " +
           std::to_string(screen.terminal.cursorColumn + 1);
}

}  // namespace

bool Differs(const ScreenComparison& comparison, bool cursorCounts) {
    return comparison.cells > 0 || (cursorCounts && comparison.cursorDiffers);
}

std::string CompareReport(const ScreenComparison& comparison, const Screen& first, const Screen& second,
                          bool cursorCounts) {
    std::string cursor;
    if (comparison.cursorDiffers) cursor = "the cursor ends at " + Cursor(first) + " and at " + Cursor(second);
    // A cursor difference that does not count is still mentioned here, after "same cells".
    if (!Differs(comparison, cursorCounts)) return cursor.empty() ? "same\n" : "same cells; " + cursor + "\n";
    // The count is zero when only the cursor differs and it counts; the text then reads "0 cells
    // differ", without rows, and the cursor line follows.
    std::string text = std::to_string(comparison.cells) + (comparison.cells == 1 ? " cell differs" : " cells differ");
    if (comparison.cells > 0) {
        std::size_t rows = comparison.rowsWithCells.size();
        text += (rows == 1 ? ", in row " : ", in rows ") + RowList(comparison.rowsWithCells);
    }
    text += "\n";
    for (const CellMismatch& cell : comparison.first)
        text += "row " + std::to_string(cell.row + 1) + ", column " + std::to_string(cell.column + 1) + ": " +
                CellText(cell.first) + " | " + CellText(cell.second) + "\n";
    if (!cursor.empty()) text += cursor + "\n";
    return text;
}
