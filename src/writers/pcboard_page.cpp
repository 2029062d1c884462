#include "writers/pcboard_page.h"

#include <array>
#include <string_view>

#include "base/attribute.h"
#include "screen/cell_looks.h"
#include "writers/text_page.h"

namespace {

bool Settable(std::uint8_t attribute) { return attribute != 0x00 && attribute != 0xFF; }

// @X, then the attribute byte in upper-case hex: background and blink bit,
// then foreground.
void Colour(Code& out, int, std::uint8_t to) {
    constexpr char hex[] = "0123456789ABCDEF";
    out += "@X";
    out += hex[to >> 4];
    out += hex[to & 0x0F];
}

// No reader of these files takes a position, an erase or a move alike.
const TextCodes pcBoardCodes{
    .walk = {false, false, false},
    .colour = Colour,
    .glyph = GlyphByte,
    .settable = Settable,
    .clear = "@CLS@",
    .clearInForce = false,
    .eraseLine = "",
    .position = nullptr,
    .up = "",
    .right = nullptr,
    .moveOverUntouched = false,
    .shortLineEnds = true,
    .guardBars = false,
};

}  // namespace

// @X00 and @XFF save and restore the attribute in the BBS readers and are
// colours to others: neither is written. A glyph in black on black shows
// nothing but its background and is written as a blank; a glyph in FF is
// written without the bright foreground. An `@` starts a macro to the BBS
// readers and is dropped by others when it starts none: no `@` is written
// as text, the cell becomes a blank in its background.
Cell SeenInPcBoard(Cell cell) {
    Cell seen = SeenInAnsi(cell);
    if (seen.character == '@' || (seen.attribute == 0x00 && !IsBlank(seen.character)))
        return Seen(Cell{' ', seen.attribute});
    if (seen.attribute == 0xFF) seen.attribute = 0xF7;
    return seen;
}

EncodedPage WritePcBoardPage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink&) {
    return WriteTextPage(screen, form, pcBoardCodes, sink);
}
