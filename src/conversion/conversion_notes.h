#pragma once

#include <cstddef>
#include <cstdint>

// What a sysop wants to know of one conversion, for its line in the forms
// made for many files: the sizes, and what an AVATAR/0 terminal may read
// otherwise than its source meant it.
struct ConversionNotes {
    bool wanted = false;  // counted only where they are shown
    std::uint64_t sourceBytes = 0;
    std::uint64_t destinationBytes = 0;
    std::uint64_t keptSequences = 0;    // escape sequences copied, default engine
    std::uint64_t rawControls = 0;      // plain 0C, 16 and 19 bytes copied, default engine
    std::uint64_t undrawableCells = 0;  // --screen
};

// Follows the source's text as the default engine reads it, to count the
// plain 0C, 16 and 19 bytes it copies: those outside an escape sequence and
// outside a run of 4 or more equal bytes (which becomes a repeat code).
struct ControlScan {
    bool inSequence = false;
    std::size_t sequenceLength = 0;
    std::uint8_t runByte = 0;
    std::size_t runLength = 0;
    bool ended = false;  // a 0x1A ended the text
};

void ScanText(ControlScan& scan, ConversionNotes& notes, const std::uint8_t* data, std::size_t size);
// The run the text ended in.
void FinishScan(ControlScan& scan, ConversionNotes& notes);
// Follows the default engine's output to count the escape sequences in it:
// it writes none of its own, but its attribute and repeat codes may hold the
// byte 1B as a value, which is skipped.
struct OutputScan {
    int valuesToSkip = 0;
    bool afterCommand = false;  // a 16 was the last byte
};

void CountKeptSequences(OutputScan& scan, ConversionNotes& notes, const std::uint8_t* data, std::size_t size);
