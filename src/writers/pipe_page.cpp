#include "writers/pipe_page.h"

#include <array>
#include <string_view>

#include "base/attribute.h"
#include "screen/cell_looks.h"
#include "writers/text_page.h"

namespace {

void PipeCode(Code& out, int number) {
    out += '|';
    out += static_cast<char>('0' + number / 10);
    out += static_cast<char>('0' + number % 10);
}

// |00-|15 set the foreground with its bright bit, |16-|23 the background,
// |24-|31 the background with the blink bit (a bright background to readers
// of iCE colours). Only what changes is written.
void Colour(Code& out, int from, std::uint8_t to) {
    // |16-|23 leave the blink bit on in one package's reader: with iCE
    // colours a bright background is turned off by an ANSI reset, which every
    // package sends on as it stands, and the whole attribute then follows.
    if (from != unknownAttribute && (from & ~to & blinkBit) != 0) {
        out += "\x1b[0m";
        from = unknownAttribute;
    }
    int foreground = to & (brightBit | foregroundBits);
    int background = (to & (blinkBit | backgroundBits)) >> 4;
    if (from == unknownAttribute || (from & (brightBit | foregroundBits)) != foreground) PipeCode(out, foreground);
    if (from == unknownAttribute || ((from & (blinkBit | backgroundBits)) >> 4) != background)
        PipeCode(out, 16 + (background & 7) + ((background & 8) != 0 ? 8 : 0));
}

// A pipe-code file has no clear, erase or cursor code that the packages
// read alike: the rows are written out in full where they need a colour.
const TextCodes pipeCodes{
    .walk = {false, false, false},
    .colour = Colour,
    .glyph = GlyphByte,
    .settable = nullptr,
    .clear = "",
    .clearInForce = false,
    .eraseLine = "",
    .position = nullptr,
    .up = "",
    .right = nullptr,
    .moveOverUntouched = false,
    .shortLineEnds = true,
    .guardBars = true,
};

}  // namespace

Cell SeenInPipe(Cell cell) {
    Cell seen = SeenInAnsi(cell);
    seen.attribute &= static_cast<std::uint8_t>(~blinkBit);
    return seen;
}

CellLook PipeLook(bool iceColours) { return iceColours ? SeenInAnsi : SeenInPipe; }

EncodedPage WritePipePage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink&) {
    PageForm shown = form;
    shown.look = PipeLook(form.iceColours);
    return WriteTextPage(screen, shown, pipeCodes, sink);
}
