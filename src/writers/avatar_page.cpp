#include "writers/avatar_page.h"

#include <array>

#include "base/attribute.h"
#include "base/control_bytes.h"
#include "writers/page_walk.h"

namespace {

constexpr int minimumRun = 4;
constexpr int longestRun = 255;
constexpr int unknownAttribute = -1;
// What a blank shows of its attribute.
constexpr int lookBits = blinkBit | backgroundBits;

// Glyphs that are codes or the end of the text when written raw: a reader
// draws a repeated byte as its glyph.
bool NeedsRepeat(std::uint8_t glyph) {
    return glyph == avatarCommand || glyph == avatarRepeat || glyph == endOfText || glyph == escape;
}

// The walk's look makes every blank a space in its background and blink bit.
bool IsBlankLook(const Cell& cell) { return cell.character == ' '; }

struct Encoder {
    const ByteSink& sink;
    const MarkSink& markSink;
    std::array<std::uint8_t, 65536> buffer;
    std::size_t used = 0;
    std::size_t marks = 0;
    std::size_t total = 0;
    int attribute = unknownAttribute;  // the reader's attribute, once a code has set it
    Cell run{};                        // the cells handed on last, written once the next step shows
    int runLength = 0;
};

void Flush(Encoder& encoder) {
    if (encoder.marks > 0) encoder.markSink.marks(encoder.markSink.context, encoder.marks);
    if (encoder.used > 0) encoder.sink.write(encoder.sink.context, encoder.buffer.data(), encoder.used);
    encoder.marks = 0;
    encoder.used = 0;
}

void Put(Encoder& encoder, std::uint8_t byte) {
    if (encoder.used == encoder.buffer.size()) Flush(encoder);
    encoder.buffer[encoder.used++] = byte;
    ++encoder.total;
}

void PutAttribute(Encoder& encoder, std::uint8_t attribute) {
    if (encoder.attribute == attribute) return;
    Put(encoder, avatarCommand);
    Put(encoder, avatarSetAttribute);
    Put(encoder, attribute);
    ++encoder.marks;
    encoder.attribute = attribute;
}

void PutRepeat(Encoder& encoder, std::uint8_t glyph, int count) {
    Put(encoder, avatarRepeat);
    Put(encoder, glyph);
    Put(encoder, static_cast<std::uint8_t>(count));
    ++encoder.marks;
}

// A blank keeps the reader's attribute when its background and blink bit
// fit; otherwise it takes the next cell's attribute when that fits too, so
// that one code serves both.
std::uint8_t BlankAttribute(const Encoder& encoder, const Cell& blank, int next) {
    int look = blank.attribute & lookBits;
    if (encoder.attribute != unknownAttribute && (encoder.attribute & lookBits) == look)
        return static_cast<std::uint8_t>(encoder.attribute);
    if (next != unknownAttribute && (next & lookBits) == look) return static_cast<std::uint8_t>(next);
    int foreground = encoder.attribute == unknownAttribute ? defaultAttribute : encoder.attribute & 0x0F;
    return static_cast<std::uint8_t>(look | foreground);
}

// Up to longestRun equal cells; next is the attribute the reader needs after them, when known.
void WriteStretch(Encoder& encoder, const Cell& cell, int count, int next) {
    bool blank = IsBlankLook(cell);
    PutAttribute(encoder, blank ? BlankAttribute(encoder, cell, next) : cell.attribute);
    if (count >= minimumRun) {
        PutRepeat(encoder, cell.character, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (NeedsRepeat(cell.character))
            PutRepeat(encoder, cell.character, 1);
        else
            Put(encoder, cell.character);
    }
}

void WriteRun(Encoder& encoder, int next) {
    int count = encoder.runLength;
    if (count == 0) return;
    for (; count > longestRun; count -= longestRun) WriteStretch(encoder, encoder.run, longestRun, unknownAttribute);
    WriteStretch(encoder, encoder.run, count, next);
    encoder.runLength = 0;
}

void Spell(void* context, const Step& step) {
    Encoder& encoder = *static_cast<Encoder*>(context);
    switch (step.kind) {
        case StepKind::Clear:
            if ((step.attribute & lookBits) != 0) PutAttribute(encoder, step.attribute);
            Put(encoder, avatarClear);
            encoder.attribute = unknownAttribute;  // an AVATAR/0 clear sets its own
            break;
        case StepKind::Cells:
            WriteRun(encoder, IsBlankLook(step.cell) ? unknownAttribute : step.cell.attribute);
            encoder.run = step.cell;
            encoder.runLength = step.count;
            break;
        case StepKind::LineEnd:
            WriteRun(encoder, unknownAttribute);
            Put(encoder, '\r');
            Put(encoder, '\n');
            break;
        case StepKind::Return:
            WriteRun(encoder, unknownAttribute);
            Put(encoder, '\r');
            break;
        case StepKind::Attribute:
            WriteRun(encoder, step.attribute);
            PutAttribute(encoder, step.attribute);
            break;
        case StepKind::Position:
            WriteRun(encoder, unknownAttribute);
            Put(encoder, avatarCommand);
            Put(encoder, avatarPosition);
            Put(encoder, static_cast<std::uint8_t>(step.row + 1));
            Put(encoder, static_cast<std::uint8_t>(step.column + 1));
            break;
    }
}

}  // namespace

std::size_t EncodePage(const Screen& screen, const ByteSink& sink, const MarkSink& marks) {
    Encoder encoder{sink, marks, {}};
    WalkForReader(screen, SeenInAvatar, StepSink{&encoder, Spell});
    WriteRun(encoder, unknownAttribute);
    Flush(encoder);
    return encoder.total;
}
