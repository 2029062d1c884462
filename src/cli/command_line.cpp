/*
 * Turns the words of a command line into option ids, arguments and names, guided by a table of
 * spellings. ReadCommandLine picks the grammar from that table: a single spelling placed Anywhere
 * sends all words through ReadAnywhere; otherwise a first-word request is tried, then the options
 * before the names. Found fills options and arguments together, so that an index into one fits the
 * other, which OptionArgument relies on.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <utility>

namespace {

const OptionSpelling* FindSpelling(std::string_view word, std::span<const OptionSpelling> spellings,
                                   OptionPlace place) {
    for (const OptionSpelling& spelling : spellings) {
        if (spelling.place != place) continue;
        // Without the test for empty, an empty word would match a spelling that has no short name.
        if (word == spelling.longName || (!spelling.shortName.empty() && word == spelling.shortName)) return &spelling;
    }
    return nullptr;
}

bool TakesOptionsBeforeNames(std::span<const OptionSpelling> spellings) {
    return std::any_of(spellings.begin(), spellings.end(),
                       [](const OptionSpelling& spelling) { return spelling.place == OptionPlace::BeforeNames; });
}

bool TakesOptionsAnywhere(std::span<const OptionSpelling> spellings) {
    return std::any_of(spellings.begin(), spellings.end(),
                       [](const OptionSpelling& spelling) { return spelling.place == OptionPlace::Anywhere; });
}

void Found(CommandLine& line, const OptionSpelling& spelling, std::string argument) {
    line.options.push_back(spelling.id);
    line.arguments.push_back(std::move(argument));
}

// One word starting with a dash, and for an option with an argument perhaps
// the next; false when it cannot be read.
bool ReadOption(CommandLine& line, const std::vector<std::string>& words, std::size_t& next,
                std::span<const OptionSpelling> spellings) {
    const std::string& word = words[next];
    bool isLong = word.starts_with("--");
    // "--target-directory=out" gives the name "--target-directory"; with no '=' find returns npos
    // and the name is the whole word. A short name is the first two bytes, so "-tout" gives "-t".
    std::string_view name =
        isLong ? std::string_view(word).substr(0, word.find('=')) : std::string_view(word).substr(0, 2);
    const OptionSpelling* spelling = FindSpelling(name, spellings, OptionPlace::Anywhere);
    if (spelling == nullptr) {
        line.error = isLong ? "unrecognized option '" + std::string(name) + "'"
                            : "invalid option -- '" + word.substr(1, 1) + "'";
        return false;
    }
    bool joined = name.size() < word.size();
    if (!spelling->takesArgument) {
        if (!joined) return Found(line, *spelling, ""), true;
        // Short options do not combine: "-sq" is the name "-s" with "q" joined to it, so where -s
        // takes no argument, 'q' is told as the invalid option.
        line.error = isLong ? "option '" + std::string(name) + "' doesn't allow an argument"
                            : "invalid option -- '" + word.substr(2, 1) + "'";
        return false;
    }
    // The extra 1 skips the '='. "--name=" thus gives an empty argument and does not take the next
    // word.
    if (joined) return Found(line, *spelling, word.substr(name.size() + (isLong ? 1 : 0))), true;
    if (next + 1 == words.size()) {
        line.error = isLong ? "option '" + std::string(name) + "' requires an argument"
                            : "option requires an argument -- '" + word.substr(1, 1) + "'";
        return false;
    }
    // The next word is taken whatever it looks like, even "--". Moving next on keeps the caller's
    // loop from reading it again.
    Found(line, *spelling, words[++next]);
    return true;
}

CommandLine ReadAnywhere(const std::vector<std::string>& words, std::span<const OptionSpelling> spellings) {
    CommandLine line;
    for (std::size_t next = 0; next < words.size(); ++next) {
        const std::string& word = words[next];
        if (word == "--") {
            line.names.insert(line.names.end(), words.begin() + static_cast<std::ptrdiff_t>(next + 1), words.end());
            break;
        }
        // The size test also makes an empty word a name, and it leaves ReadOption at least one
        // byte after the dash for its messages.
        if (word.size() < 2 || word[0] != '-')
            line.names.push_back(word);
        else if (!ReadOption(line, words, next, spellings))
            break;
    }
    return line;
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& words, std::span<const OptionSpelling> spellings) {
    if (TakesOptionsAnywhere(spellings)) return ReadAnywhere(words, spellings);
    CommandLine line;
    std::size_t next = 0;
    if (!words.empty()) {
        if (const OptionSpelling* request = FindSpelling(words[0], spellings, OptionPlace::FirstWord)) {
            // A request ends the reading: the words after it are dropped, not kept as names.
            Found(line, *request, "");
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
            Found(line, *option, "");
        }
    }
    line.names.assign(words.begin() + static_cast<std::ptrdiff_t>(next), words.end());
    return line;
}

bool HasOption(const CommandLine& line, int id) {
    return std::find(line.options.begin(), line.options.end(), id) != line.options.end();
}

std::string OptionArgument(const CommandLine& line, int id) {
    // Runs backwards so that the last use wins. i stays one above the index, because an unsigned
    // counter cannot go below 0 to end the loop.
    for (std::size_t i = line.options.size(); i > 0; --i)
        if (line.options[i - 1] == id) return line.arguments[i - 1];
    return "";
}
