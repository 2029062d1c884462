#include "translator/convert_stream.h"

#include "translator/conversion.h"
#include "translator/sequence_letters.h"

namespace {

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
    WriteSequence(conversion, sequence);
    return Read(conversion.reader);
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
