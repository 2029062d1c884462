#include "translator/colour.h"
#include "translator/conversion.h"
#include "translator/cursor.h"
#include "translator/sequence_letters.h"

namespace {

void WriteRepeat(Conversion& conversion, std::uint8_t byte, std::size_t count) {
    WriteMark(conversion.console);
    WriteCode(conversion.writer, repeatCode, byte, static_cast<std::uint8_t>(count));
}

}  // namespace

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

namespace {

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
            WriteBytes(conversion.writer, ScreenClearCode(sequence, conversion.colours));
            break;
        case 'f':  // HVP: horizontal and vertical position
            WriteBytes(conversion.writer, PositionCode(sequence));
            break;
        default:  // H, K, h, l, n, p, s, u have no AVATAR code
            WriteBytes(conversion.writer, sequence);
            break;
    }
}

}  // namespace

void WriteSequence(Conversion& conversion, std::string_view sequence) {
    WriteTranslation(conversion, sequence);
    if (EarnsMark(static_cast<std::uint8_t>(sequence.back()))) WriteMark(conversion.console);
}
