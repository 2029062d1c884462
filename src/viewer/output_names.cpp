#include "viewer/output_names.h"

#include <filesystem>
#include <map>
#include <utility>

#include "platform/files.h"

namespace {

// A name as the clash checks compare it: its path made plain, and the file it
// leads to where there is one; each name is looked up once, so that a run of
// thousands of files is not thousands of lookups a file.
struct NameKey {
    std::string plain;
    bool exists = false;
    std::pair<unsigned long long, unsigned long long> file;  // device, inode
};

NameKey KeyOf(const std::string& name) {
    NameKey key{std::filesystem::path(name).lexically_normal().string(), false, {}};
    FileStatus status;
    if (StatusOfName(name, status) == 0) key = {key.plain, true, {status.device, status.inode}};
    return key;
}

struct SeenNames {
    std::map<std::string, std::size_t> plain;
    std::map<std::pair<unsigned long long, unsigned long long>, std::size_t> files;
    // The first name seen that leads to the key's file or is its name, if any.
    const std::size_t* Find(const NameKey& key) const {
        if (auto found = plain.find(key.plain); found != plain.end()) return &found->second;
        if (!key.exists) return nullptr;
        auto found = files.find(key.file);
        return found == files.end() ? nullptr : &found->second;
    }
    void Add(const NameKey& key, std::size_t index) {
        plain.emplace(key.plain, index);
        if (key.exists) files.emplace(key.file, index);
    }
};

}  // namespace

bool OutputNamesAreSafe(const std::vector<std::string>& outputs, const std::vector<std::string>& drawnFrom,
                        Reporter& reporter) {
    SeenNames sources;
    for (std::size_t i = 0; i < drawnFrom.size(); ++i) sources.Add(KeyOf(drawnFrom[i]), i);
    SeenNames written;
    bool safe = true;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        NameKey key = KeyOf(outputs[i]);
        if (sources.Find(key) != nullptr) {
            ReportRefusal(reporter, Refusal::FileBeingRead, outputs[i]);
            safe = false;
        } else if (const std::size_t* first = written.Find(key)) {
            ReportProblem(reporter, outputs[i], MadeFromBoth(drawnFrom[*first], drawnFrom[i]));
            safe = false;
        }
        written.Add(key, i);
    }
    return safe;
}
