#include "same_screen.h"

#include <algorithm>

#include "conversion/output_format.h"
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
        for (int column = 0; column < defaultColumns; ++column) {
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
    encoded.counts = EncodePage(screen, avatarFormat.page, sink, marks);
    if (encoded.counts.bytes != encoded.output.size()) encoded.output += "<count differs>";
    if (std::size_t at = AvoidableSendersByte(encoded.output); at != std::string::npos)
        encoded.output += "<avoidable 0A, 0D or 1A at " + std::to_string(at) + ">";
    return encoded;
}

namespace {

bool PrintedGlyph(std::uint8_t glyph) { return !IsBlank(glyph); }

// Whether a printed cell is drawn after `at` before the next attribute code,
// or no attribute code follows at all.
bool AttributeServesAPrintedCell(const std::string& encoding, std::size_t at) {
    while (at < encoding.size()) {
        auto byte = static_cast<std::uint8_t>(encoding[at]);
        if (byte == 0x16) {
            if (at + 1 < encoding.size() && encoding[at + 1] == 0x01) return false;
            at += at + 1 < encoding.size() && encoding[at + 1] == 0x08 ? 4u : 2u;
        } else if (byte == 0x19) {
            if (at + 2 < encoding.size() && encoding[at + 2] != 0 &&
                PrintedGlyph(static_cast<std::uint8_t>(encoding[at + 1])))
                return true;
            at += 3;
        } else {
            if (byte >= 0x20 && PrintedGlyph(byte)) return true;
            ++at;
        }
    }
    return true;
}

}  // namespace

std::size_t AvoidableSendersByte(const std::string& encoding) {
    auto sendersByte = [](int byte) { return byte == 0x1A || byte == 0x0A || byte == 0x0D; };
    for (std::size_t at = 0; at < encoding.size(); ++at) {
        auto byte = static_cast<std::uint8_t>(encoding[at]);
        auto operand = [&](std::size_t offset) {
            return at + offset < encoding.size() ? static_cast<std::uint8_t>(encoding[at + offset]) : 0;
        };
        if (byte == 0x1A) return at;
        if (byte == 0x19) {
            if (sendersByte(operand(2))) return at;
            at += 2;
        } else if (byte == 0x16 && operand(1) == 0x01) {
            if (sendersByte(operand(2)) && !AttributeServesAPrintedCell(encoding, at + 3)) return at;
            at += 2;
        } else if (byte == 0x16 && operand(1) == 0x08) {
            if (sendersByte(operand(2)) || sendersByte(operand(3))) return at;
            at += 3;
        } else if (byte == 0x16) {
            at += 1;
        }
    }
    return std::string::npos;
}

Screen DrawEncoded(const Screen& screen, LineWrap wrap, AvatarClear clear) {
    Screen drawn = MakeScreen(ScreenMode::Avatar, wrap);
    drawn.reading.avatarClear = clear;
    DrawBytes(drawn, EncodeScreen(screen).output);
    return drawn;
}

namespace {

// Where the codes can bring a reader's cursor to the source's: on a cleared
// screen whose rows fit the 25 of a terminal, or on the last row written or
// below it, on the page. The rows written are those that show something, and on a
// screen cleared in a colour that does not look black, every row it holds.
struct CursorRule {
    bool reached;
    bool onFullLastRow;
};

CursorRule CursorRuleOf(const Screen& screen) {
    const Page& page = screen.page;
    Cell untouched{' ', page.cleared ? page.clearAttribute : Cell{}.attribute};
    int rows = ShownRows(page, SeenInAvatar, untouched);
    if (page.cleared && Seen(untouched) != Seen(Cell{})) rows = std::max(rows, page.height);
    int cursorRow = screen.terminal.cursorRow;
    if (page.cleared && rows <= screenRows && cursorRow < screenRows) return {true, false};
    bool full = rows > 0 && ShownLength(PageRow(page, rows - 1), SeenInAvatar, untouched) == defaultColumns;
    // On or below the screen's last row, writing the last cell scrolls: a
    // full last row ending in blanks is filled instead, and one ending in a
    // glyph that looks otherwise than the page below is followed by the row
    // below, written; every reader then stands where the cursor is brought.
    Cell last = rows > 0 ? SeenInAvatar(PageCell(page, rows - 1, defaultColumns - 1)) : Cell{};
    bool scrolls = rows >= screenRows &&
                   (IsBlank(last.character) || (last.attribute & 0xF0) != (Seen(untouched).attribute & 0xF0));
    // On a tall page whose last row is not full, the cursor is brought up
    // to any of the last 25 rows.
    bool broughtUp = rows >= screenRows && !full && cursorRow >= rows - screenRows;
    return {broughtUp || (cursorRow >= rows - 1 && cursorRow < pageRows), full && !scrolls && cursorRow == rows - 1};
}

}  // namespace

std::vector<CellDifference> EncodedDifferences(const Screen& screen, LineWrap wrap, AvatarClear clear) {
    const Page& page = screen.page;
    Screen drawn = DrawEncoded(screen, wrap, clear);
    std::vector<CellDifference> differences;
    int rows = std::max(page.height, drawn.page.height);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < defaultColumns; ++column) {
            Cell want = PageCell(page, row, column);
            Cell got = CellAt(drawn, row, column);
            if (SeenInAvatar(want) != Seen(got)) differences.push_back({row, column, want, got});
        }
    std::uint8_t attribute = PenAttribute(screen.terminal.pen);
    std::uint8_t drawnAttribute = PenAttribute(drawn.terminal.pen);
    if (drawnAttribute != attribute) differences.push_back({-1, 0, {' ', attribute}, {' ', drawnAttribute}});
    // The rows of a cleared screen are compared above, whatever the reader's
    // clear left in them: only whether it was cleared is left to compare.
    if (page.cleared != drawn.page.cleared)
        differences.push_back({-1,
                               1,
                               {' ', static_cast<std::uint8_t>(page.cleared)},
                               {' ', static_cast<std::uint8_t>(drawn.page.cleared)}});
    // The cursor, as row and column in the characters of pseudo-cell 2: where
    // the reader's next glyph goes. A reader that waits at column 80 is
    // brought back onto a full last row one row higher.
    CursorRule rule = CursorRuleOf(screen);
    if (rule.reached) {
        const TerminalState& source = screen.terminal;
        bool pending = drawn.terminal.wrapPending;
        int row = drawn.terminal.cursorRow + (pending ? 1 : 0);
        int column = pending ? 0 : drawn.terminal.cursorColumn;
        int wantRow = source.cursorRow;
        if (wrap == LineWrap::Deferred && rule.onFullLastRow) wantRow = std::max(wantRow - 1, 0);
        if (row != wantRow || column != source.cursorColumn)
            differences.push_back({-1,
                                   2,
                                   {static_cast<std::uint8_t>(wantRow), static_cast<std::uint8_t>(source.cursorColumn)},
                                   {static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)}});
    }
    return differences;
}

void WrapAsDrawn(Page& page, int row) {
    if (row >= screenRows - 1 && row + 1 < pageRows) ScrollRowsIn(page, row + 1);
}
