/*
 * Counts, in data that arrives in blocks, the bytes a reader may take otherwise than meant.
 * ScanText looks in the source for short runs of AVATAR code bytes outside escape sequences;
 * CountKeptSequences looks in AVATAR output for escapes that are not a command's values. The scan
 * structs carry the state from block to block, so a block may end anywhere, and FinishScan has to
 * follow the last ScanText to settle a run still open.
 */
#include "conversion/conversion_notes.h"

#include <array>

#include "base/control_bytes.h"
#include "translator/sequence_letters.h"

namespace {

// What a byte is to the scans; most are plain and skipped a byte at a time
// with one look-up.
enum ByteKind : std::uint8_t { plainByte, codeByte, escapeByte, endByte, letterByte };

constexpr std::array<std::uint8_t, 256> TextKinds() {
    std::array<std::uint8_t, 256> kinds{};
    kinds[avatarClear] = kinds[avatarCommand] = kinds[avatarRepeat] = codeByte;
    kinds[escape] = escapeByte;
    kinds[endOfText] = endByte;
    return kinds;
}

constexpr std::array<std::uint8_t, 256> textKinds = TextKinds();

void EndRun(ControlScan& scan, ConversionNotes& notes) {
    // Three code bytes in a row add 3 to the count; four add nothing.
    if (scan.runLength > 0 && scan.runLength < 4) notes.rawControls += scan.runLength;
    scan.runLength = 0;
}

}  // namespace

void ScanText(ControlScan& scan, ConversionNotes& notes, const std::uint8_t* data, std::size_t size) {
    std::size_t i = 0;
    while (i < size && !scan.ended) {
        if (scan.inSequence) {
            for (; i < size && scan.inSequence; ++i)
                if (IsTerminator(data[i]) || ++scan.sequenceLength >= longestSequence) scan.inSequence = false;
            continue;
        }
        // A run of one of the code bytes: only a run of 4 or more becomes a repeat code.
        if (scan.runLength > 0) {
            for (; i < size && data[i] == scan.runByte; ++i) ++scan.runLength;
            // The run stays open at the block's end: two bytes here and two in the next block make
            // one run of 4.
            if (i == size) break;
            EndRun(scan, notes);
        }
        while (i < size && textKinds[data[i]] == plainByte) ++i;
        if (i == size) break;
        std::uint8_t byte = data[i++];
        if (textKinds[byte] == endByte) {
            scan.ended = true;
        } else if (textKinds[byte] == escapeByte) {
            scan.inSequence = true;
            // The escape itself is the sequence's first byte, so the limit of longestSequence
            // includes it.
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
            // The values after a command can equal a code byte or an escape, so they are skipped
            // unread: one for an attribute, two for a position.
            scan.valuesToSkip = byte == avatarSetAttribute ? 1 : byte == avatarPosition ? 2 : 0;
        } else if (textKinds[byte] == plainByte) {
            // Printable text, the most of the output.
        } else if (byte == avatarRepeat) {
            // After avatarRepeat, an escape among the next two bytes is data and is not counted.
            scan.valuesToSkip = 2;
        } else if (byte == avatarCommand) {
            scan.afterCommand = true;
        } else if (byte == escape) {
            ++notes.keptSequences;
        }
    }
}
