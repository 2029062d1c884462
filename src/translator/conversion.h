#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "translator/colour_sequence_table.h"
#include "translator/input_reader.h"
#include "translator/output_writer.h"
#include "translator/progress_console.h"
#include "translator/translation_notes.h"

// The state of one file's conversion, shared by the byte-at-a-time loop and
// the scan that works straight on the read buffer. The colour state is kept
// as its attribute byte, the form every colour code writes.
struct Conversion {
    InputReader& reader;
    OutputWriter& writer;
    ProgressConsole& console;
    std::uint8_t attribute;
    std::string sequence;
    ColourSequenceTable colourSequences;
    TranslationNotes notes;  // the sequences kept and the raw codes copied
};

// AVATAR's repeat code: 19, the byte, the count.
constexpr std::uint8_t repeatCode = 0x19;
constexpr std::size_t longestRepeat = 255;

// What replaces the complete sequence: its translator's result, or the
// sequence itself when its letter has none.
std::string TranslatedSequence(std::string_view sequence, std::uint8_t& attribute);
// Writes the sequence's replacement and counts its mark when its letter earns
// one, and the sequence when it is kept as it stands.
void WriteSequence(Conversion& conversion, std::string_view sequence);
// A translation never starts with the ESC of a sequence: what does was kept.
inline bool KeptAsItStands(std::string_view replacement) {
    return !replacement.empty() && static_cast<std::uint8_t>(replacement[0]) == escape;
}
// A repeat code with its mark.
void WriteRepeat(Conversion& conversion, std::uint8_t byte, std::size_t count);
// Converts from the reader's buffer as far as it holds whole items, leaving
// the reader and the current byte as the byte-at-a-time loop would have them.
void ConvertInBuffer(Conversion& conversion, std::uint8_t& current);
