#include "translator/colour.h"
#include "translator/colour_state.h"
#include "translator/conversion.h"
#include "translator/cursor.h"
#include "translator/sequence_letters.h"

std::string TranslatedSequence(std::string_view sequence, std::uint8_t& attribute) {
    switch (sequence.back()) {
        case 'm':  // SGR: select graphic rendition
            return TranslateColourOnAttribute(sequence, attribute);
        case 'A':  // CUU: cursor up
        case 'B':  // CUD: cursor down
        case 'C':  // CUF: cursor forward
        case 'D':  // CUB: cursor back
            return CursorMoveCode(sequence);
        case 'J':  // ED: erase in display
            return ScreenClearCode(sequence, StateOfAttribute(attribute));
        case 'f':  // HVP: horizontal and vertical position
            return PositionCode(sequence);
        default:  // H, K, h, l, n, p, s, u have no AVATAR code
            return std::string(sequence);
    }
}

void WriteSequence(Conversion& conversion, std::string_view sequence) {
    std::string replacement = TranslatedSequence(sequence, conversion.attribute);
    if (KeptAsItStands(replacement)) ++conversion.notes.keptSequences;
    WriteBytes(conversion.writer, conversion.console, replacement);
    if (EarnsMark(static_cast<std::uint8_t>(sequence.back()))) WriteMark(conversion.console);
}

void WriteRepeat(Conversion& conversion, std::uint8_t byte, std::size_t count) {
    WriteMark(conversion.console);
    const std::uint8_t code[3] = {repeatCode, byte, static_cast<std::uint8_t>(count)};
    WriteBytes(conversion.writer, conversion.console, std::string_view(reinterpret_cast<const char*>(code), 3));
}
