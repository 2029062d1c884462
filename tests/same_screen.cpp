#include "same_screen.h"

#include <algorithm>

#include "memory_conversion.h"
#include "screen/cell_looks.h"
#include "writers/avatar_page.h"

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

EncodedScreen EncodeScreen(const Screen& screen) {
    EncodedScreen encoded;
    ByteSink sink{&encoded, [](void* context, const std::uint8_t* data, std::size_t size) {
                      auto& target = *static_cast<EncodedScreen*>(context);
                      target.output.append(reinterpret_cast<const char*>(data), size);
                      ++target.pieces;
                  }};
    MarkSink marks{&encoded,
                   [](void* context, std::size_t count) { static_cast<EncodedScreen*>(context)->marks += count; }};
    std::size_t written = EncodePage(screen, sink, marks).bytes;
    if (written != encoded.output.size()) encoded.output += "<count differs>";
    return encoded;
}

Screen DrawEncoded(const Screen& screen, LineWrap wrap) {
    Screen drawn = MakeScreen(ScreenMode::Avatar, wrap);
    DrawBytes(drawn, EncodeScreen(screen).output);
    return drawn;
}

std::vector<CellDifference> EncodedDifferences(const Screen& screen, LineWrap wrap) {
    const Page& page = screen.page;
    Screen drawn = DrawEncoded(screen, wrap);
    std::vector<CellDifference> differences;
    int rows = std::max(page.height, drawn.page.height);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < screenColumns; ++column) {
            Cell want = PageCell(page, row, column);
            Cell got = CellAt(drawn, row, column);
            if (SeenInAvatar(want) != Seen(got)) differences.push_back({row, column, want, got});
        }
    std::uint8_t attribute = PenAttribute(screen.terminal.pen);
    std::uint8_t drawnAttribute = PenAttribute(drawn.terminal.pen);
    if (drawnAttribute != attribute) differences.push_back({-1, 0, {' ', attribute}, {' ', drawnAttribute}});
    std::uint8_t clear = page.cleared ? page.clearAttribute & 0xF0 : 0xFF;
    std::uint8_t drawnClear = drawn.page.cleared ? drawn.page.clearAttribute & 0xF0 : 0xFF;
    if (clear != drawnClear) differences.push_back({-1, 1, {' ', clear}, {' ', drawnClear}});
    return differences;
}
