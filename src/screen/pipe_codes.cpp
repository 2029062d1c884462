/*
 * Matches a `|` code byte by byte, refusing it at the first byte that cannot belong, and turns its
 * two-digit number into SGR steps chosen by range.
 */
#include "screen/pipe_codes.h"

#include "base/attribute.h"
#include "base/control_bytes.h"

namespace {

constexpr int highestCode = 31;

// The colour numbers are PC palette numbers; SGR counts in ANSI order.
int AnsiColour(int base, int pcColour) { return base + (AnsiDigitOfPc(static_cast<unsigned>(pcColour)) - '0'); }

CodeMatch ColourCode(int code) {
    constexpr std::size_t length = 3;
    // Bold is switched off first, or `|04` after `|12` would stay bright.
    if (code < 8) return CodeOf(length, SgrStep(22, AnsiColour(30, code)));      // bold off, foreground
    // `|12` is PC colour 4, red, which ANSI counts as 1: bold and 31.
    if (code < 16) return CodeOf(length, SgrStep(1, AnsiColour(30, code - 8)));  // bold, foreground
    if (code < 24) return CodeOf(length, SgrStep(AnsiColour(40, code - 16)));    // background
    return CodeOf(length, SgrStep(5, AnsiColour(40, code - 24)));                // blink, background
}

}  // namespace

CodeMatch MatchPipeCode(std::string_view held) {
    if (held.size() < 2) return NeedMore();
    if (held[1] == pipeLead) return CodeOf(2, Act(CodeAction::Glyph, '|'));
    if (!IsDigit(held[1])) return NoCode();
    if (held.size() < 3) return NeedMore();
    if (!IsDigit(held[2])) return NoCode();
    int code = (held[1] - '0') * 10 + (held[2] - '0');
    // Two digits reach 99, but ColourCode's last branch takes whatever is left, so larger numbers
    // must stop here.
    return code <= highestCode ? ColourCode(code) : NoCode();
}
