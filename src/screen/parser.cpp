#include "screen/parser.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/control_bytes.h"

namespace {

// A hostile sequence must not grow without end: fields past this many are
// read into one spare field that is dropped when the sequence ends. Digits
// grow nothing, so a number of any length is read whole.
constexpr std::size_t maxFields = 1024;
// Numbers saturate here: past every page and screen limit, and still safe to
// add to a row or column.
constexpr int numberCeiling = 1'000'000'000;

// What an ESC that starts no sequence draws: its own glyph.
constexpr std::string_view escapeGlyph = "\x1b";

using ByteSet = std::array<bool, 256>;

constexpr ByteSet ControlsOf(ScreenMode dialect, bool escapes) {
    ByteSet set{};
    for (std::uint8_t byte : {endOfText, std::uint8_t{'\r'}, std::uint8_t{'\n'}, std::uint8_t{'\b'}}) set[byte] = true;
    set[escape] = escapes;
    if (dialect == ScreenMode::Avatar)
        for (std::uint8_t byte : {avatarClear, avatarCommand, avatarRepeat}) set[byte] = true;
    return set;
}

// The bytes that are not glyphs in each dialect, and for a pure AVATAR/0
// reader, to which ESC is a glyph like any other.
constexpr ByteSet ansiControls = ControlsOf(ScreenMode::Ansi, true);
constexpr ByteSet avatarControls = ControlsOf(ScreenMode::Avatar, true);
constexpr ByteSet pureAvatarControls = ControlsOf(ScreenMode::Avatar, false);

const ByteSet& ControlsOf(const Reading& reading) {
    if (reading.dialect == ScreenMode::Ansi) return ansiControls;
    return reading.escapes == EscapeReading::Printed ? pureAvatarControls : avatarControls;
}

// Qodem's ANSI fallback, which has the bytes until a printable one: AVATAR
// codes and other control bytes are glyphs, 0C is the ANSI form feed.
constexpr bool IsPrintable(std::uint8_t byte) { return byte >= 0x20 && byte != 0x7F; }

// Qodem reads ESC [ digits and ; m itself; every other sequence goes to the fallback.
bool IsColourSequence(const ControlSequence& sequence) {
    return sequence.final == 'm' && sequence.leader == 0 && sequence.intermediate == 0;
}

// Sets the event's fields one by one: a whole struct stored and loaded at
// once stalls on a load wider than the stores before it.
bool Emit(Event& event, EventKind kind, std::uint8_t first = 0, std::uint8_t second = 0) {
    event.kind = kind;
    event.first = first;
    event.second = second;
    return true;
}

void StartSequence(Parser& parser) {
    parser.sequence.leader = 0;
    parser.sequence.intermediate = 0;
    parser.sequence.parameters.assign(1, -1);
    parser.collected = false;
    parser.state = ParserState::ControlSequence;
}

// Parameter and intermediate bytes up to the next other byte, the field
// being read kept in a register: art is mostly colour sequences. False when
// the bytes end first.
bool CollectParameters(Parser& parser, std::string_view bytes, std::size_t& at) {
    ControlSequence& sequence = parser.sequence;
    int value = sequence.parameters.back();
    bool collected = parser.collected;
    for (; at < bytes.size(); ++at) {
        auto byte = static_cast<std::uint8_t>(bytes[at]);
        if (byte < 0x20 || byte > 0x3F) break;
        if (byte <= 0x2F && sequence.intermediate == 0) sequence.intermediate = byte;
        if (!collected && byte >= 0x3C) sequence.leader = byte;
        collected = true;
        if (byte == ';') {
            if (sequence.parameters.size() > maxFields) continue;  // into the spare field
            sequence.parameters.back() = value;
            sequence.parameters.push_back(-1);
            value = -1;
        } else if (IsDigit(static_cast<char>(byte))) {
            int base = std::max(value, 0);
            value = base >= numberCeiling / 10 ? numberCeiling : base * 10 + (byte - '0');
        }
    }
    sequence.parameters.back() = value;
    parser.collected = collected;
    return at < bytes.size();
}

// Every control byte of either dialect is below 20: eight bytes at a time
// are passed over while none is, and looked at one by one where one is.
bool HasByteBelowSpace(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    return ((word - ones * 0x20) & ~word & ones * 0x80) != 0;
}

std::size_t GlyphsEnd(std::string_view bytes, std::size_t at, const ByteSet& controls) {
    for (;;) {
        while (at + 8 <= bytes.size()) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + at, sizeof word);
            if (HasByteBelowSpace(word)) break;
            at += 8;
        }
        std::size_t stop = std::min(bytes.size(), at + 8);
        for (; at < stop; ++at)
            if (controls[static_cast<std::uint8_t>(bytes[at])]) return at;
        if (at == bytes.size()) return at;
    }
}

