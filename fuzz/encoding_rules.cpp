/*
 * Walks an encoded page front to back, telling from each code's first byte how long it is and
 * stepping over it whole, so that an argument is not taken for a code. The first broken rule ends
 * the walk and its description is returned, a view of a string literal that outlives the call. One
 * flag passes from code to code: an attribute of 0A, 0D or 1A stays pending until a glyph that is
 * not blank is drawn, and a further attribute code or a clear before that is a fault.
 */
#include "encoding_rules.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uint8_t endOfText = 0x1A;

// A sender stops at 1A and may turn 0A or 0D into CR LF.
bool IsSendersByte(std::uint8_t byte) { return byte == endOfText || byte == 0x0A || byte == 0x0D; }

std::uint8_t At(std::string_view bytes, std::size_t index) { return static_cast<std::uint8_t>(bytes[index]); }

// Bytes a reader acts on wherever they stand, inside a repeat code too.
bool IsActedOn(std::uint8_t byte) { return byte == 0x05 || (byte >= 0x07 && byte <= 0x0D); }

bool IsBlank(std::uint8_t glyph) { return glyph == ' ' || glyph == 0x00 || glyph == 0xFF; }

}  // namespace

std::string_view EncodingFault(std::string_view encoding) {
    // An attribute code 0A, 0D or 1A waits for a printed cell to justify it.
    bool unjustifiedSendersByte = false;
    for (std::size_t at = 0; at < encoding.size();) {
        std::uint8_t byte = At(encoding, at);
        // Counts the bytes after this one, so a code is whole when rest covers its arguments: 16
        // 08 05 at the very end leaves 2 where a position needs 3.
        std::size_t rest = encoding.size() - at - 1;
        if (byte == 0x16) {
            if (rest < 1) return "a code cut off at the end";
            std::uint8_t command = At(encoding, at + 1);
            if (command == 0x01) {
                if (rest < 2) return "a code cut off at the end";
                if (unjustifiedSendersByte) return "an avoidable sender's byte: attribute 0A, 0D or 1A on blanks alone";
                unjustifiedSendersByte = IsSendersByte(At(encoding, at + 2));
                at += 3;
            } else if (command == 0x08) {
                if (rest < 3) return "a code cut off at the end";
                if (IsSendersByte(At(encoding, at + 2)) || IsSendersByte(At(encoding, at + 3)))
                    return "an avoidable sender's byte: a position code at row or column 10, 13 or 26";
                at += 4;
            } else if (command == 0x03 || command == 0x04 || command == 0x05 || command == 0x06 || command == 0x07) {
                at += 2;
            } else {
                return "a code outside the encoder's set";
            }
        } else if (byte == 0x19) {
            if (rest < 2) return "a code cut off at the end";
            std::uint8_t glyph = At(encoding, at + 1);
            if (IsSendersByte(At(encoding, at + 2)))
                return "an avoidable sender's byte: a repeat count of 10, 13 or 26";
            if (IsActedOn(glyph)) return "a repeat of a byte that readers act on";
            if (!IsBlank(glyph)) unjustifiedSendersByte = false;
            at += 3;
        } else if (byte == 0x1B) {
            return "an escape sequence";
        } else if (byte == endOfText) {
            return "a raw 1A";
        } else if (byte == 0x0C) {
            if (unjustifiedSendersByte) return "an avoidable sender's byte: attribute 0A, 0D or 1A on blanks alone";
            ++at;
        } else if (byte == '\r' || byte == '\n') {
            // CR, LF and 0C are taken before the test below, whose range of 07 to 0D would refuse
            // them.
            ++at;
        } else if (IsActedOn(byte)) {
            return "a raw control byte that readers act on";
        } else {
            if (!IsBlank(byte)) unjustifiedSendersByte = false;
            ++at;
        }
    }
    return {};
}
