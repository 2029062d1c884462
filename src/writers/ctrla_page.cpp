#include "writers/ctrla_page.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/attribute.h"
#include "base/control_bytes.h"
#include "screen/cell_looks.h"
#include "writers/text_page.h"

namespace {

constexpr char ctrlA = 0x01;

void CtrlA(Code& out, char operand) {
    out += ctrlA;
    out += operand;
}

// The foreground letters and background digits follow the ANSI colour order.
constexpr char foregroundLetters[] = "KRGYBMCW";

// Ctrl-A N is light grey on black with bright and blink off; H turns bright
// on, I blink, a letter sets the foreground colour keeping bright, a digit
// the background.
void ColourFrom(Code& out, int known, std::uint8_t to) {
    if ((to & brightBit) != 0 && (known & brightBit) == 0) CtrlA(out, 'H');
    if ((to & blinkBit) != 0 && (known & blinkBit) == 0) CtrlA(out, 'I');
    if ((to & foregroundBits) != (known & foregroundBits))
        CtrlA(out, foregroundLetters[AnsiDigitOfPc(to & foregroundBits) - '0']);
    if ((to & backgroundBits) != (known & backgroundBits)) CtrlA(out, AnsiDigitOfPc((to & backgroundBits) >> 4));
}

// The shorter of the codes after N and those from the reader's attribute,
// where nothing must go off.
void Colour(Code& out, int from, std::uint8_t to) {
    Code reset;
    CtrlA(reset, 'N');
    ColourFrom(reset, defaultAttribute, to);
    Code changes;
    bool offNeeded = from == unknownAttribute || (from & ~to & (brightBit | blinkBit)) != 0;
    if (!offNeeded) ColourFrom(changes, from, to);
    out += (offNeeded || reset.size < changes.size ? reset : changes).View();
}

// The glyph 01 is Ctrl-A A.
std::string_view Glyph(std::uint8_t glyph) {
    return glyph == ctrlA ? std::string_view(
                                "\x01"
                                "A")
                          : GlyphByte(glyph);
}

// An operand of 80h and more moves right by the operand less 7Fh.
void Right(Code& out, int count) {
    for (; count > 0; count -= 128) CtrlA(out, static_cast<char>(0x7F + std::min(count, 128)));
}

// L clears and homes, > erases to the end of the row; there is no position
// and no way up.
const TextCodes ctrlACodes{
    .walk = {false, true, false},
    .colour = Colour,
    .glyph = Glyph,
    .settable = nullptr,
    .clear = "\x01L",
    .clearInForce = false,
    .eraseLine = "\x01>",
    .position = nullptr,
    .up = "",
    .right = Right,
    .moveOverUntouched = true,
    .shortLineEnds = true,
    .guardBars = false,
};

}  // namespace

EncodedPage WriteCtrlAPage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink&) {
    return WriteTextPage(screen, form, ctrlACodes, sink);
}
