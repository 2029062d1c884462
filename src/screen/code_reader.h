#pragma once

#include <string>
#include <string_view>

#include "screen/page.h"
#include "screen/parser.h"
#include "screen/reading.h"
#include "screen/terminal_state.h"

// The one loop behind every format that adds codes (or an encoding) to ANSI
// text: bytes between codes go to the ANSI parser, a lead byte read outside
// a sequence starts a code, and the format's reader decides it from the
// bytes held since. A code may be split over two reads.
struct CodeReader {
    std::string held;          // a code begun and not yet decided, at most a code long
    ControlSequence sequence;  // what the code last read stands for
};

// What the code reader draws with: the parts of one screen.
struct Drawing {
    CodeReader& codes;
    Parser& parser;
    TerminalState& terminal;
    Page& page;
    const Reading& reading;
};

void DrawCodedBytes(Drawing& drawing, std::string_view bytes);
// The source has ended: a code begun is text.
void EndCodedBytes(Drawing& drawing);
