#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/reading.h"

// Bytes into what they say: runs of glyphs handed on whole, line controls,
// control sequences with their leader, intermediate and final byte, and
// AVATAR/0 codes. The parser keeps its place between calls, so a code may be
// split over two reads.

enum class ParserState {
    Ground,           // drawing characters
    Escape,           // ESC seen
    ControlSequence,  // ESC [ seen: collecting parameters up to the final byte
    AvatarCommand,    // 16 seen: the command byte follows
    AvatarAttribute,  // 16 01 seen: the attribute byte follows
    AvatarRow,        // 16 08 seen: the row follows
    AvatarColumn,     // 16 08 row seen: the column follows
    RepeatCharacter,  // 19 seen: the character to repeat follows
    RepeatCount,      // 19 c seen: the count follows
    Ended,            // 0x1A seen: nothing more is read
};

// ESC [ leader? parameters intermediates final.
struct ControlSequence {
    std::uint8_t leader = 0;        // 3C-3F before the parameters, or 0
    std::uint8_t intermediate = 0;  // the first byte 20-2F, or 0
    std::uint8_t final = 0;
    std::vector<int> parameters;  // -1 where a field was left empty
};

struct Parser {
    ParserState state = ParserState::Ground;
    ControlSequence sequence;
    bool collected = false;       // a parameter or intermediate byte of the sequence was read
    std::uint8_t pending = 0;     // the repeat character, or the AVATAR row
    bool fallback = false;        // QodemFallback: a sequence was handed on, no printable byte since
    std::uint64_t sequences = 0;  // escape sequences read so far
};

enum class EventKind {
    Glyphs,
    CarriageReturn,
    LineFeed,
    Backspace,
    Sequence,  // parser.sequence
    AvatarClear,
    FormFeed,       // 0C read the ANSI way: clear in the colour in force, which stays
    AvatarCommand,  // 16 and a command byte without operands, in `first`
    AvatarAttribute,
    AvatarPosition,
    Repeat,
    PushPen,  // the attribute kept for a later PopPen (BBS colour codes)
    PopPen,
    End,  // 0x1A
};

struct Event {
    EventKind kind = EventKind::End;
    std::string_view glyphs;
    std::uint8_t first = 0;   // the command, attribute, row, or repeated byte
    std::uint8_t second = 0;  // the column, or the repeat count
};

// A byte that no sequence holds arrives while one is being read (a BBS code
// or a UTF-8 character): the sequence is broken off as that byte would break
// it. True, with the event, when that draws something (an ESC's glyph).
bool BreakOffSequence(Parser& parser, std::uint8_t byte, Event& event);

// Reads the next event from bytes[at...] and moves `at` past it; false when
// the bytes end first, perhaps inside a code.
bool ReadEvent(Parser& parser, const Reading& reading, std::string_view bytes, std::size_t& at, Event& event);
