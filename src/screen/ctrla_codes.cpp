/*
 * Translates a Ctrl-A code into at most one terminal step. MatchCtrlACode tests the operand in a
 * fixed order: column moves, upper-case Z, then the rest with letters folded to lower case.
 * Colours and attributes become SGR sequences. With two bytes held the answer is always a code,
 * never text.
 */
#include "screen/ctrla_codes.h"

#include <string_view>

namespace {

constexpr std::size_t length = 2;
// The position is the colour number: 'r' is at 1 and gives SGR 31.
constexpr std::string_view foregrounds = "krgybmcw";  // ANSI colour order
constexpr std::uint8_t firstMove = 0x80;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

CodeMatch MatchCtrlACode(std::string_view held) {
    if (held.size() < 2) return NeedMore();
    auto operand = static_cast<std::uint8_t>(held[1]);
    // 80h moves one column, 85h six.
    if (operand >= firstMove) return CodeOf(length, SequenceStep('C', operand - firstMove + 1));  // CUF
    // Must come before the folding: a lower-case z is an unknown operand.
    if (operand == 'Z') return CodeOf(length, Act(CodeAction::End));
    char letter = Lower(static_cast<char>(operand));
    if (std::size_t colour = foregrounds.find(letter); colour != std::string_view::npos)
        return CodeOf(length, SgrStep(30 + static_cast<int>(colour)));
    if (letter >= '0' && letter <= '7') return CodeOf(length, SgrStep(40 + (letter - '0')));
    switch (letter) {
        case 'h': return CodeOf(length, SgrStep(1));
        case 'i':
        case 'e': return CodeOf(length, SgrStep(5));
        case 'n': return CodeOf(length, SgrStep(0));
        case 'l': return CodeOf(length, SequenceStep('J', 2));  // ED 2: clear, home
        case '\'': return CodeOf(length, SequenceStep('H'));    // CUP: home
        case '>': return CodeOf(length, SequenceStep('K', 0));  // EL 0
        case 'j': return CodeOf(length, SequenceStep('J', 0));  // ED 0
        case '[': return CodeOf(length, Act(CodeAction::CarriageReturn));
        case ']': return CodeOf(length, Act(CodeAction::LineFeed));
        case '<': return CodeOf(length, SequenceStep('D', 1));  // CUB
        // A glyph step draws the 01 without it being read as a lead byte.
        case 'a': return CodeOf(length, Act(CodeAction::Glyph, 0x01));
        case '+': return CodeOf(length, Act(CodeAction::PushPen));
        case '-': return CodeOf(length, Act(CodeAction::PopPen));
        // A code without steps swallows both bytes, where NoCode would draw the lead and read the
        // operand as text.
        default: return CodeOf(length);
    }
}
