#include "screen/utf8_codes.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/cp437.h"

namespace {

constexpr char32_t byteOrderMark = 0xFEFF;
constexpr char32_t brokenBar = 0x00A6;
constexpr std::uint8_t unknownGlyph = '?';

// The number of bytes a character that starts with `lead` has, and the range
// its second byte must be in to be well formed (no overlong form, no
// surrogate, nothing past U+10FFFF); 0 when `lead` starts none.
struct LeadByte {
    std::size_t length;
    std::uint8_t secondLow;
    std::uint8_t secondHigh;
};

LeadByte LeadOf(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

char32_t CodePoint(std::string_view bytes) {
    auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<std::uint8_t>(bytes[i])); };
    char32_t point = byte(0) & (bytes.size() == 2 ? 0x1F : bytes.size() == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < bytes.size(); ++i) point = point << 6 | (byte(i) & 0x3F);
    return point;
}

using GlyphOfPoint = std::pair<char32_t, std::uint8_t>;

// Code page 437 by code point, from the one table the writers draw with.
// (00 and 20 share U+0020, which is ASCII and never looked up here.)
std::array<GlyphOfPoint, 256> MakeGlyphs() {
    std::array<GlyphOfPoint, 256> glyphs{};
    for (int glyph = 0; glyph < 256; ++glyph) {
        auto character = static_cast<std::uint8_t>(glyph);
        glyphs[character] = {CodePoint(GlyphUtf8(character)), character};
    }
    std::sort(glyphs.begin(), glyphs.end());
    return glyphs;
}

std::uint8_t GlyphOf(char32_t point) {
    static const std::array<GlyphOfPoint, 256> glyphs = MakeGlyphs();
    if (point == brokenBar) return '|';
    auto found = std::lower_bound(glyphs.begin(), glyphs.end(), GlyphOfPoint{point, 0});
    return found != glyphs.end() && found->first == point ? found->second : unknownGlyph;
}

}  // namespace

CodeMatch MatchUtf8Character(std::string_view held) {
    if (static_cast<std::uint8_t>(held[0]) < 0x80) return CodeOf(1);  // a control: nothing drawn
    LeadByte lead = LeadOf(static_cast<std::uint8_t>(held[0]));
    if (lead.length == 0) return NoCode();
    for (std::size_t i = 1; i < held.size(); ++i) {
        auto byte = static_cast<std::uint8_t>(held[i]);
        std::uint8_t low = i == 1 ? lead.secondLow : 0x80;
        std::uint8_t high = i == 1 ? lead.secondHigh : 0xBF;
        if (byte < low || byte > high) return NoCode();
    }
    if (held.size() < lead.length) return NeedMore();
    char32_t point = CodePoint(held.substr(0, lead.length));
    if (point == byteOrderMark) return CodeOf(lead.length);
    return CodeOf(lead.length, Act(CodeAction::Glyph, GlyphOf(point)));
}
