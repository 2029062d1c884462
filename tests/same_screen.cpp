#include "same_screen.h"

#include <algorithm>

#include "memory_conversion.h"

namespace {

Cell Seen(Cell cell) {
    if (cell.character == ' ' || cell.character == 0x00 || cell.character == 0xFF)
        return Cell{' ', static_cast<std::uint8_t>(cell.attribute & 0xF0)};
    return cell;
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
