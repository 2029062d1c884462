// Draws arbitrary bytes on the screen model as ANSI art and checks what must
// hold for every input: the model agrees with a plain second reading of the
// art; a page within the limit, encoded as --screen encodes it, keeps to the
// encoder's codes and draws back as the same page under both line wraps and
// whatever colour a reader clears in, with the attribute in force and, where
// the codes can bring it there, the cursor; the page written as ANSI draws
// back as the same cells and attribute; and no stage grows past its bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/output_format.h"
#include "encoding_rules.h"
#include "plain_terminal.h"
#include "screen/screen.h"
#include "writers/ansi_page.h"
#include "writers/avatar_page.h"

namespace {

// Per cell at most an attribute code and a repeat code; per row a line end,
// a clear to its end and an attribute code; then the codes that bring the
// cursor back along a row.
constexpr std::size_t bytesPerCell = 7;
constexpr std::size_t bytesAtMost = 1024;
// ANSI spells an attribute in a colour sequence of up to 16 bytes.
constexpr std::size_t ansiBytesPerCell = 20;

// What the checks read of a screen besides its cells, in one place.
int CursorRow(const Screen& screen) { return screen.terminal.cursorRow; }
int CursorColumn(const Screen& screen) { return screen.terminal.cursorColumn; }
bool WrapPending(const Screen& screen) { return screen.terminal.wrapPending; }
std::uint8_t AttributeInForce(const Screen& screen) { return PenAttribute(screen.terminal.pen); }

void Check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "screen_fuzzer: %s\n", property);
    std::abort();
}

bool IsBlank(std::uint8_t glyph) { return glyph == ' ' || glyph == 0x00 || glyph == 0xFF; }

// No AVATAR/0 code draws these glyphs: the encoder writes them as blanks.
bool IsUndrawable(std::uint8_t glyph) { return glyph == 0x05 || (glyph >= 0x07 && glyph <= 0x0D); }

// What a reader sees of a cell: a blank shows its background and blink alone.
Cell Look(Cell cell) {
    if (IsBlank(cell.character)) return Cell{' ', static_cast<std::uint8_t>(cell.attribute & 0xF0)};
    return cell;
}

Cell LookAfterEncoding(Cell cell) {
    if (IsUndrawable(cell.character)) return Cell{' ', static_cast<std::uint8_t>(cell.attribute & 0xF0)};
    return Look(cell);
}

void CheckBounds(const Screen& screen) {
    const Page& page = screen.page;
    Check(page.height <= pageRows &&
              page.cells.size() <= static_cast<std::size_t>(pageRows) * static_cast<std::size_t>(page.columns),
          "a page holds at most 10,000 rows");
    Check(CursorRow(screen) >= 0 && CursorRow(screen) <= pageRows && CursorColumn(screen) >= 0 &&
              CursorColumn(screen) < page.columns,
          "the cursor stays on the page or one row past it");
}

void CheckAgainstPlainReading(const Screen& screen, const PlainTerminal& plain) {
    const Page& page = screen.page;
    Check(WentPastPage(screen) == plain.droppedBelow, "art is refused exactly when it reaches past row 10,000");
    if (plain.droppedBelow) return;
    Check(CursorRow(screen) == plain.row && CursorColumn(screen) == plain.column,
          "the cursor as the plain reading has it");
    Check(AttributeInForce(screen) == PlainAttribute(plain), "the attribute in force as the plain reading has it");
    if (!plain.gridKept) return;
    int rows = std::max(page.height, plain.height);
    for (int row = 0; row < rows; ++row) {
        ScreenRow cells = PageRow(page, row);
        Check(cells.size() == static_cast<std::size_t>(plain.columns), "a row is as wide as the page");
        for (int column = 0; column < plain.columns; ++column)
            Check(Look(cells[static_cast<std::size_t>(column)]) == Look(PlainCell(plain, row, column)),
                  "every cell looks as the plain reading has it");
    }
}

std::string Encode(const Screen& screen) {
    std::string encoding;
    ByteSink sink{&encoding, [](void* context, const std::uint8_t* data, std::size_t size) {
                      static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), size);
                  }};
    EncodedPage counts = EncodePage(screen, avatarFormat.page, sink, MarkSink{nullptr, [](void*, std::size_t) {}});
    Check(counts.bytes == encoding.size(), "the encoder counts the bytes it writes");
    return encoding;
}

// The rows the encoding may have to cover: the page's, the cursor's, and a
// cleared terminal screen.
std::size_t RowsToCover(const Screen& screen) {
    int rows = std::max(screen.page.height, CursorRow(screen) + 1);
    if (screen.page.cleared) rows = std::max(rows, screenRows);
    return static_cast<std::size_t>(rows);
}

