/*
 * Builds an output's path in the target folder by string work alone, without looking at the file
 * system, and words the refusal of a second folder.
 */
#include "cli/target_folder.h"

std::string TargetName(const std::string& folder, const std::string& sourceName, std::string_view extension) {
    std::string base = sourceName;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    base = base.substr(base.rfind('/') == std::string::npos ? 0 : base.rfind('/') + 1);
    std::size_t dot = base.rfind('.');
    // A dot at index 0 is no extension, so ".plan" keeps its name.
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return prefix + base + "." + std::string(extension);
}

std::string SecondTargetFolder(const std::string& first, const std::string& second) {
    return "-t names one target folder, not both '" + first + "' and '" + second + "'";
}
