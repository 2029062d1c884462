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

// Where the byte-at-a-time loop, which reads runs whole, stands for the byte
// at p: the start of the bytes equal to *p since the last item's end.
const std::uint8_t* RunStart(const std::uint8_t* from, const std::uint8_t* p) {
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

// What the scan leaves: the hand-over point and its own output state.
struct ScanEnd {
    const std::uint8_t* at;        // the byte-at-a-time loop's next current byte
    const std::uint8_t* copyFrom;  // the unchanged stretch before at, not yet written
    std::uint8_t* out;
    std::size_t marks;
    std::uint8_t attribute;
    bool outOfRoom;  // stopped to let the writer drain, not for the input
};

ScanEnd Scan(ColourSequenceTable& table, const std::uint8_t* from, const std::uint8_t* end, WriteSpan room,
             std::uint8_t attribute) {
    std::uint8_t* out = room.next;
    std::size_t marks = 0;
    const std::uint8_t* copyFrom = from;
    const std::uint8_t* block = from;
    const std::uint8_t* stop = nullptr;
    bool outOfRoom = false;
    while (stop == nullptr && end - block >= inputMargin) {
        if (room.end - out < (block - copyFrom) + outputMargin) {
            stop = block;
            outOfRoom = true;
            break;
        }
        std::uint64_t events = EventMask(block);
        const std::uint8_t* resume = block + blockSize;
        while (events != 0) {
            const std::uint8_t* p = block + std::countr_zero(events);
            const std::uint8_t* next = nullptr;  // the item's end, or null to stop at p
            if (*p == escape) {
                if (p[1] == '[') {  // the commonest item of all
                    const ColourSequenceKey key = MakeColourSequenceKey(p + 2);
                    ColourSequenceTable::Entry& entry = EntryOf(table, key);
                    PlainColour colour{p + 1 + key.length, entry.change};
                    if (!Holds(entry, key)) colour = ReadPlainColour(entry, key, p);
                    if (colour.letter != nullptr) {
                        out = CopyStretch(out, copyFrom, p);
                        next = colour.letter + 1;
                        if (colour.change.blocked) {
                            out = CopyStretch(out, p, next);
                        } else {
                            attribute = ChangedAttribute(colour.change, attribute);
                            out = PutCode(out, 0x16, 0x01, attribute);  // set attribute
                        }
                        ++marks;
                    }
                }
                if (next == nullptr && p[1] != endOfText) {  // ESC then 0x1A: the text ends at the ESC
                    if (const std::uint8_t* letter = FindTerminator(p + 1, p + longestSequence)) {
                        out = CopyStretch(out, copyFrom, p);
                        next = letter + 1;
                        out = PutTranslation(out, p, next, attribute);
                        if (EarnsMark(*letter)) ++marks;
                    }
                }
            } else if (*p != endOfText) {
                const std::uint8_t* runEnd = RunEnd(p, end);
                const auto count = static_cast<std::size_t>(runEnd - p);  // four or more: the event said so
                if (runEnd == end) {
                    // It may go on in the next buffer.
                } else if (count < longestRepeat) {
                    out = CopyStretch(out, copyFrom, p);
                    out = PutCode(out, repeatCode, *p, static_cast<std::uint8_t>(count));
                    ++marks;
                    next = runEnd;
                } else if (room.end - out >=
                           (p - copyFrom) + outputMargin + 3 * static_cast<std::ptrdiff_t>(count / longestRepeat)) {
                    out = CopyStretch(out, copyFrom, p);
                    std::size_t left = count;
                    for (; left >= longestRepeat; left -= longestRepeat, ++marks)
                        out = PutCode(out, repeatCode, *p, static_cast<std::uint8_t>(longestRepeat));
                    if (left >= 4) {
                        out = PutCode(out, repeatCode, *p, static_cast<std::uint8_t>(left));
                        ++marks;
                    } else {
                        for (; left > 0; --left) *out++ = *p;
                    }
                    next = runEnd;
                } else {
                    outOfRoom = true;
                }
            }
            if (next == nullptr) {
                stop = p;
                break;
            }
            copyFrom = next;
            if (next - block >= blockSize) {
                resume = next;
                break;
            }
            events &= ~std::uint64_t{0} << (next - block);
        }
        block = resume;
    }
    if (stop == nullptr) stop = block;
    // At a 0x1A the text ends if the byte before it starts an item: the
    // byte-at-a-time loop takes over at the item that holds that byte.
    if (*stop == endOfText && stop > copyFrom) --stop;
    return ScanEnd{RunStart(copyFrom, stop), copyFrom, out, marks, attribute, outOfRoom};
}

}  // namespace

void ConvertInBuffer(Conversion& conversion, std::uint8_t& current) {
    for (;;) {
        std::span<const std::uint8_t> bytes = LastReadAndUnread(conversion.reader);
        if (static_cast<std::ptrdiff_t>(bytes.size()) < inputMargin) return;
        const std::uint8_t* from = bytes.data();
        WriteSpan room =
            TakeRoom(conversion.writer, conversion.console, static_cast<std::size_t>(outputMargin) + blockSize);
        ScanEnd scanned = Scan(conversion.colourSequences, from, from + bytes.size(), room, conversion.attribute);
        GiveBack(conversion.writer, WriteSpan{scanned.out, room.end});
        conversion.console.pending += scanned.marks;
        conversion.attribute = scanned.attribute;
        WriteBytes(conversion.writer, conversion.console,
                   std::string_view(reinterpret_cast<const char*>(scanned.copyFrom),
                                    static_cast<std::size_t>(scanned.at - scanned.copyFrom)));
        const auto consumed = static_cast<std::size_t>(scanned.at - from);
        Consume(conversion.reader, consumed);
        current = *scanned.at;
        if (!scanned.outOfRoom || consumed == 0) return;
    }
}
