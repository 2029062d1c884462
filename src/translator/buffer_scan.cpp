#include <bit>
#include <cstring>

#include "translator/colour_parameters.h"
#include "translator/conversion.h"
#include "translator/cursor.h"
#include "translator/event_masks.h"
#include "translator/sequence_letters.h"

// The fast path of the conversion: it works straight on the reader's buffer
// and the writer's free room, 64 bytes at a time, and jumps from one event to
// the next; what lies between is copied. It stops, for the byte-at-a-time
// loop to go on, wherever an item might not lie whole in the buffer, where
// the text may end (0x1A) and at sequences too long to collect.

namespace {

constexpr std::ptrdiff_t blockSize = 64;
// How far past a block's start its items may read: a whole sequence and the
// byte after it, and the 16 bytes a key load or a short copy reads from the
// last item's end.
constexpr std::ptrdiff_t inputMargin = blockSize + static_cast<std::ptrdiff_t>(longestSequence) + 17;
// What a block's items may write besides the stretch copied before them: at
// most 1.5 times their bytes (ESC m, two bytes, becomes a three-byte code),
// and a 16-byte copy. Runs of 255 or more check their room themselves.
constexpr std::ptrdiff_t outputMargin = 3 * (blockSize + static_cast<std::ptrdiff_t>(longestSequence)) / 2 + 16;

// Copies the unchanged bytes from..to, 16 at a time: most stretches between
// two items are short or empty and take one copy. The last copy may read and
// write up to 15 bytes past the stretch, which stays inside both buffers by
// the margins. No call, so that the scan's state stays in registers.
inline std::uint8_t* CopyStretch(std::uint8_t* out, const std::uint8_t* from, const std::uint8_t* to) {
    const auto size = static_cast<std::size_t>(to - from);
    std::memcpy(out, from, 16);
    for (std::size_t done = 16; done < size; done += 16) std::memcpy(out + done, from + done, 16);
    return out + size;
}

// A three-byte AVATAR code as one fixed-size store of a word made in
// registers; the fourth byte is written over by whatever follows.
inline std::uint8_t* PutCode(std::uint8_t* out, std::uint8_t first, std::uint8_t second, std::uint8_t third) {
    std::uint32_t code = std::uint32_t{first} | std::uint32_t{second} << 8 | std::uint32_t{third} << 16;
    if constexpr (std::endian::native == std::endian::big) code = __builtin_bswap32(code);
    std::memcpy(out, &code, 4);
    return out + 3;
}

// The first byte after p that differs from it, or end: eight bytes at a time,
// since runs of blanks and blocks fill whole lines.
inline const std::uint8_t* RunEnd(const std::uint8_t* p, const std::uint8_t* end) {
    const std::uint64_t same = everyByte * *p;
    const std::uint8_t* stop = p + 1;
    for (; end - stop >= 8; stop += 8)
        if (std::uint64_t differing = LoadEight(stop) ^ same)
            return stop + static_cast<unsigned>(std::countr_zero(differing)) / 8;
    while (stop < end && *stop == *p) ++stop;
    return stop;
}

// Where the byte-at-a-time loop takes over when the scan stops at p, with
// the last item ending at from. At a 0x1A the text ends if the byte before
// it starts an item, so the loop must start at the item that holds that
// byte; and as it reads runs whole, it starts at the first of the bytes
// equal to the one it starts at.
const std::uint8_t* HandOverPoint(const std::uint8_t* from, const std::uint8_t* p) {
    if (*p == endOfText && p > from) --p;
    while (p > from && p[-1] == *p) --p;
    return p;
}

const std::uint8_t* FindTerminator(const std::uint8_t* from, const std::uint8_t* to) {
    for (; from < to; ++from)
        if (IsTerminator(*from)) return from;
    return nullptr;
}

// A colour sequence of the plain form ESC [ digits-and-semicolons m: its
// letter and its change to the attribute.
struct PlainColour {
    const std::uint8_t* letter;  // null for any other sequence
    AttributeChange change;
};

// Not in the table: read while its end is found, and kept there.
PlainColour ReadPlainColour(ColourSequenceTable::Entry* entries, const std::uint8_t* p) {
    const ColourSequenceKey key = MakeColourSequenceKey(p + 2);
    ParameterSet found;
    const std::uint8_t* letter = ScanPlainColourSequence(p + 2, p + longestSequence, found);
    if (letter == p + longestSequence || *letter != 'm') return PlainColour{nullptr, {}};
    PlainColour colour{letter, ColourChange(found)};
    if (key.length != 0) Store(EntryOf(entries, key), key, colour.change);
    return colour;
}

// What the scan writes, kept in registers across a buffer.
struct ScanOutput {
    std::uint8_t* out;
    const std::uint8_t* end;  // of the writer's room
    std::size_t marks;
    std::uint8_t attribute;  // the colour state
    std::size_t keptSequences;
    std::size_t rawCodes;
};

// Any other complete sequence, through its translator; non-inline, as these
// are few and the translators return strings.
void PutTranslation(ScanOutput& output, const std::uint8_t* from, const std::uint8_t* to) {
    std::string replacement = TranslatedSequence(
        std::string_view(reinterpret_cast<const char*>(from), static_cast<std::size_t>(to - from)), output.attribute);
    if (KeptAsItStands(replacement)) ++output.keptSequences;
    std::memcpy(output.out, replacement.data(), replacement.size());
    output.out += replacement.size();
}

// Each item handler below takes the item at p, with the unchanged stretch
// from copyFrom before it, and returns the item's end, or null when the
// byte-at-a-time loop must take it.

// A colour sequence found in the table: the commonest item of all.
inline const std::uint8_t* PutHeldColour(const ColourSequenceTable::Entry& entry, const std::uint8_t* p,
                                         const std::uint8_t* next, const std::uint8_t* copyFrom, ScanOutput& output) {
    output.out = CopyStretch(output.out, copyFrom, p);
    if (entry.change.blocked) [[unlikely]] {
        ++output.keptSequences;
        output.out = CopyStretch(output.out, p, next);
    } else {
        output.attribute = ChangedAttribute(entry.change, output.attribute);
        output.out = PutCode(output.out, 0x16, 0x01, output.attribute);  // set attribute
    }
    ++output.marks;
    return next;
}

// ESC [ digits and a letter A-D, a cursor move: after the colours the
// sequences art uses most. A move of one step has a code, a longer one stays
// as it is.
inline const std::uint8_t* ScanCursorMove(const std::uint8_t* p, const std::uint8_t* copyFrom, ScanOutput& output) {
    const std::uint8_t* letter = p + 2;
    while (letter < p + longestSequence && static_cast<unsigned>(*letter - '0') < 10) ++letter;
    if (letter == p + longestSequence || static_cast<unsigned>(*letter - 'A') >= 4) return nullptr;
    const std::uint8_t* next = letter + 1;
    output.out = CopyStretch(output.out, copyFrom, p);
    if (MovesOneStep(
            std::string_view(reinterpret_cast<const char*>(p + 2), static_cast<std::size_t>(letter - p - 2)))) {
        const std::uint8_t code[2] = {0x16, OneStepCode(*letter)};
        std::memcpy(output.out, code, 2);
        output.out += 2;
    } else {
        ++output.keptSequences;
        output.out = CopyStretch(output.out, p, next);
    }
    ++output.marks;
    return next;
}

// A plain colour sequence the table does not hold yet, or any other sequence
// collected whole. Out of line, and given a copy of the output: the fast
// path's state never has its address taken, so it stays in registers.
[[gnu::noinline]] const std::uint8_t* ScanSequence(ColourSequenceTable::Entry* entries, const std::uint8_t* p,
                                                   const std::uint8_t* copyFrom, ScanOutput& output) {
    if (p[1] == '[') {
        PlainColour colour = ReadPlainColour(entries, p);
        if (colour.letter != nullptr) {
            const ColourSequenceTable::Entry read{{}, colour.change};
            return PutHeldColour(read, p, colour.letter + 1, copyFrom, output);
        }
    }
    if (p[1] == endOfText) return nullptr;  // the text ends at the ESC
    const std::uint8_t* letter = FindTerminator(p + 1, p + longestSequence);
    if (letter == nullptr) return nullptr;  // too long to collect
    const std::uint8_t* next = letter + 1;
    output.out = CopyStretch(output.out, copyFrom, p);
    PutTranslation(output, p, next);
    if (EarnsMark(*letter)) ++output.marks;
    return next;
}

// Four or more equal bytes, up to next: repeat codes of at most 255, then
// the greedy rest.
inline const std::uint8_t* ScanRun(const std::uint8_t* p, const std::uint8_t* next, const std::uint8_t* end,
                                   const std::uint8_t* copyFrom, ScanOutput& output) {
    if (next == end) return nullptr;  // it may go on in the next buffer
    auto count = static_cast<std::size_t>(next - p);
    if (count >= longestRepeat && output.end - output.out < (p - copyFrom) + outputMargin +
                                                                3 * static_cast<std::ptrdiff_t>(count / longestRepeat))
        return nullptr;  // left to the loop, whose writer drains as it goes
    output.out = CopyStretch(output.out, copyFrom, p);
    for (; count >= longestRepeat; count -= longestRepeat, ++output.marks)
        output.out = PutCode(output.out, repeatCode, *p, static_cast<std::uint8_t>(longestRepeat));
    if (count >= 4) {
        output.out = PutCode(output.out, repeatCode, *p, static_cast<std::uint8_t>(count));
        ++output.marks;
    } else {
        if (IsAvatarCode(*p)) output.rawCodes += count;
        for (; count > 0; --count) *output.out++ = *p;
    }
    return next;
}

// The item at block[at]. A colour sequence the table holds ends at the
// first m after it, which the block's letter mask tells: the next item is
// found without waiting for the sequence's own bytes.
inline const std::uint8_t* ScanItem(ColourSequenceTable::Entry* entries, const std::uint8_t* block,
                                    const EventMasks& masks, unsigned at, const std::uint8_t* end,
                                    const std::uint8_t* copyFrom, ScanOutput& output) {
    const std::uint8_t* p = block + at;
    if (*p == escape) {
        if (p[1] == '[') {
            const unsigned letterAt = FirstLetterFrom(masks, at);
            if (const ColourSequenceTable::Entry* entry = HeldEntry(entries, p + 2, letterAt - at - 1))
                return PutHeldColour(*entry, p, block + letterAt + 1, copyFrom, output);
            if (const std::uint8_t* next = ScanCursorMove(p, copyFrom, output)) return next;
        }
        ScanOutput copy = output;
        const std::uint8_t* next = ScanSequence(entries, p, copyFrom, copy);
        output = copy;
        return next;
    }
    if (*p == endOfText) return nullptr;  // the text may end here
    const std::uint64_t place = std::uint64_t{1} << at;
    if ((masks.runs & place) == 0) {
        // 0C, 16 or 19, up to three of them: copied as they stand, which an
        // AVATAR/0 reader takes for codes. Before a 0x1A the loop decides
        // where the text ends, as after any bytes copied.
        const std::uint8_t* next = p + 1;
        while (*next == *p) ++next;
        if (*next == endOfText) return nullptr;
        output.out = CopyStretch(output.out, copyFrom, p);
        for (const std::uint8_t* code = p; code < next; ++code) *output.out++ = *code;
        output.rawCodes += static_cast<std::size_t>(next - p);
        return next;
    }
    // Each byte of a run but its last three has its run bit: a run that ends
    // inside the block ends three bytes after the first bit left clear.
    const std::uint64_t clear = ~masks.runs & (~std::uint64_t{0} << at);
    const std::uint8_t* next = clear != 0 ? block + std::countr_zero(clear) + 3 : RunEnd(p, end);
    return ScanRun(p, next, end, copyFrom, output);
}

// What the scan leaves: the hand-over point and its own output state.
struct ScanEnd {
    const std::uint8_t* at;        // the byte-at-a-time loop's next current byte
    const std::uint8_t* copyFrom;  // the unchanged stretch before at, not yet written
    ScanOutput output;
};

// Walks the event bits of one block after another; bits inside an item just
// handled are cleared, and an item that ends past the block moves the next
// block's start to its end.
ScanEnd Scan(ColourSequenceTable::Entry* entries, const std::uint8_t* from, const std::uint8_t* end,
             ScanOutput output) {
    const std::uint8_t* copyFrom = from;
    const std::uint8_t* block = from;
    while (end - block >= inputMargin && output.end - output.out >= (block - copyFrom) + outputMargin) {
        const EventMasks masks = MakeEventMasks(block);
        std::uint64_t events = masks.events;
        const std::uint8_t* resume = block + blockSize;
        while (events != 0) {
            const auto at = static_cast<unsigned>(std::countr_zero(events));
            const std::uint8_t* next = ScanItem(entries, block, masks, at, end, copyFrom, output);
            if (next == nullptr) return ScanEnd{HandOverPoint(copyFrom, block + at), copyFrom, output};
            copyFrom = next;
            if (next - block >= blockSize) {
                resume = next;
                break;
            }
            events &= ~std::uint64_t{0} << (next - block);
        }
        block = resume;
    }
    return ScanEnd{HandOverPoint(copyFrom, block), copyFrom, output};
}

}  // namespace

