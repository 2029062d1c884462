#include "translator/convert_stream.h"

#include <cstring>
#include <string>

#include "translator/buffer_scan.h"
#include "translator/colour.h"
#include "translator/colour_sequence_cache.h"
#include "translator/cursor.h"
#include "translator/sequence_letters.h"

namespace {

constexpr std::uint8_t repeatCode = 0x19;
constexpr std::size_t longestRepeat = 255;

struct Conversion {
    InputReader& reader;
    OutputWriter& writer;
    ProgressConsole& console;
    ColourState colours;
    std::string sequence;
    ColourSequenceCache colourSequences;
};

void WriteTranslation(Conversion& conversion, std::string_view sequence) {
    switch (sequence.back()) {
        case 'm':  // SGR: select graphic rendition
            WriteBytes(conversion.writer, TranslateColourSequence(sequence, conversion.colours));
            break;
        case 'A':  // CUU: cursor up
        case 'B':  // CUD: cursor down
        case 'C':  // CUF: cursor forward
        case 'D':  // CUB: cursor back
            WriteBytes(conversion.writer, CursorMoveCode(sequence));
            break;
        case 'J':  // ED: erase in display
            WriteBytes(conversion.writer, ScreenClearCode(sequence));
            break;
        case 'f':  // HVP: horizontal and vertical position
            WriteBytes(conversion.writer, PositionCode(sequence));
            break;
        default:  // H, K, h, l, n, p, s, u have no AVATAR code
            WriteBytes(conversion.writer, sequence);
            break;
    }
}

// A sequence too long to collect is copied through to its letter, never translated.
std::uint8_t CopyOverlongSequence(Conversion& conversion) {
    WriteBytes(conversion.writer, conversion.sequence);
    while (!Exhausted(conversion.reader)) {
        std::uint8_t byte = Read(conversion.reader);
        WriteByte(conversion.writer, byte);
        if (IsTerminator(byte)) {
            if (EarnsMark(byte)) WriteMark(conversion.console);
            break;
        }
    }
    return Read(conversion.reader);
}

// Collects from the current ESC up to the terminating letter and writes its
// translation; returns the byte after it.
std::uint8_t HandleSequence(Conversion& conversion) {
    std::string& sequence = conversion.sequence;
    sequence.assign(1, static_cast<char>(escape));
    for (;;) {
        if (Exhausted(conversion.reader)) {
            // Cut off by the end of the source: kept as it is, unmarked.
            WriteBytes(conversion.writer, sequence);
            return Read(conversion.reader);
        }
        std::uint8_t byte = Read(conversion.reader);
        sequence.push_back(static_cast<char>(byte));
        if (IsTerminator(byte)) break;
        if (sequence.size() == longestSequence) return CopyOverlongSequence(conversion);
    }
    WriteTranslation(conversion, sequence);
    if (EarnsMark(static_cast<std::uint8_t>(sequence.back()))) WriteMark(conversion.console);
    return Read(conversion.reader);
}

void WriteRepeat(Conversion& conversion, std::uint8_t byte, std::size_t count) {
    WriteMark(conversion.console);
    WriteCode(conversion.writer, repeatCode, byte, static_cast<std::uint8_t>(count));
}

// Runs longer than one repeat code holds become several, taken greedily;
// what is left is a repeat code of its own, or raw bytes when under four.
void WriteRun(Conversion& conversion, std::uint8_t byte, std::size_t count) {
    for (; count >= longestRepeat; count -= longestRepeat) WriteRepeat(conversion, byte, longestRepeat);
    if (count >= 4) {
        WriteRepeat(conversion, byte, count);
        return;
    }
    for (; count > 0; --count) WriteByte(conversion.writer, byte);
}

// Reads the run of bytes equal to the current one; returns the byte that ended it.
std::uint8_t HandleRun(Conversion& conversion, std::uint8_t first) {
    std::size_t count = 1;
    std::uint8_t byte = endOfText;
    // A run of 0x1A never reaches the physical end, since the loop stops
    // before one starts; the end test keeps that from being an endless loop.
    while (!Exhausted(conversion.reader) && (byte = Read(conversion.reader)) == first) ++count;
    if (byte == first) byte = endOfText;
    WriteRun(conversion, first, count);
    return byte;
}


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
    return ZeroBytes(here ^ (everyByte * escape)) | ZeroBytes(next ^ (everyByte * endOfText)) |
           ZeroBytes(here ^ next);
}

const std::uint8_t* FindTerminator(const std::uint8_t* from, const std::uint8_t* to) {
    for (; from < to; ++from)
        if (IsTerminator(*from)) return from;
    return nullptr;
}

