#include "writers/ansi_page.h"

#include <array>
#include <charconv>
#include <string>

#include "base/attribute.h"
#include "base/cp437.h"
#include "screen/cell_looks.h"
#include "writers/text_page.h"

namespace {

// Parameters after the first take a `;` before them.
void AddParameter(Code& out, bool& first, char digit, char second = '\0') {
    if (!first) out += ';';
    first = false;
    out += digit;
    if (second != '\0') out += second;
}

// The shortest colour sequence from the reader's attribute to the next: only
// what changes, and a reset first when bold or blink must go off (or nothing
// is known of the reader), after which the foreground is grey and the
// background black.
void ColourSequence(Code& out, int from, std::uint8_t to) {
    int known = from;
    bool first = true;
    out += "\x1b[";
    if (known == unknownAttribute || (known & ~to & (brightBit | blinkBit)) != 0) {
        AddParameter(out, first, '0');
        known = defaultAttribute;
    }
    if ((to & brightBit) != 0 && (known & brightBit) == 0) AddParameter(out, first, '1');
    if ((to & blinkBit) != 0 && (known & blinkBit) == 0) AddParameter(out, first, '5');
    if ((to & foregroundBits) != (known & foregroundBits))
        AddParameter(out, first, '3', AnsiDigitOfPc(to & foregroundBits));
    if ((to & backgroundBits) != (known & backgroundBits))
        AddParameter(out, first, '4', AnsiDigitOfPc((to & backgroundBits) >> 4));
    out += 'm';
}

// For the compact spelling: the shorter of the sequence after a reset and
// the one from the reader's attribute, where nothing must go off.
void ShortestColour(Code& out, int from, std::uint8_t to) {
    Code reset;
    ColourSequence(reset, unknownAttribute, to);
    if (from != unknownAttribute && (from & ~to & (brightBit | blinkBit)) == 0) {
        Code changes;
        ColourSequence(changes, from, to);
        if (changes.size <= reset.size) reset = changes;
    }
    out += reset.View();
}

std::string_view Utf8Glyph(std::uint8_t glyph) {
    static const std::array<std::string, 256> glyphs = [] {
        std::array<std::string, 256> all;
        for (std::size_t each = 0; each < all.size(); ++each) all[each] = GlyphUtf8(static_cast<std::uint8_t>(each));
        return all;
    }();
    return glyphs[glyph];
}

// A parameter in decimal, without taking memory: a move is spelled for every
// run of blanks it may pass over.
void AddNumber(Code& out, int number) {
    std::array<char, 12> digits;
    auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    out += std::string_view(digits.data(), end);
}

void Position(Code& out, int row, int column) {
    out += "\x1b[";  // CUP
    AddNumber(out, row + 1);
    out += ';';
    AddNumber(out, column + 1);
    out += 'H';
}

void Right(Code& out, int count) {
    out += "\x1b[";  // CUF
    if (count != 1) AddNumber(out, count);
    out += 'C';
}

// A clear, then home: not every reader homes the cursor after ESC[2J.
constexpr std::string_view clearAndHome = "\x1b[2J\x1b[H";

// The ANSI codes every spelling shares; they differ in the colour sequence,
// the glyphs, and whether they are compact: cursor moves over the cells the
// page never wrote where they are shorter, LF alone at a row's start.
constexpr TextCodes AnsiCodes(void (*colour)(Code&, int, std::uint8_t), std::string_view (*glyph)(std::uint8_t),
                              bool compact) {
    return TextCodes{
        .walk = {},
        .colour = colour,
        .glyph = glyph,
        .settable = nullptr,
        .clear = clearAndHome,
        .clearInForce = true,
        .eraseLine = "\x1b[K",
        .position = Position,
        .up = "\x1b[A",
        .right = Right,
        .moveOverUntouched = compact,
        .shortLineEnds = compact,
        .guardBars = false,
    };
}

// Every cell up to a row's last shown one written, blanks included.
const TextCodes paintedAnsiCodes = AnsiCodes(ColourSequence, GlyphByte, false);
const TextCodes ansiCodes = AnsiCodes(ShortestColour, GlyphByte, true);
const TextCodes utf8AnsiCodes = AnsiCodes(ShortestColour, Utf8Glyph, true);

}  // namespace

EncodedPage WriteAnsiPage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink&) {
    return WriteTextPage(screen, form, paintedAnsiCodes, sink);
}

EncodedPage WriteCompactAnsiPage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink&) {
    return WriteTextPage(screen, form, ansiCodes, sink);
}

EncodedPage WriteUtf8AnsiPage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink&) {
    return WriteTextPage(screen, form, utf8AnsiCodes, sink);
}
