#include "translator/convert_stream.h"

#include <string>

#include "translator/colour.h"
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
};

void WriteTranslation(Conversion& conversion) {
    std::string_view sequence = conversion.sequence;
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
    WriteTranslation(conversion);
    if (EarnsMark(static_cast<std::uint8_t>(sequence.back()))) WriteMark(conversion.console);
    return Read(conversion.reader);
}

void WriteRepeat(Conversion& conversion, std::uint8_t byte, std::size_t count) {
    WriteMark(conversion.console);
    WriteByte(conversion.writer, repeatCode);
    WriteByte(conversion.writer, byte);
    WriteByte(conversion.writer, static_cast<std::uint8_t>(count));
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

}  // namespace

void ConvertStream(InputReader& reader, OutputWriter& writer, ProgressConsole& console) {
    Conversion conversion{reader, writer, console, ColourState{}, std::string()};
    conversion.sequence.reserve(longestSequence);
    std::uint8_t current = Read(reader);
    while (!AtEnd(reader)) {
        if (current == escape)
            current = HandleSequence(conversion);
        else
            current = HandleRun(conversion, current);
    }
    WriteByte(writer, current);
    FlushWriter(writer);
}
