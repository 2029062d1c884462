#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A command line read the GNU way: options anywhere before "--", which ends
// them (so that a name may start with a dash); short ones joined ("-sq"); an
// option's argument joined ("-tDIR", "--target-directory=DIR") or the next
// word. "-" alone is a name. Any other word starting with a dash is an
// unknown option.
struct OptionSpelling {
    std::string_view longName;   // "--screen"
    std::string_view shortName;  // "-s", or empty
    int id;
    bool takesArgument = false;
};

struct FoundOption {
    int id;
    std::string argument;  // empty for an option without one
};

struct CommandLine {
    std::vector<FoundOption> options;  // in order
    std::vector<std::string> names;
    // Why the line cannot be read ("unknown option '-x'"), empty when it can:
    // the reading stops at the first such word.
    std::string error;
};

CommandLine ReadCommandLine(const std::vector<std::string>& words, std::span<const OptionSpelling> spellings);
bool HasOption(const CommandLine& line, int id);
// The argument the option was given last, if it was given.
std::optional<std::string> OptionArgument(const CommandLine& line, int id);
