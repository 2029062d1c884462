#include <gtest/gtest.h>

#include <random>
#include <string>

#include "conversion/output_format.h"
#include "screen/cell_looks.h"
#include "screen/screen.h"
#include "writers/text_codes.h"

namespace {

Screen Drawn(const std::string& bytes) {
    Screen screen = MakeScreen(ScreenMode::Ansi);
    DrawBytes(screen, bytes);
    return screen;
}

std::string Written(const Screen& screen, const OutputFormat& format, bool ice = false, EncodedPage* page = nullptr) {
    std::string output;
    ByteSink sink{&output, [](void* context, const std::uint8_t* data, std::size_t size) {
                      static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), size);
                  }};
    PageForm form = format.page;
    form.iceColours = ice;
    EncodedPage written = format.spellPage(screen, form, sink, MarkSink{nullptr, [](void*, std::size_t) {}});
    if (written.bytes != output.size()) output += "<count differs>";
    if (page != nullptr) *page = written;
    return output;
}

std::string Repeated(const std::string& text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += text;
    return all;
}

struct SpellingCase {
    const char* what;
    const OutputFormat* format;
    std::string source;  // ANSI art
    std::string expected;
    std::size_t changedCells = 0;
    bool ice = false;  // the SAUCE record says iCE colours
};