struct CursorRule {
    bool reached;      // the codes can bring a reader's cursor to the page's
    bool fullLastRow;  // it stands on the last row, which is full
};

// The page's rows as the encoding can draw them, looked up once: a page may
// hold 800,000 cells, and a row is found as fast as a cell.
struct EncodablePage {
    const Page& page;
    std::vector<Cell> looks;  // row by row
};

EncodablePage LooksOf(const Page& page) {
    EncodablePage encodable{page, {}};
    encodable.looks.reserve(static_cast<std::size_t>(page.height) * static_cast<std::size_t>(page.columns));
    for (int row = 0; row < page.height; ++row)
        for (Cell cell : PageRow(page, row)) encodable.looks.push_back(LookAfterEncoding(cell));
    return encodable;
}

Cell EncodableLook(const EncodablePage& encodable, int row, int column) {
    if (row < encodable.page.height)
        return encodable.looks[static_cast<std::size_t>(row * encodable.page.columns + column)];
    return LookAfterEncoding(PageCell(encodable.page, row, column));
}

// The cursor ends where the source left it when the source cleared the
// screen and the page fits 25 rows, or when it was left on the last row that
// is written, or below it but still on the page. A clear in a colour other
// than black without blink is painted on every row it covers (the screen's
// 25 and any the art reached below them), so all of them are written.
CursorRule CursorRuleOf(const Screen& screen, const EncodablePage& encodable) {
    const Page& page = screen.page;
    int cursorRow = CursorRow(screen);
    Cell untouched = Look(Cell{' ', page.cleared ? page.clearAttribute : std::uint8_t{0x07}});
    int used = 0;
    for (int row = 0; row < page.height; ++row)
        for (int column = 0; column < page.columns; ++column)
            if (EncodableLook(encodable, row, column) != untouched) used = row + 1;
    if (page.cleared && untouched != Look(Cell{})) used = std::max(used, page.height);
    bool positioned = page.cleared && used <= screenRows && cursorRow < screenRows;
    Cell last = used > 0 ? EncodableLook(encodable, used - 1, page.columns - 1) : untouched;
    // On or below the screen's last row a full last row ending in blanks is
    // filled, and one ending in a glyph that looks otherwise than the page
    // below is followed by the row below: every reader then stands there.
    bool scrolls = used >= screenRows && (IsBlank(last.character) || (last.attribute & 0xF0) != untouched.attribute);
    bool onFullLastRow = !positioned && used > 0 && cursorRow == used - 1 && last != untouched && !scrolls;
    // On a tall page whose last row is not full, the cursor is brought up
    // to any of the last 25 rows; one below them all is not brought up.
    bool broughtUp = used >= screenRows && last == untouched && cursorRow >= used - screenRows && cursorRow < used;
    return {positioned || broughtUp || (cursorRow >= used - 1 && cursorRow < pageRows), onFullLastRow};
}

void CheckDrawnBack(const Screen& source, const EncodablePage& encodable, const std::string& encoding, LineWrap wrap,
                    AvatarClear clear, const CursorRule& cursor, const char* sameCells) {
    const Page& page = source.page;
    Screen drawn = MakeScreen(ScreenMode::Avatar, wrap);
    drawn.reading.avatarClear = clear;
    DrawBytes(drawn, encoding);
    CheckBounds(drawn);
    Check(!WentPastPage(drawn), "the encoding stays within 10,000 rows");
    // A cleared screen is known to row 25, drawn or not.
    int rows = std::max({page.height, drawn.page.height, page.cleared ? screenRows : 0});
    for (int row = 0; row < rows; ++row) {
        ScreenRow cells = PageRow(drawn.page, row);
        for (int column = 0; column < page.columns; ++column)
            Check(EncodableLook(encodable, row, column) == Look(cells[static_cast<std::size_t>(column)]), sameCells);
    }
    Check(AttributeInForce(drawn) == AttributeInForce(source), "the encoding leaves the attribute in force");
    if (!cursor.reached) return;
    bool there = CursorRow(drawn) == CursorRow(source) && CursorColumn(drawn) == CursorColumn(source);
    // A reader that waits at column 80 is brought back from the row below a
    // full last row, which it never went to: it ends one row higher.
    bool rowHigher = wrap == LineWrap::Deferred && cursor.fullLastRow &&
                     CursorRow(drawn) == std::max(CursorRow(source) - 1, 0) &&
                     CursorColumn(drawn) == CursorColumn(source);
    Check((there || rowHigher) && !WrapPending(drawn), "the encoding brings the cursor where the source left it");
}

