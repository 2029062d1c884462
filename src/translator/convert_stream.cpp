#include "translator/convert_stream.h"

#include "translator/colour.h"
#include "translator/conversion.h"
#include "translator/sequence_letters.h"

namespace {

std::uint8_t ReadByte(Conversion& conversion) { return Read(conversion.reader, conversion.console); }

bool SourceExhausted(Conversion& conversion) { return Exhausted(conversion.reader, conversion.console); }

// A sequence too long to collect is copied through to its letter, never translated.
std::uint8_t CopyOverlongSequence(Conversion& conversion) {
    ++conversion.notes.keptSequences;
    WriteBytes(conversion.writer, conversion.console, conversion.sequence);
    while (!SourceExhausted(conversion)) {
        std::uint8_t byte = ReadByte(conversion);
        WriteByte(conversion.writer, conversion.console, byte);
        if (IsTerminator(byte)) {
            if (EarnsMark(byte)) WriteMark(conversion.console);
            break;
        }
    }
    return ReadByte(conversion);
}

// Collects from the current ESC up to the terminating letter and writes its
// translation; returns the byte after it.
std::uint8_t HandleSequence(Conversion& conversion) {
    std::string& sequence = conversion.sequence;
    sequence.assign(1, static_cast<char>(escape));
    for (;;) {
        if (SourceExhausted(conversion)) {
            // Cut off by the end of the source: kept as it is, unmarked.
            ++conversion.notes.keptSequences;
            WriteBytes(conversion.writer, conversion.console, sequence);
            return ReadByte(conversion);
        }
        std::uint8_t byte = ReadByte(conversion);
        sequence.push_back(static_cast<char>(byte));
        if (IsTerminator(byte)) break;
        if (sequence.size() == longestSequence) return CopyOverlongSequence(conversion);
    }
    WriteSequence(conversion, sequence);
    return ReadByte(conversion);
}

// Reads the run of bytes equal to the current one; returns the byte that
// ended it. Every full repeat code is written as soon as its bytes are read,
// so that a run without end still produces output and marks; what is left
// at the end follows the greedy rule.
std::uint8_t HandleRun(Conversion& conversion, std::uint8_t first) {
    std::size_t count = 1;
    std::uint8_t byte = endOfText;
    // A run of 0x1A never reaches the physical end, since the loop stops
    // before one starts; the end test keeps that from being an endless loop.
    while (!SourceExhausted(conversion) && (byte = ReadByte(conversion)) == first) {
        if (++count == longestRepeat) {
            WriteRepeat(conversion, first, longestRepeat);
            count = 0;
        }
    }
    if (byte == first) byte = endOfText;
    if (count >= 4) {
        WriteRepeat(conversion, first, count);
    } else {
        if (IsAvatarCode(first)) conversion.notes.rawCodes += count;
        for (; count > 0; --count) WriteByte(conversion.writer, conversion.console, first);
    }
    return byte;
}

}  // namespace

TranslationNotes ConvertStream(InputReader& reader, OutputWriter& writer, ProgressConsole& console) {
    Conversion conversion{reader, writer, console, AttributeByte(ColourState{}), std::string(), ColourSequenceTable{},
                          {}};
    conversion.sequence.reserve(longestSequence);
    std::uint8_t current = ReadByte(conversion);
    for (;;) {
        ConvertInBuffer(conversion, current);
        if (AtEnd(reader, console)) break;
        if (current == escape)
            current = HandleSequence(conversion);
        else
            current = HandleRun(conversion, current);
    }
    // The text's last byte: a lone ESC there starts a sequence the end cuts off.
    if (IsAvatarCode(current)) ++conversion.notes.rawCodes;
    if (current == escape) ++conversion.notes.keptSequences;
    WriteByte(writer, console, current);
    FlushMarks(console);
    FlushWriter(writer, console);
    conversion.notes.ctrlZ = writer.ctrlZ;
    conversion.notes.bareLineFeeds = writer.bareLineFeeds;
    return conversion.notes;
}