// The expected bytes are written from each format's grammar: PCBoard's @X
// with the attribute in upper-case hex; pipe codes |00-|15 foreground and
// |16-|23 background; Ctrl-A N (grey on black), H (bright), I (blink), the
// colour letters KRGYBMCW, the background digits 0-7, A for a literal 01 and
// 80h+n to move n columns right.
const SpellingCase spellingCases[] = {
    {"ans: a reset first, then a move over ten cells never written", &ansiFormat, "AB\x1b[10CC", "\x1b[0mAB\x1b[10CC"},
    {"painted ANSI: the same cells written as blanks", &ansiPageFormat, "AB\x1b[10CC", "\x1b[0mAB          C"},
    {"ans: four cells cost as much as their move: blanks", &ansiFormat, "A\x1b[4CB", "\x1b[0mA    B"},
    {"ans: five cells: a move", &ansiFormat, "A\x1b[5CB", "\x1b[0mA\x1b[5CB"},
    {"ans: no move across a row end: the next row starts with a printed cell", &ansiFormat,
     std::string(80, 'x') + "\x1b[6Cy", "\x1b[0m" + std::string(80, 'x') + "      y"},
    {"utf8ans: no move across a row end after glyphs of several bytes", &utf8AnsiFormat,
     std::string(80, '\xdb') + "\x1b[6Cy", "\x1b[0m" + Repeated("\xe2\x96\x88", 80) + "      y"},
    {"ans: no move over blanks in a colour", &ansiFormat, "A\x1b[44m     \x1b[0mB", "\x1b[0mA\x1b[44m     \x1b[0mB"},
    {"ans: no move over blanks on a row that scrolls in after a full row in another colour", &ansiFormat,
     Repeated("x\r\n", 25) + "\x1b[44m" + std::string(80, ' ') + "\x1b[0mA          B",
     "\x1b[0m" + Repeated("x\r\n", 25) + "\x1b[44m" + std::string(80, ' ') +
         "\x1b[0mA          B\x1b[30m\x1b[K\x1b[0m"},
    {"ans: a line end at a row's start is LF alone", &ansiFormat, "A\r\n\r\nB", "\x1b[0mA\r\n\nB"},
    {"painted ANSI: every line end is CR LF", &ansiPageFormat, "A\r\n\r\nB", "\x1b[0mA\r\n\r\nB"},
    {"utf8ans: glyphs as UTF-8, the controls 01-1F and 7F as their pictures", &utf8AnsiFormat, "\xdb\x01\x18\x7f\x0e",
     "\x1b[0m\xe2\x96\x88\xe2\x98\xba\xe2\x86\x91\xe2\x8c\x82\xe2\x99\xab"},
    {"utf8ans: a bright box on blue", &utf8AnsiFormat, "\x1b[1;37;44m\xc9\xcd\xbb",
     "\x1b[0;1;44m\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97"},
    {"pcb: the attribute byte in upper-case hex, the blank in the next cell's attribute", &pcBoardFormat,
     "\x1b[1;37;44mHi\x1b[0m A", "@X1FHi@X07 A"},
    {"pcb: an @ is written as a blank", &pcBoardFormat, "A@B", "@X07A B", 1},
    {"pcb: a glyph in black on black is a blank; nothing is written for it but the cursor", &pcBoardFormat,
     "\x1b[30;40mQ\x1b[0mZ", "@X07 Z"},
    {"pcb: attribute FF is never written (it restores one)", &pcBoardFormat, "\x1b[1;5;37;47mZ", "@XF7Z", 1},
    {"pcb: a clear in black, the empty rows as LF alone", &pcBoardFormat, "\x1b[2J\x1b[3;1HX", "@X07@CLS@\n\nX"},
    {"pcb: a lower-case hex digit is never written", &pcBoardFormat, "\x1b[1;36;42mx", "@X2Bx"},
    {"pipe: foreground with bright, then background", &pipeFormat, "\x1b[1;37;44mHi\x1b[0;31mR", "|15|17Hi|04|16R"},
    {"pipe: two-digit codes", &pipeFormat, "\x1b[1;32;41mG\x1b[45mM", "|10|20G|21M"},
    {"pipe: a text | before a digit, a capital or a | is kept text by a blank and a backspace", &pipeFormat,
     "a|1b||x|Z|", "|07|16a| \b1b| \b|x| \bZ|"},
    {"pipe: a text | before a digit in the last column is kept text by a reset", &pipeFormat,
     std::string(78, 'x') + "|1",
     "|07|16" + std::string(78, 'x') +
         "|\x1b[0m|07|16"
         "1 \r"},
    {"pipe: a text | before a colour code is kept text by a reset, which paints no cell", &pipeFormat, "|\x1b[31mr",
     "|07|16|\x1b[0m|04|16r"},
    {"pipe: blink has no code without iCE colours: the glyph is written steady", &pipeFormat, "\x1b[5;31mX", "|04|16X",
     1},
    {"pipe with iCE colours: bright backgrounds are |24-|31, turned off by a reset", &pipeFormat,
     "\x1b[5;31;44mX\x1b[0;42mY", "|04|25X\x1b[0m|07|18Y", 0, true},
    {"pipe with iCE colours: no reset while the bright background stays", &pipeFormat, "\x1b[5;31;44mX\x1b[32mY",
     "|04|25X|02Y", 0, true},
    {"ctrla: a reset, bright, the letter and the digit; the glyph 01 is Ctrl-A A", &ctrlAFormat, "\x1b[1;33;41mA\x01",
     "\x01N\x01H\x01Y\x01"
     "1A\x01"
     "A"},
    {"ctrla: moves right over cells never written, a reset where bright must go", &ctrlAFormat,
     "\x1b[1;33mA\x1b[0m\r\n\x1b[3CB",
     "\x01N\x01H\x01YA\r\n\x01N\x01\x82"
     "B"},
    {"ctrla: no move over blanks on a row that scrolls in after a full row in another colour", &ctrlAFormat,
     Repeated("x\r\n", 25) + "\x1b[44m" + std::string(80, ' ') + "\x1b[0mA          B",
     "\x01N" + Repeated("x\r\n", 25) +
         "\x01"
         "4" +
         std::string(80, ' ') +
         "\x01"
         "0A          B\x01K\x01>\x01W"},
    {"ctrla: blink and a background", &ctrlAFormat, "\x1b[5;34;46mX",
     "\x01N\x01I\x01"
     "B\x01"
     "6X"},
    {"ctrla: a clear in black homes the cursor", &ctrlAFormat, "\x1b[2J\x1b[31mR", "\x01N\x01L\x01RR"},
};

