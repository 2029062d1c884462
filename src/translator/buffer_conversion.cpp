#include <cstring>

#include "translator/buffer_scan.h"
#include "translator/colour.h"
#include "translator/conversion.h"
#include "translator/sequence_letters.h"

namespace {

// Room the buffer must have behind the current byte for the scan below to
// finish any item it starts: a whole sequence and the byte after it, or the
// words read from the three bytes after the current one.
constexpr std::ptrdiff_t scanMargin = longestSequence + 11;

// Flags every one of eight positions from p where the byte-at-a-time loop
// would do more than copy bytes: an ESC or a 0x1A (the text ends there when
// the byte before it starts an item; the two differ in their lowest bit
// only), or four equal bytes (a run that becomes a repeat code). Shorter runs are
// copied like any other bytes, so they are not events; a run of four or more
// is flagged first at its own start, since the byte before it differs.
inline std::uint64_t EventFlags(const std::uint8_t* p) {
    std::uint64_t here = LoadEight(p);
    std::uint64_t next = LoadEight(p + 1);
    std::uint64_t unequal = (here ^ next) | (next ^ LoadEight(p + 2)) | (LoadEight(p + 2) ^ LoadEight(p + 3));
    return ZeroBytes((here | everyByte) ^ (everyByte * escape)) | ZeroBytes(unequal);
}

std::string_view Bytes(const std::uint8_t* from, const std::uint8_t* to) {
    return std::string_view(reinterpret_cast<const char*>(from), static_cast<std::size_t>(to - from));
}

const std::uint8_t* FindTerminator(const std::uint8_t* from, const std::uint8_t* to) {
    for (; from < to; ++from)
        if (IsTerminator(*from)) return from;
    return nullptr;
}

// Where the byte-at-a-time loop, which reads runs whole, stands when the scan
// stops at p: the start of the bytes equal to *p from an item's end at from.
// The scan can stop inside a short run, which is no event of its own.
const std::uint8_t* RunStart(const std::uint8_t* from, const std::uint8_t* p) {
    while (p > from && p[-1] == *p) --p;
    return p;
}

// The first byte after p that differs from it, or end: eight bytes at a time,
// since runs of blanks and blocks fill whole lines.
const std::uint8_t* RunEnd(const std::uint8_t* p, const std::uint8_t* end) {
    const std::uint64_t same = everyByte * *p;
    const std::uint8_t* stop = p + 1;
    for (; end - stop >= 8; stop += 8)
        if (std::uint64_t differing = LoadEight(stop) ^ same)
            return stop + static_cast<unsigned>(std::countr_zero(differing)) / 8;
    while (stop < end && *stop == *p) ++stop;
    return stop;
}

// Where the scan writes: the writer's next free byte, and the marks not yet
// handed to the console. The scan keeps them in its own variables, passed by
// value to everything that is not inlined: a byte stored through a byte
// pointer may alias anything whose address is known, which would then be
// read back from memory after every store.
struct ScanOutput {
    std::uint8_t* next;
    const std::uint8_t* end;  // of the writer's buffer
    std::size_t marks;
};

// Hands position and marks to the writer and the console, before they are
// used directly, and takes the position back after.
void HandOver(Conversion& conversion, ScanOutput output) {
    conversion.writer.length = static_cast<std::size_t>(output.next - conversion.writer.buffer.data());
    conversion.console.pending += output.marks;
}

ScanOutput TakeBack(Conversion& conversion) {
    std::vector<std::uint8_t>& buffer = conversion.writer.buffer;
    return ScanOutput{buffer.data() + conversion.writer.length, buffer.data() + buffer.size(), 0};
}

ScanOutput WrittenThroughWriter(Conversion& conversion, ScanOutput output, const std::uint8_t* from,
                                const std::uint8_t* to) {
    HandOver(conversion, output);
    WriteBytes(conversion.writer, Bytes(from, to));
    return TakeBack(conversion);
}

ScanOutput Flushed(Conversion& conversion, ScanOutput output) {
    HandOver(conversion, output);
    FlushWriter(conversion.writer);
    return TakeBack(conversion);
}

ScanOutput WrittenRun(Conversion& conversion, ScanOutput output, std::uint8_t byte, std::size_t count) {
    HandOver(conversion, output);
    WriteRun(conversion, byte, count);
    return TakeBack(conversion);
}

ScanOutput WrittenSequence(Conversion& conversion, ScanOutput output, std::string_view sequence) {
    HandOver(conversion, output);
    WriteSequence(conversion, sequence);
    return TakeBack(conversion);
}

inline ScanOutput WrittenOut(Conversion& conversion, ScanOutput output, const std::uint8_t* from,
                             const std::uint8_t* to) {
    auto size = to - from;
    if (output.end - output.next < size) return WrittenThroughWriter(conversion, output, from, to);
    std::memcpy(output.next, from, static_cast<std::size_t>(size));
    output.next += size;
    return output;
}

// A three-byte AVATAR code, with its mark.
inline ScanOutput WrittenCode(Conversion& conversion, ScanOutput output, std::uint8_t first, std::uint8_t second,
                              std::uint8_t third) {
    if (output.end - output.next < 3) output = Flushed(conversion, output);
    output.next[0] = first;
    output.next[1] = second;
    output.next[2] = third;
    output.next += 3;
    ++output.marks;
    return output;
}

// Copies a stretch that needs no change. Most stretches between two items
// are short or empty: those take one fixed 16-byte copy, which may read and
// write past the stretch but stays inside both buffers, as the scan stops
// well before the end of the input.
inline ScanOutput WrittenStretch(Conversion& conversion, ScanOutput output, const std::uint8_t* from,
                                 const std::uint8_t* to) {
    auto size = to - from;
    if (size > 16 || output.end - output.next < 16) return WrittenOut(conversion, output, from, to);
    std::memcpy(output.next, from, 16);
    output.next += size;
    return output;
}

struct Scan {
    const std::uint8_t* p;         // the current byte
    const std::uint8_t* copyFrom;  // start of the stretch copied unchanged so far
    ScanOutput output;
    std::uint8_t attribute;  // the colour state, kept as its attribute byte
};

inline void WriteCopied(Conversion& conversion, Scan& scan) {
    scan.output = WrittenStretch(conversion, scan.output, scan.copyFrom, scan.p);
}

// SGR: select graphic rendition, with its change to the attribute known.
inline void WriteColour(Conversion& conversion, Scan& scan, AttributeChange change, const std::uint8_t* letter) {
    if (change.blocked) {
        scan.output = WrittenOut(conversion, scan.output, scan.p, letter + 1);
        ++scan.output.marks;
        return;
    }
    scan.attribute = ChangedAttribute(change, scan.attribute);
    scan.output = WrittenCode(conversion, scan.output, 0x16, 0x01, scan.attribute);  // set attribute
}

// A colour sequence of the common form ESC [ digits-and-semicolons m: its
// letter and its change to the attribute.
struct PlainColour {
    const std::uint8_t* letter;  // null for any other sequence
    AttributeChange change;
};

// Seen before, or read while its end is found.
inline PlainColour PlainColourSequence(Conversion& conversion, const std::uint8_t* p) {
    ColourSequenceKey key = MakeColourSequenceKey(p + 2);
    if (const AttributeChange* stored = LookUpColourSequence(conversion.colourSequences, key))
        return PlainColour{p + 1 + key.length, *stored};
    ParameterSet found;
    const std::uint8_t* letter = ScanPlainColourSequence(p + 2, p + longestSequence, found);
    if (letter == p + longestSequence || *letter != 'm') return PlainColour{nullptr, {}};
    PlainColour colour{letter, ColourChange(found)};
    StoreColourSequence(conversion.colourSequences, key, colour.change);
    return colour;
}

// Handles the sequence or run at the current byte when it lies whole in the
// buffer; false when the byte-at-a-time loop must take it.
inline bool ScanItem(Conversion& conversion, Scan& scan, const std::uint8_t* end) {
    const std::uint8_t* p = scan.p;
    if (p[0] == escape && p[1] == '[') {  // the commonest item first
        PlainColour colour = PlainColourSequence(conversion, p);
        if (colour.letter != nullptr) {
            WriteCopied(conversion, scan);
            WriteColour(conversion, scan, colour.change, colour.letter);
            scan.p = scan.copyFrom = colour.letter + 1;
            return true;
        }
    }
    if (p[0] == endOfText || p[1] == endOfText) return false;  // the text may end here
    if (p[0] == escape) {
        const std::uint8_t* letter = FindTerminator(p + 1, p + longestSequence);
        if (letter == nullptr) return false;  // too long to collect
        WriteCopied(conversion, scan);
        conversion.colours = StateOfAttribute(scan.attribute);
        scan.output = WrittenSequence(conversion, scan.output, Bytes(p, letter + 1));
        scan.attribute = AttributeByte(conversion.colours);
        scan.p = scan.copyFrom = letter + 1;
        return true;
    }
    const std::uint8_t* stop = RunEnd(p, end);
    if (stop == end) return false;                    // the run may go on in the next buffer
    auto count = static_cast<std::size_t>(stop - p);  // four or more: the event said so
    WriteCopied(conversion, scan);
    if (count < longestRepeat) {
        scan.output = WrittenCode(conversion, scan.output, repeatCode, *p, static_cast<std::uint8_t>(count));
    } else {
        scan.output = WrittenRun(conversion, scan.output, *p, count);
    }
    scan.copyFrom = stop;
    scan.p = stop;
    return true;
}

}  // namespace

