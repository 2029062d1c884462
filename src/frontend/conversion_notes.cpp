/*
 * Counts control bytes that stand raw in a text and escape sequences kept in the output. Both
 * scans keep their place in a struct, so a run, sequence or command may be split between two
 * calls. FinishScan has to follow the last ScanText, since a run is counted only when it ends.
 */
#include "frontend/conversion_notes.h"

#include <string_view>

#include "base/control_bytes.h"

namespace {

// The letters that end a sequence for the default engine, and its longest one.
constexpr std::string_view sequenceLetters = "ABCDHJKfhlmnpsu";
// Includes the escape itself. A sequence still without its letter is given up here, and the next
// byte is text again.
constexpr std::size_t longestSequence = 255;

bool ReadAsCode(std::uint8_t byte) { return byte == avatarClear || byte == avatarCommand || byte == avatarRepeat; }

// Three avatarRepeat bytes in a row add 3 to rawControls, four add nothing. Clearing the length
// keeps a run from being counted twice.
void EndRun(ControlScan& scan, ConversionNotes& notes) {
    if (scan.runLength > 0 && scan.runLength < 4 && ReadAsCode(scan.runByte)) notes.rawControls += scan.runLength;
    scan.runLength = 0;
}

}  // namespace

void ScanText(ControlScan& scan, ConversionNotes& notes, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size && !scan.ended; ++i) {
        std::uint8_t byte = data[i];
        if (scan.inSequence) {
            ++scan.sequenceLength;
            if (sequenceLetters.find(static_cast<char>(byte)) != std::string_view::npos ||
                scan.sequenceLength >= longestSequence)
                scan.inSequence = false;
            continue;
        }
        if (scan.runLength > 0 && byte == scan.runByte) {
            ++scan.runLength;
            continue;
        }
        EndRun(scan, notes);
        if (byte == endOfText) {
            scan.ended = true;
        } else if (byte == escape) {
            scan.inSequence = true;
            scan.sequenceLength = 1;
        } else {
            scan.runByte = byte;
            scan.runLength = 1;
        }
    }
}

void FinishScan(ControlScan& scan, ConversionNotes& notes) { EndRun(scan, notes); }

void CountKeptSequences(OutputScan& scan, ConversionNotes& notes, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        std::uint8_t byte = data[i];
        if (scan.valuesToSkip > 0) {
            --scan.valuesToSkip;
        } else if (scan.afterCommand) {
            scan.afterCommand = false;
            // Value bytes are stepped over, so that a position or attribute equal to the escape
            // byte is not counted as a sequence.
            scan.valuesToSkip = byte == avatarSetAttribute ? 1 : byte == avatarPosition ? 2 : 0;
        } else if (byte == avatarRepeat) {
            scan.valuesToSkip = 2;
        } else if (byte == avatarCommand) {
            scan.afterCommand = true;
        } else if (byte == escape) {
            ++notes.keptSequences;
        }
    }
}
