/*
 * Decides whether held bytes that begin with `@` are a colour code, a macro or plain text, and
 * turns a code into the steps that carry it out. `@X` goes to the colour matcher, anything else is
 * tried against the macro table. Nothing is kept between calls, so after a request for more the
 * same bytes must come again with the next ones added.
 */
#include "screen/pcboard_codes.h"

#include <algorithm>
#include <array>

#include "base/control_bytes.h"

namespace {

bool IsUpperHex(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }
int HexValue(char c) { return IsDigit(c) ? c - '0' : c - 'A' + 10; }

// A fourth digit turns the macro into text, so an accepted number is at most 999.
constexpr std::size_t maxDigits = 3;

enum class Macro { Clear, ClearToEndOfLine, Position, Pause, More, Beep, Delay };

// A macro's name up to its closing `@`, or up to its `:` and number.
struct MacroName {
    std::string_view text;
    bool number;
    Macro macro;
};

constexpr std::array<MacroName, 7> macros = {{
    {"@CLS@", false, Macro::Clear},
    {"@CLREOL@", false, Macro::ClearToEndOfLine},
    {"@POS:", true, Macro::Position},
    {"@PAUSE@", false, Macro::Pause},
    {"@MORE@", false, Macro::More},
    {"@BEEP@", false, Macro::Beep},
    {"@DELAY:", true, Macro::Delay},
}};

CodeMatch MacroCode(Macro macro, std::size_t length, int number) {
    switch (macro) {
        case Macro::Clear: return CodeOf(length, SequenceStep('J', 2));             // ED 2: clear, home
        case Macro::ClearToEndOfLine: return CodeOf(length, SequenceStep('K', 0));  // EL 0
        case Macro::Position:                                                       // column `number`, from 1
            if (number <= 1) return CodeOf(length, Act(CodeAction::CarriageReturn));
            // The carriage return gives column 1, so the move right is one less: `@POS:10@`
            // becomes CR and CUF 9.
            return CodeOf(length, Act(CodeAction::CarriageReturn), SequenceStep('C', number - 1));  // CUF
        case Macro::Pause:
        case Macro::More:
        case Macro::Beep:
        case Macro::Delay: break;
    }
    // No steps, but the length still counts the macro's bytes as a code, so they are not drawn as
    // text.
    return CodeOf(length);
}

// The held bytes against one macro: NoCode when they leave its spelling.
CodeMatch MatchMacro(const MacroName& name, std::string_view held) {
    std::size_t fixed = std::min(held.size(), name.text.size());
    // Only the shared length is compared: `@P` still fits `@POS:` and `@PAUSE@`, `@PO` only the
    // first.
    if (held.substr(0, fixed) != name.text.substr(0, fixed)) return NoCode();
    if (held.size() < name.text.size()) return NeedMore();
    if (!name.number) return MacroCode(name.macro, name.text.size(), 0);
    int number = 0;
    std::size_t at = name.text.size();
    for (; at < held.size() && IsDigit(held[at]); ++at) number = number * 10 + (held[at] - '0');
    std::size_t digits = at - name.text.size();
    if (digits > maxDigits) return NoCode();
    // More digits or the closing `@` may still come, so even `@POS:123` waits.
    if (at == held.size()) return NeedMore();
    if (held[at] != '@' || digits == 0) return NoCode();
    return MacroCode(name.macro, at + 1, number);
}

CodeMatch MatchColour(std::string_view held) {
    // Checked as they arrive, so `@XG` is refused without waiting for a fourth byte.
    for (std::size_t at = 2; at < held.size() && at < 4; ++at)
        if (!IsUpperHex(held[at])) return NoCode();
    if (held.size() < 4) return NeedMore();
    int value = HexValue(held[2]) << 4 | HexValue(held[3]);
    if (value == 0x00) return CodeOf(4, Act(CodeAction::PushPen));
    if (value == 0xFF) return CodeOf(4, Act(CodeAction::PopPen));
    return CodeOf(4, Act(CodeAction::Attribute, static_cast<std::uint8_t>(value)));
}

}  // namespace

CodeMatch MatchPcboardCode(std::string_view held) {
    if (held.size() < 2) return NeedMore();
    if (held[1] == 'X') return MatchColour(held);
    bool more = false;
    for (const MacroName& name : macros) {
        CodeMatch match = MatchMacro(name, held);
        if (match.verdict == Verdict::Code) return match;
        // One name still possible is enough to wait; the bytes are text once every name has
        // refused them.
        more = more || match.verdict == Verdict::Partial;
    }
    return more ? NeedMore() : NoCode();
}
