#pragma once

#include <array>

#include "cli/command_line.h"
#include "conversion/convert_art.h"

// The converter's options.
enum ProgramOption { helpOption, versionOption, screenOption, targetOption, quietOption, crlfOption, toOption };

inline constexpr std::array<OptionSpelling, 7> programOptions = {{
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
}};

// What the command line asks of every conversion of a run.
struct ConversionChoice {
    Engine engine;
    bool crlf;  // bare LFs as CR LF, the default engine
};

inline ConversionChoice ChoiceOf(const CommandLine& line) {
    return {HasOption(line, screenOption) ? Engine::Screen : Engine::Translation, HasOption(line, crlfOption)};
}
