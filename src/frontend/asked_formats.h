#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "conversion/output_format.h"

// The formats a run writes: those `--to` names, with commas between them
// (`--to=avt,utf8ans`; a second `--to` names more), each once in the order
// first named; AVATAR/0 without the option.
struct AskedFormats {
    std::vector<const OutputFormat*> formats;
    std::string error;  // a usage error: an unknown or missing name
};

AskedFormats FormatsAskedFor(const CommandLine& line);
