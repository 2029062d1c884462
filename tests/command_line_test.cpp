#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

enum { help, screen };

constexpr std::array<OptionSpelling, 2> spellings = {{
    {"--help", "-h", OptionPlace::FirstWord, help},
    {"--screen", "-s", OptionPlace::BeforeNames, screen},
}};

TEST(CommandLine, OptionsAreFoundWhereTheyStand) {
    struct LineCase {
        std::vector<std::string> words;
        std::vector<int> options;
        std::vector<std::string> names;
    };
    // clang-format off
    const std::vector<LineCase> cases = {
        {{}, {}, {}},
        {{"a.ans"}, {}, {"a.ans"}},
        {{"--help", "a.ans"}, {help}, {}},
        {{"-h"}, {help}, {}},
        {{"-s", "--help"}, {screen}, {"--help"}},          // a request only as the first word
        {{"-s", "--screen", "a", "b"}, {screen, screen}, {"a", "b"}},
        {{"a", "-s"}, {}, {"a", "-s"}},                     // options stand before the names
        {{"-s", "--", "-s"}, {screen}, {"-s"}},             // "--" ends them
        {{"--", "--"}, {}, {"--"}},
        {{"-x", "a"}, {}, {"-x", "a"}},                     // an unknown word is a name
    };
    // clang-format on
    for (const LineCase& c : cases) {
        CommandLine line = ReadCommandLine(c.words, spellings);
        EXPECT_EQ(line.options, c.options) << testing::PrintToString(c.words);
        EXPECT_EQ(line.names, c.names) << testing::PrintToString(c.words);
    }
}

// A program without options before the names takes "--" as a name too.
TEST(CommandLine, WithoutOptionsEveryWordIsAName) {
    CommandLine line = ReadCommandLine({"--", "-s", "a"}, {});
    EXPECT_TRUE(line.options.empty());
    EXPECT_EQ(line.names, (std::vector<std::string>{"--", "-s", "a"}));
}

}  // namespace
