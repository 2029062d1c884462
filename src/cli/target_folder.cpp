#include "cli/target_folder.h"

#include <map>

#include "platform/files.h"

std::string TargetName(const std::string& folder, const std::string& sourceName, std::string_view extension) {
    std::string base = sourceName;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    base = base.substr(base.rfind('/') == std::string::npos ? 0 : base.rfind('/') + 1);
    std::size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return prefix + base + "." + std::string(extension);
}

bool TargetsAreSafe(const std::vector<std::string>& sources, const std::vector<std::string>& destinations,
                    Reporter& reporter) {
    bool safe = true;
    std::map<std::string, std::size_t> firstSource;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        auto [found, added] = firstSource.emplace(destinations[i], i);
        if (added) continue;
        ReportProblem(reporter, destinations[i],
                      "would be made from both " + sources[found->second] + " and " + sources[i]);
        safe = false;
    }
    std::vector<FileStatus> existing(sources.size());
    std::vector<bool> exists(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) exists[i] = StatusOfName(sources[i], existing[i]) == 0;
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        FileStatus destination;
        if (StatusOfName(destinations[i], destination) != 0) continue;
        for (std::size_t k = 0; k < sources.size(); ++k) {
            if (!exists[k] || !SameFile(existing[k], destination)) continue;
            ReportProblem(reporter, destinations[i],
                          k == i ? "would overwrite its source" : "would overwrite the source " + sources[k]);
            safe = false;
        }
    }
    return safe;
}
