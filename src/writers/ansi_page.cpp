#include "writers/ansi_page.h"

#include <string>

#include "base/attribute.h"
#include "base/cp437.h"
#include "screen/cell_looks.h"
#include "writers/text_page.h"

namespace {

void AddParameter(std::string& parameters, char first, char second = '\0') {
    if (!parameters.empty()) parameters += ';';
    parameters += first;
    if (second != '\0') parameters += second;
}

// The shortest colour sequence from the reader's attribute to the next: only
// what changes, and a reset first when bold or blink must go off (or nothing
// is known of the reader), after which the foreground is grey and the
// background black.
void ColourSequence(std::string& out, int from, std::uint8_t to) {
    int known = from;
    std::string parameters;
    if (known == unknownAttribute || (known & ~to & (brightBit | blinkBit)) != 0) {
        parameters = "0";
        known = defaultAttribute;
    }
    if ((to & brightBit) != 0 && (known & brightBit) == 0) AddParameter(parameters, '1');
    if ((to & blinkBit) != 0 && (known & blinkBit) == 0) AddParameter(parameters, '5');
    if ((to & foregroundBits) != (known & foregroundBits))
        AddParameter(parameters, '3', AnsiDigitOfPc(to & foregroundBits));
    if ((to & backgroundBits) != (known & backgroundBits))
        AddParameter(parameters, '4', AnsiDigitOfPc((to & backgroundBits) >> 4));
    out += "\x1b[" + parameters + "m";
}

// For the compact spelling: the shorter of the sequence after a reset and
// the one from the reader's attribute, where nothing must go off.
void ShortestColour(std::string& out, int from, std::uint8_t to) {
    std::string reset;
    ColourSequence(reset, unknownAttribute, to);
    if (from != unknownAttribute && (from & ~to & (brightBit | blinkBit)) == 0) {
        std::string changes;
        ColourSequence(changes, from, to);
        if (changes.size() <= reset.size()) reset = changes;
    }
    out += reset;
}

void RawGlyph(std::string& out, std::uint8_t glyph) { out += static_cast<char>(glyph); }

struct Utf8Glyphs {
    std::string text[256];
    Utf8Glyphs() {
        for (int glyph = 0; glyph < 256; ++glyph) text[glyph] = GlyphUtf8(static_cast<std::uint8_t>(glyph));
    }
};

void Utf8Glyph(std::string& out, std::uint8_t glyph) {
    static const Utf8Glyphs glyphs;
    out += glyphs.text[glyph];
}

bool AnySettable(std::uint8_t) { return true; }

void Position(std::string& out, int row, int column) {
    out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";  // CUP
}

void Right(std::string& out, int count) {
    out += count == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(count) + "C";  // CUF
}

// A clear, then home: not every reader homes the cursor after ESC[2J.
constexpr std::string_view clearAndHome = "\x1b[2J\x1b[H";

// Every cell up to a row's last shown one written, blanks included.
const TextCodes paintedAnsiCodes{
    .walk = {},
    .colour = ColourSequence,
    .glyph = RawGlyph,
    .settable = AnySettable,
    .clear = clearAndHome,
    .clearInForce = true,
    .eraseLine = "\x1b[K",
    .position = Position,
    .up = "\x1b[A",
    .right = Right,
    .moveOverUntouched = false,
    .shortLineEnds = false,
    .guardBars = false,
};
// Compact: cursor moves over the cells the page never wrote where they are
// shorter, the shorter colour sequence, LF alone at a row's start.
const TextCodes ansiCodes{
    .walk = {},
    .colour = ShortestColour,
    .glyph = RawGlyph,
    .settable = AnySettable,
    .clear = clearAndHome,
    .clearInForce = true,
    .eraseLine = "\x1b[K",
    .position = Position,
    .up = "\x1b[A",
    .right = Right,
    .moveOverUntouched = true,
    .shortLineEnds = true,
    .guardBars = false,
};
// The compact codes with every glyph as its UTF-8 character.
const TextCodes utf8AnsiCodes{
    .walk = {},
    .colour = ShortestColour,
    .glyph = Utf8Glyph,
    .settable = AnySettable,
    .clear = clearAndHome,
    .clearInForce = true,
    .eraseLine = "\x1b[K",
    .position = Position,
    .up = "\x1b[A",
    .right = Right,
    .moveOverUntouched = true,
    .shortLineEnds = true,
    .guardBars = false,
};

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
