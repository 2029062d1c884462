#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where an option counts as one: a request that only the first word can be,
// or one of the options in front of the names, ended by "--" (so that a name
// may start with a dash). Every other word is a name.
enum class OptionPlace { FirstWord, BeforeNames };

struct OptionSpelling {
    std::string_view longName;   // "--screen"
    std::string_view shortName;  // "-s", or empty
    OptionPlace place;
    int id;
};

struct CommandLine {
    std::vector<int> options;  // the ids found, in order
    std::vector<std::string> names;
};

// A program that has no option before the names reads every word but a
// first-word request as a name, "--" too.
CommandLine ReadCommandLine(const std::vector<std::string>& words, std::span<const OptionSpelling> spellings);
bool HasOption(const CommandLine& line, int id);
