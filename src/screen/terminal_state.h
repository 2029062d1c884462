#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/page.h"
#include "screen/parser.h"
#include "screen/reading.h"

// What a terminal keeps between codes besides its cells: the cursor, the pen
// and the saved cursor. Each event the parser reads changes them, and the
// page, in one place.

// Colours in PC palette order; reverse swaps them when a cell is drawn.
struct Pen {
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

struct TerminalState {
    int cursorRow = 0;  // up to pageRows, one past the last row
    int cursorColumn = 0;
    bool wrapPending = false;  // Deferred wrap: a glyph stands in the last column
    int savedRow = 0;
    int savedColumn = 0;
    Pen pen;
    std::vector<Pen> pushedPens;       // at most maxPushedPens: a push past them drops the oldest
    bool afterCarriageReturn = false;  // the last event was a CR: a line feed now is no bare one
    std::uint64_t bareLineFeeds = 0;   // line feeds read that came right after no CR
};

constexpr std::size_t maxPushedPens = 64;

// The attribute byte a cell gets when drawn with the pen.
std::uint8_t PenAttribute(const Pen& pen);

// Acts on one event; a sequence is read from the parser that read it.
void ApplyEvent(TerminalState& terminal, Page& page, const Reading& reading, const Event& event,
                const ControlSequence& sequence);