// SGR: select graphic rendition, from parameters already found.
void WriteColour(Conversion& conversion, const ParameterSet& found, std::string_view sequence) {
    if (HoldsBlockingParameter(found)) {
        WriteBytes(conversion.writer, sequence);
    } else {
        ApplyColourParameters(found, conversion.colours);
        WriteCode(conversion.writer, 0x16, 0x01, AttributeByte(conversion.colours));  // set attribute
    }
    WriteMark(conversion.console);
}

struct Scan {
    const std::uint8_t* p;         // the current byte
    const std::uint8_t* copyFrom;  // start of the stretch copied unchanged so far
};

// Copies the stretch up to the current byte. Most stretches between two
// sequences are short: those take one fixed 16-byte copy, which may read and
// write past the stretch but stays inside both buffers.
void WriteCopied(Conversion& conversion, Scan& scan) {
    auto size = static_cast<std::size_t>(scan.p - scan.copyFrom);
    if (size == 0) return;
    OutputWriter& writer = conversion.writer;
    const std::vector<std::uint8_t>& input = conversion.reader.buffer;
    if (size <= 16 && writer.length + 16 <= writer.buffer.size() && scan.copyFrom + 16 <= input.data() + input.size()) {
        std::memcpy(writer.buffer.data() + writer.length, scan.copyFrom, 16);
        writer.length += size;
        return;
    }
    WriteBytes(conversion.writer,
               std::string_view(reinterpret_cast<const char*>(scan.copyFrom), static_cast<std::size_t>(scan.p - scan.copyFrom)));
}

// Handles the sequence or run at the current byte when it lies whole in the
// buffer; false when the byte-at-a-time loop must take it.
bool ScanItem(Conversion& conversion, Scan& scan, const std::uint8_t* end) {
    const std::uint8_t* p = scan.p;
    if (p[1] == endOfText) return false;  // the conversion ends here
    if (p[0] == escape && p[1] == '[') {
        // The common colour sequence: seen before, or its parameters read while its end is found.
        ParameterSet found;
        ColourSequenceKey key = MakeColourSequenceKey(p + 2);
        const std::uint8_t* letter = p + 1 + key.length;
        if (!LookUpColourSequence(conversion.colourSequences, key, found)) {
            letter = ScanPlainColourSequence(p + 2, p + longestSequence, found);
            if (letter < p + longestSequence && *letter == 'm') StoreColourSequence(conversion.colourSequences, key, found);
        }
        if (letter < p + longestSequence && *letter == 'm') {
            WriteCopied(conversion, scan);
            WriteColour(conversion, found, std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(letter + 1 - p)));
            scan.p = scan.copyFrom = letter + 1;
            return true;
        }
    }
    if (p[0] == escape) {
        const std::uint8_t* letter = FindTerminator(p + 1, p + longestSequence);
        if (letter == nullptr) return false;  // too long to collect
        WriteCopied(conversion, scan);
        WriteTranslation(conversion, std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(letter + 1 - p)));
        if (EarnsMark(*letter)) WriteMark(conversion.console);
        scan.p = scan.copyFrom = letter + 1;
        return true;
    }
    const std::uint8_t* stop = p + 1;
    while (stop < end && *stop == *p) ++stop;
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

// Converts straight from the reader's buffer as far as it holds whole items,
// copying unchanged stretches in bulk; leaves the reader and the current
// byte as the byte-at-a-time loop would have them.
void ConvertInBuffer(Conversion& conversion, std::uint8_t& current) {
    InputReader& reader = conversion.reader;
    if (reader.position == 0) return;  // the current byte is not in the buffer
    const std::uint8_t* base = reader.buffer.data();
    const std::uint8_t* end = base + reader.length;
    Scan scan{base + reader.position - 1, base + reader.position - 1};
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
    reader.position = static_cast<std::size_t>(scan.p + 1 - base);
    current = *scan.p;
}

}  // namespace

void ConvertStream(InputReader& reader, OutputWriter& writer, ProgressConsole& console) {
    Conversion conversion{reader, writer, console, ColourState{}, std::string(), ColourSequenceCache{}};
    conversion.sequence.reserve(longestSequence);
    reader.progress = &console;
    writer.progress = &console;
    std::uint8_t current = Read(reader);
    for (;;) {
        ConvertInBuffer(conversion, current);
        if (AtEnd(reader)) break;
        if (current == escape)
            current = HandleSequence(conversion);
        else
            current = HandleRun(conversion, current);
    }
    WriteByte(writer, current);
    FlushMarks(&console);
    FlushWriter(writer);
    reader.progress = nullptr;
    writer.progress = nullptr;
}
