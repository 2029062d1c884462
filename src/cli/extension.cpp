/*
 * Compares the end of a name with an extension, byte by byte and without regard to case.
 */
#include "cli/extension.h"

#include <cctype>

bool HasExtension(std::string_view name, std::string_view extension) {
    // Keeps the subtraction below from wrapping.
    if (name.size() < extension.size()) return false;
    std::string_view end = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        // std::tolower is undefined for a negative char.
        auto a = static_cast<unsigned char>(end[i]);
        auto b = static_cast<unsigned char>(extension[i]);
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}
