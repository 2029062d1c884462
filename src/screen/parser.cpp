#include "screen/parser.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/control_bytes.h"

namespace {

// Longer parameter texts draw nothing different: a hostile sequence must not
// grow without end.
constexpr std::size_t maxSequence = 1024;

using ByteSet = std::array<bool, 256>;

constexpr ByteSet ControlsOf(ScreenMode dialect) {
    ByteSet set{};
    for (std::uint8_t byte : {endOfText, escape, std::uint8_t{'\r'}, std::uint8_t{'\n'}, std::uint8_t{'\b'}})
        set[byte] = true;
    if (dialect == ScreenMode::Avatar)
        for (std::uint8_t byte : {avatarClear, avatarCommand, avatarRepeat}) set[byte] = true;
    return set;
}

// The bytes that are not glyphs in each dialect.
constexpr ByteSet ansiControls = ControlsOf(ScreenMode::Ansi);
constexpr ByteSet avatarControls = ControlsOf(ScreenMode::Avatar);

Event Of(EventKind kind, std::uint8_t first = 0, std::uint8_t second = 0) { return Event{kind, {}, first, second}; }

void StartSequence(Parser& parser) {
    parser.sequence.leader = 0;
    parser.sequence.intermediate = 0;
    parser.sequence.parameters.assign(1, -1);
    parser.collected = 0;
    parser.state = ParserState::ControlSequence;
}

void CollectSequenceByte(Parser& parser, std::uint8_t byte) {
    ControlSequence& sequence = parser.sequence;
    if (byte <= 0x2F && sequence.intermediate == 0) sequence.intermediate = byte;
    if (parser.collected == maxSequence) return;
    if (parser.collected == 0 && byte >= 0x3C) sequence.leader = byte;
    ++parser.collected;
    if (byte == ';') {
        sequence.parameters.push_back(-1);
    } else if (IsDigit(static_cast<char>(byte))) {
        int& value = sequence.parameters.back();
        value = std::min(9999, (value < 0 ? 0 : value) * 10 + (byte - '0'));
    }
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

Event Ground(Parser& parser, ScreenMode dialect, std::string_view bytes, std::size_t& at) {
    auto byte = static_cast<std::uint8_t>(bytes[at]);
    const ByteSet& controls = dialect == ScreenMode::Avatar ? avatarControls : ansiControls;
    if (!controls[byte]) {
        std::size_t end = GlyphsEnd(bytes, at + 1, controls);
        Event event{EventKind::Glyphs, bytes.substr(at, end - at), 0, 0};
        at = end;
        return event;
    }
    ++at;
    switch (byte) {
        case endOfText: parser.state = ParserState::Ended; return Of(EventKind::End);
        case escape: parser.state = ParserState::Escape; return {};
        case '\r': return Of(EventKind::CarriageReturn);
        case '\n': return Of(EventKind::LineFeed);
        case '\b': return Of(EventKind::Backspace);
        case avatarClear: return Of(EventKind::AvatarClear);
        case avatarCommand: parser.state = ParserState::AvatarCommand; return {};
        default: parser.state = ParserState::RepeatCharacter; return {};
    }
}

// One step: an event, or none when the byte read only moved the parser on.
Event Step(Parser& parser, ScreenMode dialect, std::string_view bytes, std::size_t& at) {
    auto byte = static_cast<std::uint8_t>(bytes[at]);
    switch (parser.state) {
        case ParserState::Ground: return Ground(parser, dialect, bytes, at);
        case ParserState::Escape:
            // A lone ESC draws nothing; the byte after it is taken as it is.
            parser.state = ParserState::Ground;
            if (byte != '[') return Ground(parser, dialect, bytes, at);
            ++at;
            StartSequence(parser);
            return {};
        case ParserState::ControlSequence:
            // The parameters in one go: art is mostly colour sequences.
            for (; at < bytes.size(); ++at) {
                byte = static_cast<std::uint8_t>(bytes[at]);
                if (byte < 0x20 || byte > 0x3F) break;
                CollectSequenceByte(parser, byte);
            }
            if (at == bytes.size()) return {};
            parser.state = ParserState::Ground;
            if (byte >= 0x40 && byte <= 0x7E) {
                ++at;
                parser.sequence.final = byte;
                return Of(EventKind::Sequence);
            }
            return Ground(parser, dialect, bytes, at);  // broken off: the byte is read afresh
        case ParserState::AvatarCommand:
            ++at;
            parser.state = ParserState::Ground;
            if (byte == avatarSetAttribute) parser.state = ParserState::AvatarAttribute;
            if (byte == avatarPosition) parser.state = ParserState::AvatarRow;
            if (parser.state != ParserState::Ground) return {};
            return Of(EventKind::AvatarCommand, byte);
        case ParserState::AvatarAttribute:
            ++at;
            parser.state = ParserState::Ground;
            return Of(EventKind::AvatarAttribute, byte);
        case ParserState::AvatarRow:
            ++at;
            parser.pending = byte;
            parser.state = ParserState::AvatarColumn;
            return {};
        case ParserState::AvatarColumn:
            ++at;
            parser.state = ParserState::Ground;
            return Of(EventKind::AvatarPosition, parser.pending, byte);
        case ParserState::RepeatCharacter:
            ++at;
            parser.pending = byte;
            parser.state = ParserState::RepeatCount;
            return {};
        case ParserState::RepeatCount:
            ++at;
            parser.state = ParserState::Ground;
            return Of(EventKind::Repeat, parser.pending, byte);
        case ParserState::Ended: at = bytes.size(); return {};
    }
    return {};
}

}  // namespace

Event ReadEvent(Parser& parser, ScreenMode dialect, std::string_view bytes, std::size_t& at) {
    while (at < bytes.size()) {
        Event event = Step(parser, dialect, bytes, at);
        if (event.kind != EventKind::None) return event;
    }
    return {};
}