// ANSI has no way to draw a glyph that a reader acts on or stops at (05,
// 07-0D, 1A, ESC): the ANSI page writes it as a blank in its background.
Cell LookAfterAnsi(Cell cell) {
    if (IsUndrawable(cell.character) || cell.character == 0x1A || cell.character == 0x1B)
        return Cell{' ', static_cast<std::uint8_t>(cell.attribute & 0xF0)};
    return Look(cell);
}

// The page written as ANSI and drawn back as ANSI on a page as wide: the
// same cells and attribute in force under both line wraps.
void CheckAnsiPage(const Screen& source) {
    std::string ansi;
    ByteSink sink{&ansi, [](void* context, const std::uint8_t* data, std::size_t size) {
                      static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), size);
                  }};
    Check(WriteAnsiPage(source, ansiPageFormat.page, sink, MarkSink{nullptr, [](void*, std::size_t) {}}).bytes ==
              ansi.size(),
          "the ANSI page writer counts the bytes it writes");
    const Page& page = source.page;
    auto columns = static_cast<std::size_t>(page.columns);
    Check(ansi.size() <= ansiBytesPerCell * columns * RowsToCover(source) + bytesAtMost,
          "the ANSI page is at most a few bytes a cell");
    for (LineWrap wrap : {LineWrap::Immediate, LineWrap::Deferred}) {
        Screen drawn = MakeScreen(ScreenMode::Ansi, wrap);
        SetPageColumns(drawn.page, page.columns);
        DrawBytes(drawn, ansi);
        CheckBounds(drawn);
        Check(!WentPastPage(drawn), "the ANSI page stays within 10,000 rows");
        int rows = std::max({page.height, drawn.page.height, page.cleared ? screenRows : 0});
        for (int row = 0; row < rows; ++row) {
            ScreenRow sourceCells = PageRow(page, row);
            ScreenRow drawnCells = PageRow(drawn.page, row);
            for (std::size_t column = 0; column < columns; ++column)
                Check(LookAfterAnsi(sourceCells[column]) == Look(drawnCells[column]),
                      "the ANSI page draws every cell as the page has it");
        }
        Check(AttributeInForce(drawn) == AttributeInForce(source), "the ANSI page leaves the attribute in force");
    }
}

// The art drawn on a page of that width, with bare LFs read either way,
// against the plain reading.
Screen DrawnAndChecked(std::string_view art, int columns, BareLineFeed bareLineFeed) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    screen.reading.bareLineFeed = bareLineFeed;
    SetPageColumns(screen.page, columns);
    DrawBytes(screen, art);
    CheckBounds(screen);
    PlainTerminal plain;
    plain.columns = columns;
    plain.lineFeedDown = bareLineFeed == BareLineFeed::Down;
    ReadPlain(plain, art);
    CheckAgainstPlainReading(screen, plain);
    return screen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view art(reinterpret_cast<const char*>(data), size);
    DrawnAndChecked(art, plainScreenColumns, BareLineFeed::Down);
    // A page of another width, from 1 to 200 columns, drawn and written as ANSI.
    Screen wide = DrawnAndChecked(art, 1 + static_cast<int>(size * 7 % 200), BareLineFeed::NewLine);
    if (!WentPastPage(wide)) CheckAnsiPage(wide);
    Screen screen = DrawnAndChecked(art, plainScreenColumns, BareLineFeed::NewLine);

    // Art that reaches past the last row is refused, not encoded.
    if (WentPastPage(screen)) return 0;
    std::string encoding = Encode(screen);
    auto columns = static_cast<std::size_t>(screen.page.columns);
    Check(encoding.size() <= bytesPerCell * columns * RowsToCover(screen) + bytesAtMost,
          "the encoding is at most a few bytes a cell");
    std::string_view fault = EncodingFault(encoding);
    if (!fault.empty()) {
        std::fprintf(stderr, "screen_fuzzer: the encoding holds %.*s\n", static_cast<int>(fault.size()), fault.data());
        std::abort();
    }
    EncodablePage encodable = LooksOf(screen.page);
    CursorRule cursor = CursorRuleOf(screen, encodable);
    // Readers differ in the attribute that 0C clears in: the one in force, 03 or 07.
    bool clears = encoding.find('\x0c') != std::string::npos;
    for (LineWrap wrap : {LineWrap::Immediate, LineWrap::Deferred}) {
        CheckDrawnBack(screen, encodable, encoding, wrap, AvatarClear::InForce, cursor,
                       "the encoding draws every cell as the page has it");
        if (!clears) continue;
        for (AvatarClear clear : {AvatarClear::Cyan, AvatarClear::Grey})
            CheckDrawnBack(screen, encodable, encoding, wrap, clear, cursor,
                           "the encoding draws every cell as the page has it, whatever a clear leaves");
    }
    CheckAnsiPage(screen);
    return 0;
}
