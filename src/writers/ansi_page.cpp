#include "writers/ansi_page.h"

#include <array>
#include <string>
#include <vector>

#include "base/attribute.h"
#include "base/control_bytes.h"
#include "screen/cell_looks.h"
#include "writers/page_walk.h"

namespace {

constexpr int unknownAttribute = -1;
// What a blank shows of its attribute.
constexpr int lookBits = blinkBit | backgroundBits;

// The walk's look makes every blank a space in its background and blink bit.
bool IsBlankLook(const Cell& cell) { return cell.character == ' '; }

void AddParameter(std::string& parameters, char first, char second = '\0') {
    if (!parameters.empty()) parameters += ';';
    parameters += first;
    if (second != '\0') parameters += second;
}

// The shortest colour sequence from the reader's attribute to the next: only
// what changes, and a reset first when bold or blink must go off (or nothing
// is known of the reader), after which the foreground is grey and the
// background black.
std::string ColourSequence(int from, std::uint8_t to) {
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
    return "\x1b[" + parameters + "m";
}

struct Writer {
    const PageForm& form;
    const ByteSink& sink;
    std::array<std::uint8_t, 65536> buffer;
    std::size_t used = 0;
    std::size_t total = 0;
    int attribute = unknownAttribute;  // the reader's attribute, once a sequence has set it
    int clearLook = unknownAttribute;  // what the reader's clear left, once the page cleared
    int lineEnds = 0;                  // line ends not yet written: a position may make them needless
};

void Flush(Writer& writer) {
    if (writer.used > 0) writer.sink.write(writer.sink.context, writer.buffer.data(), writer.used);
    writer.used = 0;
}

void Put(Writer& writer, std::uint8_t byte) {
    if (writer.used == writer.buffer.size()) Flush(writer);
    writer.buffer[writer.used++] = byte;
    ++writer.total;
}

void PutText(Writer& writer, std::string_view text) {
    for (char c : text) Put(writer, static_cast<std::uint8_t>(c));
}

void PutAttribute(Writer& writer, std::uint8_t attribute) {
    if (writer.attribute == attribute) return;
    PutText(writer, ColourSequence(writer.attribute, attribute));
    writer.attribute = attribute;
}

int SequenceCost(int from, std::uint8_t to) {
    return from == to ? 0 : static_cast<int>(ColourSequence(from, to).size());
}

// A blank shows only its background and blink bit: of the attributes that
// show it so (the reader's with those bits changed, grey after a reset, the
// next cell's), the one whose sequences cost least up to the next cell.
std::uint8_t BlankAttribute(const Writer& writer, const Cell& blank, int next) {
    int look = blank.attribute & lookBits;
    std::vector<std::uint8_t> candidates{static_cast<std::uint8_t>(look | defaultAttribute)};
    if (writer.attribute != unknownAttribute)
        candidates.push_back(static_cast<std::uint8_t>(look | (writer.attribute & ~lookBits)));
    if (next != unknownAttribute && (next & lookBits) == look) candidates.push_back(static_cast<std::uint8_t>(next));
    auto cost = [&](std::uint8_t attribute) {
        int after = next == unknownAttribute ? 0 : SequenceCost(attribute, static_cast<std::uint8_t>(next));
        return SequenceCost(writer.attribute, attribute) + after;
    };
    std::uint8_t best = candidates.front();
    for (std::uint8_t candidate : candidates)
        if (cost(candidate) <= cost(best)) best = candidate;
    return best;
}

// Next is the attribute the reader needs after the run, when known.
void WriteRun(Writer& writer, const Cell& cell, int count, int next) {
    PutAttribute(writer, IsBlankLook(cell) ? BlankAttribute(writer, cell, next) : cell.attribute);
    for (int i = 0; i < count; ++i) Put(writer, cell.character);
}

void WriteLineEnds(Writer& writer) {
    for (; writer.lineEnds > 0; --writer.lineEnds) PutText(writer, writer.form.lineEnd);
}

// An empty row of a cleared page costs a line end that only a later cell
// needs: line ends wait until something is written after them.
void Spell(void* context, const Step& step) {
    Writer& writer = *static_cast<Writer*>(context);
    bool quiet = step.kind == StepKind::Position || step.kind == StepKind::LineEnd ||
                 (step.kind == StepKind::Fill && !step.scrolls && (step.cell.attribute & lookBits) == writer.clearLook);
    if (!quiet) WriteLineEnds(writer);
    switch (step.kind) {
        case StepKind::Clear:
            // An ANSI reader clears in the attribute in force and keeps it;
            // not every one homes the cursor after the clear.
            PutAttribute(writer, step.attribute);
            PutText(writer, "\x1b[2J\x1b[H");
            writer.clearLook = step.attribute & lookBits;
            break;
        case StepKind::Cells: WriteRun(writer, step.cell, step.count, step.next); break;
        case StepKind::LineEnd:
            // A row that scrolls in takes the background in force: the line
            // ends before it are written in the attribute they need.
            if (step.scrolls && (writer.attribute == unknownAttribute ||
                                 (writer.attribute & lookBits) != (step.cell.attribute & lookBits))) {
                WriteLineEnds(writer);
                PutAttribute(writer, BlankAttribute(writer, step.cell, unknownAttribute));
            }
            ++writer.lineEnds;
            break;
        case StepKind::Return: Put(writer, '\r'); break;
        case StepKind::Attribute: PutAttribute(writer, step.attribute); break;
        case StepKind::Position:
            writer.lineEnds = 0;
            PutText(writer, "\x1b[" + std::to_string(step.row + 1) + ";" + std::to_string(step.column + 1) + "H");
            break;
        case StepKind::Fill:
            // An ANSI reader clears in the attribute in force: where the rest
            // of the row looks like the clear, it shows already.
            if (!step.scrolls && (step.cell.attribute & lookBits) == writer.clearLook) break;
            PutAttribute(writer, step.cell.attribute);
            PutText(writer, "\x1b[K");
            break;
        case StepKind::Up: PutText(writer, "\x1b[A"); break;
        case StepKind::Right:
            PutText(writer, step.count == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(step.count) + "C");
            break;
    }
}

}  // namespace

EncodedPage WriteAnsiPage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink&) {
    Writer writer{form, sink, {}};
    WalkForReader(screen, form.look, StepSink{&writer, Spell});
    WriteLineEnds(writer);
    Flush(writer);
    return {writer.total, 0, 0};
}
