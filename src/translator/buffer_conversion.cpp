#include <cstring>

#include "translator/buffer_scan.h"
#include "translator/colour.h"
#include "translator/conversion.h"
#include "translator/sequence_letters.h"

namespace {

// Room the buffer must have behind the current byte for the scan below to
// finish any item it starts: a whole sequence and the byte after it, or one
// word read past the current byte.
constexpr std::ptrdiff_t scanMargin = longestSequence + 8;

// Flags every one of eight positions from p where the byte-at-a-time loop
// would do more than copy one byte: an ESC, a 0x1A next (the end test), or
// a byte equal to the next one (a run).
std::uint64_t EventFlags(const std::uint8_t* p) {
    std::uint64_t here = LoadEight(p);
    std::uint64_t next = LoadEight(p + 1);
    return ZeroBytes(here ^ (everyByte * escape)) | ZeroBytes(next ^ (everyByte * endOfText)) | ZeroBytes(here ^ next);
}

std::string_view Bytes(const std::uint8_t* from, const std::uint8_t* to) {
    return std::string_view(reinterpret_cast<const char*>(from), static_cast<std::size_t>(to - from));
}

const std::uint8_t* FindTerminator(const std::uint8_t* from, const std::uint8_t* to) {
    for (; from < to; ++from)
        if (IsTerminator(*from)) return from;
    return nullptr;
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

struct Scan {
    const std::uint8_t* p;         // the current byte
    const std::uint8_t* copyFrom;  // start of the stretch copied unchanged so far
    std::uint8_t attribute;        // the colour state, kept as its attribute byte
};

// SGR: select graphic rendition, with its change to the attribute known.
void WriteColour(Conversion& conversion, Scan& scan, const AttributeChange& change, std::string_view sequence) {
    if (change.blocked) {
        WriteBytes(conversion.writer, sequence);
    } else {
        scan.attribute = ChangedAttribute(change, scan.attribute);
        WriteCode(conversion.writer, 0x16, 0x01, scan.attribute);  // set attribute
    }
    WriteMark(conversion.console);
}

// Copies the stretch up to the current byte. Most stretches between two
// sequences are short or empty: those take one fixed 16-byte copy, which may
// read and write past the stretch but stays inside both buffers.
inline void WriteCopied(Conversion& conversion, Scan& scan) {
    auto size = static_cast<std::size_t>(scan.p - scan.copyFrom);
    OutputWriter& writer = conversion.writer;
    const std::vector<std::uint8_t>& input = conversion.reader.buffer;
    if (size <= 16 && writer.length + 16 <= writer.buffer.size() && scan.copyFrom + 16 <= input.data() + input.size()) {
        std::memcpy(writer.buffer.data() + writer.length, scan.copyFrom, 16);
        writer.length += size;
        return;
    }
    WriteBytes(writer, Bytes(scan.copyFrom, scan.p));
}

// The letter of the common colour sequence ESC [ digits-and-semicolons m at p,
// with its change to the attribute: seen before, or read while its end is
// found. Null for any other sequence.
const std::uint8_t* PlainColourSequence(Conversion& conversion, const std::uint8_t* p, AttributeChange& change) {
    ColourSequenceKey key = MakeColourSequenceKey(p + 2);
    if (LookUpColourSequence(conversion.colourSequences, key, change)) return p + 1 + key.length;
    ParameterSet found;
    const std::uint8_t* letter = ScanPlainColourSequence(p + 2, p + longestSequence, found);
    if (letter == p + longestSequence || *letter != 'm') return nullptr;
    change = ColourChange(found);
    StoreColourSequence(conversion.colourSequences, key, change);
    return letter;
}

// Handles the sequence or run at the current byte when it lies whole in the
// buffer; false when the byte-at-a-time loop must take it.
bool ScanItem(Conversion& conversion, Scan& scan, const std::uint8_t* end) {
    const std::uint8_t* p = scan.p;
    if (p[1] == endOfText) return false;  // the conversion ends here
    AttributeChange change;
    if (p[0] == escape && p[1] == '[') {
        if (const std::uint8_t* letter = PlainColourSequence(conversion, p, change)) {
            WriteCopied(conversion, scan);
            WriteColour(conversion, scan, change, Bytes(p, letter + 1));
            scan.p = scan.copyFrom = letter + 1;
            return true;
        }
    }
    if (p[0] == escape) {
        const std::uint8_t* letter = FindTerminator(p + 1, p + longestSequence);
        if (letter == nullptr) return false;  // too long to collect
        WriteCopied(conversion, scan);
        conversion.colours = StateOfAttribute(scan.attribute);
        WriteSequence(conversion, Bytes(p, letter + 1));
        scan.attribute = AttributeByte(conversion.colours);
        scan.p = scan.copyFrom = letter + 1;
        return true;
    }
    const std::uint8_t* stop = RunEnd(p, end);
    if (stop == end) return false;  // the run may go on in the next buffer
    auto count = static_cast<std::size_t>(stop - p);
    if (count >= 4) {
        WriteCopied(conversion, scan);
        WriteRun(conversion, *p, count);
        scan.copyFrom = stop;
    }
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
    Scan scan{base + reader.position - 1, base + reader.position - 1, AttributeByte(conversion.colours)};
    while (end - scan.p > scanMargin) {
        std::uint64_t events = EventFlags(scan.p);
        if (events == 0) {
            scan.p += 8;
            continue;
        }
        scan.p += FirstFlagged(events);
        if (end - scan.p <= scanMargin || !ScanItem(conversion, scan, end)) break;
    }
    WriteCopied(conversion, scan);
    conversion.colours = StateOfAttribute(scan.attribute);
    reader.position = static_cast<std::size_t>(scan.p + 1 - base);
    current = *scan.p;
}
