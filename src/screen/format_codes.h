#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// What a BBS package's code says, in the terminal's own terms: each format's
// reader decides one code at a time from the bytes held since its lead byte,
// and the code reader hands the steps to the terminal state.

enum class CodeAction {
    Attribute,  // the whole PC attribute, in `value`
    Sequence,   // a control sequence with `final` and up to two parameters
    Glyph,      // one glyph, `value`, drawn and never read as a control
    CarriageReturn,
    LineFeed,
    PushPen,
    PopPen,
    End,  // the text ends here
};

struct CodeStep {
    CodeAction kind = CodeAction::Glyph;
    std::uint8_t value = 0;
    char final = 0;
    int first = -1;  // -1: the parameter is left empty
    int second = -1;
};

enum class Verdict {
    Partial,  // the held bytes may still become a code: more are needed
    Text,     // no code: the lead byte is text, the bytes after it are read afresh
    Code,     // a code of `length` bytes, decided on its last byte
};

struct CodeMatch {
    Verdict verdict = Verdict::Text;
    std::size_t length = 0;
    std::array<CodeStep, 2> steps{};
    int stepCount = 0;  // 0: the code draws nothing (a pause, an unknown operand)
};

inline CodeMatch NeedMore() { return CodeMatch{Verdict::Partial, 0, {}, 0}; }
inline CodeMatch NoCode() { return CodeMatch{Verdict::Text, 0, {}, 0}; }
inline CodeMatch CodeOf(std::size_t length) { return CodeMatch{Verdict::Code, length, {}, 0}; }
inline CodeMatch CodeOf(std::size_t length, CodeStep step) { return CodeMatch{Verdict::Code, length, {step}, 1}; }
inline CodeMatch CodeOf(std::size_t length, CodeStep step, CodeStep next) {
    return CodeMatch{Verdict::Code, length, {step, next}, 2};
}

inline CodeStep SgrStep(int first, int second = -1) { return CodeStep{CodeAction::Sequence, 0, 'm', first, second}; }
inline CodeStep SequenceStep(char final, int first = -1, int second = -1) {
    return CodeStep{CodeAction::Sequence, 0, final, first, second};
}
inline CodeStep Act(CodeAction kind, std::uint8_t value = 0) { return CodeStep{kind, value}; }