TEST(TextFormats, SpellTheWalkInTheirOwnCodes) {
    for (const SpellingCase& c : spellingCases) {
        EncodedPage page;
        EXPECT_EQ(Written(Drawn(c.source), *c.format, c.ice, &page), c.expected) << c.what;
        EXPECT_EQ(page.undrawableCells, c.changedCells) << c.what;
    }
}

// A coloured clear is painted row by row where the reader's clear colour is
// not known: erased to the row's end with Ctrl-A; written out in PCBoard,
// which has no erase every reader takes, up to the screen's last cell, whose
// writing would scroll a 25-row reader.
TEST(TextFormats, PaintAColouredClearWithTheirOwnCodes) {
    Screen screen = Drawn("\x1b[44m\x1b[2J\x1b[0mX");
    std::string rows;
    for (int row = 2; row < screenRows; ++row) rows += "\n\x01>";
    EXPECT_EQ(Written(screen, ctrlAFormat),
              "\x01N\x01LX\x01K\x01"
              "4\x01>\r\n\x01>" +
                  rows + "\x01N");
    EXPECT_EQ(Written(screen, pcBoardFormat),
              "@X07@CLS@X@X17" + std::string(defaultColumns * screenRows - 2, ' ') + "@X07");
}

// The cells a format changes are counted only where MayLookChanged says a
// look may change them: every look of every format, on every glyph in every
// attribute, keeps to it.
TEST(TextFormats, LooksChangeOnlyTheCellsTheCountLooksAt) {
    for (const OutputFormat* format : OutputFormats()) {
        for (bool ice : {false, true}) {
            PageForm form = format->page;
            form.iceColours = ice;
            for (int glyph = 0; glyph < 256; ++glyph)
                for (int attribute = 0; attribute < 256; ++attribute) {
                    Cell cell{static_cast<std::uint8_t>(glyph), static_cast<std::uint8_t>(attribute)};
                    if (IsBlank(cell.character) || MayLookChanged(cell)) continue;
                    ASSERT_EQ(Visible(form.look(cell)), Visible(cell))
                        << format->name << " glyph " << glyph << " attribute " << attribute;
                }
        }
    }
}

// Pages drawn back by the ANSI screen model: the same cells as the format
// shows them, and the attribute left in force.
void ExpectDrawnBack(const std::string& source) {
    Screen screen = Drawn(source);
    for (const OutputFormat* format : {&ansiFormat, &ansiPageFormat}) {
        Screen back = Drawn(Written(screen, *format));
        for (int row = 0; row < std::max(screen.page.height, back.page.height); ++row)
            for (int column = 0; column < defaultColumns; ++column)
                ASSERT_EQ(SeenInAnsi(CellAt(screen, row, column)), Seen(CellAt(back, row, column)))
                    << format->name << ": row " << row << " column " << column << " of "
                    << testing::PrintToString(source);
        EXPECT_EQ(PenAttribute(back.terminal.pen), PenAttribute(screen.terminal.pen));
    }
}

TEST(TextFormats, AnsiSpellingsDrawTheirPageBack) {
    // Below the screen's rows a row reached by a wrap comes in blank in the
    // attribute in force (a blink blank's here): a move over its cells would
    // leave them blinking, so they are written.
    ExpectDrawnBack("\x1b[26B\x1b[79C\x1b[5mX\x1b[0m\r\n\x1b[5m \x1b[0m\x1b[5CB");
    std::mt19937 random(29);
    const char* pieces[] = {"\x1b[1;33m", "\x1b[0m",    "\x1b[44m",     "\x1b[5;31m", "\x1b[7C",
                            "\x1b[2J",    "\r\n",       "\xdb\xdb\xdb", "  ",         "x",
                            "\x1b[K",     "\x1b[3;70H", "\x1b[12C",     "\x1b[37;40m"};
    for (int round = 0; round < 300; ++round) {
        std::string source;
        int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) source += pieces[random() % std::size(pieces)];
        ExpectDrawnBack(source);
    }
}

}  // namespace
