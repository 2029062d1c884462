/*
 * Feeds text with embedded codes to the terminal and page. Feed splits the bytes: plain runs go
 * through DrawPlain and the ANSI parser, while a code gathers in `held` until Decide matches it
 * and ApplyStep turns its steps into events. Both `held` and the parser's state last between
 * calls, so EndCodedBytes must follow the last DrawCodedBytes to settle what is still held. Once
 * the parser's state is Ended, nothing more is drawn.
 */
#include "screen/code_reader.h"

#include <array>

#include "screen/ctrla_codes.h"
#include "screen/pcboard_codes.h"
#include "screen/pipe_codes.h"
#include "screen/utf8_codes.h"

namespace {

bool IsLead(TextFormat format, char byte) {
    switch (format) {
        case TextFormat::Utf8: return IsUtf8Lead(byte);
        case TextFormat::Pcboard: return byte == pcboardLead;
        case TextFormat::Pipe: return byte == pipeLead;
        case TextFormat::CtrlA: return byte == ctrlALead;
        // Plain CP437 has no lead byte, so all its bytes go to the parser.
        case TextFormat::Cp437: break;
    }
    return false;
}

CodeMatch Match(TextFormat format, std::string_view held) {
    switch (format) {
        case TextFormat::Utf8: return MatchUtf8Character(held);
        case TextFormat::Pcboard: return MatchPcboardCode(held);
        case TextFormat::Pipe: return MatchPipeCode(held);
        case TextFormat::CtrlA: return MatchCtrlACode(held);
        case TextFormat::Cp437: break;
    }
    return NoCode();
}

// Every glyph once, so that a glyph a code draws has bytes to point at.
constexpr std::array<char, 256> MakeGlyphBytes() {
    std::array<char, 256> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
    return bytes;
}
constexpr std::array<char, 256> glyphBytes = MakeGlyphBytes();

// Passes the code's own sequence, where DrawPlain passes the parser's.
void Apply(Drawing& d, const Event& event) { ApplyEvent(d.terminal, d.page, d.reading, event, d.codes.sequence); }

void DrawPlain(Drawing& d, std::string_view bytes) {
    std::size_t at = 0;
    Event event;
    while (ReadEvent(d.parser, d.reading, bytes, at, event))
        ApplyEvent(d.terminal, d.page, d.reading, event, d.parser.sequence);
}

void ApplyStep(Drawing& d, const CodeStep& step) {
    Event event;
    switch (step.kind) {
        case CodeAction::Attribute:
            event.kind = EventKind::AvatarAttribute;
            event.first = step.value;
            break;
        case CodeAction::Sequence:
            // The sequence object is reused from code to code, so whatever the last one left must
            // be reset.
            d.codes.sequence.leader = 0;
            d.codes.sequence.intermediate = 0;
            d.codes.sequence.final = static_cast<std::uint8_t>(step.final);
            // A first parameter of -1 is stored as an empty one, while a second of -1 is not added
            // at all.
            d.codes.sequence.parameters.assign({step.first});
            if (step.second >= 0) d.codes.sequence.parameters.push_back(step.second);
            event.kind = EventKind::Sequence;
            break;
        case CodeAction::Glyph:
            event.kind = EventKind::Glyphs;
            event.glyphs = std::string_view(&glyphBytes[step.value], 1);
            break;
        case CodeAction::CarriageReturn: event.kind = EventKind::CarriageReturn; break;
        case CodeAction::LineFeed: event.kind = EventKind::LineFeed; break;
        case CodeAction::PushPen: event.kind = EventKind::PushPen; break;
        case CodeAction::PopPen: event.kind = EventKind::PopPen; break;
        // Ending is a parser state and not an event, so there is nothing to apply. The loops here
        // test for it.
        case CodeAction::End: d.parser.state = ParserState::Ended; return;
    }
    Apply(d, event);
}

// Decide and Feed call each other.
void Feed(Drawing& d, std::string_view bytes);

// Decides the held bytes once they may be a whole code. A code is decided on
// its last byte; a lead byte that began none is text, and the bytes after it
// are read afresh.
void Decide(Drawing& d) {
    std::string& held = d.codes.held;
    CodeMatch match = Match(d.reading.format, held);
    if (match.verdict == Verdict::Partial) return;
    if (match.verdict == Verdict::Code) {
        // The match holds its steps by value, so they outlast the held bytes.
        held.clear();
        for (int i = 0; i < match.stepCount && d.parser.state != ParserState::Ended; ++i)
            ApplyStep(d, match.steps[static_cast<std::size_t>(i)]);
        return;
    }
    // Both parts are copied before the clear, since Feed may fill `held` again. The rest is one
    // byte shorter each time, so the recursion ends.
    std::string rest = held.substr(1);
    std::string lead = held.substr(0, 1);
    held.clear();
    // The lead goes straight to the parser; Feed would take it for the start of a code again.
    DrawPlain(d, lead);
    Feed(d, rest);
}

void Feed(Drawing& d, std::string_view bytes) {
    TextFormat format = d.reading.format;
    std::size_t at = 0;
    while (at < bytes.size() && d.parser.state != ParserState::Ended) {
        Event event;
        // A lead byte may break off a sequence the parser is still reading. This has to come
        // before the Ground test below, which settles whether the byte can start a code.
        if (d.codes.held.empty() && IsLead(format, bytes[at]) &&
            BreakOffSequence(d.parser, static_cast<std::uint8_t>(bytes[at]), event))
            Apply(d, event);
        // While a code is held, the next byte belongs to it whether it is a lead or not.
        if (!d.codes.held.empty() || (d.parser.state == ParserState::Ground && IsLead(format, bytes[at]))) {
            d.codes.held.push_back(bytes[at++]);
            Decide(d);
            continue;
        }
        // Starting one further on takes in a lead byte that the parser needs for its sequence, so
        // the loop always advances.
        std::size_t end = at + 1;
        while (end < bytes.size() && !IsLead(format, bytes[end])) ++end;
        DrawPlain(d, bytes.substr(at, end - at));
        at = end;
    }
}

}  // namespace

void DrawCodedBytes(Drawing& drawing, std::string_view bytes) { Feed(drawing, bytes); }

void EndCodedBytes(Drawing& drawing) {
    std::string& held = drawing.codes.held;
    // A Ctrl-A without its operand is no text anyone wrote.
    if (drawing.reading.format == TextFormat::CtrlA) held.clear();
    // Each round draws the first held byte as text and reads the rest afresh, which may be held
    // again but is shorter. Three held bytes take three rounds at most.
    while (!held.empty() && drawing.parser.state != ParserState::Ended) {
        std::string rest = held.substr(1);
        std::string lead = held.substr(0, 1);
        held.clear();
        DrawPlain(drawing, lead);
        Feed(drawing, rest);
    }
    // Bytes are left here only when the text ended early, and they are dropped.
    held.clear();
}
