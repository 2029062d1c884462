#pragma once

#include <array>

#include "cli/command_line.h"
#include "conversion/convert_art.h"

// The converter's options.
enum ProgramOption { helpOption, versionOption, screenOption, targetOption, quietOption, toOption };

inline constexpr std::array<OptionSpelling, 6> programOptions = {{
    {"--help", "-h", helpOption},
    {"--version", "", versionOption},
    // Draw the art, then write the finished screen.
    {"--screen", "-s", screenOption},
    {"--target-directory", "-t", targetOption, true},
    {"--quiet", "-q", quietOption},
    // The formats written, named with commas between them.
    {"--to", "", toOption, true},
}};

// The engine the command line asks for.
inline Engine EngineAskedFor(const CommandLine& line) {
    return HasOption(line, screenOption) ? Engine::Screen : Engine::Translation;
}
