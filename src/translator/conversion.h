#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "translator/colour_sequence_cache.h"
#include "translator/colour_state.h"
#include "translator/input_reader.h"
#include "translator/output_writer.h"
#include "translator/progress_console.h"

// The state of one file's conversion, shared by the byte-at-a-time loop and
// the scan that works straight on the read buffer.
struct Conversion {
    InputReader& reader;
    OutputWriter& writer;
    ProgressConsole& console;
    ColourState colours;
    std::string sequence;
    ColourSequenceCache colourSequences;
};

// AVATAR's repeat code: 19, the byte, the count.
constexpr std::uint8_t repeatCode = 0x19;
constexpr std::size_t longestRepeat = 255;

// Writes what the complete sequence's translator returns, or the sequence
// itself, and counts its mark when its letter earns one.
void WriteSequence(Conversion& conversion, std::string_view sequence);
// Writes a run of count equal bytes: repeat codes, or the bytes themselves.
void WriteRun(Conversion& conversion, std::uint8_t byte, std::size_t count);
// Converts from the reader's buffer as far as it holds whole items, leaving
// the reader and the current byte as the byte-at-a-time loop would have them.
void ConvertInBuffer(Conversion& conversion, std::uint8_t& current);
