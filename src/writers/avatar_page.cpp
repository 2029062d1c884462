#include "writers/avatar_page.h"

#include <memory>

#include "base/attribute.h"
#include "base/control_bytes.h"
#include "writers/page_walk.h"

namespace {

constexpr std::size_t pieceSize = 65536;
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
    const PageForm& form;
    const ByteSink& sink;
    const MarkSink& markSink;
    // Not cleared: a page is often smaller than the piece.
    std::unique_ptr<std::uint8_t[]> buffer = std::make_unique_for_overwrite<std::uint8_t[]>(pieceSize);
    std::size_t used = 0;
    std::size_t marks = 0;
    EncodedPage counts{};
    int attribute = unknownAttribute;  // the reader's attribute, once a code has set it
};

// What a blank shows of the attribute in force. Before any code and after a
// clear the attribute is unknown, but a blank in it shows black: the page
// assumes so of a reader's start, and every clear leaves 03 or 07.
int LookInForce(const Encoder& encoder) {
    return encoder.attribute == unknownAttribute ? 0 : encoder.attribute & lookBits;
}

void Flush(Encoder& encoder) {
    if (encoder.marks > 0) encoder.markSink.marks(encoder.markSink.context, encoder.marks);
    if (encoder.used > 0) encoder.sink.write(encoder.sink.context, encoder.buffer.get(), encoder.used);
    encoder.marks = 0;
    encoder.used = 0;
}

void Put(Encoder& encoder, std::uint8_t byte) {
    if (encoder.used == pieceSize) Flush(encoder);
    encoder.buffer[encoder.used++] = byte;
    ++encoder.counts.bytes;
}

// A code's operand; a 1A, 0A or 0D in it is counted.
void PutOperand(Encoder& encoder, std::uint8_t byte) {
    if (byte == endOfText) ++encoder.counts.ctrlZCodes;
    if (byte == lineFeed || byte == carriageReturn) ++encoder.counts.lineCodes;
    Put(encoder, byte);
}

void PutCommand(Encoder& encoder, std::uint8_t command) {
    Put(encoder, avatarCommand);
    Put(encoder, command);
}

void PutAttribute(Encoder& encoder, std::uint8_t attribute) {
    if (encoder.attribute == attribute) return;
    PutCommand(encoder, avatarSetAttribute);
    PutOperand(encoder, attribute);
    ++encoder.marks;
    encoder.attribute = attribute;
}

void PutRepeat(Encoder& encoder, std::uint8_t glyph, int count) {
    Put(encoder, avatarRepeat);
    PutOperand(encoder, glyph);
    PutOperand(encoder, static_cast<std::uint8_t>(count));
    ++encoder.marks;
}

// A blank keeps the reader's attribute when its background and blink bit
// fit; otherwise it takes the next cell's attribute when that fits too, so
// that one code serves both. Else any attribute with its look serves, but
// never one a sender trips over, which a printed cell does not need.
std::uint8_t BlankAttribute(const Encoder& encoder, const Cell& blank, int next) {
    int look = blank.attribute & lookBits;
    if (encoder.attribute != unknownAttribute && (encoder.attribute & lookBits) == look)
        return static_cast<std::uint8_t>(encoder.attribute);
    if (next != unknownAttribute && (next & lookBits) == look) return static_cast<std::uint8_t>(next);
    int foreground = encoder.attribute == unknownAttribute ? defaultAttribute : encoder.attribute & 0x0F;
    if (IsSendersByte(static_cast<std::uint8_t>(look | foreground))) foreground = defaultAttribute;
    return static_cast<std::uint8_t>(look | foreground);
}

// The length of the next repeat code of a run of `count` cells: at most
// longestRun, and never a count a sender trips over (the rest is then one
// cell longer, or one cell written on its own).
int StretchLength(int count) {
    if (count <= longestRun && IsSendersByte(static_cast<std::uint8_t>(count))) return count - 1;
    if (count > longestRun && IsSendersByte(static_cast<std::uint8_t>(count - longestRun))) return longestRun - 1;
    return std::min(count, longestRun);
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

void WriteRun(Encoder& encoder, const Cell& cell, int count, int next) {
    while (count > 0) {
        int stretch = StretchLength(count);
        count -= stretch;
        WriteStretch(encoder, cell, stretch, count == 0 ? next : unknownAttribute);
    }
}

// A position code never names a row or column a sender trips over (10, 13,
// 26): such a row is reached from the row above it with a step down, such a
// column by writing the cell left of it again from the column before.
void WritePosition(Encoder& encoder, const Step& step) {
    bool above = IsSendersByte(static_cast<std::uint8_t>(step.row + 1));
    bool around = IsSendersByte(static_cast<std::uint8_t>(step.column + 1));
    int row = above ? step.row - 1 : step.row;
    int column = around ? step.column - 1 : step.column;
    PutCommand(encoder, avatarPosition);
    PutOperand(encoder, static_cast<std::uint8_t>(row + 1));
    PutOperand(encoder, static_cast<std::uint8_t>(column + 1));
    if (above) PutCommand(encoder, avatarDown);
    if (around) WriteRun(encoder, step.cell, 1, unknownAttribute);
}

void Spell(void* context, const Step& step) {
    Encoder& encoder = *static_cast<Encoder*>(context);
    switch (step.kind) {
        case StepKind::Clear:
            // The walk fills every row a reader's clear may leave in another colour.
            Put(encoder, avatarClear);
            encoder.attribute = unknownAttribute;  // an AVATAR/0 clear sets its own, 03 or 07
            break;
        case StepKind::Cells: WriteRun(encoder, step.cell, step.count, step.next); break;
        case StepKind::LineEnd:
            // A row that scrolls in takes the attribute in force.
            if (step.scrolls && LookInForce(encoder) != (step.cell.attribute & lookBits))
                PutAttribute(encoder, BlankAttribute(encoder, step.cell, unknownAttribute));
            for (char byte : encoder.form.lineEnd) Put(encoder, static_cast<std::uint8_t>(byte));
            break;
        case StepKind::Return: Put(encoder, '\r'); break;
        case StepKind::Attribute: PutAttribute(encoder, step.attribute); break;
        case StepKind::Fill:
            PutAttribute(encoder, BlankAttribute(encoder, step.cell, unknownAttribute));
            PutCommand(encoder, avatarClearToEndOfLine);
            break;
        case StepKind::Position: WritePosition(encoder, step); break;
        case StepKind::Up: PutCommand(encoder, avatarUp); break;
        case StepKind::Right:
            for (int i = 0; i < step.count; ++i) PutCommand(encoder, avatarRight);
            break;
    }
}

// Cells whose glyph no code draws, on the rows the page holds.
std::size_t UndrawableCells(const Page& page) {
    std::size_t count = 0;
    for (int row = 0; row < page.height; ++row)
        for (const Cell& cell : PageRow(page, row)) count += IsUndrawable(cell.character) ? 1u : 0u;
    return count;
}

}  // namespace

EncodedPage EncodePage(const Screen& screen, const PageForm& form, const ByteSink& sink, const MarkSink& marks) {
    Encoder encoder{form, sink, marks};
    WalkForReader(screen, form.look, StepSink{&encoder, Spell});
    Flush(encoder);
    encoder.counts.undrawableCells = UndrawableCells(screen.page);
    return encoder.counts;
}
