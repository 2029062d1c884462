/*
 * Builds names from text alone, and compares two names as text before asking the file system about
 * them.
 */
#include "frontend/file_names.h"

#include "cli/extension.h"
#include "platform/files.h"

std::string WithDefaultExtension(const std::string& name, std::string_view extension) {
    if (name.find('.') != std::string::npos) return name;
    return name + "." + std::string(extension);
}

// "../ART/PIC" with "avt" gives ".avt". With no dot, npos + 1 wraps to 0 and only the extension is
// left, so callers complete the source name first.
std::string DerivedDestinationName(const std::string& sourceName, std::string_view extension) {
    // The first dot anywhere counts, even one in a folder name ("../ART/PIC").
    return sourceName.substr(0, sourceName.find('.') + 1) + std::string(extension);
}

// A whole name is its own ending.
bool SameNameIgnoringCase(const std::string& first, const std::string& second) {
    return first.size() == second.size() && HasExtension(first, second);
}

bool HasAnsiExtension(const std::string& name) { return HasExtension(name, ".ans"); }

bool DenoteSameFile(const std::string& sourceName, const std::string& destinationName) {
    // The text test also catches names that differ only in case when the destination does not
    // exist yet.
    return SameNameIgnoringCase(sourceName, destinationName) || SameExistingFile(sourceName, destinationName);
}

bool ExistingAnsiFile(const std::string& destinationName) {
    return HasAnsiExtension(destinationName) && NameExists(destinationName);
}
