/*
 * Converts ANSI art in memory to AVATAR/0 byte by byte, so that its output, marks and notes can be
 * held against another conversion. The loop always holds one byte, already read but not yet
 * written, and each pass turns it into either a whole escape sequence or a run of equal bytes.
 * Colours carry over from one sequence to the next through one ColourState. The byte still held
 * when the loop ends is written as it is, and the finished output is then scanned once more for
 * its notes.
 */
#include "reference_conversion.h"

#include <cstdint>

#include "translator/colour.h"
#include "translator/cursor.h"

namespace {

struct Reader {
    const std::string& data;
    std::size_t next = 0;
    bool Exhausted() const { return next == data.size(); }
    // Only peeks: a Ctrl-Z ends the input when it is the next unread byte as the main loop tests,
    // while Read hands one out like any other byte.
    bool AtEnd() const { return Exhausted() || data[next] == '\x1a'; }
    char Read() { return Exhausted() ? '\x1a' : data[next++]; }
};

bool IsTerminator(char c) { return std::string_view("ABCDHJKfhlmnpsu").find(c) != std::string_view::npos; }
// The same letters that Translate has a case for; a sequence ending in one earns its mark even if
// its translation leaves it unchanged.
bool EarnsMark(char c) { return std::string_view("ABCDJfm").find(c) != std::string_view::npos; }

bool IsCode(char c) { return c == '\x0c' || c == '\x16' || c == '\x19'; }

// What the output holds that a sender trips over, read from the whole of it.
void CountSendersBytes(const std::string& output, TranslationNotes& notes) {
    for (std::size_t i = 0; i < output.size(); ++i) {
        // A Ctrl-Z as the very last byte is not counted.
        if (output[i] == '\x1a' && i + 1 < output.size()) ++notes.ctrlZ;
        if (output[i] == '\n' && (i == 0 || output[i - 1] != '\r')) ++notes.bareLineFeeds;
    }
}

std::string Translate(const std::string& sequence, ColourState& colours) {
    switch (sequence.back()) {
        case 'm': return TranslateColourSequence(sequence, colours);
        case 'A':
        case 'B':
        case 'C':
        case 'D': return CursorMoveCode(sequence);
        case 'J': return ScreenClearCode(sequence, colours);
        case 'f': return PositionCode(sequence);
        default: return sequence;
    }
}

}  // namespace

Converted ReferenceConversion(const std::string& input) {
    Converted result;
    Reader reader{input};
    ColourState colours;
    char current = reader.Read();
    while (!reader.AtEnd()) {
        if (current == '\x1b') {
            std::string sequence(1, current);
            bool complete = false;
            // The limit of 255 bytes includes the escape itself.
            while (!reader.Exhausted() && !complete && sequence.size() < 255) {
                sequence += reader.Read();
                complete = IsTerminator(sequence.back());
            }
            if (complete) {
                std::string translated = Translate(sequence, colours);
                if (translated == sequence) ++result.notes.keptSequences;
                result.output += translated;
                if (EarnsMark(sequence.back())) ++result.marks;
            } else {
                // Cut off by the end, or too long: copied through its letter, if any.
                ++result.notes.keptSequences;
                result.output += sequence;
                while (sequence.size() == 255 && !reader.Exhausted()) {
                    char c = reader.Read();
                    result.output += c;
                    if (IsTerminator(c)) {
                        if (EarnsMark(c)) ++result.marks;
                        break;
                    }
                }
            }
            current = reader.Read();
        } else {
            std::size_t count = 1;
            char next = reader.Read();
            while (next == current && !reader.Exhausted()) {
                ++count;
                next = reader.Read();
            }
            // Here the equal byte was read but not yet counted: "aa" leaves the loop above with
            // count 1, becomes 2, and a Ctrl-Z is held next, so the output is "aa" and a Ctrl-Z.
            if (next == current) {  // the last byte of the source ended the run
                ++count;
                next = '\x1a';
            }
            const std::string code = std::string("\x19") + current;
            // A run of 600 gives two codes of 255 and one of 90; a run of 257 gives one code and
            // two plain bytes.
            for (; count >= 255; count -= 255) {
                result.output += code + '\xff';
                ++result.marks;
            }
            // A run code takes three bytes, so it saves nothing below four.
            if (count >= 4) {
                result.output += code + static_cast<char>(count);
                ++result.marks;
            } else {
                if (IsCode(current)) result.notes.rawCodes += count;
                result.output.append(count, current);
            }
            current = next;
        }
    }
    // The held byte never went through the loop, so its notes are taken here.
    if (IsCode(current)) ++result.notes.rawCodes;
    if (current == '\x1b') ++result.notes.keptSequences;
    result.output += current;
    CountSendersBytes(result.output, result.notes);
    return result;
}
