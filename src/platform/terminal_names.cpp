#include "platform/terminal_names.h"

std::string NameForTerminal(std::string_view name) {
    std::string shown(name);
    for (char& c : shown) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return shown;
}
