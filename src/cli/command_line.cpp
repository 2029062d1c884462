#include "cli/command_line.h"

#include <algorithm>

namespace {

const OptionSpelling* FindLong(std::string_view name, std::span<const OptionSpelling> spellings) {
    for (const OptionSpelling& spelling : spellings)
        if (name == spelling.longName) return &spelling;
    return nullptr;
}

const OptionSpelling* FindShort(char letter, std::span<const OptionSpelling> spellings) {
    for (const OptionSpelling& spelling : spellings)
        if (spelling.shortName.size() == 2 && spelling.shortName[1] == letter) return &spelling;
    return nullptr;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// One word that starts with "--": the option, its argument after "=" or in the next word.
void ReadLong(const std::vector<std::string>& words, std::size_t& next, std::span<const OptionSpelling> spellings,
              CommandLine& line) {
    std::string_view word = words[next];
    std::size_t equals = word.find('=');
    std::string_view name = word.substr(0, equals);
    const OptionSpelling* option = FindLong(name, spellings);
    if (option == nullptr) {
        line.error = "unknown option " + Quoted(name);
    } else if (!option->takesArgument) {
        if (equals != std::string_view::npos)
            line.error = "option " + Quoted(name) + " takes no argument";
        else
            line.options.push_back({option->id, {}});
    } else if (equals != std::string_view::npos) {
        line.options.push_back({option->id, std::string(word.substr(equals + 1))});
    } else if (next + 1 < words.size()) {
        line.options.push_back({option->id, words[++next]});
    } else {
        line.error = "option " + Quoted(name) + " requires an argument";
    }
}

// One word of short options: "-sq", "-tDIR", or "-t" with the next word.
void ReadShort(const std::vector<std::string>& words, std::size_t& next, std::span<const OptionSpelling> spellings,
               CommandLine& line) {
    const std::string& word = words[next];
    for (std::size_t at = 1; at < word.size(); ++at) {
        const OptionSpelling* option = FindShort(word[at], spellings);
        if (option == nullptr) {
            line.error = "unknown option " + Quoted(std::string("-") + word[at]);
            return;
        }
        if (!option->takesArgument) {
            line.options.push_back({option->id, {}});
            continue;
        }
        if (at + 1 < word.size()) {
            line.options.push_back({option->id, word.substr(at + 1)});
        } else if (next + 1 < words.size()) {
            line.options.push_back({option->id, words[++next]});
        } else {
            line.error = "option " + Quoted(option->shortName) + " requires an argument";
        }
        return;
    }
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& words, std::span<const OptionSpelling> spellings) {
    CommandLine line;
    for (std::size_t next = 0; next < words.size() && line.error.empty(); ++next) {
        const std::string& word = words[next];
        if (word == "--") {
            line.names.insert(line.names.end(), words.begin() + static_cast<std::ptrdiff_t>(next) + 1, words.end());
            break;
        }
        if (word.size() < 2 || word[0] != '-')
            line.names.push_back(word);
        else if (word[1] == '-')
            ReadLong(words, next, spellings, line);
        else
            ReadShort(words, next, spellings, line);
    }
    return line;
}

bool HasOption(const CommandLine& line, int id) {
    return std::any_of(line.options.begin(), line.options.end(), [id](const FoundOption& o) { return o.id == id; });
}

std::optional<std::string> OptionArgument(const CommandLine& line, int id) {
    for (auto option = line.options.rbegin(); option != line.options.rend(); ++option)
        if (option->id == id) return option->argument;
    return std::nullopt;
}
