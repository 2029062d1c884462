#include <bit>
#include <cstring>

#include "translator/colour_parameters.h"
#include "translator/conversion.h"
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

// Copies the unchanged bytes from..to. Most stretches between two items are
// short or empty: those take one fixed 16-byte copy, which may read and write
// past the stretch but stays inside both buffers by the margins.
inline std::uint8_t* CopyStretch(std::uint8_t* out, const std::uint8_t* from, const std::uint8_t* to) {
    const auto size = static_cast<std::size_t>(to - from);
    if (size <= 16)
        std::memcpy(out, from, 16);
    else
        std::memcpy(out, from, size);
    return out + size;
}

// A three-byte AVATAR code as one fixed-size store; the fourth byte is
// written over by whatever follows.
inline std::uint8_t* PutCode(std::uint8_t* out, std::uint8_t first, std::uint8_t second, std::uint8_t third) {
    const std::uint8_t code[4] = {first, second, third, 0};
    std::memcpy(out, code, 4);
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
PlainColour ReadPlainColour(ColourSequenceTable::Entry& entry, const ColourSequenceKey& key, const std::uint8_t* p) {
    ParameterSet found;
    const std::uint8_t* letter = ScanPlainColourSequence(p + 2, p + longestSequence, found);
    if (letter == p + longestSequence || *letter != 'm') return PlainColour{nullptr, {}};
    PlainColour colour{letter, ColourChange(found)};
    if (key.length != 0) Store(entry, key, colour.change);
    return colour;
}

// Any other complete sequence, through its translator; non-inline, as these
// are few and the translators return strings.
std::uint8_t* PutTranslation(std::uint8_t* out, const std::uint8_t* from, const std::uint8_t* to,
                             std::uint8_t& attribute) {
    std::string replacement = TranslatedSequence(
        std::string_view(reinterpret_cast<const char*>(from), static_cast<std::size_t>(to - from)), attribute);
    std::memcpy(out, replacement.data(), replacement.size());
    return out + replacement.size();
}

// What the scan writes, kept in registers across a buffer: everything that
// changes it is inlined, so that no byte stored through out can alias it.
struct ScanOutput {
    std::uint8_t* out;
    const std::uint8_t* end;  // of the writer's room
    std::size_t marks;
    std::uint8_t attribute;  // the colour state
};

// Each item handler below takes the item at p, with the unchanged stretch
// from copyFrom before it, and returns the item's end, or null when the
// byte-at-a-time loop must take it.

// SGR in its plain form, found in the table or read and kept there.
inline const std::uint8_t* ScanColour(ColourSequenceTable& table, const std::uint8_t* p, const std::uint8_t* copyFrom,
                                      ScanOutput& output) {
    const ColourSequenceKey key = MakeColourSequenceKey(p + 2);
    ColourSequenceTable::Entry& entry = EntryOf(table, key);
    PlainColour colour{p + 1 + key.length, entry.change};
    if (!Holds(entry, key)) colour = ReadPlainColour(entry, key, p);
    if (colour.letter == nullptr) return nullptr;
    const std::uint8_t* next = colour.letter + 1;
    output.out = CopyStretch(output.out, copyFrom, p);
    if (colour.change.blocked) {
        output.out = CopyStretch(output.out, p, next);
    } else {
        output.attribute = ChangedAttribute(colour.change, output.attribute);
        output.out = PutCode(output.out, 0x16, 0x01, output.attribute);  // set attribute
    }
    ++output.marks;
    return next;
}

// Any other sequence collected whole.
inline const std::uint8_t* ScanSequence(const std::uint8_t* p, const std::uint8_t* copyFrom, ScanOutput& output) {
    if (p[1] == endOfText) return nullptr;  // the text ends at the ESC
    const std::uint8_t* letter = FindTerminator(p + 1, p + longestSequence);
    if (letter == nullptr) return nullptr;  // too long to collect
    const std::uint8_t* next = letter + 1;
    output.out = CopyStretch(output.out, copyFrom, p);
    output.out = PutTranslation(output.out, p, next, output.attribute);
    if (EarnsMark(*letter)) ++output.marks;
    return next;
}

// Four or more equal bytes: repeat codes of at most 255, then the greedy rest.
inline const std::uint8_t* ScanRun(const std::uint8_t* p, const std::uint8_t* end, const std::uint8_t* copyFrom,
                                   ScanOutput& output) {
    const std::uint8_t* next = RunEnd(p, end);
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
        for (; count > 0; --count) *output.out++ = *p;
    }
    return next;
}

inline const std::uint8_t* ScanItem(ColourSequenceTable& table, const std::uint8_t* p, const std::uint8_t* end,
                                    const std::uint8_t* copyFrom, ScanOutput& output) {
    if (*p == escape) {
        if (p[1] == '[')  // the commonest item of all
            if (const std::uint8_t* next = ScanColour(table, p, copyFrom, output)) return next;
        return ScanSequence(p, copyFrom, output);
    }
    if (*p == endOfText) return nullptr;  // the text may end here
    return ScanRun(p, end, copyFrom, output);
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
ScanEnd Scan(ColourSequenceTable& table, const std::uint8_t* from, const std::uint8_t* end, ScanOutput output) {
    const std::uint8_t* copyFrom = from;
    const std::uint8_t* block = from;
    while (end - block >= inputMargin && output.end - output.out >= (block - copyFrom) + outputMargin) {
        std::uint64_t events = EventMask(block);
        const std::uint8_t* resume = block + blockSize;
        while (events != 0) {
            const std::uint8_t* p = block + std::countr_zero(events);
            const std::uint8_t* next = ScanItem(table, p, end, copyFrom, output);
            if (next == nullptr) return ScanEnd{HandOverPoint(copyFrom, p), copyFrom, output};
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
        ScanEnd scanned = Scan(conversion.colourSequences, from, from + bytes.size(),
                               ScanOutput{room.next, room.end, 0, conversion.attribute});
        GiveBack(conversion.writer, WriteSpan{scanned.output.out, room.end});
        conversion.console.pending += scanned.output.marks;
        conversion.attribute = scanned.output.attribute;
        WriteBytes(conversion.writer, conversion.console,
                   std::string_view(reinterpret_cast<const char*>(scanned.copyFrom),
                                    static_cast<std::size_t>(scanned.at - scanned.copyFrom)));
        const auto consumed = static_cast<std::size_t>(scanned.at - from);
        Consume(conversion.reader, consumed);
        current = *scanned.at;
        if (consumed == 0) return;
    }
}