// A byte that is not printable while the fallback has the bytes.
bool Fallback(std::string_view bytes, std::size_t& at, Event& event) {
    if (static_cast<std::uint8_t>(bytes[at++]) == avatarClear) return Emit(event, EventKind::FormFeed);
    event.kind = EventKind::Glyphs;
    event.glyphs = bytes.substr(at - 1, 1);
    return true;
}

bool Ground(Parser& parser, const Reading& reading, std::string_view bytes, std::size_t& at, Event& event) {
    auto byte = static_cast<std::uint8_t>(bytes[at]);
    const ByteSet& controls = ControlsOf(reading);
    if (parser.fallback && !ansiControls[byte]) {
        if (!IsPrintable(byte)) return Fallback(bytes, at, event);
        parser.fallback = false;
    }
    if (!controls[byte]) {
        std::size_t end = GlyphsEnd(bytes, at + 1, controls);
        event.kind = EventKind::Glyphs;
        event.glyphs = std::string_view(bytes.data() + at, end - at);
        at = end;
        return true;
    }
    ++at;
    switch (byte) {
        case endOfText: parser.state = ParserState::Ended; return Emit(event, EventKind::End);
        case escape: parser.state = ParserState::Escape; return false;
        case '\r': return Emit(event, EventKind::CarriageReturn);
        case '\n': return Emit(event, EventKind::LineFeed);
        case '\b': return Emit(event, EventKind::Backspace);
        case avatarClear: return Emit(event, EventKind::AvatarClear);
        case avatarCommand: parser.state = ParserState::AvatarCommand; return false;
        default: parser.state = ParserState::RepeatCharacter; return false;
    }
}

// One step: whether it read an event, or only moved the parser on.
bool Step(Parser& parser, const Reading& reading, std::string_view bytes, std::size_t& at, Event& event) {
    auto byte = static_cast<std::uint8_t>(bytes[at]);
    switch (parser.state) {
        case ParserState::Ground: return Ground(parser, reading, bytes, at, event);
        case ParserState::Escape:
            // An ESC that starts no sequence is drawn as its glyph, as the PC
            // console does; the byte after it is read afresh.
            parser.state = ParserState::Ground;
            if (byte != '[') {
                event.glyphs = escapeGlyph;
                return Emit(event, EventKind::Glyphs);
            }
            ++at;
            StartSequence(parser);
            return false;
        case ParserState::ControlSequence:
            if (!CollectParameters(parser, bytes, at)) return false;
            byte = static_cast<std::uint8_t>(bytes[at]);
            parser.state = ParserState::Ground;
            if (byte >= 0x40 && byte <= 0x7E) {
                ++at;
                parser.sequence.final = byte;
                if (parser.sequence.parameters.size() > maxFields) parser.sequence.parameters.pop_back();
                ++parser.sequences;
                if (reading.escapes == EscapeReading::QodemFallback && reading.dialect == ScreenMode::Avatar)
                    parser.fallback = parser.fallback || !IsColourSequence(parser.sequence);
                return Emit(event, EventKind::Sequence);
            }
            return Ground(parser, reading, bytes, at, event);  // broken off: the byte is read afresh
        case ParserState::AvatarCommand:
            ++at;
            parser.state = ParserState::Ground;
            if (byte == avatarSetAttribute) parser.state = ParserState::AvatarAttribute;
            if (byte == avatarPosition) parser.state = ParserState::AvatarRow;
            if (parser.state != ParserState::Ground) return false;
            return Emit(event, EventKind::AvatarCommand, byte);
        case ParserState::AvatarAttribute:
            ++at;
            parser.state = ParserState::Ground;
            return Emit(event, EventKind::AvatarAttribute, byte);
        case ParserState::AvatarRow:
            ++at;
            parser.pending = byte;
            parser.state = ParserState::AvatarColumn;
            return false;
        case ParserState::AvatarColumn:
            ++at;
            parser.state = ParserState::Ground;
            return Emit(event, EventKind::AvatarPosition, parser.pending, byte);
        case ParserState::RepeatCharacter:
            ++at;
            parser.pending = byte;
            parser.state = ParserState::RepeatCount;
            return false;
        case ParserState::RepeatCount:
            ++at;
            parser.state = ParserState::Ground;
            return Emit(event, EventKind::Repeat, parser.pending, byte);
        case ParserState::Ended: at = bytes.size(); return false;
    }
    return false;
}

}  // namespace

bool BreakOffSequence(Parser& parser, std::uint8_t byte, Event& event) {
    if (parser.state == ParserState::Escape && byte != '[') {
        parser.state = ParserState::Ground;
        event.glyphs = escapeGlyph;
        return Emit(event, EventKind::Glyphs);
    }
    if (parser.state == ParserState::ControlSequence && (byte < 0x20 || byte > 0x7E))
        parser.state = ParserState::Ground;
    return false;
}

bool ReadEvent(Parser& parser, const Reading& reading, std::string_view bytes, std::size_t& at, Event& event) {
    while (at < bytes.size())
        if (Step(parser, reading, bytes, at, event)) return true;
    return false;
}
