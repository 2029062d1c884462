#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

enum { help, screen, target };

constexpr std::array<OptionSpelling, 3> spellings = {{
    {"--help", "-h", help},
    {"--screen", "-s", screen},
    {"--target-directory", "-t", target, true},
}};

// Options as "id" or "id=argument", for short tables.
std::vector<std::string> Found(const CommandLine& line) {
    std::vector<std::string> found;
    for (const FoundOption& option : line.options)
        found.push_back(std::to_string(option.id) + (option.id == target ? "=" + option.argument : ""));
    return found;
}

TEST(CommandLine, OptionsAreFoundAnywhereBeforeTheEnd) {
    struct LineCase {
        std::vector<std::string> words;
        std::vector<std::string> options;
        std::vector<std::string> names;
        std::string error;
    };
    // clang-format off
    const std::vector<LineCase> cases = {
        {{}, {}, {}, ""},
        {{"a.ans"}, {}, {"a.ans"}, ""},
        {{"a", "-s", "b", "--help"}, {"1", "0"}, {"a", "b"}, ""},
        {{"-sh"}, {"1", "0"}, {}, ""},                                  // joined
        {{"-t", "out", "a"}, {"2=out"}, {"a"}, ""},
        {{"-tout", "a"}, {"2=out"}, {"a"}, ""},
        {{"-st", "out"}, {"1", "2=out"}, {}, ""},
        {{"--target-directory=out", "a"}, {"2=out"}, {"a"}, ""},
        {{"--target-directory", "out"}, {"2=out"}, {}, ""},
        {{"--target-directory="}, {"2="}, {}, ""},                      // an empty argument is one
        {{"-t", "-s"}, {"2=-s"}, {}, ""},                               // the next word whatever it is
        {{"-s", "--", "-s", "--"}, {"1"}, {"-s", "--"}, ""},            // "--" ends them
        {{"-", "a"}, {}, {"-", "a"}, ""},                               // "-" is a name
        {{"a", "-x", "b"}, {}, {"a"}, "unknown option '-x'"},
        {{"-sx"}, {"1"}, {}, "unknown option '-x'"},
        {{"--scr"}, {}, {}, "unknown option '--scr'"},                  // no abbreviations
        {{"--nope=1"}, {}, {}, "unknown option '--nope'"},
        {{"--screen=1"}, {}, {}, "option '--screen' takes no argument"},
        {{"a", "-t"}, {}, {"a"}, "option '-t' requires an argument"},
        {{"-st"}, {"1"}, {}, "option '-t' requires an argument"},
        {{"--target-directory"}, {}, {}, "option '--target-directory' requires an argument"},
    };
    // clang-format on
    for (const LineCase& c : cases) {
        CommandLine line = ReadCommandLine(c.words, spellings);
        EXPECT_EQ(Found(line), c.options) << testing::PrintToString(c.words);
        EXPECT_EQ(line.names, c.names) << testing::PrintToString(c.words);
        EXPECT_EQ(line.error, c.error) << testing::PrintToString(c.words);
    }
}

TEST(CommandLine, LastArgumentCounts) {
    CommandLine line = ReadCommandLine({"-t", "a", "-tb"}, spellings);
    EXPECT_EQ(OptionArgument(line, target), "b");
    EXPECT_FALSE(OptionArgument(line, screen).has_value());
    EXPECT_TRUE(HasOption(line, target));
}

}  // namespace
