#pragma once

#include <array>

#include "cli/command_line.h"

// The converter's options.
enum ProgramOption { helpOption, versionOption, screenOption, targetOption, quietOption };

inline constexpr std::array<OptionSpelling, 5> programOptions = {{
    {"--help", "-h", helpOption},
    {"--version", "", versionOption},
    // Draw the art, then write the finished screen.
    {"--screen", "-s", screenOption},
    {"--target-directory", "-t", targetOption, true},
    {"--quiet", "-q", quietOption},
}};
