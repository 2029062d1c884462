#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where an option counts as one: a request that only the first word can be,
// or one of the options in front of the names, ended by "--" (so that a name
// may start with a dash). Every other word is a name. Anywhere: the GNU way,
// options anywhere before "--"; "-" alone is a name, any other word starting
// with a dash that no spelling knows is an error.
enum class OptionPlace { FirstWord, BeforeNames, Anywhere };

struct OptionSpelling {
    std::string_view longName;   // "--screen"
    std::string_view shortName;  // "-s", or empty
    OptionPlace place;
    int id;
    // Anywhere: "--name=VALUE" or "--name VALUE" (short: "-xVALUE" or "-x VALUE").
    bool takesArgument = false;
};

struct CommandLine {
    std::vector<int> options;            // the ids found, in order
    std::vector<std::string> arguments;  // beside options: each one's argument, or empty
    std::vector<std::string> names;
    // Anywhere: the GNU message for the word that cannot be read
    // ("unrecognized option '--x'"); the reading stops there. Empty when all can.
    std::string error;
};

// A program that has no option before the names reads every word but a
// first-word request as a name, "--" too.
CommandLine ReadCommandLine(const std::vector<std::string>& words, std::span<const OptionSpelling> spellings);
bool HasOption(const CommandLine& line, int id);
// The argument the option was given last, or empty.
std::string OptionArgument(const CommandLine& line, int id);
