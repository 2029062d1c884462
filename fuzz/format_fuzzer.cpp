// Draws arbitrary bytes with each BBS format's reader (UTF-8 text, PCBoard,
// pipe and Ctrl-A codes) and checks what must hold for every input: the page
// and the bytes a reader holds stay bounded; the bytes cut in two at any
// point draw the same page as whole; and the page, written by each writer,
// reads back as the same page.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "screen/cell_looks.h"
#include "screen/screen.h"
#include "writers/ansi_page.h"
#include "writers/avatar_page.h"

namespace {

// The longest code a reader waits for: @DELAY:nnn@.
constexpr std::size_t heldAtMost = 11;

constexpr std::array<TextFormat, 4> formats = {TextFormat::Utf8, TextFormat::Pcboard, TextFormat::Pipe,
                                               TextFormat::CtrlA};

void Check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "format_fuzzer: %s\n", property);
    std::abort();
}

void CheckBounds(const Screen& screen) {
    Check(screen.page.height <= pageRows && screen.page.rows.size() <= static_cast<std::size_t>(pageRows),
          "a page holds at most 10,000 rows");
    Check(screen.terminal.cursorRow >= 0 && screen.terminal.cursorRow <= pageRows &&
              screen.terminal.cursorColumn >= 0 && screen.terminal.cursorColumn < screenColumns,
          "the cursor stays on the page or one row past it");
    Check(screen.codes.held.size() <= heldAtMost, "a reader holds no more than its longest code");
    Check(screen.terminal.pushedPens.size() <= maxPushedPens, "pushed attributes stay bounded");
}

Screen Draw(TextFormat format, std::string_view first, std::string_view second) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    screen.reading.format = format;
    DrawBytes(screen, first);
    CheckBounds(screen);
    DrawBytes(screen, second);
    CheckBounds(screen);
    EndOfBytes(screen);
    CheckBounds(screen);
    return screen;
}

int RowsOf(const Screen& one, const Screen& other) {
    return std::max({one.page.height, other.page.height, one.page.cleared || other.page.cleared ? screenRows : 0});
}

void CheckSamePage(const Screen& one, const Screen& other, CellLook oneLook, CellLook otherLook,
                   const char* property) {
    int rows = RowsOf(one, other);
    for (int row = 0; row < rows; ++row) {
        ScreenRow oneCells = PageRow(one.page, row);
        ScreenRow otherCells = PageRow(other.page, row);
        for (std::size_t column = 0; column < screenColumns; ++column)
            Check(oneLook(oneCells[column]) == otherLook(otherCells[column]), property);
    }
    Check(PenAttribute(one.terminal.pen) == PenAttribute(other.terminal.pen), property);
}

void Append(void* context, const std::uint8_t* data, std::size_t size) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), size);
}

// The page written in AVATAR/0 and as ANSI, each drawn back by its reader.
void CheckWrittenBack(const Screen& source) {
    std::string avatar;
    EncodePage(source, ByteSink{&avatar, Append}, MarkSink{nullptr, [](void*, std::size_t) {}});
    Screen avatarDrawn = MakeScreen(ScreenMode::Avatar);
    DrawBytes(avatarDrawn, avatar);
    CheckSamePage(source, avatarDrawn, SeenInAvatar, Seen, "the page written in AVATAR/0 reads back the same");

    std::string ansi;
    WriteAnsiPage(source, ByteSink{&ansi, Append});
    Screen ansiDrawn = MakeScreen(ScreenMode::Ansi);
    DrawBytes(ansiDrawn, ansi);
    CheckSamePage(source, ansiDrawn, SeenInAnsi, Seen, "the page written as ANSI reads back the same");
}

}  // namespace

// The first byte picks the format, the second where the bytes are cut.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    TextFormat format = formats[data[0] % formats.size()];
    std::string_view art(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::size_t cut = data[1] % (art.size() + 1);
    Screen whole = Draw(format, art, {});
    Screen cutInTwo = Draw(format, art.substr(0, cut), art.substr(cut));
    CheckSamePage(whole, cutInTwo, AsStored, AsStored, "the bytes cut in two draw the page they draw whole");
    Check(whole.terminal.cursorRow == cutInTwo.terminal.cursorRow &&
              whole.terminal.cursorColumn == cutInTwo.terminal.cursorColumn,
          "the bytes cut in two leave the cursor where they leave it whole");
    Check(WentPastPage(whole) == WentPastPage(cutInTwo), "the bytes cut in two reach past the page as whole");
    // Art that reaches past the last row is refused, not written.
    if (!WentPastPage(whole)) CheckWrittenBack(whole);
    return 0;
}