// Unchanged stretches are found eight bytes at a time and copied in bulk.
void ConvertInBuffer(Conversion& conversion, std::uint8_t& current) {
    InputReader& reader = conversion.reader;
    if (reader.position == 0) return;  // the current byte is not in the buffer
    const std::uint8_t* base = reader.buffer.data();
    const std::uint8_t* end = base + reader.length;
    Scan scan{base + reader.position - 1, base + reader.position - 1, TakeBack(conversion),
              AttributeByte(conversion.colours)};
    while (end - scan.p > scanMargin) {
        std::uint64_t events = EventFlags(scan.p);
        if (events == 0) {
            scan.p += 8;
            continue;
        }
        scan.p += FirstFlagged(events);
        if (end - scan.p <= scanMargin || !ScanItem(conversion, scan, end)) break;
    }
    // At a 0x1A the text ends if the byte before it starts an item: the
    // byte-at-a-time loop takes over at the item that holds that byte.
    if (*scan.p == endOfText && scan.p > scan.copyFrom) --scan.p;
    scan.p = RunStart(scan.copyFrom, scan.p);
    scan.output = WrittenOut(conversion, scan.output, scan.copyFrom, scan.p);
    HandOver(conversion, scan.output);
    conversion.colours = StateOfAttribute(scan.attribute);
    reader.position = static_cast<std::size_t>(scan.p + 1 - base);
    current = *scan.p;
}
