/*
 * ReadCommandLine is given lists of words and a table of spellings, and the options, arguments,
 * names and error it returns are compared with tables of expected results. The first two tests
 * cover options that must stand before the names, the last one options that may stand anywhere and
 * take arguments.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// These are the numbers a matched spelling puts in the options list, whichever of its two forms
// was typed.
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
    // With an empty table "--" has nothing to end, so it is kept; with options before the names
    // the first "--" is dropped.
    CommandLine line = ReadCommandLine({"--", "-s", "a"}, {});
    EXPECT_TRUE(line.options.empty());
    EXPECT_EQ(line.names, (std::vector<std::string>{"--", "-s", "a"}));
}

// The GNU way: options anywhere before "--", arguments joined or in the next word.
TEST(CommandLine, OptionsAnywhere) {
    enum { quiet, kind };
    // The trailing true marks an option that takes an argument; --quiet leaves it out, so
    // "--quiet=yes" is an error.
    constexpr std::array<OptionSpelling, 2> anywhere = {{
        {"--quiet", "-q", OptionPlace::Anywhere, quiet},
        {"--kind", "-k", OptionPlace::Anywhere, kind, true},
    }};
    struct LineCase {
        std::vector<std::string> words;
        std::vector<int> options;
        // Runs parallel to options: an option without an argument holds its place with an empty
        // string, as -q does in the first case.
        std::vector<std::string> arguments;
        std::vector<std::string> names;
        // Reading stops at the first error and keeps what came before: "a --loud -q" leaves the
        // name a, and -q is never reached.
        std::string error;
    };
    // clang-format off
    const std::vector<LineCase> cases = {
        {{"a", "-q", "b"}, {quiet}, {""}, {"a", "b"}, ""},
        {{"--kind=x", "a", "--kind", "y", "-kz", "-k", "w"}, {kind, kind, kind, kind}, {"x", "y", "z", "w"}, {"a"}, ""},
        {{"-", "--", "-q"}, {}, {}, {"-", "-q"}, ""},
        {{"a", "--loud", "-q"}, {}, {}, {"a"}, "unrecognized option '--loud'"},
        {{"-x"}, {}, {}, {}, "invalid option -- 'x'"},
        {{"--quiet=yes"}, {}, {}, {}, "option '--quiet' doesn't allow an argument"},
        {{"--kind"}, {}, {}, {}, "option '--kind' requires an argument"},
        {{"-k"}, {}, {}, {}, "option requires an argument -- 'k'"},
    };
    // clang-format on
    for (const LineCase& c : cases) {
        CommandLine line = ReadCommandLine(c.words, anywhere);
        EXPECT_EQ(line.options, c.options) << testing::PrintToString(c.words);
        EXPECT_EQ(line.arguments, c.arguments) << testing::PrintToString(c.words);
        EXPECT_EQ(line.names, c.names) << testing::PrintToString(c.words);
        EXPECT_EQ(line.error, c.error) << testing::PrintToString(c.words);
    }
    // When an option is repeated the last argument wins, whether joined to the short or the long
    // form.
    EXPECT_EQ(OptionArgument(ReadCommandLine({"-kx", "--kind=y"}, anywhere), kind), "y");
}

}  // namespace
