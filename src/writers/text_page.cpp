#include "writers/text_page.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/attribute.h"
#include "screen/cell_looks.h"
#include "writers/page_walk.h"

namespace {

// What a blank shows of its attribute.
constexpr int lookBits = blinkBit | backgroundBits;
constexpr std::size_t pieceSize = 65536;

// The walk's look makes every blank a space in its background and blink bit.
bool IsBlankLook(const Cell& cell) { return cell.character == ' '; }

// A format's colour codes from one attribute (or none known) to another,
// kept for the run as they are spelled: art changes between few colours, and
// a blank's attribute is chosen by comparing several codes. The lengths are
// kept for every pair, the codes for the pairs met last.
struct ColourCodes {
    static constexpr std::size_t pairs = 257 * 256;
    static constexpr std::size_t kept = 1024;
    const TextCodes* codes;
    std::array<std::uint8_t, pairs> lengths{};   // the length plus one, 0 where not spelled yet
    std::array<std::uint32_t, kept> keptPair{};  // the pair plus one whose code is kept there
    std::array<Code, kept> keptCode;
};

// One set of tables per thread: pages may be spelled on several at once.
ColourCodes& ColourCodesOf(const TextCodes& codes) {
    thread_local std::vector<std::unique_ptr<ColourCodes>> tables;
    for (const auto& table : tables)
        if (table->codes == &codes) return *table;
    tables.push_back(std::make_unique<ColourCodes>());
    tables.back()->codes = &codes;
    return *tables.back();
}

std::size_t PairOf(int from, std::uint8_t to) { return static_cast<std::size_t>((from + 1) * 256 + to); }

const Code& ColourCode(ColourCodes& colours, int from, std::uint8_t to) {
    std::size_t pair = PairOf(from, to);
    std::size_t slot = (pair * 2654435761u >> 8) % ColourCodes::kept;
    if (colours.keptPair[slot] != pair + 1) {
        Code& code = colours.keptCode[slot];
        code.size = 0;
        colours.codes->colour(code, from, to);
        colours.keptPair[slot] = static_cast<std::uint32_t>(pair + 1);
        colours.lengths[pair] = static_cast<std::uint8_t>(code.size + 1);
    }
    return colours.keptCode[slot];
}

struct Writer {
    const ByteSink& sink;
    const PageForm& form;
    const TextCodes& codes;
    ColourCodes& colours;
    int columns;  // the page's width
    // Not cleared: a page is often smaller than the piece.
    std::unique_ptr<std::uint8_t[]> buffer = std::make_unique_for_overwrite<std::uint8_t[]>(pieceSize);
    std::size_t used = 0;
    std::size_t total = 0;
    int attribute = unknownAttribute;  // the reader's attribute, once a code has set it
    int clearLook = unknownAttribute;  // what the reader's clear left, once the page cleared
    int lineEnds = 0;                  // line ends not yet written: a position may make them needless
    int column = 0;                    // the reader's column; columns: a wrap is due
    // The reader's row was reached by a wrap: below the screen's rows a reader
    // that fills a row coming in in the attribute in force shows that there.
    bool wrapped = false;
    bool barWritten = false;  // the last byte was a text `|`
};

void Flush(Writer& writer) {
    if (writer.used > 0) writer.sink.write(writer.sink.context, writer.buffer.get(), writer.used);
    writer.used = 0;
}

void PutByte(Writer& writer, char byte) {
    if (writer.used == pieceSize) Flush(writer);
    writer.buffer[writer.used++] = static_cast<std::uint8_t>(byte);
    ++writer.total;
}

// A byte `count` times, in as few pieces as the buffer takes.
void PutBytes(Writer& writer, char byte, std::size_t count) {
    // Most runs are a few glyphs long, fewer than a call to fill memory costs.
    if (count <= 8 && pieceSize - writer.used >= count) {
        for (std::size_t i = 0; i < count; ++i) writer.buffer[writer.used + i] = static_cast<std::uint8_t>(byte);
        writer.used += count;
        writer.total += count;
        return;
    }
    while (count > 0) {
        if (writer.used == pieceSize) Flush(writer);
        std::size_t piece = std::min(count, pieceSize - writer.used);
        std::memset(writer.buffer.get() + writer.used, byte, piece);
        writer.used += piece;
        writer.total += piece;
        count -= piece;
    }
}

// A code copied with its unused bytes, a copy of fixed size being cheaper
// than one of its length; the buffer's bytes past it are written over next.
void PutCode(Writer& writer, const Code& code) {
    if (pieceSize - writer.used < code.bytes.size()) {
        for (char byte : code.View()) PutByte(writer, byte);
        return;
    }
    std::memcpy(writer.buffer.get() + writer.used, code.bytes.data(), code.bytes.size());
    writer.used += code.size;
    writer.total += code.size;
}

void PutRaw(Writer& writer, std::string_view bytes) {
    if (pieceSize - writer.used >= bytes.size()) {
        std::memcpy(writer.buffer.get() + writer.used, bytes.data(), bytes.size());
        writer.used += bytes.size();
        writer.total += bytes.size();
    } else {
        for (char byte : bytes) PutByte(writer, byte);
    }
}

// A `|` followed by a digit, a capital or another `|` is a code to some
// reader of pipe codes; a blank and a backspace between them keep it text,
// the glyph then covering the blank. Where the glyph goes to the last column
// the blank would move on to the next row: there an ANSI reset stands
// between them, which every package sends on as it stands, and the attribute
// is set again.
bool StartsCode(char byte) { return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || byte == '|'; }

void Put(Writer& writer, std::string_view bytes, bool text = false) {
    if (bytes.empty()) return;
    if (writer.barWritten && StartsCode(bytes.front())) {
        if (writer.column != writer.columns - 1) {
            PutRaw(writer, " \b");
        } else {
            PutRaw(writer, "\x1b[0m");
            if (writer.attribute != unknownAttribute)
                PutRaw(
                    writer,
                    ColourCode(writer.colours, unknownAttribute, static_cast<std::uint8_t>(writer.attribute)).View());
        }
    }
    PutRaw(writer, bytes);
    writer.barWritten = writer.codes.guardBars && text && bytes.back() == '|';
}

void PutColour(Writer& writer, std::uint8_t attribute) {
    if (writer.attribute == attribute) return;
    if (writer.barWritten) {
        // A blank between a text `|` and the code would stay on the page
        // where no glyph follows: an ANSI reset keeps them apart, which every
        // package sends on as it stands, and the whole attribute follows.
        Put(writer, "\x1b[0m");
        writer.attribute = unknownAttribute;
    }
    // No text `|` stands before the code now.
    PutCode(writer, ColourCode(writer.colours, writer.attribute, attribute));
    writer.attribute = attribute;
}

int SequenceCost(const Writer& writer, int from, std::uint8_t to) {
    if (from == to) return 0;
    std::uint8_t known = writer.colours.lengths[PairOf(from, to)];
    return known != 0 ? known - 1 : static_cast<int>(ColourCode(writer.colours, from, to).size);
}

bool Settable(const TextCodes& codes, std::uint8_t attribute) {
    return codes.settable == nullptr || codes.settable(attribute);
}

// A blank shows only its background and blink bit: of the attributes that
// show it so (the reader's with those bits changed, grey after a reset, the
// next cell's), the one whose codes cost least up to the next cell.
std::uint8_t BlankAttribute(const Writer& writer, const Cell& blank, int next) {
    int look = blank.attribute & lookBits;
    // The reader's own attribute shows the blank and needs no code before the next cell.
    if (writer.attribute != unknownAttribute && (writer.attribute & lookBits) == look &&
        (next == unknownAttribute || next == writer.attribute) &&
        Settable(writer.codes, static_cast<std::uint8_t>(writer.attribute)))
        return static_cast<std::uint8_t>(writer.attribute);
    std::array<int, 3> candidates{look | defaultAttribute, unknownAttribute, unknownAttribute};
    if (writer.attribute != unknownAttribute) candidates[1] = look | (writer.attribute & ~lookBits);
    if (next != unknownAttribute && (next & lookBits) == look) candidates[2] = next;
    auto cost = [&](std::uint8_t attribute) {
        int after = next == unknownAttribute ? 0 : SequenceCost(writer, attribute, static_cast<std::uint8_t>(next));
        return SequenceCost(writer, writer.attribute, attribute) + after;
    };
    auto best = static_cast<std::uint8_t>(candidates.front());
    int bestCost = cost(best);
    for (int candidate : candidates) {
        if (candidate == unknownAttribute || !Settable(writer.codes, static_cast<std::uint8_t>(candidate))) continue;
        int candidateCost = cost(static_cast<std::uint8_t>(candidate));
        if (candidateCost > bestCost) continue;
        best = static_cast<std::uint8_t>(candidate);
        bestCost = candidateCost;
    }
    return best;
}

// What the reader's row shows where nothing is written: on the screen's rows
// what its clear left (black before any clear), below them grey on black, as
// a row that scrolls in is blank.
int UntouchedLook(const Writer& writer, int row) {
    return row < screenRows && writer.clearLook != unknownAttribute ? writer.clearLook : 0;
}

// The rest of the row shows the fill already: the page was cleared, and the
// row did not come in otherwise.
bool FillShows(const Writer& writer, const Step& fill) {
    return writer.clearLook != unknownAttribute && !fill.scrolls &&
           (fill.cell.attribute & lookBits) == UntouchedLook(writer, fill.row);
}

// A cursor move passes over blanks that show what the reader's screen shows
// there, when it ends on the same row and costs less than the blanks. Some
// readers paint the cells a move passes in the attribute in force, so it is
// one that shows them alike.
bool MovesOver(const Writer& writer, const Step& cells, Code& move) {
    const Cell& cell = cells.cell;
    int count = cells.count;
    if (!writer.codes.moveOverUntouched || writer.wrapped ||
        (cell.attribute & lookBits) != UntouchedLook(writer, cells.row))
        return false;
    if (writer.column >= writer.columns || writer.column + count >= writer.columns) return false;
    writer.codes.right(move, count);
    return static_cast<int>(move.size) < count;
}

void PutGlyphs(Writer& writer, std::uint8_t glyph, int count) {
    std::string_view text = writer.codes.glyph(glyph);
    if (count > 0 && writer.column + count > writer.columns) writer.wrapped = true;
    if (writer.barWritten && count > 0) {
        // The first glyph after a text `|` may need its guard.
        if (writer.column == writer.columns) writer.column = 0;
        Put(writer, text, true);
        ++writer.column;
        --count;
    }
    if (!writer.codes.guardBars || (text.size() == 1 && glyph != '|')) {
        // No text `|` to guard: the glyphs as they are, in as few pieces as
        // the buffer takes.
        if (text.size() == 1) {
            PutBytes(writer, text[0], static_cast<std::size_t>(count));
        } else {
            for (int i = 0; i < count; ++i) {
                if (pieceSize - writer.used < text.size()) Flush(writer);
                std::memcpy(writer.buffer.get() + writer.used, text.data(), text.size());
                writer.used += text.size();
            }
            writer.total += text.size() * static_cast<std::size_t>(count);
        }
        int wrapped = writer.column == writer.columns && count > 0 ? 0 : writer.column;
        writer.column = wrapped + count;
        while (writer.column > writer.columns) writer.column -= writer.columns;
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (writer.column == writer.columns) writer.column = 0;
        Put(writer, text, true);
        ++writer.column;
    }
}

// The step's next is the attribute the reader needs after the run, when known.
void WriteRun(Writer& writer, const Step& cells) {
    bool blank = IsBlankLook(cells.cell);
    PutColour(writer, blank ? BlankAttribute(writer, cells.cell, cells.next) : cells.cell.attribute);
    Code move;
    if (blank && MovesOver(writer, cells, move)) {
        Put(writer, move.View());
        writer.column += cells.count;
    } else {
        PutGlyphs(writer, cells.cell.character, cells.count);
    }
}

void WriteLineEnds(Writer& writer) {
    for (; writer.lineEnds > 0; --writer.lineEnds) {
        Put(writer, writer.codes.shortLineEnds && writer.column == 0 ? "\n" : writer.form.lineEnd);
        writer.column = 0;
        writer.wrapped = false;
    }
}

void WriteClear(Writer& writer, std::uint8_t attribute) {
    const TextCodes& codes = writer.codes;
    if (codes.clear.empty()) return;
    if (codes.clearInForce) {
        // The reader clears in the attribute in force and keeps it.
        PutColour(writer, attribute);
        writer.clearLook = attribute & lookBits;
    } else {
        // Readers clear in different colours: clearing in grey on black (the
        // clear is the page's first step) leaves them alike, and the walk
        // paints any other colour.
        PutColour(writer, defaultAttribute);
        writer.clearLook = 0;
    }
    Put(writer, codes.clear);
    writer.column = 0;
    writer.wrapped = false;
}

// An empty row of a cleared page costs a line end that only a later cell
// needs: line ends wait until something is written after them.
void Spell(void* context, const Step& step) {
    Writer& writer = *static_cast<Writer*>(context);
    const TextCodes& codes = writer.codes;
    bool quiet = step.kind == StepKind::Position || step.kind == StepKind::LineEnd ||
                 (step.kind == StepKind::Fill && FillShows(writer, step));
    if (!quiet) WriteLineEnds(writer);
    switch (step.kind) {
        case StepKind::Clear: WriteClear(writer, step.attribute); break;
        case StepKind::Cells: WriteRun(writer, step); break;
        case StepKind::LineEnd:
            // A row that scrolls in takes the attribute in force: the line
            // ends before it are written in one that looks as it needs.
            if (step.scrolls && (step.cell.attribute & lookBits) !=
                                    (writer.attribute == unknownAttribute ? 0 : writer.attribute & lookBits)) {
                WriteLineEnds(writer);
                PutColour(writer, BlankAttribute(writer, step.cell, unknownAttribute));
            }
            ++writer.lineEnds;
            break;
        case StepKind::Return:
            Put(writer, "\r");
            writer.column = 0;
            break;
        case StepKind::Attribute: {
            // Left in force as the format shows it on a glyph; one it cannot
            // set stays as it is.
            std::uint8_t shown = writer.form.look(Cell{'A', step.attribute}).attribute;
            if (Settable(codes, shown)) PutColour(writer, shown);
            break;
        }
        case StepKind::Position: {
            writer.lineEnds = 0;
            Code position;
            codes.position(position, step.row, step.column);
            Put(writer, position.View());
            writer.column = step.column;
            writer.wrapped = false;
            break;
        }
        case StepKind::Fill:
            if (FillShows(writer, step)) break;
            PutColour(writer, step.cell.attribute);
            Put(writer, codes.eraseLine);
            break;
        case StepKind::Up: Put(writer, codes.up); break;
        case StepKind::Right: {
            Code move;
            codes.right(move, step.count);
            Put(writer, move.View());
            writer.column += step.count;
            break;
        }
    }
}

}  // namespace

std::string_view GlyphByte(std::uint8_t glyph) {
    static const std::array<char, 256> glyphs = [] {
        std::array<char, 256> all{};
        for (std::size_t each = 0; each < all.size(); ++each) all[each] = static_cast<char>(each);
        return all;
    }();
    return {&glyphs[glyph], 1};
}

EncodedPage WriteTextPage(const Screen& screen, const PageForm& form, const TextCodes& codes, const ByteSink& sink) {
    Writer writer{sink, form, codes, ColourCodesOf(codes), screen.page.columns};
    std::size_t changed = 0;
    WalkForReader(screen, form.look, StepSink{&writer, Spell}, codes.walk, &changed);
    WriteLineEnds(writer);
    Flush(writer);
    return {writer.total, 0, changed};
}
