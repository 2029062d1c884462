#include "cli/command_line.h"

#include <algorithm>

namespace {

const OptionSpelling* FindSpelling(std::string_view word, std::span<const OptionSpelling> spellings,
                                   OptionPlace place) {
    for (const OptionSpelling& spelling : spellings) {
        if (spelling.place != place) continue;
        if (word == spelling.longName || (!spelling.shortName.empty() && word == spelling.shortName)) return &spelling;
    }
    return nullptr;
}

bool TakesOptionsBeforeNames(std::span<const OptionSpelling> spellings) {
    return std::any_of(spellings.begin(), spellings.end(),
                       [](const OptionSpelling& spelling) { return spelling.place == OptionPlace::BeforeNames; });
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& words, std::span<const OptionSpelling> spellings) {
    CommandLine line;
    std::size_t next = 0;
    if (!words.empty()) {
        if (const OptionSpelling* request = FindSpelling(words[0], spellings, OptionPlace::FirstWord)) {
            line.options.push_back(request->id);
            return line;
        }
    }
    if (TakesOptionsBeforeNames(spellings)) {
        for (; next < words.size(); ++next) {
            const OptionSpelling* option = FindSpelling(words[next], spellings, OptionPlace::BeforeNames);
            if (option == nullptr) {
                if (words[next] == "--") ++next;
                break;
            }
            line.options.push_back(option->id);
        }
    }
    line.names.assign(words.begin() + static_cast<std::ptrdiff_t>(next), words.end());
    return line;
}

bool HasOption(const CommandLine& line, int id) {
    return std::find(line.options.begin(), line.options.end(), id) != line.options.end();
}