void ConvertInBuffer(Conversion& conversion, std::uint8_t& current) {
    // The scan also stops when the writer's room runs short: it goes on
    // after the drain, until it stops where it stands.
    for (;;) {
        std::span<const std::uint8_t> bytes = LastReadAndUnread(conversion.reader);
        if (static_cast<std::ptrdiff_t>(bytes.size()) < inputMargin) return;
        const std::uint8_t* from = bytes.data();
        WriteSpan room =
            TakeRoom(conversion.writer, conversion.console, static_cast<std::size_t>(outputMargin + blockSize));
        ScanEnd scanned = Scan(conversion.colourSequences.entries.data(), from, from + bytes.size(),
                               ScanOutput{room.next, room.end, 0, conversion.attribute, 0, 0});
        GiveBack(conversion.writer, WriteSpan{scanned.output.out, room.end});
        conversion.console.pending += scanned.output.marks;
        conversion.attribute = scanned.output.attribute;
        conversion.notes.keptSequences += scanned.output.keptSequences;
        conversion.notes.rawCodes += scanned.output.rawCodes;
        WriteBytes(conversion.writer, conversion.console,
                   std::string_view(reinterpret_cast<const char*>(scanned.copyFrom),
                                    static_cast<std::size_t>(scanned.at - scanned.copyFrom)));
        const auto consumed = static_cast<std::size_t>(scanned.at - from);
        Consume(conversion.reader, consumed);
        current = *scanned.at;
        if (consumed == 0) return;
    }
}
