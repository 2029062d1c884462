#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "writers/page_walk.h"

// How a text format spells the page walk's steps: its glyphs, its colour
// codes and the few cursor codes it has. The formats that write glyphs as
// text beside codes (ANSI in code page 437 or UTF-8, PCBoard, pipe and
// Ctrl-A codes) differ only here; one writer (text_page) spells the walk
// with any of them.

constexpr int unknownAttribute = -1;  // nothing is known of the reader's attribute

// The bytes of one code: a few, spelled without taking memory.
struct Code {
    std::array<char, 32> bytes;  // the first `size` of them
    std::size_t size = 0;
    void operator+=(char byte) { bytes[size++] = byte; }
    void operator+=(std::string_view text) {
        for (char byte : text) bytes[size++] = byte;
    }
    std::string_view View() const { return {bytes.data(), size}; }
};

// Whether a text format's look may show a glyph otherwise than as it is
// stored: only a control glyph, `@`, attribute 00 or FF, or a blinking one
// (a test holds every look to it), so that the cells the formats change are
// counted without asking the look of every cell. Written without branches,
// so that a whole row is tested in one sweep.
constexpr bool MayLookChanged(Cell cell) {
    return (cell.character < 0x20) | (cell.character == '@') | (cell.attribute == 0x00) | (cell.attribute >= 0x80);
}

// A glyph as its own byte.
std::string_view GlyphByte(std::uint8_t glyph);

struct TextCodes {
    WalkCodes walk;  // which steps the format can spell
    // Appends the shortest code that takes the reader from attribute `from`
    // (or unknownAttribute) to `to`.
    void (*colour)(Code& out, int from, std::uint8_t to);
    // A glyph as text.
    std::string_view (*glyph)(std::uint8_t glyph);
    // Whether the format can set an attribute, besides those the look keeps
    // off the page; null: every one.
    bool (*settable)(std::uint8_t attribute);
    std::string_view clear;  // clears and homes; empty: the format has no clear
    // The clear leaves the attribute in force on the screen, as an ANSI
    // terminal's does; otherwise the reader's colour is unknown and the page
    // is cleared in a black background.
    bool clearInForce;
    std::string_view eraseLine;                        // the rest of the row in the attribute in force
    void (*position)(Code& out, int row, int column);  // from 0; null: none
    std::string_view up;
    void (*right)(Code& out, int count);  // null: none
    // Cursor moves instead of blanks over cells the page never wrote, where
    // they are shorter.
    bool moveOverUntouched;
    // A line end at the start of a row is a line feed alone: the cursor
    // stands in column 1 already.
    bool shortLineEnds;
    // A text `|` is never followed directly by a byte that would make it a
    // pipe code (a digit, a capital, another `|`).
    bool guardBars;
};
