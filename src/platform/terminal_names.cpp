#include "platform/terminal_names.h"

namespace {

// The length of the UTF-8 character that starts at i, or 0 when the bytes
// there are no well-formed character.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (lead >= 0xF5) length = 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    unsigned char second = byte(i + 1);
    // Overlong forms, surrogates and values past U+10FFFF.
    if (lead == 0xE0 && second < 0xA0) return 0;
    if (lead == 0xED && second >= 0xA0) return 0;
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second >= 0x90) return 0;
    return length;
}

}  // namespace

std::string NameForTerminal(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x80) {
            shown += byte < 0x20 || byte == 0x7F ? '?' : name[i];
            ++i;
            continue;
        }
        std::size_t length = Utf8Length(name, i);
        // U+0080-U+009F, written C2 80 to C2 9F.
        bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0;
        if (length == 0) {
            shown += byte < 0xA0 ? '?' : name[i];
            ++i;
        } else {
            shown += c1 ? std::string("?") : std::string(name.substr(i, length));
            i += length;
        }
    }
    return shown;
}
