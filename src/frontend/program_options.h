#pragma once

#include <array>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "conversion/convert_art.h"

// The converter's options.
enum ProgramOption {
    helpOption,
    versionOption,
    screenOption,
    targetOption,
    quietOption,
    crlfOption,
    toOption,
    bareLineFeedOption
};

inline constexpr std::array<OptionSpelling, 8> programOptions = {{
    {"--help", "-h", helpOption},
    {"--version", "", versionOption},
    // Draw the art, then write the finished screen.
    {"--screen", "-s", screenOption},
    {"--target-directory", "-t", targetOption, true},
    {"--quiet", "-q", quietOption},
    // The default engine writes each bare LF of the source as CR LF.
    {"--crlf", "", crlfOption},
    // The formats written, named with commas between them.
    {"--to", "", toOption, true},
    // How the drawn page reads a line feed with no CR before it.
    {"--bare-lf", "", bareLineFeedOption, true},
}};

// What the command line asks of every conversion of a run.
struct ConversionChoice {
    Engine engine;
    bool crlf;                  // bare LFs as CR LF, the default engine
    BareLineFeed bareLineFeed;  // the drawn page's reading of them
};

inline ConversionChoice ChoiceOf(const CommandLine& line) {
    bool down = OptionArgument(line, bareLineFeedOption) == "down";
    return {HasOption(line, screenOption) ? Engine::Screen : Engine::Translation, HasOption(line, crlfOption),
            down ? BareLineFeed::Down : BareLineFeed::NewLine};
}

// Why --bare-lf cannot be read, or nothing.
inline std::string BareLineFeedError(const CommandLine& line) {
    std::optional<std::string> how = OptionArgument(line, bareLineFeedOption);
    if (!how || *how == "newline" || *how == "down") return "";
    return "invalid argument '" + *how + "' for '--bare-lf' (newline or down)";
}
